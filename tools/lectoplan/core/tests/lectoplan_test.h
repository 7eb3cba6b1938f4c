#pragma once
// Shared set-up of the reading-plan core's tests: the short date format fixed to US English
// (LC_TIME=en_US.UTF-8, so 17 June 1996 is 6/17/96), texts written in UTF-8 with the label dash
// as "–" (0x96) and the read mark as "†" (0x86), and plans made from a few settings.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lectoplan/dates.h"
#include "lectoplan/generator.h"
#include "lectoplan/plan.h"
#include "platform/cp1252.h"

namespace lectoplan_test {

inline lectoplan::TShort_Date_Format us_dates() {
  ::unsetenv("LC_ALL");
  ::setenv("LC_TIME", "en_US.UTF-8", 1);
  return lectoplan::TShort_Date_Format::User();
}

// Windows-1252 bytes of a UTF-8 text.
inline std::string cp(std::string_view utf8) { return platform::utf8_to_cp1252(utf8); }
inline std::vector<std::string> cp(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& line : utf8) out.push_back(cp(line));
  return out;
}
inline std::string utf8(std::string_view bytes) { return platform::cp1252_to_utf8(bytes); }

enum Mode : unsigned { VERSES = 0, CHAPTERS = 1, COMBINED = 2, DATES = 4 };

// A plan of the books over the days, day based unless DATES, starting on 20 June 1996.
inline lectoplan::TPlan plan_of(std::vector<std::string> books, int32_t days, unsigned mode) {
  lectoplan::TPlan plan;
  plan.books = std::move(books);
  plan.days = days;
  plan.whole_chapters = (mode & CHAPTERS) != 0;
  plan.combine = (mode & COMBINED) != 0;
  plan.day_based = (mode & DATES) == 0;
  plan.start_date = lectoplan::Make_Date(1996, 6, 20);
  plan.end_date = plan.start_date + (days - 1);
  return plan;
}

}  // namespace lectoplan_test
