#pragma once
// The error file VLDR.ERR: time-stamped error lines of the start-up, created empty at every
// start. Each line is the date and time of the entry ("2026-12-13 13:07:05"), one blank and the
// text.
//
// The file lives in the user's data folder: the folder that stands for the Windows folder
// ($LARKMOOR_ROOT/windows), made when it is missing. When no file can be made there, VLDR.ERR
// in the program folder is used; when that fails too, the error file is off for the run. It is
// never put in a drive's root, and it is never written through a symbolic link.
#include <string>
#include <string_view>

#include "foundation/export.h"

namespace foundation {

// The full name of the error file; empty when there is none.
FOUNDATION_API extern std::string Error_Log_Name;

// Chooses and empties the error file (the unit start).
FOUNDATION_API void Create_Error_Log();
// Appends one time-stamped line; nothing happens when there is no error file or it cannot be
// opened.
FOUNDATION_API void Append_Error_Log(std::string_view text);
// The unit end: forgets the error file.
FOUNDATION_API void Error_Log_Finalize_Unit();

}  // namespace foundation
