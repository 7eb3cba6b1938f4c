#pragma once
// Where an old installation lies, read from its configured program path, and which folders may
// be removed as part of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tidyswap {

// The path split at every separator, empty parts dropped ("C:\a\\b\" -> C:, a, b).
std::vector<std::string> Path_Parts(std::string_view path);

// The install folder F of a program path is its parts before the first part "Program" among its
// first 11 parts (C:\Program Files\Larkmoor\Veldaro 4\Program -> C:\Program Files\Larkmoor\Veldaro 4);
// the maker folder M is F cut after the last of its parts, the first excepted, that equals
// "Larkmoor" (C:\Program Files\Larkmoor). Names compare exactly.
struct Install_Layout {
  bool found = false;           // the program path has a part "Program" among its first 11
  std::string install_folder;   // F
  std::string version_folder;   // F's last part ("Veldaro 4"), empty when F has no part
  std::string maker_folder;     // M, empty when not present
};
Install_Layout Find_Install_Layout(std::string_view program_path);

// Whether a folder may be removed as part of an old installation: a Windows path with a drive
// and at least one folder below it, that maps inside a drive folder of $LARKMOOR_ROOT, and is
// none of the system's own folders (Windows, Program Files, the profiles and their parent), nor
// the home folder or a folder above it.
bool Removal_Allowed(std::string_view folder);

}  // namespace tidyswap
