#pragma once
// The main program's access to the configuration store (libvak32.so): one store object per run,
// opened while the units start, and typed reads and writes of values addressed by path
// ("Software\Larkmoor\Veldaro\Runs", a leading "\" allowed), all for the current user
// (User_Name; empty addresses the common values).
//
// The store file is VAK.DAT in the parent folder of the program folder (a program in
// C:\A\B\ uses C:\A\VAK.DAT), unless the flag "Software\Larkmoor\Use global VAK" is set in that
// file, in which case the common store of the installation is used and the file name is empty.
//
// Value types as written and read here: 1 a key or flag (its existence is the information),
// 2 a string (its bytes, no terminating zero), 3 an integer (4 bytes, low byte first).
// No operation raises: a failed open leaves every read at its default (false, 0, empty text), and
// a value of another type reads as absent. A store file that is empty, or that the store library
// finds damaged, is not opened (nor made anew over it): VAK_Open_Fault says so until the file is
// set aside with VAK_Set_Aside.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/export.h"

namespace foundation {

// Makes and opens the store object once.
FOUNDATION_API void Open_VAK();
// Closes and frees the store object and empties the store file name (the unit end).
FOUNDATION_API void Close_VAK();
// The store file in use; empty while the common store is used or before the store is open.
FOUNDATION_API std::string VAK_File_Name();
// Why the store file was refused without being opened (a symbolic link or no regular file at its
// name), for the user; empty when it was not.
FOUNDATION_API std::string VAK_Refusal();
// What is wrong with the store file when it could not be opened: "is empty", "is damaged or cannot
// be read"; empty when the store is open (or no store object could be made).
FOUNDATION_API std::string VAK_Open_Fault();
// Puts the faulty store file aside under a name of its own (Set_File_Aside, with its SQLite
// companions) and opens a new, empty store in its place. The name it now has; empty when there
// was no fault or the file could not be moved (the store then stays closed).
FOUNDATION_API std::string VAK_Set_Aside();
// Renames a file to FILE.damaged, or FILE.damaged-2, -3 ... when that is taken: a name of its
// own, never over another file. The new name; empty when the file could not be renamed.
FOUNDATION_API std::string Set_File_Aside(const std::string& file);

// Creates the user's key ("Users\" + User_Name, in the common part) and every key of the path
// for the user; keys that exist are left as they are.
FOUNDATION_API void VAK_Make_Path(std::string_view path);
FOUNDATION_API void VAK_Set_Flag(std::string_view path);
// True when the entry exists with type 1.
FOUNDATION_API bool VAK_Read_Boolean(std::string_view path);
// True when the entry exists, of any type.
FOUNDATION_API bool VAK_Value_Exists(std::string_view path);
FOUNDATION_API int32_t VAK_Read_Integer(std::string_view path);
FOUNDATION_API void VAK_Write_Integer(std::string_view path, int32_t value);
FOUNDATION_API std::string VAK_Read_String(std::string_view path);
FOUNDATION_API void VAK_Write_String(std::string_view path, std::string_view text);
// Deletes the current user's entry, or the common entry when common is true.
FOUNDATION_API void VAK_Delete_Value(std::string_view path, bool common);

FOUNDATION_API std::string Reference_Work_Path();
FOUNDATION_API std::string Help_Path();
FOUNDATION_API std::string Hint_Path();

}  // namespace foundation
