// Splitting a verse file into its verses in place.
#include "verse_file.h"

#include <cstring>

namespace works {

bool split_verse_file(std::string& bytes, std::vector<Tverse_text>& verses, size_t& bad_line) {
  verses.clear();
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  // Each verse's lines move down over the verse lines and carriage returns taken out; a verse
  // line is at least four bytes and gives none, so there is always room for the terminator that
  // ends the verse before it.
  size_t line_number = 0, kept = 0, text = 0;
  auto end_verse = [&] {
    if (verses.empty()) return;
    verses.back().text = std::string_view(bytes.data() + text, kept - text);
    bytes[kept++] = '\0';
  };
  for (size_t at = 0; at < bytes.size();) {
    ++line_number;
    const size_t feed = bytes.find('\n', at);
    size_t end = feed;
    if (end > at && bytes[end - 1] == '\r') --end;
    const std::string_view line(bytes.data() + at, end - at);
    at = feed + 1;
    if (line.compare(0, 3, "$$$") == 0) {
      end_verse();
      verses.push_back({std::string(line.substr(3)), line_number, {}});
      text = kept;
    } else if (verses.empty()) {
      bad_line = line_number;
      return false;
    } else {
      if (kept != text) bytes[kept++] = '\n';
      std::memmove(bytes.data() + kept, line.data(), line.size());
      kept += line.size();
    }
  }
  end_verse();
  return true;
}

}  // namespace works
