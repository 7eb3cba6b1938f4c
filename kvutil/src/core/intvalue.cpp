// The integer object: numbers as digits, words, ordinals, reciprocals and Roman numerals, and
// numbers read back from text.
#include <new>
#include <string>

#include "kvutil/intvalue.h"

namespace kvutil {

namespace {

// The index is the number itself, for 0 to 20. These whole words end the recursion in cardinal,
// and ORDINALS does the same in ordinal.
const char* const CARDINALS[21] = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
// The index is the tens digit. Entries 0 and 1 stay empty because numbers up to 20 are looked up
// whole before the tens are used.
const char* const CARDINAL_TENS[10] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
const char* const ORDINALS[21] = {
    "zeroeth",     "first",      "second",     "third",       "fourth",     "fifth",
    "sixth",       "seventh",    "eighth",     "ninth",       "tenth",      "eleventh",
    "twelfth",     "thirteenth", "fourteenth", "fifteenth",   "sixteenth",  "seventeenth",
    "eighteenth",  "nineteenth", "twentieth"};
const char* const ORDINAL_TENS[10] = {"",         "",          "twentieth", "thirtieth",
                                      "fortieth", "fiftieth",  "sixtieth",  "seventieth",
                                      "eightieth", "ninetieth"};

struct Scale {
  uint32_t unit;
  const char* cardinal;
  const char* ordinal;
};
// Largest unit first: the loops take the first unit that fits, so with hundreds ahead 1200 would
// come out as "twelve hundred".
const Scale SCALES[] = {{1000000000u, " billion", " billionth"},
                        {1000000u, " million", " millionth"},
                        {1000u, " thousand", " thousandth"},
                        {100u, " hundred", " hundredth"}};

// Spells n by splitting it at the largest unit that fits and recursing on both parts. For 1234 the
// rest is 234, so cardinal(1000) gives "one thousand" and cardinal(234) gives "two hundred
// thirty-four".
std::string cardinal(uint32_t n) {
  if (n <= 20) return CARDINALS[n];
  if (n < 100) {
    std::string s = CARDINAL_TENS[n / 10];
    if (n % 10 != 0) s += std::string("-") + CARDINALS[n % 10];
    return s;
  }
  for (const Scale& scale : SCALES) {
    if (n < scale.unit) continue;
    const uint32_t rest = n % scale.unit;
    if (rest == 0) return cardinal(n / scale.unit) + scale.cardinal;
    return cardinal(n - rest) + " " + cardinal(rest);
  }
  return std::string();
}

std::string ordinal(uint32_t n) {
  if (n <= 20) return ORDINALS[n];
  if (n < 100) {
    if (n % 10 == 0) return ORDINAL_TENS[n / 10];
    return std::string(CARDINAL_TENS[n / 10]) + "-" + ORDINALS[n % 10];
  }
  for (const Scale& scale : SCALES) {
    if (n < scale.unit) continue;
    const uint32_t rest = n % scale.unit;
    if (rest == 0) return cardinal(n / scale.unit) + scale.ordinal;
    // Only the last part becomes an ordinal: 121 is cardinal(100) plus ordinal(21), "one hundred
    // twenty-first".
    return cardinal(n - rest) + " " + ordinal(rest);
  }
  return std::string();
}

std::string with_commas(uint32_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t k = 0; k < digits.size(); ++k) {
    // A comma goes in where the number of digits still to come is a multiple of three: 1234567
    // gets one at k = 1 and one at k = 4. The test on k keeps 123456 from starting with a comma.
    if (k != 0 && (digits.size() - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return out;
}

std::string reciprocal(uint32_t n) {
  switch (n) {
    case 1: return "one";
    case 2: return "half";
    case 4: return "quarter";
    default: return ordinal(n);
  }
}

// The short forms: digits (with separators from 1000 on) except for round numbers.
std::string short_form(uint32_t n, bool ordinal_form) {
  const auto full = [&](uint32_t v) { return ordinal_form ? ordinal(v) : cardinal(v); };
  // Digit forms of ordinals end with the last two letters of the full ordinal (101st).
  const auto digits = [&](const std::string& text) {
    if (!ordinal_form) return text;
    // Taking the letters from the spelled word gets the teens right: 112 ends in "twelfth" and
    // gives "112th", while 102 gives "102nd".
    const std::string words = ordinal(n);
    return text + words.substr(words.size() - 2);
  };
  if (n <= 100) return full(n);
  if (n < 1000) return n % 100 == 0 ? full(n) : digits(std::to_string(n));
  if (n < 1000000) {
    if (n % 1000 != 0) return digits(with_commas(n));
    // Round thousands up to 10000 stay in words and larger ones mix digits with the name: 10000 is
    // "ten thousand", 12000 is "12 thousand". 12500 has already left as "12,500".
    if (n > 10000) return std::to_string(n / 1000) + (ordinal_form ? " thousandth" : " thousand");
    return full(n);
  }
  if (n < 1000000000) {
    if (n % 1000000 != 0) return digits(with_commas(n));
    if (n > 10000000) return std::to_string(n / 1000000) + (ordinal_form ? " millionth" : " million");
    return full(n);
  }
  return n % 1000000000 == 0 ? full(n) : digits(with_commas(n));
}

std::string roman(uint32_t n) {
  // The table below has no zero and can reach 3999 without repeating M four times; other values
  // come back as plain digits.
  if (n == 0 || n > 3999) return std::to_string(n);
  struct Numeral {
    uint32_t value;
    const char* text;
  };
  // Descending order with the subtractive pairs included lets the greedy loop pick them: 1994
  // takes 1000, 900, 90 and 4 and yields MCMXCIV.
  static const Numeral numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                     {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                     {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                     {1, "I"}};
  std::string out;
  for (const Numeral& r : numerals) {
    while (n >= r.value) {
      out += r.text;
      n -= r.value;
    }
  }
  return out;
}

uint32_t read_number(const char* text) {
  // Returned for null, empty, malformed or too large text. "4294967295" and "-1" read as this same
  // value, so the result alone does not tell them apart.
  constexpr uint32_t NONE = 0xFFFFFFFFu;
  if (text == nullptr) return NONE;
  std::string s = text;
  // Bytes below 33 go from both ends.
  size_t begin = 0, end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) < 33) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) < 33) --end;
  s = s.substr(begin, end - begin);
  // Thousands separators: a comma after each group of three digits counted from the right.
  std::string kept;
  uint32_t run = 0;
  for (size_t k = s.size(); k-- > 0;) {
    const char c = s[k];
    // A comma is dropped only after exactly three digits. Any other comma stays in kept and fails
    // the digit test below, so "1,234" reads as 1234 and "12,34" is refused.
    if (c == ',' && run == 3) {
      run = 0;
      continue;
    }
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    kept.insert(kept.begin(), c);
  }
  if (kept.empty()) return NONE;
  for (size_t k = 1; k < kept.size(); ++k)
    if (kept[k] < '0' || kept[k] > '9') return NONE;
  // Read as the C library's unsigned conversion does (an optional sign, then digits); a number
  // beyond 32 bits is not taken for a smaller one.
  size_t k = 0;
  bool negative = false;
  if (kept[0] == '+' || kept[0] == '-') {
    negative = kept[0] == '-';
    k = 1;
  }
  if (k >= kept.size() || kept[k] < '0' || kept[k] > '9') return NONE;
  uint64_t value = 0;
  for (; k < kept.size(); ++k) {
    value = value * 10 + static_cast<uint32_t>(kept[k] - '0');
    // Testing after each digit means the value before the next step fits in 32 bits, so
    // multiplying it by ten cannot overflow 64.
    if (value > 0xFFFFFFFFu) return NONE;
  }
  // A minus sign wraps modulo 2^32: "-5" becomes 4294967291.
  return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value))
                  : static_cast<uint32_t>(value);
}

// Holds one number, but the ib_ conversions work on their argument and do not read value_;
// construction, assignment and copying use it. Instances must come from new, because DestroySelf
// deletes the object.
class Tinteger final : public Tinteger_base {
 public:
  explicit Tinteger(uint32_t value) : value_(value) {}

  void DestroySelf() override { delete this; }
  Tinteger_base& operator=(const Tinteger_base& other) override {
    value_ = static_cast<const Tinteger&>(other).value_;
    return *this;
  }
  const char* ib_as_Pchar(uint32_t n) override { return keep(0, std::to_string(n)); }
  const char* ib_full_cardinal(uint32_t n) override { return keep(1, cardinal(n)); }
  const char* ib_full_ordinal(uint32_t n) override { return keep(2, ordinal(n)); }
  const char* ib_full_reciprocal(uint32_t n) override { return keep(3, reciprocal(n)); }
  const char* ib_roman_numeral(uint32_t n) override { return keep(4, roman(n)); }
  const char* ib_short_cardinal(uint32_t n) override { return keep(5, short_form(n, false)); }
  const char* ib_short_ordinal(uint32_t n) override { return keep(6, short_form(n, true)); }
  const char* ib_short_reciprocal(uint32_t n) override {
    return keep(7, n > 100 ? short_form(n, true) : reciprocal(n));
  }
  uint32_t ib_value(const char* text) override { return read_number(text); }
  const char* ib_with_commas(uint32_t n) override { return keep(8, with_commas(n)); }

  uint32_t value() const { return value_; }

 private:
  // Each operation's result stays in its own buffer until that operation is called again.
  const char* keep(int slot, std::string text) {
    // The returned pointer is good until the same slot is written again or the object is
    // destroyed. A further operation needs its own slot and a larger results_.
    results_[slot] = std::move(text);
    return results_[slot].c_str();
  }

  uint32_t value_;
  std::string results_[9];
};

}  // namespace

}  // namespace kvutil

VELDARO_EXPORT Tinteger_base* _create_integer_default(uint32_t value) {
  return new (std::nothrow) kvutil::Tinteger(value);
}

VELDARO_EXPORT Tinteger_base* _create_integer_Pchar(const char* text) {
  // Text that cannot be read still produces an object, one holding 0xFFFFFFFF.
  return new (std::nothrow) kvutil::Tinteger(kvutil::read_number(text));
}

VELDARO_EXPORT Tinteger_base* _copy_integer(Tinteger_base* integer) {
  if (integer == nullptr) return nullptr;
  // Only the number is carried over; the copy starts with empty result buffers, so pointers
  // obtained from the source do not depend on it.
  return new (std::nothrow) kvutil::Tinteger(static_cast<kvutil::Tinteger*>(integer)->value());
}
