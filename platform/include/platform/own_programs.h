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
// allows, else copies, with FOLDER/lib and FOLDER/data linked to the build's: an installation
// that a script given FOLDER for the build folder runs, whose programs' settings store is
// FOLDER/VAK.DAT (a program's store is VAK.DAT in the parent of its folder), never the build's.
inline void own_programs(const std::string& folder, const std::vector<std::string>& programs) {
  namespace fs = std::filesystem;
  const std::string build = build_dir();
  std::error_code ec;
  for (const std::string& program : programs) {
    const fs::path to = fs::path(folder) / program;
    fs::create_directories(to.parent_path(), ec);
    if (fs::exists(to, ec)) continue;
    fs::create_hard_link(build + "/" + program, to, ec);
    if (ec) fs::copy_file(build + "/" + program, to, ec);
  }
  for (const char* linked : {"lib", "data"})
    if (!fs::exists(folder + "/" + linked, ec)) fs::create_directory_symlink(build + "/" + linked, folder + "/" + linked, ec);
}

// The path of the build's program NAME ("bin/compile_work", "tests/engine_probe") in the bin
// folder of this test program's own installation ($VELDARO_TEST_PROGRAMS, cmake/test_main.cpp),
// put there on first use (a hard link where the file system allows, else a copy): such programs
// share a settings store, that installation's VAK.DAT, with this process and with nothing else.
inline std::string own_program(const std::string& name) {
  const char* installation = ::getenv("VELDARO_TEST_PROGRAMS");
  const std::string folder = installation != nullptr && *installation != 0 ? installation : build_dir() + "/tests/own";
  const std::string path = folder + "/bin/" + std::filesystem::path(name).filename().string();
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::create_directories(folder + "/bin", ec);
  fs::create_hard_link(build_dir() + "/" + name, path, ec);
  if (ec) fs::copy_file(build_dir() + "/" + name, path, ec);
  own_programs(folder, {});  // the links to the build's libraries and data
  return path;
}

}  // namespace platform
