/*
 * Makes a dictionary source file from a dictd index and its data, keeping only headwords that
 * occur in a given verse text. convert_dictd first collects the words of the verses, then reads
 * the whole index and notes where the matching entries lie, and only then writes one definition
 * for each headword. The notes are offsets into the mapped data, which must stay open until the
 * last entry is written. An index line that cannot be read stops the conversion, while an entry
 * outside the data is reported and passed over.
 */
#include "dictd.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/mapping.h"
#include "source_text.h"
#include "text_lines.h"
#include "work_writers.h"

namespace works {

namespace {

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Folds ASCII letters only and keeps the length in bytes, so a folded piece of an entry can be
// compared with a folded headword of the same size.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return out;
}

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The next character of UTF-8 text; a byte that starts no valid sequence stands for itself
// (Latin-1), so that nothing is lost silently.
char32_t next_utf8(std::string_view s, size_t& i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  // ASCII, a byte that cannot lead a sequence, and a sequence cut off by the end of the text are
  // all returned as the single byte.
  if (extra <= 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return b;
  }
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // bytes to follow. For C3 A9 that gives 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the bytes after it are read again as characters of
      // their own.
      ++i;
      return b;
    }
    c = (c << 6) | (next & 0x3F);
  }
  i += size_t(extra) + 1;
  return c;
}

// A stretch of the data file. It is checked against the size of the data before it is stored, so
// the later substr calls stay in range.
struct Tentry_place {
  size_t offset;
  size_t length;
};

struct Theadword {
  std::string name;  // as the first entry spells it
  std::vector<Tentry_place> places;
};

// The text of one entry as source lines.
void write_entry(std::string_view text, Tsource_text& out, Treport& report) {
  // However many braces an entry has, it is reported as one change.
  size_t braces = 0;
  for (std::string_view line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty()) {
      out.paragraph();
      continue;
    }
    // Stands for the line break, so that the last word of one line and the first of the next do
    // not run together.
    out.character(' ');
    for (size_t i = 0; i < line.size();) {
      const char32_t c = next_utf8(line, i);
      if (c == '{' || c == '}') {
        ++braces;
        continue;
      }
      out.character(c);
    }
  }
  if (braces) report.changed("cross-reference braces left out");
}

}  // namespace

// Reads a number written in base 64, highest digit first and without padding: "Kf" is 10 * 64 + 31
// = 671. Returns -1 for empty text, a foreign character or a value above 2^40. The limit is tested
// after every digit, which keeps the next multiplication far from overflow.
long long dictd_number(std::string_view text) {
  if (text.empty()) return -1;
  long long value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= 'A' && c <= 'Z') digit = c - 'A';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
    else if (c >= '0' && c <= '9') digit = c - '0' + 52;
    else if (c == '+') digit = 62;
    else if (c == '/') digit = 63;
    if (digit < 0) return -1;
    value = value * 64 + digit;
    if (value > (1LL << 40)) return -1;
  }
  return value;
}

// Words are runs of ASCII letters in lower case, so "LORD's" gives "lord" and "s". Lines starting
// with "$$$" and whatever stands between "<" and ">" are skipped. A tag also ends the word before
// it, and one left open ends with its line.
std::set<std::string> verse_file_words(std::string_view verses) {
  std::set<std::string> words;
  for (std::string_view line : split(verses, '\n')) {
    if (line.substr(0, 3) == "$$$") continue;
    bool in_tag = false;
    std::string word;
    for (char c : line) {
      if (in_tag) {
        in_tag = c != '>';
        continue;
      }
      if (ascii_letter(c)) {
        word += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        continue;
      }
      if (!word.empty()) words.insert(std::move(word));
      // A moved-from string has no guaranteed content, so it is emptied before the next word.
      word.clear();
      in_tag = c == '<';
    }
    if (!word.empty()) words.insert(std::move(word));
  }
  return words;
}

Treport convert_dictd(const Tdictd_options& options) {
  Treport report;
  const std::set<std::string> words = verse_file_words(read_whole(options.verses));
  platform::MappedFile data_file;
  if (!data_file.open(options.data, false)) throw std::runtime_error("cannot read " + options.data);
  const std::string_view data(reinterpret_cast<const char*>(data_file.data()), data_file.size());
  const std::string index = read_whole(options.index);

  std::map<std::string, Theadword> kept;  // by the headword in lower case
  std::string database_name;
  size_t line_number = 0;
  for (std::string_view line : split(index, '\n')) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    // Exactly two tabs are required; a third one makes the line unreadable just as a missing one
    // does.
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos)
      throw std::runtime_error(options.index + ":" + std::to_string(line_number) + ": not a headword, offset and length");
    const std::string_view headword = line.substr(0, tab1);
    const long long offset = dictd_number(line.substr(tab1 + 1, tab2 - tab1 - 1));
    const long long length = dictd_number(line.substr(tab2 + 1));
    if (offset < 0 || length < 0)
      throw std::runtime_error(options.index + ":" + std::to_string(line_number) + ": an offset or length that cannot be read");
    report.count("index entries read");
    // The offset is tested first, so the subtraction cannot wrap below zero. Comparing the length
    // with what remains also avoids adding the two.
    if (size_t(offset) > data.size() || size_t(length) > data.size() - size_t(offset)) {
      report.set_key(std::string(headword));
      report.dropped("entry beyond the end of the data");
      continue;
    }
    // Must come before the test for "00-" below, which would skip this entry with the other
    // entries about the database itself.
    if (headword == "00-database-short") {
      // "00-database-short" and the name on the next line.
      std::string_view text = data.substr(size_t(offset), size_t(length));
      const size_t end = text.find('\n');
      database_name = std::string(trim(end == std::string_view::npos ? std::string_view() : text.substr(end + 1)));
      continue;
    }
    if (headword.substr(0, 3) == "00-") continue;
    const std::string folded = lower(headword);
    // The set holds only runs of letters, so a headword with a blank, hyphen, digit or accented
    // letter never matches.
    if (!words.count(folded)) continue;
    // The index lists an entry under the words of its sub-entries too ("a" for the "(a)" of a
    // sense): only the entries that begin with their headword are its own.
    const std::string_view text = trim(data.substr(size_t(offset), size_t(length)));
    // The headword must end where a letter does not follow: for "a", a text starting "A (a)" is
    // its own, but one starting "Abandon" is not.
    const bool own = text.size() >= headword.size() && lower(text.substr(0, headword.size())) == folded &&
                     (text.size() == headword.size() || !ascii_letter(text[headword.size()]));
    if (!own) {
      report.count("entries of a sub-entry's word left out");
      continue;
    }
    // Headwords that differ only in case share one record, with the first spelling as its name and
    // their places in index order. The map also puts the definitions in the order of the folded
    // headwords.
    Theadword& entry = kept[folded];
    if (entry.name.empty()) entry.name = std::string(headword);
    entry.places.push_back({size_t(offset), size_t(length)});
  }

  Twork_names names;
  names.origin = options.source;
  names.short_name = directive_text(options.short_name, false, report);
  names.full_name = directive_text(options.full_name.empty() ? database_name : options.full_name, false, report);
  if (names.full_name.empty()) names.full_name = names.short_name;
  names.copyright = directive_text(options.licence, false, report);
  // Tested after directive_text, which may leave out every character of a name, and before the
  // output file object is made.
  if (names.short_name.empty()) throw std::runtime_error("the work has no short name");
  Tsource_file file(options.output_base + ".KTX", names, "dictionary");
  // Filed with the word studies: the program offers them among the Greek/Hebrew study tools of the
  // tabbed arrangement, where its navigation panel lists the dictionaries "By Word or Topic".
  file.key("DEFINE_INSTALL_INFORMATION", "Dictionary");
  file.line("WINDOW_TYPE: DICTIONARY");
  file.line("CATEGORY: WORD STUDY");
  file.key("BEGIN_COPYRIGHT_PAGE", "");
  file.line(directive_text(names.full_name, false, report));
  file.line(directive_text("From " + options.source + ": the entries of the words that occur in the King James Version.",
                           false, report));
  file.line(directive_text("Licence: " + options.licence + ".", false, report));

  Tspan_stack spans;
  for (const auto& [folded, entry] : kept) {
    report.set_key(entry.name);
    const std::string name = directive_text(entry.name, false, report);
    if (name.empty()) {
      report.dropped("headword without a character that can be written");
      continue;
    }
    Tsource_text text(spans, report, false, false);
    for (size_t i = 0; i < entry.places.size(); ++i) {
      // Entries joined under one headword are kept apart by a paragraph.
      if (i) text.paragraph();
      write_entry(data.substr(entry.places[i].offset, entry.places[i].length), text, report);
    }
    text.finish();
    // The key is written only once the text is known to have lines, so no headword stands without
    // a definition.
    if (text.lines().empty()) {
      report.count("entries without text");
      continue;
    }
    file.key("BEGIN_DICTIONARY_DEFINITION", name);
    file.lines(text.lines());
    report.count("entry keys");
    // Counts the entries beyond the first: three places under one headword add two.
    if (entry.places.size() > 1) report.count("entries joined to the entry of their headword", entry.places.size() - 1);
  }
  // What follows concerns the whole work, not the last headword.
  report.set_key("");
  report.count("words of the Bible", words.size());
  // Reached only when the loop has gone through all headwords; an exception before this point
  // skips the commit.
  file.commit();
  return report;
}

}  // namespace works
