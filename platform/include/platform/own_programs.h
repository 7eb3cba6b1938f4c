#pragma once
// Test helper: programs of the build with a settings store of their own.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/test_support.h"

namespace platform {

// The build's programs named (paths below the build folder: "bin/compile_work",
// "tests/engine_probe") put into FOLDER under the same names, hard links where the file system
// allows, else copies, with FOLDER/lib and FOLDER/data linked to the build's. A program's settings
// store is VAK.DAT in the parent of its folder, so these use FOLDER/VAK.DAT, never the build's
// (the store of the programs that scripts/run.sh and a person start from the build).
inline void own_programs(const std::string& folder, const std::vector<std::string>& programs) {
  namespace fs = std::filesystem;
  const std::string build = build_dir();
  std::error_code ec;
  for (const std::string& program : programs) {
    const fs::path to = fs::path(folder) / program;
    fs::create_directories(to.parent_path(), ec);
    fs::remove(to, ec);
    fs::create_hard_link(build + "/" + program, to, ec);
    if (ec) fs::copy_file(build + "/" + program, to, fs::copy_options::overwrite_existing, ec);
  }
  for (const char* linked : {"lib", "data"}) {
    const fs::path link = fs::path(folder) / linked;
    if (!fs::exists(link, ec)) fs::create_directory_symlink(build + "/" + linked, link, ec);
  }
}

// The path of the build's program NAME ("bin/compile_work") in a folder of this test process's
// own, put there (own_programs) on first use: the programs run this way share a settings store,
// the folder's VAK.DAT, with each other and with nothing else. The folder goes when the process
// ends.
inline std::string own_program(const std::string& name) {
  struct Folder {
    Folder() {
      std::string pattern = std::filesystem::temp_directory_path().string() + "/veldaro-programs-XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
  };
  static Folder folder;
  std::error_code ec;
  if (!std::filesystem::exists(folder.path + "/" + name, ec)) own_programs(folder.path, {name});
  return folder.path + "/" + name;
}

}  // namespace platform
