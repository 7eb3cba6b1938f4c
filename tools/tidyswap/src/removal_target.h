#pragma once
// Where a removal lands on the disk. Windows paths map into the drive folders of
// $LARKMOOR_ROOT ($LARKMOOR_ROOT/c for C:, ...), but a folder on the way may be a symbolic link
// to somewhere else; tidyswap removes nothing that does not lie inside a drive folder once
// every such link is followed.
#include <string>
#include <string_view>

namespace tidyswap {

struct Removal_Target {
  std::string native;  // the path to act on: its folder with every link followed, then its last name
  bool present = false;  // something (a file, a folder or a link) is there
  bool inside = false;   // it lies below a drive folder of $LARKMOOR_ROOT
};

// Resolves a path that is about to be removed. The last name is kept as it is: a link there is
// removed as the link itself, never followed.
Removal_Target Resolve_Removal(std::string_view path);

// Whether a native path lies below a drive folder ($LARKMOOR_ROOT/<letter>/...) once links are
// followed; the drive folder itself does not count.
bool Inside_Drive_Folders(const std::string& native);

}  // namespace tidyswap
