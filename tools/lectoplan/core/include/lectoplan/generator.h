#pragma once
// The reading-plan generator: the books to read spread over a number of days, by verses or by
// whole chapters, one testament after the other or both side by side, into plan lines
// (plan_line.h).
//
// Counting. The books are expanded into a work list (bible_books.h). T is the number of verses of
// the work list less the chapters before the start chapter of its first book; a day reads
// q = T div D verses (at least 1), and the first r - 1 days, r = T mod D, one verse more; the last
// day reads to the end of its chapter. In whole-chapter mode a day ends at the end of its last
// chapter when it has read at least half of it, else before that chapter, and the difference is
// carried to the next day's target; such plans often end before day D (the whole Bible in 365
// days ends on day 363), and a plan always ends on the day its books run out. Combined plans
// read the Old Testament books and the other books as two streams over the same days, the Old
// Testament line of a day first; each closing line ends with one blank.
#include <cstdint>
#include <string>
#include <vector>

#include "lectoplan/plan.h"

namespace lectoplan {

// Who asks for the generation: the "Create Plan" button, or the recalculation, whose start
// chapters the combined generation takes.
enum class TGeneration_Sender { Create, Recalculate };

struct TGenerated_Plan {
  bool ran = false;              // false: no books to read, nothing was made
  std::vector<std::string> lines;
  int32_t days = 0;              // the number of days used (written back to the plan)
  int32_t average = 0;           // verses per day, rounded half to even
  bool combine_dropped = false;  // one testament only: made as an ordinary plan, combine cleared
};

// The label of day n: day labels count by number, date labels are the start date plus n - 1
// days, or, on chosen weekdays, the next chosen day from a cursor that starts at the start date.
class TDay_Labeler {
 public:
  TDay_Labeler(const TPlan& plan, const TPlan_Context& context);
  // Labels must be asked for in the order of the days (the weekday cursor moves on).
  std::string Make_Day_Label(int32_t n);

 private:
  const TPlan& plan_;
  const TPlan_Context& context_;
  TDate cursor_;
};

// Makes the plan lines for the plan's books and settings.
TGenerated_Plan Generate_Plan(const TPlan& plan, const TPlan_Context& context,
                              TGeneration_Sender sender = TGeneration_Sender::Create);

// "Verse Per Day = " + the average + " Avg." (messages 41 and 1).
std::string Average_Text(int32_t average);

// The "Create Plan" step after the erase prompt: the current entry becomes 0 and the
// recalculation is no longer offered; when there are books to read, the plan lines are replaced,
// the number of days becomes the number used, combine is cleared for a plan of one testament,
// the plan is modified and the average text set. The caller refreshes the status (progress.h).
void Create_Plan(TPlan& plan, const TPlan_Context& context,
                 TGeneration_Sender sender = TGeneration_Sender::Create);

// True when making a new plan must first ask whether to save the marked progress (message 35).
bool Needs_Erase_Prompt(const TPlan& plan);

}  // namespace lectoplan
