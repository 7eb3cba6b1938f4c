#pragma once
// The text filter Edit_String and the foundation's small text helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include "foundation/export.h"

namespace foundation {

// Option bits of Edit_String.
enum : uint32_t {
  ES_CLEAR_BIT7 = 1,           // clear bit 7 of every character
  ES_DROP_BLANKS = 2,          // drop every blank and tab
  ES_DROP_CONTROLS = 4,        // drop NUL, LF, FF, CR and DEL
  ES_DROP_LEADING = 8,         // drop leading blanks and tabs
  ES_COMPRESS_BLANKS = 16,     // each run of blanks and tabs becomes one blank
  ES_UPPER = 32,               // upper case
  ES_SQUARE_TO_ROUND = 64,     // "[" -> "(", "]" -> ")"
  ES_DROP_TRAILING = 128,      // drop trailing blanks and tabs
  ES_KEEP_QUOTED = 256,        // leave '"' or "'" quoted stretches unchanged
  ES_LOWER = 512,              // lower case
  ES_SQUARE_TO_CURLY = 1024,   // "[" -> "{", "]" -> "}"
  ES_ROUND_TO_SQUARE = 2048,   // "(" -> "[", ")" -> "]"
  ES_ROUND_TO_CURLY = 4096,    // "(" -> "{", ")" -> "}"
  ES_CURLY_TO_ROUND = 8192,    // "{" -> "(", "}" -> ")"
  ES_CURLY_TO_SQUARE = 16384,  // "{" -> "[", "}" -> "]"
  ES_ANSI_CASE = 32768,        // case changes cover the accented letters of code page 1252
  ES_OEM_CASE = 65536,         // case changes cover the accented letters of code page 437
};

// Applies the chosen clean-ups to the text in one pass.
FOUNDATION_API void Edit_String(std::string& result, std::string_view text, uint32_t options);
FOUNDATION_API std::string Edit_Text(std::string_view text, uint32_t options);

// Scanning back from the end: the 1-based position of the first "." met, or 0 when a "\" is
// met first or there is no ".".
FOUNDATION_API int32_t Extension_Position(std::string_view file_name);

// The number with 11 decimals, trailing zeros and a final "." removed ('2', '2.5', '100').
FOUNDATION_API std::string Shortest_Decimal_Text(double number);
// The same routine under the name the libraries use.
FOUNDATION_API std::string Number_Text(double number);

// 1-based position of the first occurrence of part in text at or after start (a start below
// 1 counts as 1), or 0.
FOUNDATION_API int32_t Position_From(int32_t start, std::string_view text, std::string_view part);

// "true" or "false".
FOUNDATION_API const char* Bool_Text(bool flag);
FOUNDATION_API const char* Boolean_Word(bool flag);

// Upper-case hexadecimal digits of an address, no leading zeros, "0" for none.
FOUNDATION_API std::string Object_Address_Hex(const void* pointer);

// False only when opening the file for reading fails with file not found (2) or path not
// found (3).
FOUNDATION_API bool File_Openable(std::string_view path);

// ASCII upper case of a text.
FOUNDATION_API std::string Upper_Text(std::string_view text);

// The table of 2^0 .. 2^31.
inline constexpr uint32_t Powers_Of_Two[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,  1u << 9,  1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15,
    1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23,
    1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

}  // namespace foundation
