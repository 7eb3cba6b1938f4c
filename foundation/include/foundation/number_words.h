#pragma once
// The number-word recognizer: accepts English number words and phrases ("ONE HUNDRED TWENTY
// THREE THOUSAND", "NINETEENTH"), Roman numerals and a vocabulary of words with a numeric
// sense (SI prefixes, number bases, ensembles, multiples, shapes ...).
#include <string>
#include <string_view>
#include "foundation/export.h"

namespace foundation {

FOUNDATION_API bool Parse_Number_Words(std::string_view text);
// Cuts the first blank-separated word off the text and answers it.
FOUNDATION_API std::string First_Word(std::string& text);

}  // namespace foundation
