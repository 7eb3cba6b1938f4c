#pragma once
// The words of a command text, as the foundation starts programs from one.
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Splits a command text into words at blanks and tabs; '"' groups words with blanks (the quotes
// themselves are dropped).
std::vector<std::string> Split_Command_Words(std::string_view text);

}  // namespace foundation
