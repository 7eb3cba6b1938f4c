#pragma once
// The text that the "Print / Fonts" page prints: the plan, or its lines from one day or date to
// another, under the print heading; and the estimate of the pages it fills.
//
// The range is given as the two edits hold it: day numbers in a day-based plan ("Day " + the
// text is looked for), else dates as short date text (read and written back, then looked for).
// The start line is the first plan line that holds the start key (the key of day 1 is also
// found in the label of day 10: the first match from the top wins); the copy runs from there up
// to and including the first line that holds the end key, and the line after it when that line
// holds "_ " followed by 0x96 (the day's continuation line).
#include <cstdint>
#include <string>
#include <vector>

#include "lectoplan/plan.h"

namespace lectoplan {

struct TPrint_Range {
  bool whole_plan = false;   // "The Whole Plan": every plan line, the edits not read
  std::string start_text;    // the edits' texts (Windows-1252)
  std::string end_text;
};

// Where the focus goes after a refusal.
enum class TPrint_Focus { None, Start_Edit, End_Edit };

struct TPrint_Text {
  bool ok = false;
  std::vector<std::string> lines;  // heading lines first, then the plan lines
  std::string message;             // the refusal shown in a message box; empty: none shown
  TPrint_Focus focus = TPrint_Focus::None;
};

// Builds the print text of the plan for the range.
TPrint_Text Build_Print_Text(const TPlan& plan, const TPlan_Context& context, const TPrint_Range& range);

// The page estimate of a print text: with a printer, h = the font's height in printer pixels,
// the line step s = 2h + h / 1.7 and P = lines * s / (page height - 6 s); without one, 1.
double Page_Estimate(int32_t lines, int32_t font_height, int32_t page_height, bool has_printer);
// The line step of a font height in printer pixels.
double Print_Line_Step(int32_t font_height);
// "2.22 Pages" (messages 37 and 36: " Pages" above 1, else " Page").
std::string Page_Estimate_Text(double estimate);
// The highest page that the print dialog offers: P + 1, rounded half to even.
int32_t Highest_Print_Page(double estimate);

}  // namespace lectoplan
