// Writes plan files for the plan file fuzzer's corpus, made by the generator: day and date
// labels, verse and whole-chapter modes, combined testaments, read marks, chosen weekdays, a
// heading and fonts with and without a style line.
//   plan_file_seeds <corpus folder> [data folder]
#include <cstdio>
#include <string>

#include "lectoplan/generator.h"
#include "lectoplan/plan_file.h"
#include "lectoplan/progress.h"
#include "platform/files.h"

using namespace lectoplan;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plan_file_seeds <corpus folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const TShort_Date_Format dates = TShort_Date_Format::Of_Locale("en_US");
  const TPlan_Context context(dates);
  struct Seed {
    const char* name;
    std::vector<std::string> books;
    int32_t days;
    bool day_based, whole_chapters, combine, every_day;
    int32_t marked;
  } seeds[] = {
      {"ruth_jonah_days", {"Ruth", "Jonah"}, 5, true, true, false, true, 1},
      {"ruth_jonah_verses", {"Ruth", "Jonah"}, 5, true, false, false, true, 0},
      {"combined_dates", {"Ruth", "Philemon", "Jude"}, 4, false, false, true, true, 2},
      {"gospels_weekdays", {"Gospels"}, 30, false, true, false, false, 3},
      {"minor_prophets", {"Minor", "1 Samuel", "Song of Solomon"}, 12, true, false, false, true, 0},
  };
  int status = 0;
  for (const Seed& s : seeds) {
    TPlan plan;
    plan.books = s.books;
    plan.days = s.days;
    plan.day_based = s.day_based;
    plan.whole_chapters = s.whole_chapters;
    plan.combine = s.combine;
    plan.every_day = s.every_day;
    if (!s.every_day) plan.read_days = {false, true, false, true, false, true, false};
    plan.start_date = Make_Date(1996, 6, 16);
    plan.end_date = plan.start_date + 60;
    Create_Plan(plan, context);
    for (int32_t i = 0; i < s.marked; ++i) Toggle_Read_Mark(plan, i);
    plan.heading = {"My plan", ""};
    plan.font.bold = s.day_based;
    plan.font.underline = s.combine;
    if (!platform::write_whole_file(folder + "/" + s.name + ".pln", Plan_File_Text(plan, dates)))
      status = 1;
  }
  return status;
}
