// Strict text-to-number conversions, independent of the process locale.
#include "vakcommon/rtl_numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace vaktools {
namespace {

// Only the space character counts as a blank; tabs and trailing blanks stay and make the
// conversion fail.
std::string_view skip_leading_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Refusing empty text makes a lone "-", "$" or "0x" fail.
bool digits_only(std::string_view text, int base) {
  if (text.empty()) return false;
  for (char c : text) {
    bool ok = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// Skips leading blanks and a sign; true for "-".
bool take_sign(std::string_view& text) {
  // The view is shortened in place, so the caller goes on with the text after the sign. A second
  // sign stays and fails the digit check.
  text = skip_leading_blanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return negative;
}

}  // namespace

// Takes decimal, or hexadecimal after "$" or "0x", with the sign before the prefix, as in "-$10"
// for -16. On failure value is left unchanged.
bool Rtl_Integer(std::string_view text, int32_t& value) {
  const bool negative = take_sign(text);
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (!digits_only(text, base)) return false;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // Hexadecimal text names a 32-bit pattern, so "$FFFFFFFF" gives -1, while the same number in
  // decimal is refused. Negating as unsigned wraps without overflow: "-$1" also gives -1.
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return false;
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return true;
  }
  // The negative side reaches one further: "-2147483648" passes and "2147483648" does not. The
  // negation is done in 64 bits because that magnitude does not fit int32_t.
  if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull) return false;
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                        : static_cast<int64_t>(magnitude));
  return true;
}

// Checks the form by hand, then lets from_chars convert. "5." and ".5" pass, while "." has no
// digit and fails. value is set only on success.
bool Rtl_Real(std::string_view text, double& value) {
  const bool negative = take_sign(text);
  // Only plain decimal forms: no "inf", "nan" or hexadecimal reals.
  size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent_digits;
    // An exponent mark needs digits, so "1e" and "1e+" are refused.
    if (exponent_digits == 0) return false;
  }
  if (i != text.size()) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A number beyond the range of double, such as "1e999", fails here although its form is right.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace vaktools
