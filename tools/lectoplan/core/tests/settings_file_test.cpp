/*
 * Checks the settings file from the defaults of a first start to reopening the last plan. Each
 * test makes its own TempRoot before it asks for Settings_File_Name, so the path lies below a
 * fresh folder. Settings go out through Write_Settings or are placed as raw text, come back
 * through Read_Settings, and are compared by field or as exact file text. The last test joins the
 * settings to a saved plan, going through Last_Plan_File to Load_Plan.
 */
#include <gtest/gtest.h>

#include "lectoplan/plan_file.h"
#include "lectoplan/settings_file.h"
#include "lectoplan_test.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/test_support.h"

using namespace lectoplan;
using namespace lectoplan_test;

namespace {

std::string file_text(const std::string& path) {
  std::string text;
  platform::read_whole_file(path, text);
  return text;
}

}  // namespace

TEST(SettingsFile, DefaultsWithoutFile) {
  platform::TempRoot root;
  EXPECT_EQ(Settings_File_Name(), root.native("windows/lectoplan.ini"));
  TLectoplan_Settings settings;
  // A value other than the default shows that Read_Settings fills in the defaults itself: without
  // a file, 99 has to come back as 0.
  settings.top = 99;
  EXPECT_TRUE(Read_Settings(Settings_File_Name(), settings).ok);
  EXPECT_EQ(settings.top, 0);
  EXPECT_EQ(settings.height, 600);
  EXPECT_EQ(settings.left, 0);
  EXPECT_EQ(settings.width, 800);
  EXPECT_EQ(settings.last, "");
  EXPECT_EQ(Last_Plan_File(settings), "");
}

// The position is written only for a window away from the screen's top and left edges; the last
// plan always, also a name of any length.
TEST(SettingsFile, WrittenAtTheEndOfTheRun) {
  platform::TempRoot root;
  const std::string path = Settings_File_Name();
  const std::string long_name = root.native(std::string(200, 'p') + ".pln");
  struct Case {
    TLectoplan_Settings written;
    TLectoplan_Settings read;
  } cases[] = {
      {{10, 500, 20, 700, "/home/ann/a.pln"}, {10, 500, 20, 700, "/home/ann/a.pln"}},
      {{0, 300, 40, 400, "/home/ann/b.pln"}, {10, 500, 20, 700, "/home/ann/b.pln"}},
      {{30, 300, -5, 400, ""}, {10, 500, 20, 700, ""}},
      {{1, 2, 3, 4, long_name}, {1, 2, 3, 4, long_name}},
      {{5, 6, 7, 8, " leading and trailing blanks "}, {5, 6, 7, 8, " leading and trailing blanks "}},
      {{5, 6, 7, 8, "\"quoted\""}, {5, 6, 7, 8, "\"quoted\""}},
      {{5, 6, 7, 8, "two\nlines"}, {5, 6, 7, 8, ""}},
  };
  // The rows share one file and build on each other, so their order matters. Row 2 has top 0 and
  // row 3 has left -5, so their positions are not written and the 10, 500, 20, 700 of row 1 is
  // read back, while the plan name changes in both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written.last);
    ASSERT_TRUE(Write_Settings(path, c.written).ok);
    TLectoplan_Settings read;
    ASSERT_TRUE(Read_Settings(path, read).ok);
    EXPECT_EQ(read.top, c.read.top);
    EXPECT_EQ(read.height, c.read.height);
    EXPECT_EQ(read.left, c.read.left);
    EXPECT_EQ(read.width, c.read.width);
    EXPECT_EQ(read.last, c.read.last);
  }
  // This is the file after the last row: the name with a line break has become an empty value, so
  // it cannot spill into a line of its own.
  EXPECT_EQ(file_text(path), "[Position]\r\nTop=5\r\nHeight=6\r\nLeft=7\r\nWidth=8\r\n"
                             "[Files]\r\nLast=\r\n");
}

// A profile file written by another hand: names in any case, blanks, quotes, other sections and
// comments, numbers with trailing text. Writing keeps every other line.
TEST(SettingsFile, ProfileRules) {
  platform::TempRoot root;
  const std::string path = Settings_File_Name();
  // The file is written directly here, not by Write_Settings, so its folder has to be made first.
  platform::create_directories(platform::windows_dir());
  const std::string text =
      "; written by hand\r\n[position]\r\n top = 12px\r\nHEIGHT=abc\r\n\r\n[Other]\r\nLast=no\r\n"
      "[FILES]\r\nlast = \"/home/ann/plan with blanks.pln\" \r\n";
  platform::write_whole_file(path, text);
  TLectoplan_Settings settings;
  ASSERT_TRUE(Read_Settings(path, settings).ok);
  // "12px" counts up to its first non-digit and gives 12, while "abc" gives 0 and not the default
  // 600. Left and Width are absent and take their defaults 0 and 800. Last comes from [FILES], not
  // from the key of the same name in [Other].
  EXPECT_EQ(settings.top, 12);
  EXPECT_EQ(settings.height, 0);
  EXPECT_EQ(settings.left, 0);
  EXPECT_EQ(settings.width, 800);
  EXPECT_EQ(settings.last, "/home/ann/plan with blanks.pln");

  settings.top = settings.left = 50;
  settings.last = "/home/ann/next.pln";
  ASSERT_TRUE(Write_Settings(path, settings).ok);
  // Known keys are rewritten in place in their own spelling, the missing Left and Width join their
  // section before its blank line, and section names stay as they were found.
  EXPECT_EQ(file_text(path),
            "; written by hand\r\n[position]\r\nTop=50\r\nHeight=0\r\nLeft=50\r\nWidth=800\r\n\r\n"
            "[Other]\r\nLast=no\r\n[FILES]\r\nLast=/home/ann/next.pln\r\n");
}

TEST(SettingsFile, LongLineRefused) {
  platform::TempRoot root;
  const std::string path = Settings_File_Name();
  platform::create_directories(platform::windows_dir());
  platform::write_whole_file(path, "[Position]\r\nTop=5\r\n[Files]\r\nLast=" + std::string(5000, 'x') + "\r\n");
  TLectoplan_Settings settings;
  const TSettings_Result result = Read_Settings(path, settings);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("Line 4 of "), std::string::npos) << result.message;
  EXPECT_EQ(settings.top, 0);
  EXPECT_EQ(settings.last, "");

  // Written again at the end of the run, the file reads at the next start.
  settings.last = "/home/ann/a.pln";
  ASSERT_TRUE(Write_Settings(path, settings).ok);
  ASSERT_TRUE(Read_Settings(path, settings).ok);
  EXPECT_EQ(settings.last, "/home/ann/a.pln");
}

// The last plan is opened again at the next start.
TEST(SettingsFile, ReopensTheLastPlan) {
  platform::TempRoot root;
  const TPlan_Context context(us_dates());
  TPlan plan = plan_of({"Ruth", "Jonah"}, 5, VERSES);
  Create_Plan(plan, context);
  const std::string plan_path = root.native("plans/Ruth and Jonah.pln");
  platform::create_directories(root.native("plans"));
  ASSERT_TRUE(Save_Plan(plan_path, plan, context.dates).ok);
  TLectoplan_Settings at_end;
  at_end.last = plan_path;
  ASSERT_TRUE(Write_Settings(Settings_File_Name(), at_end).ok);

  // A second object makes sure that the path comes from the file and not from memory.
  TLectoplan_Settings at_start;
  ASSERT_TRUE(Read_Settings(Settings_File_Name(), at_start).ok);
  const std::string last = Last_Plan_File(at_start);
  ASSERT_EQ(last, plan_path);
  TPlan reopened;
  ASSERT_TRUE(Load_Plan(last, reopened, context.dates).ok);
  EXPECT_EQ(reopened.lines, plan.lines);

  // A last plan that no longer exists opens nothing.
  platform::delete_file(plan_path);
  // The settings still hold the path; Last_Plan_File looks for the file at the time of the call.
  EXPECT_EQ(Last_Plan_File(at_start), "");
}
