#pragma once
// Following a plan: the read marks of its lines, the status that the "Status" page shows (share
// read, current line, the print range of the current day) and the recalculation that spreads
// the unread part of the plan over its days again, from today.
#include <cstdint>
#include <string>

#include "lectoplan/generator.h"
#include "lectoplan/plan.h"

namespace lectoplan {

struct TToggled_Line {
  bool changed = false;   // false: the line had neither a read mark nor "_" (or no such line)
  std::string old_text;   // the line before, to find it in an open print preview
  std::string new_text;
};

// Marks the line at the index read, or unmarks it (a double click or Enter on it). Marking also
// moves the current entry one line on; unmarking leaves it. The plan is modified and its
// progress marked in any case. The caller refreshes the status.
TToggled_Line Toggle_Read_Mark(TPlan& plan, int32_t index);

struct TPlan_Status {
  bool empty = true;             // no plan lines: the rest is left at its defaults
  int32_t gauge_maximum = 0;     // read lines plus lines beginning with "_"
  int32_t gauge_position = 0;    // read lines
  bool recalculate_enabled = false;
  int32_t selected = -1;         // the current line, selected in the plan list
  int32_t top = 0;               // the plan list's top line: two lines above the current one
  int32_t day_line = -1;         // the first line of the current line's day
  // The print range of the current day's week: day numbers ("12" to "18") in a day-based plan,
  // else dates as short date text.
  std::string print_start, print_end;
  bool completed = false;        // every line is read: time for the congratulations card
};

// Refreshes the status after a generation, a load, a new plan or a toggle: sets whether the
// recalculation is offered and keeps the current entry on a line of the plan.
TPlan_Status Update_Status(TPlan& plan, const TPlan_Context& context);

// The recalculation: the read lines are dropped, the books of the unread lines (in the order of
// their first unread line) are generated again from the chapter where the first unread line of
// each testament begins, over the same number of days, starting today unless the plan is day
// based. The books to read are kept. The caller asks message 35 first when Needs_Erase_Prompt
// says so, and refreshes the status afterwards.
void Recalculate_Plan(TPlan& plan, const TPlan_Context& context, TDate today);

}  // namespace lectoplan
