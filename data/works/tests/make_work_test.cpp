// scripts/make-work.sh over an installed module: the steps it does with their times, the steps it
// does not do again while their inputs are unchanged, and its exit statuses. Skipped where SWORD's
// mod2imp or the Treasury of David module is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
  }
  void TearDown() override { std::filesystem::remove_all(out_); }
  platform::ProgramRun run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"/bin/bash", script_});
    return platform::run_program(arguments);
  }

  std::string short_name_, script_, out_;
};

TEST_F(Make_work, ExportsAndConvertsThenStopsAtCompiling) {
  platform::ProgramRun first = run({"tdavid", short_name_});
  EXPECT_EQ(first.exit_code, 4) << first.err;
  EXPECT_NE(first.out.find("  export   " + short_name_ + " ("), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("  convert  " + short_name_ + " ("), std::string::npos) << first.out;
  EXPECT_NE(first.err.find("compiling it into a work is not built yet"), std::string::npos) << first.err;
  EXPECT_TRUE(std::filesystem::exists(out_ + "/TDavid.imp"));
  EXPECT_TRUE(std::filesystem::exists(out_ + "/" + short_name_ + ".KTX"));
  EXPECT_TRUE(std::filesystem::exists(out_ + "/" + short_name_ + ".report"));

  const platform::ProgramRun again = run({"TDavid", short_name_});
  EXPECT_EQ(again.exit_code, 4);
  EXPECT_EQ(again.out, "  export   " + short_name_ + " (up to date)\n  convert  " + short_name_ + " (up to date)\n");
}

TEST_F(Make_work, RefusesWhatItCannotMake) {
  const Trun_case cases[] = {
      {{}, 1, "make-work.sh: usage: bash scripts/make-work.sh MODULE [SHORT_NAME]\n"},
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
