// lectoplan_probe: makes a reading plan from a command line, prints its lines (in UTF-8) and
// writes its .pln, so that a person can read a plan before the program's window exists.
//
//   lectoplan_probe [--days N] [--start DATE] [--end DATE] [--weekdays Sun,Mon,...]
//                   [--day-based] [--whole-chapters] [--combine] [--out FILE.pln] BOOK...
//
// BOOK: a book or a group of books of the "Book" page ("Ruth", "Song of Solomon", "Gospels").
// Dates are short date texts of the user's locale. Without --weekdays every day is a read day and
// --end gives the number of days; with --weekdays the days are the chosen weekdays from the start
// date to the end date. The plan is written to --out (plan.pln when not given).
// Exit status: 0 done, 2 a wrong command line, 3 the plan file could not be written.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "lectoplan/bible_books.h"
#include "lectoplan/dates.h"
#include "lectoplan/generator.h"
#include "lectoplan/plan.h"
#include "lectoplan/plan_file.h"
#include "lectoplan/texts.h"
#include "platform/cp1252.h"

using namespace lectoplan;

namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

int usage(const std::string& why) {
  std::fprintf(stderr,
               "lectoplan_probe: %s\n"
               "usage: lectoplan_probe [--days N] [--start DATE] [--end DATE] "
               "[--weekdays Sun,Mon,...] [--day-based] [--whole-chapters] [--combine] "
               "[--out FILE.pln] BOOK...\n",
               why.c_str());
  return 2;
}

bool read_weekdays(const std::string& text, std::array<bool, 7>& days) {
  days.fill(false);
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string word = text.substr(start, comma - start);
    bool known = false;
    for (size_t d = 0; d < 7; ++d) {
      if (word == kWeekdays[d]) days[d] = known = true;
    }
    if (!known) return false;
    start = comma + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const TShort_Date_Format dates = TShort_Date_Format::User();
  TPlan plan;
  plan.whole_chapters = false;
  plan.start_date = Today();
  std::string out = "plan.pln";
  std::string end_text;
  bool days_given = false;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--days") {
      if (!value(v)) return usage("--days needs a number");
      try {
        plan.days = std::stoi(v);
      } catch (...) {
        return usage("\"" + v + "\" is not a number of days");
      }
      if (plan.days < kMin_Days || plan.days > kMax_Days) return usage("the days run from 1 to 30000");
      days_given = true;
    } else if (arg == "--start") {
      if (!value(v) || !dates.Read(platform::utf8_to_cp1252(v), plan.start_date))
        return usage("--start needs a date such as " + dates.Text(Today()));
    } else if (arg == "--end") {
      if (!value(end_text)) return usage("--end needs a date");
    } else if (arg == "--weekdays") {
      if (!value(v) || !read_weekdays(v, plan.read_days))
        return usage("--weekdays takes days such as Mon,Wed,Fri");
      plan.every_day = false;
    } else if (arg == "--day-based") {
      plan.day_based = true;
    } else if (arg == "--whole-chapters") {
      plan.whole_chapters = true;
    } else if (arg == "--combine") {
      plan.combine = true;
    } else if (arg == "--out") {
      if (!value(out)) return usage("--out needs a file name");
    } else if (arg.rfind("--", 0) == 0) {
      return usage("unknown switch " + arg);
    } else {
      const std::string name = platform::utf8_to_cp1252(arg);
      if (!Is_Book_Or_Category(name)) return usage("\"" + arg + "\" is no book and no group of books");
      plan.books.push_back(name);
    }
  }
  if (plan.books.empty()) return usage("no books to read");

  // The number of days follows the dates as the settings of the main form make it.
  if (!end_text.empty()) {
    if (!dates.Read(platform::utf8_to_cp1252(end_text), plan.end_date) ||
        plan.end_date < plan.start_date)
      return usage("--end needs a date from the start date on");
    if (days_given) return usage("give --days or --end, not both");
    int32_t days = 0;
    for (TDate d = plan.start_date; d <= plan.end_date; d = d + 1)
      if (plan.every_day || plan.read_days[static_cast<size_t>(Weekday(d)) - 1]) ++days;
    if (days < kMin_Days || days > kMax_Days) return usage("the dates hold no read day, or too many");
    plan.days = days;
  } else {
    plan.end_date = plan.start_date + (plan.days - 1);
  }

  const TPlan_Context context = Plan_Context(dates);
  Create_Plan(plan, context);
  for (const std::string& line : plan.lines) std::printf("%s\n", platform::cp1252_to_utf8(line).c_str());
  std::printf("%s\n", platform::cp1252_to_utf8(plan.average_text).c_str());
  std::printf("Days: %d\n", plan.days);
  const TFile_Result saved = Save_Plan(out, plan, dates);
  if (!saved.ok) {
    std::fprintf(stderr, "lectoplan_probe: %s\n", saved.message.c_str());
    return 3;
  }
  std::printf("Written: %s\n", out.c_str());
  return 0;
}
