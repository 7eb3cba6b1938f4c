#pragma once
// The command-line option parser.
//
// Options follow "/" only. A name list holds up to 16 upper-case names separated by ",";
// a "|" after at least one character marks the name's shortest accepted form (the letters
// before it), so "US|ERNAME" accepts /US, /USE ... /USERNAME. Values follow ":" or "=" and end
// at "/", a blank or a tab, unless they are quoted with '"' or "'". Options inside quoted
// stretches are not seen.
#include <cstdint>
#include <string>
#include <string_view>
#include "foundation/export.h"

namespace foundation {

// Results of Get_Option.
enum : int32_t { OPTION_NOT_GIVEN = 0, OPTION_GIVEN = 1, OPTION_NEGATED = 2 };

// The process command line without the program's own path.
FOUNDATION_API std::string Program_Arguments();

// Cuts the first word off the text at the first delimiter character outside quotes (only the
// delimiter text's first character counts; an empty delimiter means a blank). Without such a
// delimiter the first word is the whole text and the text becomes empty.
FOUNDATION_API void Split_First_Word(std::string_view delimiter, std::string& text,
                                     std::string& first_word);

// Looks up one option in the argument text, removes every occurrence of it from the text and
// answers 0 (not given), 1 (a name was given) or 2 (a negated name was given). The value is
// that of the last occurrence, or empty.
FOUNDATION_API int32_t Get_Option(std::string_view names, std::string_view negated_names,
                                  std::string& arguments, std::string& value);

}  // namespace foundation
