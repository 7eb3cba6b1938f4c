#include "engine_store/dead_pieces.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine_store/install_record.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         platform::ascii_iequals(text.substr(text.size() - end.size()), end);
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
    return has_work_extension(without(name, PART.size()), work_extensions);
  if (is_install_record_name(name)) return true;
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

Tpieces_cleared clear_dead_pieces(const std::string& folder, const platform::FolderLock& lock,
                                  const std::vector<std::string>& work_extensions) {
  Tpieces_cleared cleared;
  if (!lock.held()) return cleared;
  namespace fs = std::filesystem;
  // The folder's pieces, and its complete install records (regular files only: a link of a
  // record's name is a piece, never followed).
  std::vector<std::string> names, records;
  {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      // Only an entry named as a piece is looked at: the works beside them are not.
      const std::string name = it->path().filename().string();
      if (!is_piece_name(name, work_extensions)) continue;
      // A piece is a file or the compile tool's link; a folder of that name is someone else's.
      const fs::file_status status = it->symlink_status(ec);
      if (ec) break;
      if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
      names.push_back(name);
      if (fs::is_regular_file(status) && is_install_record_name(name)) records.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  std::sort(records.begin(), records.end());

  std::set<std::string> kept;
  for (const std::string& record : records) {
    const std::string path = folder + "/" + record;
    std::vector<std::string> files;
    std::string text;
    const uint64_t size = platform::file_size(path);
    if (size > INSTALL_RECORD_MAX_SIZE || !platform::read_whole_file(path, text) ||
        !read_install_record(text, work_extensions, files))
      continue;  // not complete: a piece
    const Tinstall_completion completion = complete_install(folder, record, files);
    cleared.completed.insert(cleared.completed.end(), completion.put_in_place.begin(),
                             completion.put_in_place.end());
    kept.insert(completion.kept.begin(), completion.kept.end());
  }

  if (lock.writers_present()) return cleared;
  for (const std::string& name : names) {
    if (kept.count(name)) continue;
    std::error_code removal;
    if (fs::remove(fs::path(folder) / name, removal) && !removal) cleared.removed.push_back(name);
  }
  return cleared;
}
