// The texts that tables hand out by address live in buffers of the library: a program that
// unloads a library whose last act used them for the first time still ends normally (a buffer's
// clean-up once stayed registered with the thread and ran at exit in unloaded code).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/test_support.h"

TEST(LibraryBuffers, AFirstUseWhileAnotherLibraryUnloadsLeavesNothingBehind) {
  const std::filesystem::path tests = std::filesystem::canonical("/proc/self/exe").parent_path();
  const std::string probe = (tests / "kvutil_unload_probe").string();
  const std::string library = (tests.parent_path() / "lib" / "libkvutil_unload_lib.so").string();
  ASSERT_TRUE(std::filesystem::exists(probe));
  ASSERT_TRUE(std::filesystem::exists(library));
  const int status = std::system((platform::shell_quote(probe) + " " + platform::shell_quote(library)).c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
