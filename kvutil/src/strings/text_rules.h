#pragma once
// Byte and text rules shared by the string families: ASCII-only case folding and the two
// comparison rules of the string tables (bytes as unsigned; case-free comparison folds a-z to A-Z).
#include <cstddef>
#include <cstdint>
#include <string>

namespace kvutil {

inline unsigned char fold_upper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}
inline unsigned char fold_lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}
inline bool is_ascii_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_ascii_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
inline bool is_ascii_letter(unsigned char c) { return is_ascii_upper(c) || is_ascii_lower(c); }
inline bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Compares two C strings: negative, 0 or positive. Null stands for the empty text.
int compare_text(const char* a, const char* b, bool case_sensitive);
inline bool equal_text(const char* a, const char* b, bool case_sensitive) {
  return compare_text(a, b, case_sensitive) == 0;
}
// Compares the first n bytes of a (or all of it when shorter) with the n bytes of prefix:
// 0 when a begins with prefix.
int compare_prefix(const char* a, const char* prefix, size_t n, bool case_sensitive);

// Copies at most size - 1 bytes of text into the caller's buffer of size bytes and terminates
// it (nothing when size is 0); the bytes copied.
size_t copy_cut(char* out, size_t size, const char* text, size_t length);

// The case-free form of a wildcard pattern ('ab*' -> '[Aa][Bb]*').
std::string make_any_case_pattern(const char* pattern);

// A thread's text buffer shared by the objects of one family (the texts that operations return by
// address and that stay valid until the family's next such call).
std::string& library_buffer(int which);
enum LibraryBufferId {
  BUFFER_ANY_CASE = 0,
  BUFFER_STRARRAY_AS_STRING,
  BUFFER_STRTABLE_AS_STRING,
  BUFFER_STRTABLE_INDEX,
  BUFFER_STATIC_TEXT,
  BUFFER_COUNT
};

}  // namespace kvutil
