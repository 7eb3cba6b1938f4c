#pragma once
// Where the program's log files go: the user's data folder that stands for the Windows folder.
#include <string>
#include <string_view>

namespace foundation {

// The native path of a file in the Windows folder ($LARKMOOR_ROOT/windows), making the folder
// when it is missing (a failure shows when the file is written).
std::string Windows_Folder_File(std::string_view name);

}  // namespace foundation
