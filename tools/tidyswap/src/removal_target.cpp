/*
 * Resolves Windows paths to native ones and tells whether they lie below a drive folder once links
 * are followed. Both public functions share one test, which expects a path that is already
 * resolved.
 */
#include "removal_target.h"

#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "platform/paths.h"

namespace tidyswap {

namespace {

namespace fs = std::filesystem;

// Whether a path whose links are followed already lies below a drive folder.
bool Below_Drive_Folder(const fs::path& resolved) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(platform::larkmoor_root(), ec);
  if (ec) return false;
  const fs::path rel = resolved.lexically_relative(root);
  // "c/Larkmoor" has two elements and passes, "c" alone has one and fails. A path outside the root
  // starts with "..", which the one-letter test below rejects.
  if (rel.empty() || std::distance(rel.begin(), rel.end()) < 2) return false;
  const std::string drive = rel.begin()->string();
  return drive.size() == 1 && drive[0] >= 'a' && drive[0] <= 'z';
}

}  // namespace

bool Inside_Drive_Folders(const std::string& native) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(native, ec);
  return !ec && Below_Drive_Folder(resolved);
}

Removal_Target Resolve_Removal(std::string_view path) {
  Removal_Target target;
  const fs::path native = platform::resolve_path(path);
  const fs::path name = native.filename();
  if (!native.is_absolute() || name.empty() || name == "." || name == "..") return target;
  std::error_code ec;
  // Resolving the parent alone keeps a link in the last place as the link itself.
  const fs::path folder = fs::weakly_canonical(native.parent_path(), ec);
  if (ec) return target;
  target.native = (folder / name).string();
  struct stat st;
  // lstat does not follow the link, so one whose target is gone still counts as present.
  target.present = ::lstat(target.native.c_str(), &st) == 0;
  target.inside = Below_Drive_Folder(folder / name);
  return target;
}

}  // namespace tidyswap
