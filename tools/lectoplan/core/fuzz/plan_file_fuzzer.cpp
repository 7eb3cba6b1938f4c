// Reads damaged plan files. Reading must never crash: it gives a plan or a message naming a line.
// A plan that was read saves to a text that reads back and saves again to the same bytes, and
// the status refresh and the recalculation work on whatever lines it holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lectoplan/plan_file.h"
#include "lectoplan/progress.h"

using namespace lectoplan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TShort_Date_Format dates = TShort_Date_Format::Of_Locale("en_US");
  static const TPlan_Context context(dates);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TPlan plan;
  const TFile_Result read = Read_Plan_File_Text(text, dates, plan);
  if (!read.ok) {
    if (read.message.empty() || read.line < 1) std::abort();
    return 0;
  }
  const std::string saved = Plan_File_Text(plan, dates);
  TPlan again;
  if (!Read_Plan_File_Text(saved, dates, again).ok) std::abort();
  if (Plan_File_Text(again, dates) != saved) std::abort();

  Update_Status(plan, context);
  plan.days = std::min(plan.days, 400);  // keeps one run short; the counting is the same
  Recalculate_Plan(plan, context, Make_Date(1996, 6, 20));
  const TPlan_Status status = Update_Status(plan, context);
  if (!status.empty && (status.selected < 0 || status.selected >= static_cast<int32_t>(plan.lines.size())))
    std::abort();
  return 0;
}
