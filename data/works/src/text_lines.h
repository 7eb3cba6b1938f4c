#pragma once
// Small text helpers for the readable tables and the module's configuration.
#include <cstddef>
#include <string_view>
#include <vector>

namespace works {

std::vector<std::string_view> split(std::string_view text, char separator);
std::string_view trim(std::string_view text);
// A decimal number of digits only; -1 for anything else (or a number above a million).
int parse_number(std::string_view text);

// Calls f(item) for each blank-separated item of a text.
template <class F>
void for_each_item(std::string_view text, F f) {
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    const size_t start = p;
    while (p < text.size() && text[p] != ' ' && text[p] != '\t') ++p;
    if (p > start) f(text.substr(start, p - start));
  }
}

// Calls f(fields, line number) for every line of a table that is neither empty nor a comment
// ("#" first); fields are the line's "|"-separated parts, each trimmed.
template <class F>
void for_each_table_line(std::string_view table, F f) {
  size_t number = 0;
  for (std::string_view line : split(table, '\n')) {
    ++number;
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields = split(line, '|');
    for (std::string_view& field : fields) field = trim(field);
    f(fields, number);
  }
}

}  // namespace works
