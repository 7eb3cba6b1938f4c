#pragma once
// The small text routines of vak's command lines.
#include <string>
#include <string_view>

namespace vak {

// True when the word is a beginning of the command, at least minimum characters long.
bool Command_Matches(std::string_view command, std::string_view word, size_t minimum);

// The 1-based position of the first "/" outside quoted stretches ('"' or "'"), 0 when none.
size_t Find_Switch(std::string_view text);

// The text without the quote characters that open and close quoted stretches.
std::string Strip_Quotes(std::string_view text);

// The text without leading and trailing blanks.
std::string Trimmed(std::string_view text);

}  // namespace vak
