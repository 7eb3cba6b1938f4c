#pragma once
// An installation of the compiler program in a temporary folder, as the process tests run it:
// copies of the programs named in bin/ or tests/, the build's libraries linked into lib/ (all,
// or all but the engine), the settings store VAK.DAT beside them written by vldr_setup over the
// build's kavrel.dat, and LARKMOOR_ROOT in the same folder. The programs run on Qt's offscreen
// platform, where the compiler writes its message boxes and exception reports to standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test_support.h"

namespace compilertest {

namespace fs = std::filesystem;

inline std::string read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string fixture(const std::string& name) {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  return std::string(source ? source : "../..") + "/tools/compiler/tests/fixtures/" + name;
}

// The engine library of an installation: the build's, none, or another library in its place.
enum class Engine { Built, Missing, Foreign };

struct Installation {
  platform::TempRoot root;
  std::string dir = root.path() + "/installation";
  std::string work = root.path() + "/work";

  // programs: paths below the build folder ("bin/compiler", "tests/engine_probe").
  explicit Installation(const std::vector<std::string>& programs, Engine engine = Engine::Built) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string build = platform::build_dir();
    for (const char* sub : {"/bin", "/lib"}) fs::create_directories(dir + sub);
    fs::create_directories(work);
    std::vector<std::string> all = programs;
    all.push_back("bin/vldr_setup");
    for (const std::string& program : all)
      fs::copy_file(build + "/" + program, dir + "/bin/" + fs::path(program).filename().string(),
                    fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(build + "/lib")) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".so" || (engine != Engine::Built && name == "libkavrel.so")) continue;
      fs::create_symlink(entry.path(), dir + "/lib/" + name);
    }
    if (engine == Engine::Foreign) fs::create_symlink(build + "/lib/libkvutil.so", dir + "/lib/libkavrel.so");
    const platform::ProgramRun setup = run("vldr_setup", {"--data-path", build + "/data", "--book-names",
                                                          build + "/data/book_names.txt"});
    EXPECT_EQ(setup.exit_code, 0) << setup.err;
  }

  std::string bin(const std::string& program) const { return dir + "/bin/" + program; }
  std::string in_work(const std::string& name) const { return work + "/" + name; }

  // Runs a program of the installation in the work folder.
  platform::ProgramRun run(const std::string& program, const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{bin(program)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return platform::run_program(command, "", work);
  }
  platform::ProgramRun compiler(const std::string& parameter) const { return run("compiler", {parameter}); }

  // Sets a value of the installation's settings store (type 2 a string, 1 a flag), or deletes
  // it (no text).
  void set_setting(const std::string& path, const std::optional<std::string>& text, int32_t type = 2) const;
  bool has_setting(const std::string& path) const;

  void copy_fixture(const std::string& name) const {
    fs::copy_file(fixture(name), in_work(name), fs::copy_options::overwrite_existing);
  }

  // A log as a golden holds it: times and the temporary folder masked.
  std::string masked_log(const std::string& text) const {
    std::string masked = std::regex_replace(text, std::regex("^[0-9]{2}:[0-9]{2}:[0-9]{2}\t"), "hh:nn:ss\t");
    masked = std::regex_replace(masked, std::regex("\n[0-9]{2}:[0-9]{2}:[0-9]{2}\t"), "\nhh:nn:ss\t");
    size_t at;
    while ((at = masked.find(work)) != std::string::npos) masked.replace(at, work.size(), "<work>");
    return masked;
  }
};

}  // namespace compilertest
