#pragma once
// Small text helpers shared by the readers of references, Strong's numbers and dates. Every
// function works on bytes; bytes are compared as unsigned values and only the ASCII letters
// a to z fold.
#include <cstdint>
#include <string>
#include <string_view>

namespace refs_text {

constexpr uint32_t INVALID = 0xFFFFFFFFu;

// The text without leading and trailing bytes below 33.
std::string_view trim(std::string_view text);
// The text without blanks (the blank character only) at both ends.
std::string_view strip_blanks(std::string_view text);

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool iequals(std::string_view a, std::string_view b);

// Reads an unsigned decimal number the way the utility library's integer value does: the text
// is trimmed, thousands separators ("1,234,567") are removed, and every character but the first
// must be a digit (the first may be a sign). Anything else, or a number beyond 32 bits, gives
// 0xFFFFFFFF.
uint32_t ib_value(std::string_view text);

// Decimal text of an unsigned number.
std::string decimal(uint32_t n);

// Copies the text into a caller's buffer of `size` bytes, cutting it to size - 1 bytes and
// always terminating it. Nothing is written when the buffer is null or its size is 0.
void copy_bounded(std::string_view text, char* buffer, uint32_t size);

}  // namespace refs_text
