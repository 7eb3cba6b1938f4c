#pragma once
// Helpers shared by the Kvx fuzzers: a stop with a message, the run's own folder (also
// LARKMOOR_ROOT) and byte changes applied to a finished file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_support.h"

namespace kvx_fuzz {

// Stops the run, naming the fuzzer and what went wrong, when ok is false.
inline void Stop_Unless(bool ok, const char* fuzzer, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", fuzzer, what);
    std::abort();
  }
}

// Makes a fresh folder NAME-XXXXXX in the temporary folder ($TMPDIR, else /tmp) and makes it
// LARKMOOR_ROOT.
inline std::string Make_Root(const std::string& name) {
  std::string templ = std::filesystem::temp_directory_path().string() + "/" + name + "-XXXXXX";
  if (!::mkdtemp(templ.data())) std::abort();
  ::setenv("LARKMOOR_ROOT", templ.c_str(), 1);
  return templ;
}

// Applies the changes {u16 offset, u8 value} in data[at, size) to the file at path; offsets
// wrap at the file's size, and an empty file stays as it is.
inline void Damage_File(const std::string& path, const uint8_t* data, size_t at, size_t size) {
  std::vector<uint8_t> file = platform::read_file_bytes(path);
  for (; at + 3 <= size && !file.empty(); at += 3)
    file[(data[at] | (data[at + 1] << 8)) % file.size()] = data[at + 2];
  platform::write_file_bytes(path, file);
}

}  // namespace kvx_fuzz
