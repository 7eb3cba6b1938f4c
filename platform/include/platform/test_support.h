#pragma once
// Test helpers: a fresh temporary LARKMOOR_ROOT (and HOME) for the life of the object, removed
// afterwards; whole-file bytes and little-endian fields. Header-only so that every component's
// tests can use it.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {

class TempRoot {
 public:
  TempRoot() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/veldaro-test-XXXXXX";
    char* made = ::mkdtemp(tmpl.data());
    path_ = made ? std::string(made) : std::string();
    if (const char* old = ::getenv("LARKMOOR_ROOT")) old_ = old, had_old_ = true;
    ::setenv("LARKMOOR_ROOT", path_.c_str(), 1);
  }
  ~TempRoot() {
    if (had_old_)
      ::setenv("LARKMOOR_ROOT", old_.c_str(), 1);
    else
      ::unsetenv("LARKMOOR_ROOT");
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::string& path() const { return path_; }
  // A native path inside the root.
  std::string native(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
  std::string old_;
  bool had_old_ = false;
};

// The bytes of a file; empty when it cannot be read.
inline std::vector<uint8_t> read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content with size bytes.
inline void write_file_bytes(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  write_file_bytes(path, bytes.data(), bytes.size());
}

// The unsigned 32-bit little-endian field at offset at (std::out_of_range past the end).
inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b.at(at)) | (static_cast<uint32_t>(b.at(at + 1)) << 8) |
         (static_cast<uint32_t>(b.at(at + 2)) << 16) | (static_cast<uint32_t>(b.at(at + 3)) << 24);
}

}  // namespace platform
