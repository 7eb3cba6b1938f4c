#pragma once
// The debug aids that the editor and display library (liblmeddis.so) builds into its own copy of
// the display units: the object registry that displays and paragraphs enter themselves in, the
// "to do" question of operations that are not built, and the class allocation functions that
// the library's memory tracker counts. The library compiles these units with LMEDDIS_DEBUG_AIDS
// and links the definitions (lmeddis/src); the program's build of the same units has none of
// them, and every call below is empty there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/utility_numbers.h"

namespace display::debug_aids {

#ifdef LMEDDIS_DEBUG_AIDS
// Adds the object to the live objects of its class and logs "Created ..."; an object listed
// already raises "Object registered twice".
void Register_Object(const char* class_name, const void* object, int32_t serial);
// Moves it to the deleted objects of its class and logs "Deleted ..."; an object that is not
// live raises "Invalid typecast".
void Unregister_Object(const char* class_name, const void* object, int32_t serial);
// Passes for a live object of the class; raises "Reference to deleted object" for a deleted
// one and "Invalid typecast" otherwise.
void Check_Object(const char* class_name, const void* object);
// The serial number of a new display: the library counts its displays from 1 on each load.
int32_t Next_Display_Serial();
// Asks the user about an operation that is not built (Yes 6, No 7; Cancel raises).
int To_Do(const std::string& text);
// The memory tracker's allocation and release of one block of a tracked class.
void* Tracked_Allocate(std::size_t size);
void Tracked_Release(void* block) noexcept;
#else
inline void Register_Object(const char*, const void*, int32_t) {}
inline void Unregister_Object(const char*, const void*, int32_t) {}
inline void Check_Object(const char*, const void*) {}
inline int32_t Next_Display_Serial() { return foundation::utility::Next_Serial_Number(); }
inline int To_Do(const std::string&) { return 7; }
#endif

}  // namespace display::debug_aids

// Inside a class of the display engine: its objects are allocated through the library's memory
// tracker (nothing in the program's build).
#ifdef LMEDDIS_DEBUG_AIDS
#define DISPLAY_TRACKED_ALLOCATION                                                                     \
  static void* operator new(std::size_t size) { return ::display::debug_aids::Tracked_Allocate(size); } \
  static void operator delete(void* block) noexcept { ::display::debug_aids::Tracked_Release(block); }
#else
#define DISPLAY_TRACKED_ALLOCATION
#endif
