#pragma once
// Removal of files and folder trees for tidyswap. Paths are Windows paths, mapped into the drive
// folders of $LARKMOOR_ROOT. Each path is resolved before anything is removed (every link on
// the way followed) and refused when it lands outside the drive folders; a symbolic link met as
// the last name or inside a tree is removed as the link itself, never followed.
#include <string>
#include <string_view>
#include <vector>

namespace tidyswap {

// folder + name: a file is deleted; a folder (or nothing) is emptied and removed. The paths "C:"
// and "." are refused.
void Delete_Item(std::string_view folder, std::string_view name);

// Every entry of the folder: a subfolder is emptied the same way and removed, a file deleted.
// Failures are ignored.
void Delete_Contents(std::string_view folder);

// Removes the folder with everything in it; false at the first failure (the rest is left), or
// when the path does not exist or is no folder (then ERR_PATH_NOT_FOUND), or was refused (then
// ERR_ACCESS_DENIED). The reason is left in platform::last_error().
bool Remove_Tree(std::string_view folder);

// Deletes the path when something other than a folder is there.
void Delete_File(std::string_view path);

// A path that was present but not removed because it led outside the drive folders.
struct Refusal {
  std::string path;   // as it was given
  std::string lands;  // the native path it led to
};
// The refusals since the last call, in the order they happened; the list starts empty again.
std::vector<Refusal> Take_Refusals();

}  // namespace tidyswap
