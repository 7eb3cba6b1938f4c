#pragma once
// A list of reference-work files found along the search path: each base name (the file name
// without folder and extension, lower-cased) once, with the full path of the first file that
// had it. Later files of the same base name are hidden by the one listed.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Tfile_list {
 public:
  // The lower-cased base name of a path ("C:\A\Abc.KSR" gives "abc").
  static std::string base_name(const std::string& path);

  uint32_t count() const { return uint32_t(full.size()); }
  // Full path i.
  const std::string& operator[](uint32_t i) const { return full[i]; }
  const std::string& name(uint32_t i) const { return names[i]; }
  // Whether the base name of the path is listed; its position in *index.
  bool find(const std::string& path, uint32_t* index = nullptr) const;
  // Lists the file unless its base name is listed already; whether it was added.
  bool add(const std::string& path);
  void remove_all();

 private:
  std::vector<std::string> names;
  std::vector<std::string> full;
  std::unordered_map<std::string, uint32_t> positions;
};
