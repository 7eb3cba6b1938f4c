/*
 * Fills BibleInfo from the canon's text tables, and reads harvested reference lists whose book
 * marks can be replaced by its names. A book's key is its place among the lines; the number
 * written at the start of a line is not read. ensure_canon has to run before in_style, which takes
 * the book names from BibleInfo. A file that cannot be opened or a line without its bars goes to
 * fail, which ends the process instead of returning.
 */
#include "shipped_canon.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine_refs/bible_info.h"
#include "fixture_canon.h"

namespace shipped {

// The index is the book key: Gen 0, Ps 18, Matt 39, Rev 65.
const char* const OSIS_IDS[66] = {
    "Gen",  "Exod", "Lev",   "Num",    "Deut",   "Josh", "Judg", "Ruth",  "1Sam", "2Sam", "1Kgs",
    "2Kgs", "1Chr", "2Chr",  "Ezra",   "Neh",    "Esth", "Job",  "Ps",    "Prov", "Eccl", "Song",
    "Isa",  "Jer",  "Lam",   "Ezek",   "Dan",    "Hos",  "Joel", "Amos",  "Obad", "Jonah", "Mic",
    "Nah",  "Hab",  "Zeph",  "Hag",    "Zech",   "Mal",  "Matt", "Mark",  "Luke", "John", "Acts",
    "Rom",  "1Cor", "2Cor",  "Gal",    "Eph",    "Phil", "Col",  "1Thess", "2Thess", "1Tim",
    "2Tim", "Titus", "Phlm", "Heb",    "Jas",    "1Pet", "2Pet", "1John", "2John", "3John",
    "Jude", "Rev"};

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "shipped canon: %s\n", what.c_str());
  std::exit(2);
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Done before the test for empty lines, so a line holding just a carriage return is dropped
    // too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<Harvested_list> harvested_lists(const std::string& source_dir) {
  const auto trimmed = [](const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ');
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
  };
  const std::string path = source_dir + "/engine/refs/tests/data/reference_lists.txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + path);
  std::vector<Harvested_list> lists;
  std::string line;
  // Counts the blank and comment lines too, so the number kept with a list is its line in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const size_t bar1 = line.find('|');
    // With no first bar the second is npos too, so the one test below covers both.
    const size_t bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
    if (bar2 == std::string::npos) fail(path + ": line " + std::to_string(number) + " has no three parts");
    lists.push_back({number, trimmed(line.substr(0, bar1)),
                     trimmed(line.substr(bar1 + 1, bar2 - bar1 - 1)), trimmed(line.substr(bar2 + 1))});
  }
  return lists;
}

std::string in_style(const std::string& marked, uint32_t style) {
  std::string text;
  for (size_t i = 0; i < marked.size(); ++i) {
    const size_t end = marked[i] == '{' ? marked.find('}', i) : std::string::npos;
    if (end == std::string::npos) {
      text += marked[i];
      continue;
    }
    text += BibleInfo.book_as_string(style, book_of_osis_id(marked.substr(i + 1, end - i - 1)));
    // Leaves i on the closing brace, which the loop then steps over: in "{Gen} 1" end is 4 and
    // copying goes on at 5.
    i = end;
  }
  return text;
}

uint32_t book_of_osis_id(const std::string& id) {
  for (uint32_t b = 0; b < 66; ++b)
    if (id == OSIS_IDS[b]) return b;
  return 0xFFFFFFFFu;
}

void ensure_canon(const std::string& source_dir) {
  if (BibleInfo.is_initialized()) return;
  // Static, so the pointer given to initialize stays good after this function returns.
  static Tmemory_bible_settings settings;
  // "number|name|chapters|verses of each chapter"
  std::vector<uint32_t> chapters, verses_per_book, verses_per_chapter;
  for (const std::string& line : lines_of(source_dir + "/data/canon/kjv_versification.txt")) {
    const size_t bar = line.rfind('|');
    if (bar == std::string::npos) fail("bad versification line: " + line);
    // The counts follow the last bar: "22 23 18 22" gives a book of 4 chapters and 85 verses.
    std::istringstream counts(line.substr(bar + 1));
    uint32_t n = 0, total = 0, chapter_count = 0;
    while (counts >> n) {
      verses_per_chapter.push_back(n);
      total += n;
      ++chapter_count;
    }
    chapters.push_back(chapter_count);
    verses_per_book.push_back(total);
  }
  if (chapters.size() != 66) fail("the versification has no 66 books");
  // "styles|Full|..." then "number|name|name|..."
  uint32_t books = 0;
  for (const std::string& line : lines_of(source_dir + "/data/canon/book_names.txt")) {
    // The text kept starts at this bar, so it has the form "|name|name".
    const size_t bar = line.find('|');
    if (bar == std::string::npos) fail("bad book-name line: " + line);
    if (line.compare(0, bar, "styles") == 0)
      settings.categories = line.substr(bar);
    else if (books < 66)
      settings.books[books++] = line.substr(bar);
  }
  if (books != 66) fail("the book names have no 66 books");
  // The order is chapters per book, verses per book, verses per chapter; the three have one type,
  // so the compiler would not notice a swap.
  BibleInfo.initialize(uint32_t(verses_per_chapter.size()), fixture::ranges_of(chapters),
                       fixture::ranges_of(verses_per_book),
                       fixture::ranges_of(verses_per_chapter), &settings);
}

}  // namespace shipped
