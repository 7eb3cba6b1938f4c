/*
 * Keeps runs of numbers per testament and answers from them by a linear search. A number must lie
 * in a run before text() gives its engine form; read_strongs_form only parses and consults no
 * table.
 */
#include "strongs_table.h"

#include <stdexcept>

#include "tables.h"
#include "text_lines.h"

namespace works {

Tstrongs_table::Tstrongs_table(std::string_view table) {
  for_each_table_line(table, [&](const std::vector<std::string_view>& f, size_t line) {
    // A line without exactly three fields gets -1 here, so the one test below rejects it as well.
    const int first = f.size() == 3 ? parse_number(f[1]) : -1;
    const int last = f.size() == 3 ? parse_number(f[2]) : -1;
    if ((f[0] != "OT" && f[0] != "NT") || first < 1 || last < first)
      throw std::runtime_error("Strong's table, line " + std::to_string(line));
    runs_.push_back({f[0] == "OT" ? 'H' : 'G', first, last});
  });
}

const Tstrongs_table& Tstrongs_table::shipped() {
  static const Tstrongs_table table(tables::strongs_numbers);
  return table;
}

bool Tstrongs_table::contains(char testament, int number) const {
  for (const Trun& run : runs_)
    if (run.testament == testament && number >= run.first && number <= run.last) return true;
  return false;
}

std::string Tstrongs_table::text(char testament, int number) const {
  if (!contains(testament, number)) return std::string();
  return (testament == 'H' ? "OT:" : "NT:") + std::to_string(number);
}

Tstrongs_form read_strongs_form(std::string_view text) {
  // One letter and up to seven characters, though parse_number takes six digits at most: "g0025"
  // gives 'G' and 25, "G25a" testament 0.
  if (text.size() < 2 || text.size() > 8) return {};
  const char letter = text[0] == 'h' ? 'H' : text[0] == 'g' ? 'G' : text[0];
  if (letter != 'H' && letter != 'G') return {};
  const int number = parse_number(text.substr(1));
  if (number < 0) return {};
  return {letter, number};
}

}  // namespace works
