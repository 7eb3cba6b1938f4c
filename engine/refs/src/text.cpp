#include "engine_refs/text.h"

#include <cstring>

namespace refs_text {

std::string_view trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && uint8_t(text[begin]) < 33) ++begin;
  while (end > begin && uint8_t(text[end - 1]) < 33) --end;
  return text.substr(begin, end - begin);
}

std::string_view strip_blanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.substr(begin, end - begin);
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

namespace {

// True when the commas of the text stand exactly where thousands separators stand: a first
// group of one to three digits (after an optional sign), then groups of three.
bool has_thousands_separators(std::string_view t) {
  if (t.find(',') == std::string_view::npos) return false;
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  size_t group = 0;
  bool first_group = true;
  for (; i < t.size(); ++i) {
    if (is_digit(t[i])) {
      if (++group > 3) return false;
    } else if (t[i] == ',') {
      // The first group holds one to three digits, every later group three.
      if (group == 0 || (!first_group && group != 3)) return false;
      first_group = false;
      group = 0;
    } else {
      return false;
    }
  }
  return group == 3;
}

}  // namespace

uint32_t ib_value(std::string_view text) {
  std::string t(trim(text));
  if (t.empty()) return INVALID;
  if (has_thousands_separators(t)) {
    std::string without;
    for (char c : t)
      if (c != ',') without.push_back(c);
    t.swap(without);
  }
  for (size_t i = 1; i < t.size(); ++i)
    if (!is_digit(t[i])) return INVALID;
  size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  if (i >= t.size() || !is_digit(t[i])) return INVALID;
  uint64_t value = 0;
  for (; i < t.size(); ++i) {
    value = value * 10 + uint64_t(t[i] - '0');
    if (value > 0xFFFFFFFFull) return INVALID;
  }
  // The C library's unsigned conversion negates in unsigned arithmetic.
  return negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
}

std::string decimal(uint32_t n) { return std::to_string(n); }

void copy_bounded(std::string_view text, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  if (n) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace refs_text
