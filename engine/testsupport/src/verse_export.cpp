#include "testsupport/verse_export.h"

#include <fstream>
#include <regex>

#include "engine_refs/bible_info.h"

namespace {

uint32_t verse_key(std::string book, const std::string& chapter_verse) {
  uint32_t key = BibleInfo.verse(book + " " + chapter_verse);
  if (key != INVALID_KEY) return key;
  // "I Samuel", "II Kings", "III John" are 1 Samuel, 2 Kings, 3 John.
  for (const auto& [roman, number] : {std::pair{"III ", "3 "}, {"II ", "2 "}, {"I ", "1 "}})
    if (book.rfind(roman, 0) == 0) {
      book = number + book.substr(std::string(roman).size());
      break;
    }
  key = BibleInfo.verse(book + " " + chapter_verse);
  const size_t of = book.find(" of ");
  if (key == INVALID_KEY && of != std::string::npos) key = BibleInfo.verse(book.substr(0, of) + " " + chapter_verse);
  return key;
}

}  // namespace

bool read_verse_export(const std::string& path, std::vector<Texported_verse>& verses,
                       std::string& error) {
  verses.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  static const std::regex start("^\\s*(.+) ([0-9]+:[0-9]+): ?(.*)$");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch m;
    // Lines that begin no verse are the headings diatheke prints between verses, blank lines
    // and the module's name at the end: no verse text.
    if (!std::regex_match(line, m, start)) continue;
    const uint32_t key = verse_key(m[1].str(), m[2].str());
    if (key == INVALID_KEY) {
      error = "no verse " + m[1].str() + " " + m[2].str();
      return false;
    }
    verses.push_back({m[1].str() + " " + m[2].str(), key, m[3].str()});
  }
  if (verses.empty()) error = "no verse in " + path;
  return !verses.empty();
}
