/*
 * Checks the text form of a plan in both directions: a plan is written as CRLF lines of books,
 * plan lines, settings, heading and font, and read back into a plan. The tests build their plans
 * with the generator, so book names and plan lines in the files are ones the reader should know.
 * The damage tests alter text that the writer has just made, so a change of the layout also moves
 * the line numbers they expect. Each test makes its context from us_dates() first, because the
 * dates in a file are written and read in that short format.
 */
#include <gtest/gtest.h>

#include "lectoplan/plan_file.h"
#include "lectoplan/progress.h"
#include "lectoplan_test.h"
#include "platform/files.h"
#include "platform/test_support.h"

using namespace lectoplan;
using namespace lectoplan_test;

namespace {

// The worked example: Ruth and Jonah over 5 days, day based, whole chapters, every day, started
// on 6/20/96, day 1 read, the default font.
TPlan worked_example(const TPlan_Context& context) {
  // Create_Plan has to run before the mark is toggled, since it makes the lines and index 0 means
  // the line of day 1. The end date comes from plan_of: 6/20/96 plus 5 - 1 days is 6/24/96.
  TPlan plan = plan_of({"Ruth", "Jonah"}, 5, CHAPTERS);
  Create_Plan(plan, context);
  Toggle_Read_Mark(plan, 0);
  return plan;
}

// Every line gets its own CR LF, the last one too, and the dashes and read marks become single
// Windows-1252 bytes, as in the file.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += cp(line) + "\r\n";
  return text;
}

// Compares what a file can bring back. The modified and progress_marked flags stay out, because
// saving and loading change them, and so do the last two font flags.
void expect_same_plan(const TPlan& a, const TPlan& b) {
  EXPECT_EQ(a.books, b.books);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.start_date, b.start_date);
  EXPECT_EQ(a.end_date, b.end_date);
  EXPECT_EQ(a.days, b.days);
  EXPECT_EQ(a.day_based, b.day_based);
  EXPECT_EQ(a.combine, b.combine);
  EXPECT_EQ(a.whole_chapters, b.whole_chapters);
  EXPECT_EQ(a.every_day, b.every_day);
  EXPECT_EQ(a.read_days, b.read_days);
  EXPECT_EQ(a.current_entry, b.current_entry);
  EXPECT_EQ(a.heading, b.heading);
  EXPECT_EQ(a.font.name, b.font.name);
  EXPECT_EQ(a.font.size, b.font.size);
  EXPECT_EQ(a.font.bold, b.font.bold);
  EXPECT_EQ(a.font.italic, b.font.italic);
}

}  // namespace

TEST(PlanFile, WorkedExampleBytes) {
  const TPlan_Context context(us_dates());
  const TPlan plan = worked_example(context);
  EXPECT_EQ(Plan_File_Text(plan, context.dates),
            joined({"Ruth", "Jonah", "[Plan]", "† Day 1 –––– Ruth 1", "_ Day 2 –––– Ruth 2 - 3",
                    "_ Day 3 –––– Ruth 4", "_ Day 4 –––– Jonah 1", "_ Day 5 –––– Jonah 2 - 4",
                    "[Plan Attributes]", "6/20/96", "6/24/96", "5", "1", "0", "1", "1", "1", "1",
                    "1", "1", "1", "1", "1", "1", "[Heading]", "[Font]", "Arial", "12",
                    "fsRegular"}));
}

// Saving, loading and saving again gives the same bytes, and loading restores every value.
TEST(PlanFile, SaveLoadSave) {
  platform::TempRoot root;
  const TPlan_Context context(us_dates());
  std::vector<std::pair<const char*, TPlan>> plans;
  plans.emplace_back("worked example", worked_example(context));
  {
    TPlan plan = plan_of({"Old Testament", "Gospels", "Jude"}, 40, VERSES | COMBINED | DATES);
    plan.every_day = false;
    plan.read_days = {false, true, true, true, true, true, false};
    Create_Plan(plan, context);
    for (int32_t i : {0, 1, 5}) Toggle_Read_Mark(plan, i);
    plan.heading = {"Lent 1996", "", "  indented"};
    plan.font = {"Times New Roman", 14, true, true, false, false};
    plans.emplace_back("combined, weekdays, heading, bold italic", plan);
  }
  {
    TPlan plan = plan_of({}, 1, VERSES);
    plan.font = {"Courier", 0, false, true, false, false};  // a size that cannot be told
    plans.emplace_back("empty plan", plan);
  }
  for (auto& [name, plan] : plans) {
    SCOPED_TRACE(name);
    // The first five letters of the name make the file name ("worke", "combi", "empty"), so they
    // should differ between the cases.
    const std::string path = root.native(std::string(name).substr(0, 5) + ".pln");
    ASSERT_TRUE(Save_Plan(path, plan, context.dates).ok);
    EXPECT_FALSE(plan.modified);
    EXPECT_FALSE(plan.progress_marked);
    std::string first;
    ASSERT_TRUE(platform::read_whole_file(path, first));
    TPlan loaded;
    // Set beforehand, so the check below passes only if loading clears the flag.
    loaded.modified = true;
    const TFile_Result result = Load_Plan(path, loaded, context.dates);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(loaded.modified);
    // A size of 0 comes back as 12. The first file must already hold 12, or the second save, made
    // from the loaded plan, would differ from it.
    if (plan.font.size <= 0) plan.font.size = 12;
    expect_same_plan(loaded, plan);
    ASSERT_TRUE(Save_Plan(path, loaded, context.dates).ok);
    std::string second;
    ASSERT_TRUE(platform::read_whole_file(path, second));
    EXPECT_EQ(second, first);
  }
}

// An underlined font is saved without a style line; loading such a file leaves the font as the
// form has it.
TEST(PlanFile, FontWithoutStyleLine) {
  const TPlan_Context context(us_dates());
  TPlan plan = worked_example(context);
  plan.font = {"Arial", 10, true, false, true, false};
  const std::string text = Plan_File_Text(plan, context.dates);
  // The 19 bytes are "[Font]", "Arial" and "10" with their line ends, 8 + 7 + 4, so nothing may
  // follow the size.
  EXPECT_EQ(text.substr(text.size() - 19), "[Font]\r\nArial\r\n10\r\n");
  TPlan loaded;
  // Every value differs from the saved font. Name and size were in the file, yet they must not be
  // taken over without the style line: the font changes as a whole or not at all.
  loaded.font = {"Verdana", 9, false, true, false, false};
  ASSERT_TRUE(Read_Plan_File_Text(text, context.dates, loaded).ok);
  EXPECT_EQ(loaded.font.name, "Verdana");
  EXPECT_EQ(loaded.font.size, 9);
  EXPECT_TRUE(loaded.font.italic);
}

// A plan saved with chosen weekdays loaded over a form that shows every day: the stored flags,
// end date and number of days win.
TEST(PlanFile, LoadedSettingsEndAsStored) {
  const TPlan_Context context(us_dates());
  TPlan saved = plan_of({"Ruth"}, 8, VERSES | DATES);
  saved.every_day = false;
  saved.read_days = {false, true, true, true, true, true, false};
  // Monday to Friday from Thursday 6/20 to Monday 7/1 gives exactly 8 reading days, while every
  // day would give 12. Working out the end date or the days again with the form's old flags would
  // therefore show.
  saved.end_date = Make_Date(1996, 7, 1);
  Create_Plan(saved, context);
  TPlan form;  // every day, all seven days, 365 days
  ASSERT_TRUE(Read_Plan_File_Text(Plan_File_Text(saved, context.dates), context.dates, form).ok);
  EXPECT_FALSE(form.every_day);
  EXPECT_EQ(form.read_days, (std::array<bool, 7>{false, true, true, true, true, true, false}));
  EXPECT_EQ(form.end_date, Make_Date(1996, 7, 1));
  EXPECT_EQ(form.days, 8);
}

// Damaged and hand-edited files: each is read up to the line it refuses, whose number the
// message names; what is taken leniently is taken as the file's reader always did.
TEST(PlanFile, DamagedFiles) {
  const TPlan_Context context(us_dates());
  const std::string good = Plan_File_Text(worked_example(context), context.dates);
  // Replaces the first match only, in a fresh copy of the good text. That is why the patterns
  // carry their line ends: "Jonah\r\n" hits the book line, as the plan lines go on with a chapter
  // after the name.
  auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string long_line(5000, 'x');
  struct Case {
    const char* name;
    std::string text;
    // Lines count from 1, and a missing line has the number it would have had: two books without
    // "[Plan]" give 3, an empty text gives 1.
    int32_t line;  // 0: read
    const char* says;
  } cases[] = {
      {"no [Plan] line", "Ruth\r\nJonah\r\n", 3, "\"[Plan]\" is missing"},
      {"an empty file", "", 1, "\"[Plan]\" is missing"},
      {"an unknown book", with("Jonah\r\n", "Hezekiah\r\n"), 2, "\"Hezekiah\" is neither a book"},
      {"a book in other letters", with("Jonah\r\n", "jonah\r\n"), 2, "\"jonah\" is neither"},
      {"a plan line of an unknown book", with("Ruth 4\r\n", "Hezekiah 4\r\n"), 6, "is no plan line"},
      {"a plan line without a label", with(cp("_ Day 3 –––– Ruth 4"), "Ruth 4"), 6, "is no plan line"},
      {"no [Plan Attributes] line", good.substr(0, good.find("[Plan Attributes]")), 9,
       "\"[Plan Attributes]\" is missing"},
      {"a start date that does not read", with("6/20/96", "6/32/96"), 10, "\"6/32/96\" is not a date"},
      {"an end date that does not read", with("6/24/96", "tomorrow"), 11, "is not a date"},
      {"days that do not read", with("\r\n5\r\n", "\r\nfive\r\n"), 12, "\"five\" is not a number"},
      {"attributes cut short", good.substr(0, good.find("\r\n1\r\n0\r\n") + 2), 13,
       "the day-based flag is missing"},
      {"a line too long", with("[Heading]\r\n", "[Heading]\r\n" + long_line + "\r\n"), 26,
       "longer than 4096 bytes"},
      {"a font size that does not read", with("Arial\r\n12", "Arial\r\nbig"), 28,
       "\"big\" is not a font size"},
      {"flags other than 1, a current line that does not read",
       with("1\r\n[Heading]", "x\r\n[Heading]"), 0, ""},
      {"no heading and font sections", good.substr(0, good.find("[Heading]")), 0, ""},
      {"lines ended by LF only", [&good] {
         // Erases the CR of each pair and leaves the LF, until no pair is left.
         std::string t = good;
         for (size_t at; (at = t.find("\r\n")) != std::string::npos;) t.erase(at, 1);
         return t;
       }(), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlan plan;
    const TFile_Result result = Read_Plan_File_Text(c.text, context.dates, plan, "plan.pln");
    EXPECT_EQ(result.ok, c.line == 0) << result.message;
    // The line must also be 0 when the text was read, not just when nothing is expected in the
    // message.
    EXPECT_EQ(result.line, c.line);
    if (c.line != 0) {
      EXPECT_NE(result.message.find("Line " + std::to_string(c.line) + " of plan.pln: "),
                std::string::npos)
          << result.message;
      EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    }
  }

  TPlan plan;
  ASSERT_TRUE(Read_Plan_File_Text(with("1\r\n[Heading]", "x\r\n[Heading]"), context.dates, plan).ok);
  EXPECT_EQ(plan.current_entry, 0);
  // Flags are compared as numbers, not as text: 2 is not 1 and turns day based off, while 01
  // equals 1 and keeps whole chapters on.
  ASSERT_TRUE(Read_Plan_File_Text(with("\r\n5\r\n1\r\n0\r\n1\r\n", "\r\n5\r\n2\r\n0\r\n01\r\n"),
                                  context.dates, plan).ok);
  EXPECT_FALSE(plan.day_based);
  EXPECT_TRUE(plan.whole_chapters);
  // A number of days out of range is not refused but brought into 1 to 30000: 0 and -3 become 1,
  // 99999 becomes 30000.
  for (const char* days : {"0", "-3", "99999"}) {
    ASSERT_TRUE(Read_Plan_File_Text(with("\r\n5\r\n", std::string("\r\n") + days + "\r\n"),
                                    context.dates, plan).ok);
    EXPECT_EQ(plan.days, std::string(days) == "99999" ? 30000 : 1) << days;
  }
  // What was read before a refused line stays.
  plan = TPlan();
  EXPECT_FALSE(Read_Plan_File_Text(with("6/24/96", "tomorrow"), context.dates, plan).ok);
  EXPECT_EQ(plan.books, (std::vector<std::string>{"Ruth", "Jonah"}));
  EXPECT_EQ(plan.lines.size(), 5u);
  EXPECT_EQ(plan.start_date, Make_Date(1996, 6, 20));

  TPlan missing;
  const TFile_Result result = Load_Plan("/nonexistent/plan.pln", missing, context.dates);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.message.empty());
}

// Damaged copies of a real plan file (cut, bytes changed, pages zeroed) are read or refused
// with a message, and a plan that is read can be followed and recalculated.
TEST(PlanFile, DamagedCopiesNeverCrash) {
  const TPlan_Context context(us_dates());
  TPlan plan = plan_of({"Pentateuch", "Gospels"}, 200, VERSES | COMBINED);
  Create_Plan(plan, context);
  for (int32_t i = 0; i < 20; ++i) Toggle_Read_Mark(plan, i);
  const std::string text = Plan_File_Text(plan, context.dates);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  size_t read = 0;
  for (const platform::DamagedCopy& copy : platform::damaged_copies(bytes, 300, 35)) {
    SCOPED_TRACE(copy.name);
    TPlan loaded;
    const TFile_Result result = Read_Plan_File_Text(
        std::string_view(reinterpret_cast<const char*>(copy.bytes.data()), copy.bytes.size()),
        context.dates, loaded);
    if (!result.ok) {
      // A refusal always has to name a line and give a reason, whatever the damage was.
      EXPECT_GE(result.line, 1);
      EXPECT_FALSE(result.message.empty());
      continue;
    }
    ++read;
    // Accepted copies may hold odd but readable values, so status and recalculation run on them
    // too. Status is taken again afterwards because recalculating can change the lines, and the
    // selected index must stay below their new count.
    Update_Status(loaded, context);
    Recalculate_Plan(loaded, context, Make_Date(1996, 7, 1));
    const TPlan_Status status = Update_Status(loaded, context);
    if (!loaded.lines.empty()) {
      EXPECT_LT(status.selected, static_cast<int32_t>(loaded.lines.size()));
    }
  }
  // Without one accepted copy the steps after the refusal check would never have run.
  EXPECT_GT(read, 0u);
}
