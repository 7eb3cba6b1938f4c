#include "probe_text.h"

#include <string_view>

#include "charsets/charsets.h"

std::string plain_utf8(const std::string& bytes) {
  std::string text;
  charsets::Tcharset set = charsets::Tcharset::windows_1252;
  size_t at = 0;
  auto flush = [&](size_t end) {
    text += charsets::to_utf8(set, std::string_view(bytes).substr(at, end - at));
    at = end;
  };
  for (size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      flush(i);
      text += ' ';
      at = ++i;
      continue;
    }
    if (c == '<') {
      const size_t close = bytes.find('>', i);
      const std::string tag = close == std::string::npos ? "" : bytes.substr(i, close - i + 1);
      const bool start = tag.rfind("<START ", 0) == 0, end = tag.rfind("<END ", 0) == 0;
      if (start || end || tag == "<LTR>" || tag == "<RTL>") {
        flush(i);
        if (start || end) {
          const std::string language = tag.substr(start ? 7 : 5, tag.size() - (start ? 8 : 6));
          set = !start                    ? charsets::Tcharset::windows_1252
                : language == "GREEK"  ? charsets::Tcharset::vldr_greek
                : language == "HEBREW" ? charsets::Tcharset::vldr_hebrew
                                       : charsets::Tcharset::windows_1252;
        }
        at = i = close + 1;
        continue;
      }
    }
    ++i;
  }
  flush(bytes.size());
  return text;
}

