#pragma once
// Small text helpers of the source compiler's directives.
#include <cctype>
#include <string>
#include <string_view>

namespace source_words {

// The text without blanks at both ends (space characters only).
inline std::string trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

inline std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace source_words
