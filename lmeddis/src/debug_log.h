#pragma once
// The library's debug log, C:\DEBUG.DBG (under $LARKMOOR_ROOT/c). Each entry is one line: the
// date and time, a blank and the message. The free-resource figures that a Windows log would
// put before the message are not reported by Linux and are left out. The file is opened,
// appended to and closed for every line, created when missing, and never written through a
// symbolic link at its name; a line that cannot be written is dropped.
#include <string>

namespace lmeddis {

// The log's Windows name and its native path.
inline constexpr const char* DEBUG_LOG_NAME = "C:\\DEBUG.DBG";
std::string Debug_Log_Path();

void Debug_Log(const std::string& message);

}  // namespace lmeddis
