// The main function of every test program. It tells the tests where the source tree and this
// build are, whatever the caller's environment says (a relative folder inherited from a build
// script would be wrong in the tests' working folder), that headless message boxes take their
// default button and that text is drawn with the build's own font set (tests/fonts.conf: the
// DejaVu fonts only), so that what a test clicks and pictures does not hang on the machine's
// other fonts; then it runs GoogleTest. The programs a test starts inherit all of it.
//
// The program also gets an installation folder of its own (VELDARO_TEST_PROGRAMS): FOLDER/tests
// stands for the build's tests folder and FOLDER/lib, FOLDER/data for the build's, and the program
// takes itself for FOLDER/tests/NAME. A program's settings store is VAK.DAT in the parent of its
// folder, so the stores this process opens by default (the configuration store, the engine's
// persistent data) are FOLDER/VAK.DAT, never the build's VAK.DAT that the programs of
// scripts/run.sh use; the build's programs that a test runs through platform::own_program sit in
// FOLDER/bin and share that store. LARKMOOR_ROOT, when the caller sets none, is FOLDER/root, not
// the user's. The folder is removed when the program ends.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/process.h"

namespace {

struct Own_Installation {
  Own_Installation() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    std::string pattern = fs::temp_directory_path(ec).string() + "/veldaro-test-program-XXXXXX";
    if (ec || ::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    fs::create_directory_symlink(program.parent_path(), folder + "/tests", ec);
    for (const char* linked : {"lib", "data"})
      fs::create_directory_symlink(VELDARO_TEST_BUILD_DIR "/" + std::string(linked), folder + "/" + linked, ec);
    ::setenv("VELDARO_TEST_PROGRAMS", folder.c_str(), 1);
    // A root of its own too (registry, Windows folder, logs) when the caller names none.
    fs::create_directory(folder + "/root", ec);
    ::setenv("LARKMOOR_ROOT", (folder + "/root").c_str(), 0);
    platform::set_program_path(folder + "/tests/" + program.filename().string());
  }
  ~Own_Installation() {
    if (folder.empty()) return;
    platform::set_program_path("");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);  // the links go, not what they name
  }
  std::string folder;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("VELDARO_SOURCE_DIR", VELDARO_TEST_SOURCE_DIR, 1);
  ::setenv("VELDARO_BUILD_DIR", VELDARO_TEST_BUILD_DIR, 1);
  ::setenv("VELDARO_MSGBOX_ANSWER", "default", 1);
  ::setenv("FONTCONFIG_FILE", VELDARO_TEST_BUILD_DIR "/tests/fonts.conf", 1);
  const Own_Installation installation;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
