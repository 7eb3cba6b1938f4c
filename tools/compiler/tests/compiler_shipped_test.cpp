// The compiler program over the source of the shipped King James Version that
// scripts/make-work.sh writes (in the shipped_works fixture's installation): compiled through
// `compiler -compile:` it gives the work that compile_work gives for the same source (without
// the verse file, which only compile_work reads).
//
// Two things of a compile show in its work besides the source: the times it stamps (creation and
// change, seconds since 1970, four bytes low first), and the length of the name the work is made
// under. compile_work makes BASE.KDR as BASE.compiling~new.KDR, the engine's compile as
// BASE~new.KDR, so the compiler's run is given a folder ten characters longer than
// compile_work's. The stamps are the only bytes allowed to differ, and only by being times of the
// test's run.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "compiler_installation.h"

namespace {

using compilertest::Installation;
namespace fs = std::filesystem;

uint32_t le32_at(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

TEST(CompilerShipped, TheKingJamesSourceCompilesAsCompileWorkCompilesIt) {
  const std::string source = platform::build_dir() + "/shipped/works/KJV/KJV.KTX";
  ASSERT_TRUE(fs::exists(source)) << "the shipped_works fixture makes " << source;
  const Installation installation({"bin/compiler", "bin/compile_work"});
  const std::string reference_folder = installation.in_work("kjv");
  const std::string program_folder = installation.in_work("kjv_compiling");
  for (const std::string& folder : {reference_folder, program_folder}) {
    fs::create_directories(folder);
    fs::copy_file(source, folder + "/KJV.KTX");
  }
  const uint32_t start = uint32_t(std::time(nullptr));
  const platform::ProgramRun reference = installation.run("compile_work", {reference_folder + "/KJV"});
  ASSERT_EQ(reference.exit_code, 0) << reference.err;
  const platform::ProgramRun run =
      platform::run_program({installation.bin("compiler"), "-compile:KJV.KTX"}, "", program_folder);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const uint32_t end = uint32_t(std::time(nullptr));

  std::vector<uint8_t> made = platform::read_file_bytes(program_folder + "/KJV.KDR");
  const std::vector<uint8_t> expected = platform::read_file_bytes(reference_folder + "/KJV.KDR");
  ASSERT_EQ(made.size(), expected.size());
  ASSERT_GT(made.size(), 100000u);
  const auto stamped = [&](uint32_t value) { return value >= start && value <= end; };
  size_t stamps = 0;
  for (size_t at = 0; at + 4 <= made.size(); ++at) {
    if (std::equal(made.begin() + at, made.begin() + at + 4, expected.begin() + at)) continue;
    if (stamped(le32_at(made, at)) && stamped(le32_at(expected, at))) {
      std::copy(expected.begin() + at, expected.begin() + at + 4, made.begin() + at);
      ++stamps;
    }
  }
  EXPECT_LE(stamps, 2u);
  EXPECT_TRUE(made == expected) << "the works differ beyond their time stamps";
}

}  // namespace
