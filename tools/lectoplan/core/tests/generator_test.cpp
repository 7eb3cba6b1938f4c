#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "lectoplan/generator.h"
#include "lectoplan/plan_line.h"
#include "lectoplan_test.h"

using namespace lectoplan;
using namespace lectoplan_test;

namespace {

// The worked examples of the generator; "–" is the label dash 0x96 and every expected line is
// compared byte for byte in Windows-1252.
struct Example {
  const char* name;
  std::vector<std::string> books;
  int32_t days;
  unsigned mode;
  std::vector<std::string> lines;  // every line, or the first and the last
  size_t count;                    // 0: lines holds every line; else the number of lines
                                   // (SIZE_MAX: not checked)
  int32_t days_used;
  int32_t average;
  bool combine_dropped = false;
  // Date labels: the weekdays read (Sunday first), the start date (day 0: 6/20/96) and a date
  // pattern in place of the user's short date format.
  std::array<bool, 7> read_days = {1, 1, 1, 1, 1, 1, 1};
  TDate start = {};
  const char* pattern = nullptr;
};

const Example kExamples[] = {
    {"Ruth and Jonah in 5 days, verses", {"Ruth", "Jonah"}, 5, VERSES,
     {"_ Day 1 –––– Ruth 1:1 - 2:5", "_ Day 2 –––– Ruth 2:6 - 3:9", "_ Day 3 –––– Ruth 3:10 - 4:17",
      "_ Day 4 –––– Ruth 4:18 - 4:22", "_ –––––––––––  Jonah 1:1 - 2:4",
      "_ Day 5 –––– Jonah 2:5 - 4:11"},
     0, 5, 27},
    {"Ruth and Jonah in 5 days, chapters", {"Ruth", "Jonah"}, 5, CHAPTERS,
     {"_ Day 1 –––– Ruth 1", "_ Day 2 –––– Ruth 2 - 3", "_ Day 3 –––– Ruth 4", "_ Day 4 –––– Jonah 1",
      "_ Day 5 –––– Jonah 2 - 4"},
     0, 5, 27},
    {"Genesis in 10 days, verses", {"Genesis"}, 10, VERSES,
     {"_ Day 1 –––– Genesis 1:1 - 6:16", "_ Day 10 ––– Genesis 45:21 - 50:26"}, 10, 10, 153},
    {"Genesis in 10 days, chapters", {"Genesis"}, 10, CHAPTERS,
     {"_ Day 1 –––– Genesis 1 - 6", "_ Day 2 –––– Genesis 7 - 11", "_ Day 3 –––– Genesis 12 - 18",
      "_ Day 4 –––– Genesis 19 - 23", "_ Day 5 –––– Genesis 24 - 27", "_ Day 6 –––– Genesis 28 - 31",
      "_ Day 7 –––– Genesis 32 - 36", "_ Day 8 –––– Genesis 37 - 41", "_ Day 9 –––– Genesis 42 - 45",
      "_ Day 10 ––– Genesis 46 - 50"},
     0, 10, 153},
    {"Malachi in 2 days", {"Malachi"}, 2, VERSES,
     {"_ Day 1 –––– Malachi 1:1 - 2:13", "_ Day 2 –––– Malachi 2:14 - 4:6"}, 0, 2, 28},
    {"the whole Bible in 365 days, verses", {"The Bible"}, 365, VERSES,
     {"_ Day 1 –––– Genesis 1:1 - 4:6", "_ Day 365 –– Revelation 18:23 - 22:21"}, SIZE_MAX, 365, 85},
    {"the whole Bible in 365 days, chapters", {"The Bible"}, 365, CHAPTERS,
     {"_ Day 1 –––– Genesis 1 - 3", "_ Day 363 –– Revelation 19 - 22"}, SIZE_MAX, 363, 86},
    {"Ruth with Philemon and Jude combined in 4 days", {"Ruth", "Philemon", "Jude"}, 4,
     VERSES | COMBINED,
     {"_ Day 1 –––– Ruth 1:1 - 1:21 ", "_ –––––––––––  Philemon 1:1 - 1:13 ",
      "_ Day 2 –––– Ruth 1:22 - 2:20 ", "_ –––––––––––  Philemon 1:14 - 1:25 ",
      "_ Day 3 –––– Ruth 2:21 - 3:18 ", "_ –––––––––––  Jude 1:1 - 1:12 ",
      "_ Day 4 –––– Ruth 4:1 - 4:22 ", "_ –––––––––––  Jude 1:13 - 1:25 "},
     0, 4, 34},
    {"more days than verses: Obadiah in 30 days", {"Obadiah"}, 30, VERSES,
     {"_ Day 1 –––– Obadiah 1:1 - 1:2", "_ Day 11 ––– Obadiah 1:21 - 1:21"}, 11, 11, 2},
    {"a combined plan of one testament runs as an ordinary plan", {"Ruth", "Jonah"}, 5,
     VERSES | COMBINED,
     {"_ Day 1 –––– Ruth 1:1 - 2:5", "_ Day 2 –––– Ruth 2:6 - 3:9", "_ Day 3 –––– Ruth 3:10 - 4:17",
      "_ Day 4 –––– Ruth 4:18 - 4:22", "_ –––––––––––  Jonah 1:1 - 2:4",
      "_ Day 5 –––– Jonah 2:5 - 4:11"},
     0, 5, 27, true},
    {"Monday, Wednesday and Friday from Sunday 6/16/96", {"Ruth"}, 4, VERSES | DATES,
     {"_ 6/17/96 ––––– Ruth 1:1 - 1:21", "_ 6/19/96 ––––– Ruth 1:22 - 2:20",
      "_ 6/21/96 ––––– Ruth 2:21 - 3:18", "_ 6/24/96 ––––– Ruth 4:1 - 4:22"},
     0, 4, 21, false, {0, 1, 0, 1, 0, 1, 0}, Make_Date(1996, 6, 16)},
    {"a date text of 12 characters has no 0x96", {"Ruth"}, 2, CHAPTERS | DATES,
     {"_ 17 Jun. 1996  Ruth 1 - 2", "_ 18 Jun. 1996  Ruth 3 - 4"}, 0, 2, 42, false,
     {1, 1, 1, 1, 1, 1, 1}, Make_Date(1996, 6, 17), "dd MMM. yyyy"},
};

}  // namespace

TEST(Generator, WorkedExamples) {
  const TShort_Date_Format user = us_dates();
  for (const Example& e : kExamples) {
    SCOPED_TRACE(e.name);
    const TPlan_Context context(e.pattern ? TShort_Date_Format::Of_Pattern(e.pattern) : user);
    TPlan plan = plan_of(e.books, e.days, e.mode);
    plan.read_days = e.read_days;
    plan.every_day = std::find(e.read_days.begin(), e.read_days.end(), false) == e.read_days.end();
    if (e.start.day != 0) plan.start_date = e.start;
    const TGenerated_Plan g = Generate_Plan(plan, context);
    ASSERT_TRUE(g.ran);
    if (e.count == 0) {
      EXPECT_EQ(g.lines, cp(e.lines));
    } else {
      ASSERT_FALSE(g.lines.empty());
      EXPECT_EQ(g.lines.front(), cp(e.lines.front()));
      EXPECT_EQ(g.lines.back(), cp(e.lines.back()));
      if (e.count != SIZE_MAX) {
        EXPECT_EQ(g.lines.size(), e.count);
      }
    }
    EXPECT_EQ(g.days, e.days_used);
    EXPECT_EQ(g.average, e.average);
    EXPECT_EQ(g.combine_dropped, e.combine_dropped);
  }
}

// The whole-chapter plan of the whole Bible: every day reads whole chapters, each chapter once,
// in order, and the plan stops on the day the books run out.
TEST(Generator, WholeChaptersCoverEveryChapterOnce) {
  const TPlan_Context context(us_dates());
  TPlan plan = plan_of({"The Bible"}, 365, CHAPTERS);
  const TGenerated_Plan g = Generate_Plan(plan, context);
  int32_t chapters = 0;
  for (const std::string& line : g.lines) {
    std::string reference = Plan_Line_Reference(line);
    reference.erase(0, reference.find_first_not_of(' '));  // a continuation keeps a blank
    const size_t digit = reference.find_first_of("0123456789", 1);
    ASSERT_NE(digit, std::string::npos) << line;
    const std::string range = reference.substr(digit);
    const size_t dash = range.find(" - ");
    const int32_t first = std::stoi(range), last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 3));
    ASSERT_LE(first, last) << line;
    chapters += last - first + 1;
  }
  EXPECT_EQ(chapters, 1189);
}

// "Create Plan" over a combined plan of one testament leaves "Combine Old and New Testament"
// unchecked.
TEST(Generator, CreatePlanClearsCombineForOneTestament) {
  const TPlan_Context context(us_dates());
  TPlan combined = plan_of({"Ruth", "Jonah"}, 5, VERSES | COMBINED);
  Create_Plan(combined, context);
  EXPECT_FALSE(combined.combine);
  EXPECT_EQ(combined.average_text, "Verse Per Day = 27 Avg.");
}

TEST(Generator, DayLabels) {
  const TPlan_Context context(us_dates());
  struct Case {
    int32_t day;
    const char* label;
  } cases[] = {{1, "_ Day 1 –––– "},     {10, "_ Day 10 ––– "},   {100, "_ Day 100 –– "},
               {1000, "_ Day 1000 – "},  {10000, "_ Day 10000  "}, {30000, "_ Day 30000  "}};
  TPlan plan = plan_of({"Ruth"}, 1, VERSES);
  TDay_Labeler labeler(plan, context);
  for (const Case& c : cases) EXPECT_EQ(labeler.Make_Day_Label(c.day), cp(c.label)) << c.day;
}

// Date labels: every day from the start date, or the chosen weekdays from a cursor; a date text
// is padded with 0x96 to 13 characters with its blank.
TEST(Generator, DateLabels) {
  struct Case {
    const char* name;
    TShort_Date_Format dates;
    TDate start;
    std::array<bool, 7> read_days;  // Sunday first; all: every day
    std::vector<std::string> labels;
  } cases[] = {
      {"every day", us_dates(), Make_Date(1996, 6, 20), {1, 1, 1, 1, 1, 1, 1},
       {"_ 6/20/96 ––––– ", "_ 6/21/96 ––––– ", "_ 6/22/96 ––––– "}},
      {"Sunday only, from a Sunday", us_dates(), Make_Date(1996, 6, 16), {1, 0, 0, 0, 0, 0, 0},
       {"_ 6/16/96 ––––– ", "_ 6/23/96 ––––– "}},
      {"a date of 10 characters", TShort_Date_Format::Of_Pattern("MM/dd/yyyy"),
       Make_Date(1996, 6, 17), {1, 1, 1, 1, 1, 1, 1}, {"_ 06/17/1996 –– "}},
      {"a date of 11 characters", TShort_Date_Format::Of_Pattern("dd-MMM-yyyy"),
       Make_Date(1996, 6, 17), {1, 1, 1, 1, 1, 1, 1}, {"_ 17-Jun-1996 – "}},
      {"a long date", TShort_Date_Format::Of_Pattern("EEEE, MMMM d, yyyy"),
       Make_Date(1996, 6, 17), {1, 1, 1, 1, 1, 1, 1}, {"_ Monday, June 17, 1996  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPlan_Context context(c.dates);
    TPlan plan = plan_of({"Ruth"}, 4, DATES);
    plan.start_date = c.start;
    plan.read_days = c.read_days;
    plan.every_day = std::find(c.read_days.begin(), c.read_days.end(), false) == c.read_days.end();
    TDay_Labeler labeler(plan, context);
    for (size_t n = 0; n < c.labels.size(); ++n)
      EXPECT_EQ(labeler.Make_Day_Label(static_cast<int32_t>(n) + 1), cp(c.labels[n])) << n + 1;
  }
}

// A start chapter that the first book does not have (a recalculation of a plan whose first unread
// line and first unread Old Testament line lie in different books) starts that book at chapter 1.
TEST(Generator, StartChapterBeyondTheFirstBook) {
  const TPlan_Context context(us_dates());
  TPlan plan = plan_of({"Matthew", "Genesis"}, 10, VERSES);
  plan.ot_start_chapter = 30;  // Matthew has 28 chapters
  const TGenerated_Plan g = Generate_Plan(plan, context, TGeneration_Sender::Recalculate);
  ASSERT_FALSE(g.lines.empty());
  const std::string start = cp("_ Day 1 –––– Matthew 1:1 - ");
  EXPECT_EQ(g.lines.front().substr(0, start.size()), start);
  EXPECT_EQ(g.days, 10);
}

TEST(Generator, NothingToRead) {
  const TPlan_Context context(us_dates());
  TPlan plan = plan_of({}, 10, VERSES);
  plan.lines = {"kept"};
  plan.current_entry = 3;
  plan.recalc_offered = true;
  Create_Plan(plan, context);
  EXPECT_EQ(plan.lines, std::vector<std::string>{"kept"});
  EXPECT_EQ(plan.current_entry, 0);
  EXPECT_FALSE(plan.recalc_offered);
  EXPECT_FALSE(plan.modified);
}
