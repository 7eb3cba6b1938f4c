// scripts/make-work.sh over an installed module: the steps it does with their times, the steps it
// does not do again while their inputs are unchanged, the static work and presearch index it
// installs into the Reference Work Path of a fresh installation root, and its exit statuses. Skipped where SWORD's mod2imp or
// the Treasury of David module is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "platform/test_support.h"

namespace works {
namespace {

struct Trun_case {
  std::vector<std::string> arguments;
  int status;
  const char* message;  // what standard error holds
};

class Make_work : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/mod2imp") || !std::filesystem::exists("/usr/share/sword/mods.d/tdavid.conf"))
      GTEST_SKIP() << "SWORD's mod2imp or the module TDavid is not installed";
    const char* source = std::getenv("VELDARO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    script_ = std::string(source) + "/scripts/make-work.sh";
    // Each test has its own folder: the tests run at once.
    short_name_ = std::string("MakeWork") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    out_ = platform::build_dir() + "/works/" + short_name_;
    std::filesystem::remove_all(out_);
    // The installation's settings that the compile step reads (the Reference Work Path is below
    // the test's own LARKMOOR_ROOT).
    ASSERT_EQ(platform::run_program({platform::build_dir() + "/bin/vldr_setup"}).exit_code, 0);
  }
  void TearDown() override { std::filesystem::remove_all(out_); }
  std::string installed(const std::string& base, const char* extension = ".KSR") const {
    return platform::resolve_path("C:\\Larkmoor\\Works\\" + base + extension);
  }
  platform::ProgramRun run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"/bin/bash", script_});
    return platform::run_program(arguments);
  }

  platform::TempRoot root_;
  std::string short_name_, script_, out_;
};

TEST_F(Make_work, MakesAndInstallsTheWorkThenReusesIt) {
  // A dynamic work of an earlier install is replaced by the static one.
  std::filesystem::create_directories(std::filesystem::path(installed(short_name_, ".KDR")).parent_path());
  std::ofstream(installed(short_name_, ".KDR")) << "an earlier install";
  const platform::ProgramRun first = run({"tdavid", short_name_});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const auto done = [&](const std::string& step, const std::string& out) {
    return out.find("  " + step + std::string(step.size() < 9 ? 9 - step.size() : 1, ' ') + short_name_ + " (") !=
           std::string::npos;
  };
  for (const char* step : {"export", "convert", "compile", "optimize", "build", "presearch", "install"})
    EXPECT_TRUE(done(step, first.out)) << step << " in\n" << first.out;
  EXPECT_EQ(first.out.find("skipped"), std::string::npos) << first.out;
  EXPECT_TRUE(std::filesystem::exists(out_ + "/TDavid.imp"));
  EXPECT_TRUE(std::filesystem::exists(out_ + "/" + short_name_ + ".report"));
  for (const char* extension : {".KSR", ".KIX"}) {
    ASSERT_TRUE(std::filesystem::exists(installed(short_name_, extension))) << extension;
    EXPECT_EQ(std::filesystem::file_size(installed(short_name_, extension)),
              std::filesystem::file_size(out_ + "/static/" + short_name_ + extension));
  }
  EXPECT_FALSE(std::filesystem::exists(installed(short_name_, ".KDR")));

  const platform::ProgramRun again = run({"TDavid", short_name_});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  for (const char* step : {"export", "convert", "compile", "static", "install"})
    EXPECT_NE(again.out.find(std::string(step) + std::string(9 - std::string(step).size(), ' ') + short_name_ + " (up to date)"),
              std::string::npos)
        << step << " in\n" << again.out;
}

// A source that does not compile stops the script at the compile step with status 3, and nothing
// is installed.
TEST_F(Make_work, StopsAtASourceThatDoesNotCompile) {
  const std::string source = out_ + "-source/Bad.KTX";
  std::filesystem::create_directories(out_ + "-source");
  std::ofstream(source) << "#SET_SHORT_NAME: Bad\n#BEGIN_VERSE_COMMENTARY: Nowhere 99:99\nText.\n";
  const platform::ProgramRun r = run({"--source", source, short_name_});
  std::filesystem::remove_all(out_ + "-source");
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  EXPECT_NE(r.err.find("make-work.sh: compile of " + short_name_ + " failed"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(installed(short_name_)));
}

TEST_F(Make_work, RefusesWhatItCannotMake) {
  const Trun_case cases[] = {
      {{}, 1, "make-work.sh: usage: bash scripts/make-work.sh MODULE [SHORT_NAME]\n"},
      {{"--source"}, 1,
       "make-work.sh: usage: bash scripts/make-work.sh MODULE [SHORT_NAME] | [--dynamic] --source FILE.KTX [SHORT_NAME]\n"},
      {{"--dynamic", "TDavid"}, 1,
       "make-work.sh: usage: bash scripts/make-work.sh MODULE [SHORT_NAME] | [--dynamic] --source FILE.KTX [SHORT_NAME]\n"},
      {{"--source", "/no/such/Work.KTX", short_name_}, 2, "make-work.sh: no source file /no/such/Work.KTX\n"},
      {{"TDavid", "a b"}, 1, "make-work.sh: the short name 'a b' may hold only letters, digits, '_' and '-'\n"},
      {{"NoSuchModule", short_name_}, 2,
       "make-work.sh: the SWORD module NoSuchModule is not installed (no configuration in /usr/share/sword/mods.d)\n"},
  };
  for (const Trun_case& c : cases) {
    const platform::ProgramRun r = run(c.arguments);
    EXPECT_EQ(r.exit_code, c.status) << c.message;
    EXPECT_EQ(r.err, c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(out_));
}

}  // namespace
}  // namespace works
