#pragma once
// The one-line description of a catalogue entry, for the program's internals window and its
// diagnostic texts. Catalogue entries are no toolkit objects: they describe themselves here, and
// the display's describers reach this under the entry's class name.
#include <string>

namespace app_core {

class TReference_Work_Info;

// The class name of catalogue entries, as describers are registered under it.
inline constexpr const char* REFERENCE_WORK_INFO_CLASS = "TReference_Work_Info";

// "nil" for none. Otherwise the short name and " (" when the entry has one, the class name, and
// ")" after a short name; for an entry with an engine work a blank and its full name in double
// quotes; "  <invisible>" when the entry is not listed (hidden, excluded or temporary); then a
// blank, the entry's address in decimal, " ($", the address in hexadecimal and ")". A failure
// while the facts are read gives "* " + its message + " *" and the address part.
std::string Describe_Reference_Work(const TReference_Work_Info* entry);

}  // namespace app_core
