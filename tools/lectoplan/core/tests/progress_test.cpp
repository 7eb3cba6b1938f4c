#include <gtest/gtest.h>

#include "lectoplan/plan_line.h"
#include "lectoplan/progress.h"
#include "lectoplan_test.h"

using namespace lectoplan;
using namespace lectoplan_test;

namespace {

// One step of a person on the "Status" page: a click selects a line (the current entry), a
// toggle is a double click or Enter on a line, and "Recalculate Plan" runs on 1 July 1996.
struct Step {
  enum Kind { Click, Toggle, Recalculate } kind;
  int32_t line;
};
const Step kRecalculate = {Step::Recalculate, 0};
const TDate kToday = Make_Date(1996, 7, 1);

struct Progress_Case {
  const char* name;
  TPlan plan;
  std::vector<Step> steps;
  int32_t selected;
  int32_t day_line;
  const char* print_start;
  const char* print_end;
  int32_t read;  // lines marked read at the end
  bool completed;
  // Beginnings of the first lines at the end ({}: not checked), and their number (0: not checked).
  std::vector<std::string> first_lines = {};
  size_t line_count = 0;
};

TPlan dated(TPlan plan, std::array<bool, 7> read_days) {
  plan.read_days = read_days;
  plan.every_day = std::find(read_days.begin(), read_days.end(), false) == read_days.end();
  plan.start_date = Make_Date(1996, 6, 16);  // a Sunday
  plan.end_date = Make_Date(1996, 7, 31);
  return plan;
}

TPlan starting(TPlan plan, TDate start) {
  plan.start_date = start;
  return plan;
}

std::vector<Step> toggles(int32_t lines) {
  std::vector<Step> steps;
  for (int32_t i = 0; i < lines; ++i) steps.push_back({Step::Toggle, i});
  return steps;
}

std::vector<Step> then_recalculate(std::vector<Step> steps) {
  steps.push_back(kRecalculate);
  return steps;
}

}  // namespace

// Marks, the current line, the print range of its day, and the recalculation, as a person meets
// them after "Create Plan".
TEST(Progress, FollowingAPlan) {
  const TPlan_Context context(us_dates());
  // Ruth and Jonah in 5 days, verses: line 4 continues day 4.
  const TPlan ruth_jonah = plan_of({"Ruth", "Jonah"}, 5, VERSES);
  const Progress_Case cases[] = {
      {"marking line 0 moves the selection to line 1", ruth_jonah, {{Step::Toggle, 0}}, 1, 1, "2",
       "8", 1, false},
      {"unmarking does not move it back", ruth_jonah, {{Step::Toggle, 0}, {Step::Toggle, 0}}, 1, 1,
       "2", "8", 0, false},
      {"marking the last line keeps it selected", ruth_jonah,
       {{Step::Click, 5}, {Step::Toggle, 5}}, 5, 5, "5", "11", 1, false},
      {"a continuation line belongs to the day before it", ruth_jonah, {{Step::Click, 4}}, 4, 3,
       "4", "10", 0, false},
      {"every line read", ruth_jonah, toggles(6), 5, 5, "5", "11", 6, true},
      {"a current day 12 gives the print range 12 to 18", plan_of({"Genesis"}, 20, VERSES),
       {{Step::Click, 11}}, 11, 11, "12", "18", 0, false},
      {"dates, every day: a week from the current day", dated(plan_of({"Ruth"}, 10, DATES), {1, 1, 1, 1, 1, 1, 1}),
       {{Step::Click, 1}}, 1, 1, "6/17/96", "6/23/96", 0, false},
      {"dates on chosen days: the week ends on the next read day", dated(plan_of({"Ruth"}, 10, DATES), {0, 1, 0, 1, 0, 1, 0}),
       {{Step::Click, 0}}, 0, 0, "6/17/96", "6/24/96", 0, false},
      // "6/1/96 " is padded with six 0x96, as many as a continuation label holds in a row.
      {"a short date label is a day of its own", starting(plan_of({"Ruth"}, 5, DATES), Make_Date(1996, 5, 31)),
       {{Step::Click, 1}}, 1, 1, "6/1/96", "6/7/96", 0, false},
      {"\"Every Day\" unchecked, no read day chosen: the plan's end date",
       dated(plan_of({"Ruth"}, 3, DATES), {0, 0, 0, 0, 0, 0, 0}), {{Step::Click, 0}}, 0, 0,
       "6/23/96", "7/31/96", 0, false},
      // Genesis and Exodus over 36 days: days 1 and 2 read Genesis 1:1 - 6:16, day 3 begins at
      // Genesis 6:17. The new plan starts at Genesis 6:1, today.
      {"a verse plan read up to Genesis 6:16", plan_of({"Genesis", "Exodus"}, 36, VERSES | DATES),
       then_recalculate(toggles(2)), 0, 0, "7/1/96", "7/7/96", 0, false,
       {"_ 7/1/96 –––––– Genesis 6:1 - 9:5", "_ 7/2/96 –––––– Genesis 9:6 - "}, 37},
      {"a day-based plan keeps its start date", plan_of({"Genesis", "Exodus"}, 36, VERSES),
       then_recalculate(toggles(2)), 0, 0, "1", "7", 0, false, {"_ Day 1 –––– Genesis 6:1 - 9:5"}},
      {"whole chapters restart at the chapter of the first unread line",
       plan_of({"Ruth", "Jonah"}, 5, CHAPTERS), then_recalculate(toggles(1)), 0, 0, "1", "7", 0, false,
       {"_ Day 1 –––– Ruth 2", "_ Day 2 –––– Ruth 3"}},
      {"books whose lines were all read drop out", ruth_jonah, then_recalculate(toggles(4)), 0, 0,
       "1", "7", 0, false, {"_ Day 1 –––– Jonah 1:1 - 1:10"}, 5},
      // Combined: the Old Testament restarts at Genesis 12 (its first unread line), the New at
      // Matthew 5 (its first unread line comes before that one).
      {"combined testaments restart separately", plan_of({"Genesis", "Matthew"}, 10, VERSES | COMBINED),
       then_recalculate(toggles(3)), 0, 0, "1", "7", 0, false,
       {"_ Day 1 –––– Genesis 12:1 - ", "_ –––––––––––  Matthew 5:1 - "}},
      {"every line read: the recalculated plan is empty", plan_of({"Ruth"}, 2, VERSES),
       then_recalculate(toggles(2)), -1, -1, "", "", 0, false},
  };
  for (const Progress_Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlan plan = c.plan;
    Create_Plan(plan, context);
    plan.modified = false;
    TPlan_Status status = Update_Status(plan, context);
    bool toggled = false, recalculated = false;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::Click:
          plan.current_entry = step.line;
          break;
        case Step::Toggle:
          EXPECT_TRUE(Toggle_Read_Mark(plan, step.line).changed);
          toggled = true;
          break;
        case Step::Recalculate:
          EXPECT_TRUE(plan.recalc_offered);
          Recalculate_Plan(plan, context, kToday);
          recalculated = true;
          break;
      }
      status = Update_Status(plan, context);
    }
    EXPECT_EQ(status.empty, c.selected < 0);
    EXPECT_EQ(status.selected, c.selected);
    if (!status.empty) {
      EXPECT_EQ(status.top, c.selected > 1 ? c.selected - 2 : c.selected);
    }
    EXPECT_EQ(status.day_line, c.day_line);
    EXPECT_EQ(status.print_start, c.print_start);
    EXPECT_EQ(status.print_end, c.print_end);
    EXPECT_EQ(status.gauge_position, c.read);
    EXPECT_EQ(status.gauge_maximum, static_cast<int32_t>(plan.lines.size()));
    EXPECT_EQ(status.recalculate_enabled, c.read > 0);
    EXPECT_EQ(plan.recalc_offered, c.read > 0);
    EXPECT_EQ(status.completed, c.completed);
    EXPECT_EQ(plan.modified, toggled || recalculated);
    EXPECT_EQ(plan.progress_marked, toggled);
    ASSERT_GE(plan.lines.size(), c.first_lines.size());
    for (size_t i = 0; i < c.first_lines.size(); ++i)
      EXPECT_EQ(plan.lines[i].substr(0, cp(c.first_lines[i]).size()), cp(c.first_lines[i])) << i;
    if (c.line_count != 0) {
      EXPECT_EQ(plan.lines.size(), c.line_count);
    }
    if (recalculated) {
      EXPECT_EQ(plan.start_date, plan.day_based ? c.plan.start_date : kToday);
      EXPECT_EQ(plan.books, c.plan.books);
      EXPECT_EQ(plan.days, c.plan.days);
      EXPECT_EQ(plan.ot_start_chapter, 1);
      EXPECT_EQ(plan.nt_start_chapter, 1);
    }
  }
}

TEST(Progress, ReadMarkReplacesTheFirstUnderscore) {
  TPlan plan;
  plan.lines = {cp("_ Day 1 –––– Ruth 1:1 - 2:5"), "no label here"};
  TToggled_Line t = Toggle_Read_Mark(plan, 0);
  EXPECT_TRUE(t.changed);
  EXPECT_EQ(t.old_text, cp("_ Day 1 –––– Ruth 1:1 - 2:5"));
  EXPECT_EQ(plan.lines[0], cp("† Day 1 –––– Ruth 1:1 - 2:5"));
  EXPECT_EQ(t.new_text, plan.lines[0]);
  EXPECT_TRUE(Is_Read(plan.lines[0]));
  EXPECT_EQ(plan.current_entry, 1);
  EXPECT_TRUE(Toggle_Read_Mark(plan, 0).changed);
  EXPECT_EQ(plan.lines[0], cp("_ Day 1 –––– Ruth 1:1 - 2:5"));
  EXPECT_EQ(plan.current_entry, 1);

  // A line with neither stays, but the plan counts as changed.
  plan.modified = false;
  EXPECT_FALSE(Toggle_Read_Mark(plan, 1).changed);
  EXPECT_EQ(plan.lines[1], "no label here");
  EXPECT_TRUE(plan.modified);
  EXPECT_FALSE(Toggle_Read_Mark(plan, 7).changed);
}

// A current entry that a plan file brought from outside the plan stays on a line.
TEST(Progress, CurrentEntryStaysOnThePlan) {
  const TPlan_Context context(us_dates());
  for (int32_t entry : {-5, 6, 7, 1000000}) {
    TPlan plan = plan_of({"Ruth", "Jonah"}, 5, VERSES);
    Create_Plan(plan, context);
    plan.current_entry = entry;
    const TPlan_Status status = Update_Status(plan, context);
    EXPECT_EQ(status.selected, entry < 0 ? 0 : 5) << entry;
  }
  TPlan empty;
  EXPECT_TRUE(Update_Status(empty, context).empty);
}
