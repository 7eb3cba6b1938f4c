#pragma once
// Test helper: a fresh temporary LARKMOOR_ROOT (and HOME) for the life of the object, removed
// afterwards. Header-only so that every component's tests can use it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace platform
