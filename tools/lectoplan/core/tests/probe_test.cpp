/*
 * Runs the built probe program as a separate process and checks its exit code, its output and the
 * plan file it writes. The file is loaded with the same reader that the core uses, so program and
 * library have to agree on the format.
 */
#include <gtest/gtest.h>

#include "lectoplan/plan_file.h"
#include "lectoplan_test.h"
#include "platform/files.h"
#include "platform/test_support.h"

using namespace lectoplan;
using namespace lectoplan_test;

namespace {

std::string probe() { return platform::build_dir() + "/tests/lectoplan_probe"; }

}  // namespace

// The probe prints a plan in UTF-8 and writes a plan file that reads back.
TEST(Probe, MakesPrintsAndWritesAPlan) {
  platform::TempRoot root;
  const TShort_Date_Format dates = us_dates();
  const std::string out = root.native("ruth.pln");
  const platform::ProgramRun run = platform::run_program(
      {probe(), "--days", "5", "--day-based", "--out", out, "Ruth", "Jonah"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Ruth has 85 verses and Jonah 48, so 133 / 5 = 26.6 shows as 27. Day 4 crosses into Jonah and
  // takes a second line, hence 6 lines for 5 days.
  EXPECT_EQ(run.out,
            "_ Day 1 –––– Ruth 1:1 - 2:5\n_ Day 2 –––– Ruth 2:6 - 3:9\n_ Day 3 –––– Ruth 3:10 - 4:17\n"
            "_ Day 4 –––– Ruth 4:18 - 4:22\n_ –––––––––––  Jonah 1:1 - 2:4\n"
            "_ Day 5 –––– Jonah 2:5 - 4:11\nVerse Per Day = 27 Avg.\nDays: 5\nWritten: " + out + "\n");
  TPlan plan;
  ASSERT_TRUE(Load_Plan(out, plan, dates).ok);
  EXPECT_EQ(plan.books, (std::vector<std::string>{"Ruth", "Jonah"}));
  EXPECT_EQ(plan.lines.size(), 6u);
  EXPECT_TRUE(plan.day_based);
}

TEST(Probe, DatesOnChosenWeekdays) {
  platform::TempRoot root;
  // Called for the environment it sets, which must be in place before the program starts.
  us_dates();
  const std::string out = root.native("mwf.pln");
  const platform::ProgramRun run =
      platform::run_program({probe(), "--start", "6/16/96", "--end", "6/30/96", "--weekdays",
                             "Mon,Wed,Fri", "--whole-chapters", "--out", out, "Song of Solomon"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "_ 6/17/96 ––––– Song of Solomon 1");
  // 6/16/96 is a Sunday, so reading falls on June 17, 19, 21, 24, 26 and 28.
  EXPECT_NE(run.out.find("\nDays: 6\n"), std::string::npos) << run.out;
}

TEST(Probe, WrongCommandLines) {
  platform::TempRoot root;
  us_dates();
  // Zero days are refused here, although the plan file reader raises them to 1.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"Hezekiah"}, {"--days", "0", "Ruth"}, {"--days", "x", "Ruth"},
           {"--weekdays", "Funday", "Ruth"}, {"--start", "6/32/96", "Ruth"}, {"--frobnicate", "Ruth"}}) {
    args.insert(args.begin(), probe());
    const platform::ProgramRun run = platform::run_program(args, "", root.path());
    EXPECT_EQ(run.exit_code, 2) << args.back();
    EXPECT_FALSE(run.err.empty());
  }
}
