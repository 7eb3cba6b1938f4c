#include "engine_store/dead_pieces.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace {

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         platform::ascii_iequals(text.substr(text.size() - end.size()), end);
}

// Whether the name ends in one of the work extensions, with at least one character before it.
bool ends_with_work_extension(const std::string& name,
                              const std::vector<std::string>& work_extensions) {
  return std::any_of(work_extensions.begin(), work_extensions.end(),
                     [&name](const std::string& extension) {
                       return name.size() > extension.size() && ends_with(name, extension);
                     });
}

// The name without the given ending (which it has).
std::string without(const std::string& name, size_t ending) {
  return name.substr(0, name.size() - ending);
}

}  // namespace

bool is_piece_name(const std::string& name, const std::vector<std::string>& work_extensions) {
  static const std::string JOURNAL = "-journal", PART = ".part", NEW = "~new",
                           COMPILING = ".compiling", INDEX_WORK_FILE = ".KIX.TMP";
  if (ends_with(name, JOURNAL) && name.size() > JOURNAL.size())
    return is_piece_name(without(name, JOURNAL.size()), work_extensions);
  if (ends_with(name, PART))
    return ends_with_work_extension(without(name, PART.size()), work_extensions);
  if (ends_with(name, INDEX_WORK_FILE)) return name.size() > INDEX_WORK_FILE.size();
  if (ends_with(name, COMPILING + ".KTX")) return name.size() > COMPILING.size() + 4;
  for (const std::string& extension : work_extensions) {
    if (!ends_with(name, extension)) continue;
    const std::string stem = without(name, extension.size());
    if ((ends_with(stem, NEW) && stem.size() > NEW.size()) ||
        (ends_with(stem, COMPILING) && stem.size() > COMPILING.size()))
      return true;
  }
  return false;
}

std::vector<std::string> remove_dead_pieces(const std::string& folder,
                                            const platform::FolderLock& lock,
                                            const std::vector<std::string>& work_extensions) {
  std::vector<std::string> removed;
  if (!lock.held() || lock.writers_present()) return removed;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A piece is a file or the compile tool's link; a folder of that name is someone else's.
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
    const std::string name = it->path().filename().string();
    if (is_piece_name(name, work_extensions)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::error_code removal;
    if (fs::remove(fs::path(folder) / name, removal) && !removal) removed.push_back(name);
  }
  return removed;
}
