#pragma once
// Whole numbers written as digit texts in any base from 2 to 49.
//
// The digits are the 49 characters "0" to "9", "A" to "Z" and ! " # $ % & ? ( ) * + ~ -, a
// digit's value being its position (so only upper-case letters are digits). Values are held as
// 80-bit extended reals and are good up to the limit 9999999999999999999.
#include <string>
#include <string_view>

namespace vaktools {

inline constexpr std::string_view kDigitAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&?()*+~-";
inline constexpr int kLowestBase = 2;
inline constexpr int kHighestBase = 49;
inline constexpr size_t kMaxDigits = 36;

// True when the text has at most 36 characters, each a digit of the base; "" is valid.
bool Valid_Digits(std::string_view text, int base);

struct Converted_Number {
  std::string text;
  // The conversion met a numeric error (a bad base, a bad digit, a value past the limit); the
  // console tool writes "%Numeric error" for it, once per conversion.
  bool numeric_error = false;
};

// The same number in the to base. A result comes back in every case: "0" for a bad base.
Converted_Number Convert_Base(int from_base, int to_base, std::string_view text);

}  // namespace vaktools
