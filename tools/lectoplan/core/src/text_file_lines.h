#pragma once
// The lines of the program's small text files (plan file, settings file): a line ends with CR LF,
// LF or CR; the end of the text ends the last line.
#include <string_view>
#include <vector>

namespace lectoplan {

inline std::vector<std::string_view> Split_File_Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace lectoplan
