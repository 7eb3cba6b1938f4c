#pragma once
// A reading plan as the main form holds it: the books to read, the settings of the generator,
// the plan lines with their read marks, the current line, the print heading and font, and the
// flags that follow the user's changes. The form shows and edits these values; the operations
// of generator.h, progress.h and plan_file.h work on them without a window.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lectoplan/dates.h"

namespace lectoplan {

constexpr int32_t kMin_Days = 1;
constexpr int32_t kMax_Days = 30000;

struct TPlan_Font {
  std::string name = "Arial";
  int32_t size = 12;  // points; 0 or less when it cannot be told
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
};

struct TPlan {
  // "Books To Read": book names and category names of the book tree, in the user's order.
  std::vector<std::string> books;
  // The plan lines (plan_line.h).
  std::vector<std::string> lines;

  // The generator's settings.
  TDate start_date;
  TDate end_date;
  int32_t days = 365;              // 1 to 30000
  bool day_based = false;          // label days by number instead of by date
  bool combine = false;            // read in both testaments side by side
  bool whole_chapters = true;
  bool every_day = true;
  std::array<bool, 7> read_days = {true, true, true, true, true, true, true};  // Sunday first
  // Start chapters of the two testaments, 1 except while a recalculation runs.
  int32_t ot_start_chapter = 1;
  int32_t nt_start_chapter = 1;

  int32_t current_entry = 0;          // index of the current plan line
  std::vector<std::string> heading;   // lines of the print heading
  TPlan_Font font;                    // the reading and printing font

  bool modified = false;         // unsaved changes
  bool progress_marked = false;  // lines marked or unmarked since the plan was saved
  bool recalc_offered = false;   // at least one line is marked read
  std::string average_text;      // "Verse Per Day = 85 Avg." after a generation
};

// What the operations need besides the plan.
struct TPlan_Context {
  explicit TPlan_Context(TShort_Date_Format formats) : dates(std::move(formats)) {}
  TShort_Date_Format dates;
  std::string day_word = "Day ";  // message 22
  // The progress gauge of a generation: the day reached and the number of days.
  std::function<void(int32_t day, int32_t days)> progress;
};
// A context with the texts of the message table (texts.h).
TPlan_Context Plan_Context(TShort_Date_Format formats);

}  // namespace lectoplan
