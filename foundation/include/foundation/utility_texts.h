#pragma once
// The program's small routines on texts. Texts are byte strings; positions count from 1.
// The routines of this unit live in foundation::utility, beside the library's own helpers of the
// same names that follow other rules (Extension_Position).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "foundation/export.h"
#include "foundation/message_table.h"

namespace foundation::utility {

// Every character below 32 becomes the replacement (nullptr: ".").
FOUNDATION_API std::string Printable_Text(std::string_view text, const char* replacement = nullptr);
// "True" or "False".
FOUNDATION_API std::string Boolean_Text(bool value);
// The text in upper case is a beginning of "TRUE", "YES", "SI", "JA" or "VERDAD", or the text is
// "1"; so "y", "Tr" and the empty text are true.
FOUNDATION_API bool Is_True_Text(std::string_view text);
// Removes the part again and again, each time searching from the start, until it no longer
// occurs. An empty part changes nothing.
FOUNDATION_API std::string Delete_All(std::string_view text, std::string_view part);
// Replaces the part again and again, searching from the start each time. A replacement that
// holds the part would never end: it raises std::invalid_argument and leaves the text as it was.
// An empty part changes nothing.
FOUNDATION_API void Replace_All(std::string& text, std::string_view part, std::string_view replacement);
using foundation::Substitute;
using foundation::Substitute_1;
using foundation::Substitute_2;
using foundation::Substitute_3;
using foundation::Substitute_4;
// The text in lower case, then its first character and every character whose predecessor is
// not an ASCII letter in upper case.
FOUNDATION_API std::string Capitalize_Words(std::string_view text);
// Every "_" becomes a blank.
FOUNDATION_API std::string Underscores_To_Spaces(std::string_view text);
// Drops every "@" outside quotes; a '"' or "'" opens a quoted stretch that the same character
// closes; the quotes are kept.
FOUNDATION_API std::string Remove_At_Signs(std::string_view text);
// The position of the first "/" outside quotes (as above); 0 when there is none.
FOUNDATION_API int32_t Find_Switch(std::string_view text);
// Scanning from the end for the first of ".", ":" and "\": its position when it is "."; otherwise,
// and when there is none, the length + 1.
FOUNDATION_API int32_t Extension_Position(std::string_view file_name);
// How often the character occurs in the text up to its first NUL. A character text of more than
// one character raises EStr_Count ("Not Implemented Yet: StrCount doesn't support more than one
// character substrings"); an empty one counts nothing.
class FOUNDATION_API EStr_Count : public std::logic_error {
 public:
  EStr_Count();
};
FOUNDATION_API int32_t StrCount(const char* text, std::string_view character);
// The ";"-separated items in order, each with a "\" added unless it ends in one (an empty item
// becomes "\"). An empty text has no items, and a ";" at the end starts none.
FOUNDATION_API std::vector<std::string> Split_List(std::string_view text);

}  // namespace foundation::utility
