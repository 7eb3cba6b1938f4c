// Builds the persistent data file kavrel.dat from the readable tables of data/.
//
//   make_kavrel VERSIFICATION SHARED_WORDS STRONGS OUTPUT
//
// kavrel.dat is a blob array image: a 32-bit count n (records + 1), n - 1 32-bit offsets (the
// data offset at which each record after the first begins, the last being the end of the
// data), then the records' bytes. All numbers are little-endian. The records:
//   0  chapters-in-book range values (66): first chapter key of books 2..66, then the chapter count
//   1  verses-in-chapter range values (1189): first verse key of chapters 2..1189, then the verse count
//   2  verses-in-book range values (66): first verse key of books 2..66, then the verse count
//   3  the shared-word table: a blob array image of the words, each with its NUL, sorted by
//      their bytes with a-z folded to upper case
//   4  the Strong's numbers ("OT:1", ...) sorted by their bytes, as one separated text
//      (separator 0xB7) with a terminating NUL
//   5  for each string of record 4 in that order, its position in the logical order (32-bit)
//   6  the seeded topics as one separated text with a terminating NUL (none yet: the empty
//      text, a single NUL)
// Records start at multiples of 4 bytes so that readers may take their numbers in place; the
// padding belongs to records whose length does not matter (3 and 4).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charsets/charsets.h"

namespace {

constexpr size_t kBooks = 66;
constexpr uint32_t kChapters = 1189;
constexpr uint32_t kVerses = 31102;

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "make_kavrel: " << message << "\n";
  std::exit(1);
}

std::vector<std::string> read_lines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot open " + file);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

uint32_t number(const std::string& s, const std::string& where) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
    fail("not a number: \"" + s + "\" in " + where);
  return uint32_t(std::stoul(s));
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

void pad4(std::string& out) {
  while (out.size() % 4) out += '\0';
}

// UTF-8 to Windows-1252; fails on characters that the code page lacks.
std::string to_cp1252(const std::string& s, const std::string& where) {
  const charsets::Tencoded text = charsets::from_utf8(charsets::Tcharset::windows_1252, s);
  if (text.unmapped_count() != 0) fail("character outside Windows-1252 in " + where);
  return text.bytes;
}

std::string fold(const std::string& s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// Records 0 to 2 from the versification table.
void canon_records(const std::string& file, std::string& chapters_in_book,
                   std::string& verses_in_chapter, std::string& verses_in_book) {
  std::vector<std::string> lines = read_lines(file);
  if (lines.size() != kBooks) fail(file + ": " + std::to_string(lines.size()) + " books, not 66");
  uint32_t chapter = 0, verse = 0;
  for (size_t b = 0; b < kBooks; ++b) {
    std::vector<std::string> f = split(lines[b], '|');
    std::string where = file + " line of book " + std::to_string(b + 1);
    if (f.size() != 4) fail(where + ": four fields expected");
    if (number(f[0], where) != b + 1) fail(where + ": books out of order");
    uint32_t chapters = number(f[2], where);
    std::vector<std::string> counts;
    for (const std::string& c : split(f[3], ' '))
      if (!c.empty()) counts.push_back(c);
    if (chapters == 0 || counts.size() != chapters) fail(where + ": chapter count and verse list differ");
    if (b > 0) put32(chapters_in_book, chapter);
    if (b > 0) put32(verses_in_book, verse);
    for (const std::string& c : counts) {
      uint32_t n = number(c, where);
      if (n == 0) fail(where + ": a chapter without verses");
      if (chapter > 0) put32(verses_in_chapter, verse);
      ++chapter;
      verse += n;
    }
  }
  if (chapter != kChapters) fail(file + ": " + std::to_string(chapter) + " chapters, not 1189");
  if (verse != kVerses) fail(file + ": " + std::to_string(verse) + " verses, not 31102");
  put32(chapters_in_book, chapter);
  put32(verses_in_book, verse);
  put32(verses_in_chapter, verse);
}

// Record 3: the shared words as a blob array image in table order.
std::string shared_words_record(const std::string& file) {
  std::vector<std::string> words;
  for (const std::string& line : read_lines(file)) {
    std::string w = to_cp1252(line, file + " word \"" + line + "\"");
    for (char c : w)
      if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) == 0xB7)
        fail(file + ": word \"" + line + "\" holds a blank, control byte or 0xB7");
    words.push_back(w);
  }
  if (words.empty()) fail(file + ": no words");
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return fold(a) < fold(b); });
  for (size_t i = 1; i < words.size(); ++i)
    if (fold(words[i]) == fold(words[i - 1])) fail(file + ": \"" + words[i] + "\" twice");
  for (const char* needed : {"THE", "AND"})
    if (!std::binary_search(words.begin(), words.end(), std::string(needed),
                            [](const std::string& a, const std::string& b) { return fold(a) < fold(b); }))
      fail(file + ": the word " + needed + " is missing");
  std::string image;
  put32(image, uint32_t(words.size() + 1));
  uint32_t offset = 0;
  for (const std::string& w : words) {
    offset += uint32_t(w.size() + 1);
    put32(image, offset);
  }
  for (const std::string& w : words) image += w + '\0';
  return image;
}

// Records 4 and 5: the Strong's strings in sorted order and their logical positions.
void strongs_records(const std::string& file, std::string& strings, std::string& order) {
  std::vector<std::string> logical;
  std::set<std::string> seen;
  for (const std::string& line : read_lines(file)) {
    std::vector<std::string> f = split(line, '|');
    if (f.size() != 3 || (f[0] != "OT" && f[0] != "NT")) fail(file + ": bad line \"" + line + "\"");
    uint32_t first = number(f[1], file), last = number(f[2], file);
    if (first == 0 || first > last || last > 99999) fail(file + ": bad range \"" + line + "\"");
    for (uint32_t n = first; n <= last; ++n) {
      std::string s = f[0] + ":" + std::to_string(n);
      if (!seen.insert(s).second) fail(file + ": " + s + " twice");
      logical.push_back(s);
    }
  }
  if (!seen.count("OT:9999")) fail(file + ": the marker OT:9999 is missing");
  std::vector<uint32_t> physical(logical.size());
  for (uint32_t i = 0; i < physical.size(); ++i) physical[i] = i;
  std::sort(physical.begin(), physical.end(),
            [&](uint32_t a, uint32_t b) { return logical[a] < logical[b]; });
  for (uint32_t l : physical) {
    strings += char(0xB7);
    strings += logical[l];
    put32(order, l);
  }
  strings += '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: make_kavrel VERSIFICATION SHARED_WORDS STRONGS OUTPUT");
  std::vector<std::string> records(7);
  canon_records(argv[1], records[0], records[1], records[2]);
  records[3] = shared_words_record(argv[2]);
  strongs_records(argv[3], records[4], records[5]);
  // Record 6, the seeded topics: none yet, so the empty text. Readers take it as a terminated
  // text, so it is never left without its NUL.
  records[6] = std::string(1, '\0');
  pad4(records[3]);
  pad4(records[4]);

  std::string image;
  put32(image, uint32_t(records.size() + 1));
  uint32_t offset = 0;
  for (const std::string& r : records) {
    offset += uint32_t(r.size());
    put32(image, offset);
  }
  for (const std::string& r : records) image += r;

  std::string out = argv[4], tmp = out + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f.write(image.data(), std::streamsize(image.size())) || !f.flush()) fail("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), out.c_str()) != 0) fail("cannot write " + out);
  return 0;
}
