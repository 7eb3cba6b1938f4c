/*
 * Trims and case-folds single lines; the trimmer returns a view into the caller's text, the case
 * helpers return new strings.
 */
#pragma once
// Small line helpers of the source-text tools.
#include <string>
#include <string_view>

#include "engine_refs/text.h"

namespace source_lines {

// Only spaces count as blanks, so a trailing tab stays. A line of spaces gives an empty view.
inline std::string_view without_trailing_blanks(std::string_view line) {
  const size_t last = line.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

inline std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = refs_text::upper(c);
  return result;
}

inline std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = refs_text::lower(c);
  return result;
}

}  // namespace source_lines
