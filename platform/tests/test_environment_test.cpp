// Every test program runs with the folders of this source tree and build, as absolute paths,
// whatever its caller's environment held (a build script may export a relative build folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

TEST(TestEnvironment, SourceAndBuildFoldersAreAbsoluteAndReal) {
  namespace fs = std::filesystem;
  const fs::path source = Env("VELDARO_SOURCE_DIR"), build = Env("VELDARO_BUILD_DIR");
  ASSERT_TRUE(source.is_absolute()) << source;
  ASSERT_TRUE(build.is_absolute()) << build;
  EXPECT_TRUE(fs::exists(source / "cmake" / "Veldaro.cmake"));
  EXPECT_TRUE(fs::exists(build / "CMakeCache.txt"));
  EXPECT_EQ(Env("VELDARO_MSGBOX_ANSWER"), "default");
}

}  // namespace
