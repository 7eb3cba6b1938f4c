#pragma once
// Whole numbers in the texts of plan lines and files, read the way the program's toolkit reads
// them: leading blanks, an optional sign and at least one digit, nothing after them, within 32 bits.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lectoplan {

// The end of the longest beginning of the text that can be part of a whole number (blanks, a
// sign, digits): the first character that does not fit.
inline size_t Integer_Prefix_End(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

inline bool Read_Integer(std::string_view text, int32_t& value) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at == text.size()) return false;
  int64_t n = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    n = n * 10 + (text[at] - '0');
    if (n > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) n = -n;
  if (n > INT32_MAX || n < INT32_MIN) return false;
  value = static_cast<int32_t>(n);
  return true;
}

}  // namespace lectoplan
