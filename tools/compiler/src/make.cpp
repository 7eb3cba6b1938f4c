/*
 * Compares the last-modified times of two files that share a base name and differ in extension,
 * which tells the make whether a step has work to do.
 */
#include "make.h"

#include <sys/stat.h>

#include <optional>
#include <utility>

#include "platform/paths.h"

namespace compiler {
namespace {

// The last-modified time in nanoseconds; none for a missing file.
std::optional<std::pair<int64_t, int64_t>> modified(const std::string& name) {
  struct stat st {};
  // A directory or device at the name counts as missing, just like a failed stat.
  if (::stat(platform::resolve_path(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return std::pair<int64_t, int64_t>(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

}  // namespace

bool Needs_Rebuild(const std::string& file, TFile_Kind input, TFile_Kind target) {
  const std::string base = Without_Extension(file);
  const auto input_time = modified(base + File_Kinds()[input].extension);
  const auto target_time = modified(base + File_Kinds()[target].extension);
  if (!input_time) return false;
  return !target_time || *target_time < *input_time;
}

}  // namespace compiler
