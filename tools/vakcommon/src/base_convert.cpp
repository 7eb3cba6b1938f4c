// Number conversion between bases, on extended reals.
#include "vakcommon/base_convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vaktools {
namespace {

// Below 2^64, so the 64-bit mantissa of an 80-bit real holds each whole number up to it exactly.
constexpr long double kLimit = 9999999999999999999.0L;

int digit_value(char c) {
  size_t at = kDigitAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The text as a decimal real, as the run time reads one; 0 when it is none.
long double decimal_value(const std::string& text) {
  // The longest leading part that reads as a number counts: "12A" gives 12.
  const char* begin = text.c_str();
  char* end = nullptr;
  long double v = std::strtold(begin, &end);
  return end == begin || !std::isfinite(v) ? 0.0L : v;
}

}  // namespace

bool Valid_Digits(std::string_view text, int base) {
  if (text.size() > kMaxDigits) return false;
  for (char c : text) {
    int d = digit_value(c);
    if (d < 0 || d >= base) return false;
  }
  return true;
}

Converted_Number Convert_Base(int from_base, int to_base, std::string_view text) {
  Converted_Number result;
  if (from_base < kLowestBase || from_base > kHighestBase || to_base < kLowestBase ||
      to_base > kHighestBase) {
    result.numeric_error = true;
    result.text = "0";
    return result;
  }
  std::string digits(text.empty() ? std::string_view("0") : text);
  // A bad digit only sets the flag; the conversion still runs and returns a text.
  if (!Valid_Digits(digits, from_base)) result.numeric_error = true;
  // The tools test Valid_Digits first, so a longer text never reaches here from them; its
  // first 36 characters are used.
  if (digits.size() > kMaxDigits) digits.resize(kMaxDigits);

  long double value = 0;
  if (from_base == 10) {
    value = decimal_value(digits);
  } else {
    // Works from the last digit leftwards, power being the weight of the current digit: "50" in
    // base 16 is 0 * 1 + 5 * 16 = 80.
    long double power = 1;
    for (size_t i = digits.size(); i > 0; --i) {
      int d = digit_value(digits[i - 1]);
      // An unknown character (-1) adds nothing but still takes up a place.
      if (d > 0) value += static_cast<long double>(d) * power;
      power *= from_base;
      // Ends the loop before weights outgrow the limit; in base 16 this comes after sixteen
      // digits, and those further left are not read.
      if (power > kLimit) {
        result.numeric_error = true;
        break;
      }
    }
  }
  if (value > kLimit) result.numeric_error = true;

  if (to_base == 10) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0Lf", std::round(value));
    result.text = buffer;
    return result;
  }
  const long double base = to_base;
  while (value > kLimit) value = std::trunc(value / base);
  int n = 0;
  // Counts the digits needed: 80 in base 16 passes 1 and 16 but not 256, so n is 2.
  for (long double p = 1; p <= value; p *= base) ++n;
  std::string out;
  for (int k = n - 1; k >= 0; --k) {
    long double power = std::pow(base, static_cast<long double>(k));
    if (power == 0) continue;
    long double d = std::trunc(value / power);
    if (d >= base) continue;
    // Zeros are left out until a first nonzero digit is written; 80 gives "5", then "0".
    if (d != 0 || !out.empty()) out += kDigitAlphabet[static_cast<size_t>(d)];
    if (d != 0) value -= d * power;
  }
  // A value of 0 makes n 0, so the loop writes nothing.
  result.text = out.empty() ? "0" : out;
  return result;
}

}  // namespace vaktools
