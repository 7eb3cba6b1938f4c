#pragma once
// The program's small routines on files, processes and system error numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include "foundation/export.h"

namespace foundation::utility {

// Whether the file exists; the test never asks the user anything (no drive-not-ready box).
FOUNDATION_API bool File_Exists_Quiet(std::string_view file_name);
// Starts the command line as a new process and waits until it has ended, processing the
// program's window messages meanwhile; false when it cannot start. The command line is split
// into words at blanks ('"' groups a word with blanks) and the program is started directly,
// never through a shell. The shown flag asks for a visible main window; programs here open
// their windows as they do anyway.
FOUNDATION_API bool Run_And_Wait(std::string_view command_line, bool shown);
// The system's message text of an error number, at most 128 characters, without trailing
// carriage returns and line feeds.
FOUNDATION_API std::string System_Error_Text(uint32_t code);

}  // namespace foundation::utility
