#pragma once
// The registry of live and deleted objects: two tables keyed by class name, the live objects of
// each class and the deleted objects of each class. Displays enter themselves with their serial
// number under "TDisplay" and paragraphs under "TParagraph" (app_display/debug_aids.h declares
// the three operations the display units call); each entry and removal adds a line to the debug
// log:
//   Created TDisplay (140235) ($223CB), serial number 7
//   Deleted TParagraph (140512) ($224E0)
#include <cstddef>
#include <string>

namespace lmeddis {

// The registry's log line: verb ("Created" or "Deleted"), class name, the identity in decimal and
// in upper-case hexadecimal without leading zeros, and the serial number when it is above 0.
std::string Registry_Line(const char* verb, const char* class_name, const void* object, int serial);
// How many objects of the class are live (0 for a class without an entry).
std::size_t Live_Object_Count(const std::string& class_name);
// Forgets both tables and starts the display serial numbers at 1 again (the unit's start and
// end).
void Clear_Registry();

}  // namespace lmeddis
