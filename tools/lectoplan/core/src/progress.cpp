/*
 * Tracks reading progress in the plan's lines, where the mark in a line records that it was read.
 * Toggle_Read_Mark changes one line and may move the current entry; Update_Status counts the
 * marks, brings that entry back into range and works out the next range to print. Recalculate_Plan
 * drops the read lines, gathers books and start chapters from the rest and hands them to
 * Create_Plan through the plan itself. Lines are taken apart by fixed offsets and separators, so
 * this code depends on the label layout.
 */
#include "lectoplan/progress.h"

#include <algorithm>

#include "integer_text.h"
#include "lectoplan/bible_books.h"
#include "lectoplan/plan_line.h"

namespace lectoplan {
namespace {

constexpr size_t kDay_Number_Start = 6;  // after "_ " and "Day "
constexpr size_t kDate_Start = 2;        // after "_ "
constexpr size_t kCut_Length = 10;
constexpr size_t kChapter_Text_Length = 20;

// Where the label's own text ends: at the blank before its first 0x96, or, for a label without
// 0x96, at the first of two blanks.
size_t label_text_end(std::string_view line) {
  if (size_t at = line.find(" \x96"); at != std::string_view::npos) return at;
  return line.find("  ");
}

std::string label_text(std::string_view line, size_t from) {
  const size_t end = label_text_end(line);
  if (end == std::string_view::npos || end <= from) return std::string();
  return std::string(line.substr(from, end - from));
}

// The range runs from the line's day to that day + 6. In "_ Day 12 " followed by dashes the label
// text ends at offset 8, so offset 6 yields "12" and the range 12 to 18. A text without a leading
// number is given back as it stands for both ends.
void day_print_range(const std::string& line, TPlan_Status& status) {
  std::string text = label_text(line, kDay_Number_Start);
  int32_t day = 0;
  bool read = Read_Integer(text, day);
  if (!read) {
    std::string cut = text;
    // Drops up to 10 characters from the first one that cannot belong to a number: "12abc" becomes
    // "12".
    cut.erase(std::min(Integer_Prefix_End(cut), cut.size()), kCut_Length);
    read = Read_Integer(cut, day);
  }
  if (!read) {
    status.print_start = status.print_end = text;
    return;
  }
  status.print_start = std::to_string(day);
  // Added in 64 bits, as the day may be close to the 32-bit limit.
  status.print_end = std::to_string(int64_t{day} + 6);
}

void date_print_range(const std::string& line, const TPlan& plan, const TPlan_Context& context,
                      TPlan_Status& status) {
  const std::string text = label_text(line, kDate_Start);
  TDate start;
  if (!context.dates.Read(text, start)) {
    status.print_start = status.print_end = text;
    return;
  }
  status.print_start = context.dates.Text(start);
  TDate end = start + 6;
  if (!plan.every_day) {
    // With no read day set the loop below would never end.
    if (std::none_of(plan.read_days.begin(), plan.read_days.end(), [](bool b) { return b; })) {
      // No weekday to move to: the plan's own end date.
      end = plan.end_date;
    } else {
      // Steps before it tests, so the end is at least 7 days after the start: from a Monday, with
      // only Mondays read, it is the next Monday.
      do {
        end = end + 1;
      } while (!plan.read_days[static_cast<size_t>(Weekday(end)) - 1]);
    }
  }
  status.print_end = context.dates.Text(end);
}

// The start chapter that a line's reference names after its book name: up to 20 characters,
// cut before the first blank (else the first "-") in whole-chapter mode or before the first ":"
// in verse mode. False when it does not read as a chapter of the book.
bool line_start_chapter(const std::string& line, size_t after_name, int32_t book,
                        bool whole_chapters, int32_t& chapter) {
  if (after_name >= line.size()) return false;
  std::string text = line.substr(after_name, kChapter_Text_Length);
  size_t cut = whole_chapters ? text.find(' ') : text.find(':');
  if (whole_chapters && cut == std::string::npos) cut = text.find('-');
  if (cut != std::string::npos) text.erase(cut);
  // A chapter beyond the book's last is rejected too, so a later line can still supply the start.
  return Read_Integer(text, chapter) && chapter >= 1 && chapter <= Chapters_In(book);
}

}  // namespace

TToggled_Line Toggle_Read_Mark(TPlan& plan, int32_t index) {
  TToggled_Line toggled;
  if (index < 0 || static_cast<size_t>(index) >= plan.lines.size()) return toggled;
  std::string& line = plan.lines[static_cast<size_t>(index)];
  toggled.old_text = line;
  if (size_t mark = line.find(kRead_Mark); mark != std::string::npos) {
    line[mark] = '_';
    toggled.changed = true;
  } else if (size_t open = line.find('_'); open != std::string::npos) {
    line[open] = kRead_Mark;
    // Only setting a mark moves on to the next line; taking one away leaves the current entry.
    // After the last line this can be one past the end until Update_Status clamps it.
    plan.current_entry += 1;
    toggled.changed = true;
  }
  toggled.new_text = line;
  plan.modified = true;
  plan.progress_marked = true;
  return toggled;
}

TPlan_Status Update_Status(TPlan& plan, const TPlan_Context& context) {
  TPlan_Status status;
  if (plan.lines.empty()) return status;
  status.empty = false;

  plan.recalc_offered = false;
  int32_t read = 0, open = 0;
  // A line with neither a read mark nor a leading "_" adds to neither number and so stays out of
  // the gauge.
  for (const std::string& line : plan.lines) {
    if (Is_Read(line)) {
      ++read;
    } else if (!line.empty() && line[0] == '_') {
      ++open;
    }
  }
  plan.recalc_offered = read > 0;
  status.recalculate_enabled = plan.recalc_offered;
  status.gauge_maximum = read + open;
  status.gauge_position = read;

  // The current line stays on the plan: marking the last line keeps it current.
  const int32_t count = static_cast<int32_t>(plan.lines.size());
  plan.current_entry = std::clamp(plan.current_entry, 0, count - 1);
  status.selected = plan.current_entry;
  // Keeps two lines above the current one in view: entry 5 gives 3, while 0 and 1 stay as they
  // are.
  status.top = plan.current_entry > 1 ? plan.current_entry - 2 : plan.current_entry;

  // A continuation line carries no day or date, so the label is looked for above it.
  int32_t day = status.selected;
  while (day > 0 && Is_Continuation(plan.lines[static_cast<size_t>(day)])) --day;
  status.day_line = day;
  const std::string& day_line = plan.lines[static_cast<size_t>(day)];
  if (plan.day_based) {
    day_print_range(day_line, status);
  } else {
    date_print_range(day_line, plan, context, status);
  }

  status.completed = status.gauge_maximum == status.gauge_position;
  return status;
}

void Recalculate_Plan(TPlan& plan, const TPlan_Context& context, TDate today) {
  plan.current_entry = 0;
  plan.ot_start_chapter = plan.nt_start_chapter = 1;
  bool old_found = false, new_found = false;
  const std::vector<std::string> books_to_read = plan.books;  // restored at the end
  plan.books.clear();
  if (!plan.day_based) plan.start_date = today;

  // k moves on only past a kept line, since erasing pulls the next one into its place. Erasing
  // also makes the reference to the line unusable, hence the direct continue.
  for (size_t k = 0; k < plan.lines.size();) {
    const std::string& line = plan.lines[k];
    if (Is_Read(line)) {
      plan.lines.erase(plan.lines.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    ++k;
    const size_t start = Reference_Start(line);
    if (start == std::string::npos || start + 1 >= line.size()) continue;
    const size_t digit = line.find_first_of("0123456789", start + 1);
    if (digit == std::string::npos || digit <= start) continue;
    const std::string name = line.substr(start, digit - 1 - start);
    const int32_t book = Book_Number(name);
    if (book == 0) continue;
    // Each name enters once, in the order of first appearance among the unread lines.
    if (std::find(plan.books.begin(), plan.books.end(), name) == plan.books.end())
      plan.books.push_back(name);
    // Later lines still add books, but the first readable chapter of each testament stands.
    if (old_found && new_found) continue;
    int32_t chapter = 0;
    // The + 1 skips the blank after the name: "Genesis 12" at start 0 has a name of 7 letters and
    // its chapter at offset 8.
    if (!line_start_chapter(line, start + name.size() + 1, book, plan.whole_chapters, chapter))
      continue;
    const bool old_testament = Is_Under_Node(name, kOld_Testament_Item);
    if (!old_found && old_testament) {
      plan.ot_start_chapter = chapter;
      old_found = true;
    }
    if (!new_found && !old_testament) {
      plan.nt_start_chapter = chapter;
      new_found = true;
    }
  }

  Create_Plan(plan, context, TGeneration_Sender::Recalculate);
  // The shortened book list was meant for this one call, so the full selection returns, and below
  // it the start chapters go back to 1.
  plan.books = books_to_read;
  plan.recalc_offered = false;
  plan.ot_start_chapter = plan.nt_start_chapter = 1;
}

}  // namespace lectoplan
