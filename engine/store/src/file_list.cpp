/*
 * Lists files by lower-cased base name, so folder, extension and ASCII letter case do not matter
 * in a lookup.
 */
#include "engine_store/file_list.h"

#include "platform/paths.h"

std::string Tfile_list::base_name(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  const std::string file = separator == std::string::npos ? path : path.substr(separator + 1);
  // Only the last extension goes: "C:\Works\Sample.v2.dat" gives "sample.v2".
  const size_t dot = file.rfind('.');
  return platform::ascii_lower(dot == std::string::npos ? file : file.substr(0, dot));
}

bool Tfile_list::find(const std::string& path, uint32_t* index) const {
  const auto it = positions.find(base_name(path));
  if (it == positions.end()) return false;
  if (index) *index = it->second;
  return true;
}

// The first path with a base name wins; a later one is refused, even from another folder.
bool Tfile_list::add(const std::string& path) {
  const std::string base = base_name(path);
  if (positions.count(base)) return false;
  // The size before the push is the new path's index.
  positions.emplace(base, uint32_t(full.size()));
  names.push_back(base);
  full.push_back(path);
  return true;
}

void Tfile_list::remove_all() {
  names.clear();
  full.clear();
  positions.clear();
}
