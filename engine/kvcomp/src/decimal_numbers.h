#pragma once
// Decimal numbers of source lines: a number is one or more ASCII digits and nothing else, and it
// must not exceed the largest value its use can store, so that nothing is written that would
// read back as another value.
#include <cstdint>
#include <string_view>
#include <vector>

namespace decimal_numbers {

// The digits as a value no larger than max; false for an empty text, another character or a
// larger value.
inline bool parse(std::string_view text, uint64_t max, uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + uint64_t(c - '0');
    if (value > max) return false;
  }
  return true;
}

// The numbers of a list separated by blanks, tabs or commas; false when an item is not a number
// no larger than max (an empty list is true).
inline bool parse_list(std::string_view text, uint64_t max, std::vector<uint64_t>& values) {
  values.clear();
  size_t at = 0;
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  while (at < text.size()) {
    while (at < text.size() && separator(text[at])) ++at;
    if (at == text.size()) break;
    size_t end = at;
    while (end < text.size() && !separator(text[end])) ++end;
    uint64_t value = 0;
    if (!parse(text.substr(at, end - at), max, value)) return false;
    values.push_back(value);
    at = end;
  }
  return true;
}

}  // namespace decimal_numbers
