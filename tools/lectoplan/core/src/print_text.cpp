/*
 * Picks the plan lines to print and estimates how many pages they take. Build_Print_Text returns
 * either the lines with the heading in front or a refusal that carries a message and the field to
 * correct. The checks run in a fixed order, so the first one that fails decides which field gets
 * the focus. The page functions work on numbers alone: the estimate, made from the line step, is
 * the input for both its text and the highest page.
 */
#include "lectoplan/print_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lectoplan/plan_line.h"
#include "lectoplan/texts.h"

namespace lectoplan {
namespace {

constexpr std::string_view kContinuation_Mark = "_ \x96";

enum TRange_Message : int32_t {
  MSG_RANGE_INVALID = 25,
  MSG_NOT_END_DATE = 27,
  MSG_NOT_END_DAY = 28,
  MSG_NOT_START_DATE = 29,
  MSG_END_BEFORE_START = 31,
  MSG_NOT_A_READ_DAY = 33,
  MSG_PAGE = 36,
  MSG_PAGES = 37,
};

TPrint_Text Refusal(std::string message, TPrint_Focus focus) {
  TPrint_Text refused;
  refused.message = std::move(message);
  refused.focus = focus;
  return refused;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole decimal number (blanks around it allowed).
bool Read_Number(const std::string& text, int32_t& number) {
  const std::string trimmed = Trimmed(text);
  const char* end = trimmed.data() + trimmed.size();
  // from_chars skips no blanks and stops at the first foreign character, so the text is trimmed
  // before, and "12a" fails because the end is not reached.
  auto [at, error] = std::from_chars(trimmed.data(), end, number);
  return error == std::errc() && at == end && !trimmed.empty();
}

size_t First_Line_With(const std::vector<std::string>& lines, size_t from, const std::string& key) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(key) != std::string::npos) return i;
  return lines.size();
}

}  // namespace

TPrint_Text Build_Print_Text(const TPlan& plan, const TPlan_Context& context, const TPrint_Range& range) {
  TPrint_Text print;
  if (range.whole_plan) {
    print.lines = plan.lines;
  } else {
    const bool day_based = plan.day_based;
    TDate start{}, end{};
    if (!day_based && !plan.every_day) {
      // An end that does not read as a date is refused with the end date's message.
      if (!context.dates.Read(range.end_text, end))
        return Refusal(range.end_text + Text(MSG_NOT_END_DATE), TPrint_Focus::End_Edit);
      // Weekday counts from 1, read_days from 0.
      if (!plan.read_days[size_t(Weekday(end) - 1)])
        return Refusal(range.end_text + Text(MSG_NOT_A_READ_DAY), TPrint_Focus::End_Edit);
    }
    std::string start_key;
    if (day_based) {
      start_key = context.day_word + range.start_text;
    } else {
      if (!context.dates.Read(range.start_text, start))
        return Refusal(range.start_text + Text(MSG_NOT_START_DATE), TPrint_Focus::Start_Edit);
      // The typed date is written again in the plan's format, since the lines are searched for it
      // as text.
      start_key = context.dates.Text(start);
    }
    const size_t first = First_Line_With(plan.lines, 0, start_key);
    if (first == plan.lines.size()) return Refusal(Text(MSG_RANGE_INVALID), TPrint_Focus::Start_Edit);

    std::string end_key;
    if (day_based) {
      end_key = context.day_word + range.end_text;
      int32_t from = 0, to = 0;
      // The numbers serve only the order check; the keys keep the typed text.
      if (!Read_Number(range.start_text, from) || !Read_Number(range.end_text, to))
        return Refusal(range.end_text + Text(MSG_NOT_END_DAY), TPrint_Focus::End_Edit);
      if (to < from) return Refusal("", TPrint_Focus::End_Edit);
    } else {
      if (!context.dates.Read(range.end_text, end))
        return Refusal(range.end_text + Text(MSG_NOT_END_DATE), TPrint_Focus::End_Edit);
      end_key = context.dates.Text(end);
      if (end < start) return Refusal(Text(MSG_END_BEFORE_START), TPrint_Focus::End_Edit);
    }
    // Copies up to and including the first line with the end key, or to the plan's end when none
    // has it. One continuation line directly after the end line goes with it.
    for (size_t i = first; i < plan.lines.size(); ++i) {
      print.lines.push_back(plan.lines[i]);
      if (plan.lines[i].find(end_key) == std::string::npos) continue;
      if (i + 1 < plan.lines.size() && plan.lines[i + 1].find(kContinuation_Mark) != std::string::npos)
        print.lines.push_back(plan.lines[i + 1]);
      break;
    }
  }
  if (print.lines.empty()) return Refusal(Text(MSG_RANGE_INVALID), TPrint_Focus::Start_Edit);
  // Added after the check for emptiness, so a heading alone is never printed.
  print.lines.insert(print.lines.begin(), plan.heading.begin(), plan.heading.end());
  print.ok = true;
  return print;
}

double Print_Line_Step(int32_t font_height) {
  // The height counts without its sign: 17 and -17 both give 34 + 10 = 44.
  const double h = std::abs(double(font_height));
  return 2 * h + h / 1.7;
}

double Page_Estimate(int32_t lines, int32_t font_height, int32_t page_height, bool has_printer) {
  if (!has_printer) return 1;
  const double step = Print_Line_Step(font_height);
  // Six steps of the page are set aside: with a step of 44 a height of 1264 leaves 1000, so 50
  // lines make 2200 / 1000 = 2.2 pages.
  const double room = double(page_height) - 6 * step;
  // A font too large for the page leaves no room: every line is a page of its own.
  if (room <= 0) return double(lines);
  return double(lines) * step / room;
}

std::string Page_Estimate_Text(double estimate) {
  char number[64];
  std::snprintf(number, sizeof number, "%2.2f", estimate);
  return number + Text(estimate > 1 ? MSG_PAGES : MSG_PAGE);
}

// One more than the estimate, rounded to a whole number: 2.2 gives 3. In the default rounding mode
// a half goes to the even neighbour, so 1.5 gives 2.
int32_t Highest_Print_Page(double estimate) { return int32_t(std::nearbyint(estimate + 1)); }

}  // namespace lectoplan
