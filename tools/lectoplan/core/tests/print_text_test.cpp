// The print text of a plan's range (day numbers or dates), its refusals, and the page estimate.
#include <gtest/gtest.h>

#include "lectoplan/print_text.h"
#include "lectoplan_test.h"

using namespace lectoplan;
using namespace lectoplan_test;

namespace {

// A day-based plan whose day 2 ends with a continuation line, and whose day 10 holds "Day 1".
TPlan day_plan() {
  TPlan plan;
  plan.day_based = true;
  plan.heading = {"Ruth and Jonah", "by days"};
  plan.lines = cp({"_ Day 1 ––––– Ruth 1 - 2", "_ Day 2 ––––– Ruth 3 - 4", "_ –––––––––––  Jonah 1",
                   "† Day 3 ––––– Jonah 2", "_ Day 4 ––––– Jonah 3", "_ Day 10 –––– Jonah 4"});
  return plan;
}

// The same by dates from Thursday 20 June 1996, read on Thursdays and Fridays only.
TPlan date_plan() {
  TPlan plan;
  plan.day_based = false;
  plan.every_day = false;
  plan.read_days = {false, false, false, false, true, true, false};
  plan.lines = cp({"_ 6/20/96 ––– Ruth 1 - 2", "_ 6/21/96 ––– Ruth 3 - 4", "_ –––––––––––  Jonah 1",
                   "_ 6/27/96 ––– Jonah 2 - 4"});
  return plan;
}

struct Print_Case {
  const char* name;
  TPlan plan;
  TPrint_Range range;
  std::vector<std::string> lines;  // UTF-8; empty: refused
  std::string message;
  TPrint_Focus focus;
};

class Print_Text : public testing::TestWithParam<Print_Case> {};

TEST_P(Print_Text, TheRangeGivesItsLinesUnderTheHeadingOrItsRefusal) {
  const Print_Case& c = GetParam();
  const TPlan_Context context = Plan_Context(us_dates());
  const TPrint_Text print = Build_Print_Text(c.plan, context, c.range);
  EXPECT_EQ(print.ok, !c.lines.empty());
  std::vector<std::string> lines;
  for (const std::string& line : print.lines) lines.push_back(utf8(line));
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(utf8(print.message), c.message);
  EXPECT_EQ(print.focus, c.focus);
}

const std::vector<std::string> kHeading = {"Ruth and Jonah", "by days"};
std::vector<std::string> headed(std::vector<std::string> lines) {
  lines.insert(lines.begin(), kHeading.begin(), kHeading.end());
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Print_Text,
    testing::Values(
        // Day 2 with its continuation line.
        Print_Case{"day_2", day_plan(), {false, "2", "2"},
                   headed({"_ Day 2 ––––– Ruth 3 - 4", "_ –––––––––––  Jonah 1"}), "", TPrint_Focus::None},
        // A read line prints with its mark.
        Print_Case{"days_3_to_4", day_plan(), {false, "3", "4"},
                   headed({"† Day 3 ––––– Jonah 2", "_ Day 4 ––––– Jonah 3"}), "", TPrint_Focus::None},
        // "Day 1" is found first on day 1's own line, not in "Day 10".
        Print_Case{"day_1", day_plan(), {false, "1", "1"}, headed({"_ Day 1 ––––– Ruth 1 - 2"}), "",
                   TPrint_Focus::None},
        Print_Case{"whole", day_plan(), {true, "x", "y"},
                   headed({"_ Day 1 ––––– Ruth 1 - 2", "_ Day 2 ––––– Ruth 3 - 4", "_ –––––––––––  Jonah 1",
                           "† Day 3 ––––– Jonah 2", "_ Day 4 ––––– Jonah 3", "_ Day 10 –––– Jonah 4"}),
                   "", TPrint_Focus::None},
        Print_Case{"no_start_line", day_plan(), {false, "9", "12"}, {}, "Dates or Days are invalid.",
                   TPrint_Focus::Start_Edit},
        // An end before the start is refused without a message.
        Print_Case{"end_before_start", day_plan(), {false, "4", "3"}, {}, "", TPrint_Focus::End_Edit},
        Print_Case{"end_not_a_day", day_plan(), {false, "2", "x"}, {}, "x is not a valid end day.",
                   TPrint_Focus::End_Edit},
        // Dates: a range that ends on a read day.
        Print_Case{"dates", date_plan(), {false, "6/21/1996", "6/27/96"},
                   {"_ 6/21/96 ––– Ruth 3 - 4", "_ –––––––––––  Jonah 1", "_ 6/27/96 ––– Jonah 2 - 4"}, "",
                   TPrint_Focus::None},
        Print_Case{"end_not_a_read_day", date_plan(), {false, "6/20/96", "6/24/96"}, {},
                   "6/24/96 does not fall on a day you have chosen to read.", TPrint_Focus::End_Edit},
        Print_Case{"start_not_a_date", date_plan(), {false, "June", "6/27/96"}, {},
                   "June is not a valid start date.", TPrint_Focus::Start_Edit},
        Print_Case{"end_not_a_date", date_plan(), {false, "6/20/96", "soon"}, {},
                   "soon is not a valid end date.", TPrint_Focus::End_Edit},
        Print_Case{"dates_reversed", date_plan(), {false, "6/27/96", "6/20/96"}, {},
                   "The end date can not be before the start date.", TPrint_Focus::End_Edit},
        // An empty plan prints nothing, even whole.
        Print_Case{"empty", TPlan{}, {true, "", ""}, {}, "Dates or Days are invalid.", TPrint_Focus::Start_Edit}),
    [](const testing::TestParamInfo<Print_Case>& info) { return std::string(info.param.name); });

TEST(Page_Estimate, LinesTimesTheLineStepOverThePageLessSixSteps) {
  const struct {
    int32_t lines, font_height, page_height;
    bool printer;
    const char* text;
    int32_t highest;
  } cases[] = {
      {100, 50, 6600, true, "2.22 Pages", 3},  // s = 129.41..., 12,941 / 5,823.5
      {100, -50, 6600, true, "2.22 Pages", 3}, // a negative height counts by its size
      {0, 50, 6600, true, "0.00 Page", 1},
      {45, 50, 6600, true, "1.00 Page", 2},    // 0.99999...: not above 1
      {7, 100, 10000, false, "1.00 Page", 2},  // no printer
      {10, 1000, 3000, true, "10.00 Pages", 11},  // a font too large for the page: a page a line
  };
  for (const auto& c : cases) {
    const double estimate = Page_Estimate(c.lines, c.font_height, c.page_height, c.printer);
    EXPECT_EQ(utf8(Page_Estimate_Text(estimate)), c.text) << c.lines << " " << c.font_height;
    EXPECT_EQ(Highest_Print_Page(estimate), c.highest) << c.lines << " " << c.font_height;
  }
}

}  // namespace
