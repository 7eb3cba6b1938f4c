/*
 * Splits a configured program path into parts, derives the install folder, its last name and the
 * maker folder from them, and decides whether a folder may be removed. Finding the layout works on
 * the text alone and touches no disk. The removal check looks at the text first and then at the
 * place on disk the path leads to, so a layout that was found still has to pass its folders
 * through that check before anything is deleted.
 */
#include "install_paths.h"

#include <filesystem>

#include "platform/paths.h"
#include "platform/process.h"
#include "removal_target.h"

namespace tidyswap {

namespace {

namespace fs = std::filesystem;

constexpr size_t kSearchedParts = 11;

// Rejoins with backslashes, so mixed or doubled separators of the input come out uniform. A count
// of 0 gives an empty string; count must not exceed parts.size().
std::string Join(const std::vector<std::string>& parts, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? "\\" : "") + parts[i];
  return out;
}

bool Is_Drive(const std::string& part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

bool Is_Any_Of(const std::string& part, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (platform::ascii_iequals(part, n)) return true;
  return false;
}

// Whether inner lies in outer or is outer.
bool Within(const fs::path& inner, const fs::path& outer) {
  // For inner /r/c/Home/tester, outer /r/c/Home gives "tester", while outer /r/c/Apps gives
  // "../Home/tester". Equal paths give ".", which counts as within.
  const fs::path rel = inner.lexically_relative(outer);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::vector<std::string> Path_Parts(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Running one step past the end closes a last part that has no separator after it.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

Install_Layout Find_Install_Layout(std::string_view program_path) {
  Install_Layout layout;
  const std::vector<std::string> parts = Path_Parts(program_path);
  const size_t searched = parts.size() < kSearchedParts ? parts.size() : kSearchedParts;
  size_t k = 0;
  while (k < searched && parts[k] != "Program") ++k;
  if (k == searched) return layout;
  layout.found = true;
  layout.install_folder = Join(parts, k);
  if (k > 0) layout.version_folder = parts[k - 1];
  // Visits j from k - 1 down to 1. For D:\Larkmoor\Larkmoor\X\Program, k is 4: j = 3 is "X", j = 2
  // matches, and three parts are joined.
  for (size_t j = k; j-- > 1;) {
    if (parts[j] == "Larkmoor") {
      layout.maker_folder = Join(parts, j + 1);
      break;
    }
  }
  return layout;
}

bool Removal_Allowed(std::string_view folder) {
  const std::vector<std::string> parts = Path_Parts(folder);
  if (parts.size() < 2 || !Is_Drive(parts[0])) return false;
  // The checks below go by a part's position, which "." and ".." would shift.
  for (const std::string& p : parts)
    if (p == "." || p == "..") return false;
  if (Is_Any_Of(parts[1], {"Windows", "WINNT"})) return false;
  if (parts.size() == 2 && Is_Any_Of(parts[1], {"Program Files", "Program Files (x86)", "ProgramData",
                                                "Documents and Settings", "Users"}))
    return false;
  if (parts.size() == 3 && Is_Any_Of(parts[1], {"Documents and Settings", "Users"})) return false;

  // Where it lands on the disk, links in the existing part of the path followed.
  std::error_code ec;
  // weakly_canonical accepts a path whose tail does not exist, so a folder that is already gone
  // can still be judged.
  const fs::path native = fs::weakly_canonical(platform::resolve_path(folder), ec);
  if (ec || !Inside_Drive_Folders(native.string())) return false;
  const std::string home = platform::env_var("HOME");
  if (!home.empty()) {
    const fs::path home_path = fs::weakly_canonical(home, ec);
    if (!ec && Within(home_path, native)) return false;
  }
  return true;
}

}  // namespace tidyswap
