#pragma once
// Removal of files and folder trees for tidyswap. Paths may be Windows paths (mapped under
// $LARKMOOR_ROOT). A symbolic link is removed as the link itself: removal never follows one out
// of the tree it was asked to remove.
#include <string>
#include <string_view>

namespace tidyswap {

// folder + name: a file is deleted; a folder (or nothing) is emptied and removed. The paths "C:"
// and "." are refused.
void Delete_Item(std::string_view folder, std::string_view name);

// Every entry of the folder: a subfolder is emptied the same way and removed, a file deleted.
// Failures are ignored.
void Delete_Contents(std::string_view folder);

// Removes the folder with everything in it; false at the first failure (the rest is left), or
// when the path does not exist or is no folder (then ERR_PATH_NOT_FOUND). The reason is left in
// platform::last_error().
bool Remove_Tree(std::string_view folder);

}  // namespace tidyswap
