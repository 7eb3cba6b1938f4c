/*
 * Reads and writes whole numbers as text and hands out running numbers. Is_Integer_Text and
 * Parse_Number_Text share one strict converter; the first only reports its verdict, while the
 * second strips blanks and commas beforehand and throws when the converter refuses. The running
 * numbers live in one shared object, made on first use, and each is taken under its lock. The
 * other functions keep no state.
 */
#include "foundation/utility_numbers.h"

#include <clocale>
#include <cstdio>
#include <mutex>

#include "foundation/lists.h"

namespace foundation::utility {

namespace {

// Gives -1 for a character that is no digit of the base, so "A" is 10 in base 16 but refused in
// base 10.
int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

// The text as an integer; false when the conversion refuses it.
bool convert(std::string_view text, int32_t& out) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The sign comes before any hexadecimal prefix: "-$10" gives -16.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  }
  // Refuses empty text and a sign or prefix without digits.
  if (i == text.size()) return false;
  // Hexadecimal digits may fill all 32 bits (a negative number); decimal ones stay in range.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = digit_value(text[i], base);
    if (digit < 0) return false;
    value = value * base + digit;
    // Checking after each digit keeps value within 32 bits between steps, so the 64-bit product
    // above cannot overflow.
    if (value > limit) return false;
  }
  // A hexadecimal number that fills all 32 bits turns negative: "$FFFFFFFF" gives -1.
  const int64_t signed_value = base == 16 ? int64_t(int32_t(uint32_t(value))) : int64_t(value);
  out = static_cast<int32_t>(negative ? -signed_value : signed_value);
  return true;
}

struct Tcounters {
  std::mutex lock;
  TInteger_List* kinds = nullptr;  // made on first use
  int32_t serial = 0;
  ~Tcounters() { delete kinds; }
};

Tcounters& counters() {
  static Tcounters instance;
  return instance;
}

}  // namespace

bool Is_Letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Is_Digit(uint8_t c) { return c >= '0' && c <= '9'; }

EConvert_Error::EConvert_Error(std::string_view text)
    : std::invalid_argument("'" + std::string(text) + "' is not a valid integer value") {}

// Only the "$" form is refused; "0x1F" and "x1F" still count as integers.
bool Is_Integer_Text(std::string_view text) {
  int32_t value = 0;
  return text.find('$') == std::string_view::npos && convert(text, value);
}

// " 1,234 " gives 1234. Commas are dropped wherever they stand, and text with nothing but blanks
// and commas gives 0 instead of an error.
int32_t Parse_Number_Text(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  if (digits.empty()) return 0;
  int32_t value = 0;
  if (!convert(digits, value)) throw EConvert_Error(digits);
  return value;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  if (value < low) return low;
  return value < high ? value : high;
}

int32_t Max_Integer(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min_Integer(int32_t a, int32_t b) { return a < b ? a : b; }

void Swap_Integers(int32_t& a, int32_t& b) {
  const int32_t kept = a;
  a = b;
  b = kept;
}

void Exchange_Integers(int32_t& a, int32_t& b) { Swap_Integers(a, b); }

// Each kind has its own series; the list holds, at the index of the kind, the next number to hand
// out.
int32_t Next_Number_Of_Kind(int32_t kind) {
  Tcounters& c = counters();
  std::lock_guard<std::mutex> hold(c.lock);
  if (!c.kinds) c.kinds = new TInteger_List;
  // The largest value is refused as well, because kind + 1 below would overflow.
  if (kind < 0 || kind == INT32_MAX) throw EList_Error("List index out of bounds (" + std::to_string(kind) + ")");
  if (kind >= c.kinds->Count()) c.kinds->Set_Count(kind + 1);
  const int32_t number = c.kinds->Get(kind);
  c.kinds->Put(kind, number + 1);
  return number;
}

// This counter is separate from the one behind the function of the same name in the outer
// namespace.
int32_t Next_Serial_Number() {
  Tcounters& c = counters();
  std::lock_guard<std::mutex> hold(c.lock);
  return c.serial++;
}

// Hours are not limited to a day and part seconds are dropped: 90061000 gives "25:01:01".
std::string Elapsed_Text(uint64_t milliseconds) {
  const uint64_t seconds = milliseconds / 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
  return text;
}

std::string Thousands_Text(int64_t value) {
  // The separator of the system's money format; "," where the locale names none.
  const std::lconv* conventions = std::localeconv();
  std::string separator = conventions && conventions->mon_thousands_sep ? conventions->mon_thousands_sep : "";
  if (separator.empty()) separator = ",";
  // Negating in unsigned arithmetic also works for the smallest int64_t, which has no positive
  // counterpart.
  const std::string digits = std::to_string(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains, but not before the first
    // digit: 1234567 gives "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

// The empty parentheses make new fill the bytes with zeros; without them they would be left
// uninitialized.
std::unique_ptr<uint8_t[]> Allocate_Zeroed(size_t size) { return std::unique_ptr<uint8_t[]>(new uint8_t[size]()); }

}  // namespace foundation::utility
