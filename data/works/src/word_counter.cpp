/*
 * Splits source lines into spans whose order gives the word numbers. word_spans walks the bytes of
 * a line and takes a run of "<", a tag or a word character as the start of an item, skipping the
 * rest. tag_items tells how many spans a tag adds and may switch the character set. That set
 * carries over from line to line within one call, and a new call starts again with set 0.
 */
#include "word_counter.h"

#include <array>
#include <string_view>

namespace works {

namespace {

using Tset = std::array<bool, 256>;

void mark(Tset& set, unsigned first, unsigned last) {
  for (unsigned c = first; c <= last; ++c) set[c] = true;
}

// The word characters of the compiler's sets: 0 English, 1 Greek, 2 Hebrew, 3 the
// transliterations.
const std::array<Tset, 4>& word_sets() {
  // Built once, on the first call. The indexes are the values that tag_items assigns to its set
  // parameter, so the two must be changed together.
  static const std::array<Tset, 4> sets = [] {
    std::array<Tset, 4> s{};
    mark(s[0], 0x30, 0x39), mark(s[0], 0x41, 0x5A), mark(s[0], 0x61, 0x7A);
    for (unsigned c : {0x8Au, 0x8Cu, 0x8Eu, 0x9Au, 0x9Cu}) s[0][c] = true;
    mark(s[0], 0x9E, 0x9F), mark(s[0], 0xC0, 0xD6), mark(s[0], 0xD8, 0xF6), mark(s[0], 0xF8, 0xFF);
    s[1][0x21] = true, mark(s[1], 0x23, 0x2B), s[1][0x2F] = true, s[1][0x3A] = true;
    mark(s[1], 0x3C, 0x3E), mark(s[1], 0x40, 0x5A), s[1][0x5C] = true, s[1][0x5E] = true;
    mark(s[1], 0x60, 0x7E), mark(s[1], 0x80, 0x81), mark(s[1], 0x83, 0x88);
    s[2][0x21] = true, mark(s[2], 0x23, 0x2B), s[2][0x2F] = true, mark(s[2], 0x3A, 0x3D);
    mark(s[2], 0x3F, 0x5E), mark(s[2], 0x60, 0x7E);
    for (unsigned c : {0x8Au, 0xA8u, 0xF0u, 0xFDu}) s[2][c] = true;
    mark(s[2], 0xEB, 0xEE);
    mark(s[3], 0x41, 0x5A), mark(s[3], 0x61, 0x7A), mark(s[3], 0xA2, 0xA3), mark(s[3], 0xA5, 0xAF);
    mark(s[3], 0xB2, 0xB5), mark(s[3], 0xB8, 0xBE), mark(s[3], 0xC0, 0xFF);
    return s;
  }();
  return sets;
}

bool is_joiner(unsigned char c) { return c == '-' || c == '\'' || c == '.' || c == ',' || c == 0x92; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds a to z in the first argument alone, so the second has to be given in upper case.
    const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The word-like items a tag writes, and the character set it leaves in force.
size_t tag_items(std::string_view tag, int& set) {
  const size_t colon = tag.find(':');
  std::string_view name = tag.substr(0, colon);
  // A slash ends the name as a colon does: "GREEK/X" is read as GREEK.
  name = trim_blanks(name.substr(0, name.find('/')));
  const std::string_view parameter = colon == std::string_view::npos ? std::string_view() : tag.substr(colon + 1);
  if (same_name(name, "ENGLISH")) set = 0;
  if (same_name(name, "GREEK")) set = 1;
  if (same_name(name, "HEBREW")) set = 2;
  for (std::string_view t : {"TRANSLITERATED", "TRANSLITERATED_GREEK", "TRANSLITERATED_HEBREW",
                             "TRANSLITERATED_SEMITIC"})
    if (same_name(name, t)) set = 3;
  if (same_name(name, "BIBLE")) {
    size_t items = 0;
    bool item = false;
    for (char c : parameter) {
      if (c == ';') {
        // An item counts once something other than a blank has been seen: "a; ;b" gives 2, the
        // empty middle part adding nothing and the last part needing no ";".
        items += item;
        item = false;
      } else if (c != ' ') {
        item = true;
      }
    }
    return items + item;
  }
  for (std::string_view t : {"CHAR", "STRONGS", "TOPIC", "HELP", "OUTLINE", "MARKER", "BITMAP",
                             "ERROR", "QUESTION", "LOCATION", "DATE_RANGE", "LAUNCH", "RECTANGLE",
                             "SCALE", "PHRASE", "ADDITIONAL", "GENERAL", "MARK",
                             "BEGIN_HELP_HYPERTEXT", "BEGIN_OUTLINE_HYPERTEXT", "BEGIN_TOPIC_HYPERTEXT"})
    if (same_name(name, t)) return 1;
  // The tags that switch the character set end up here too: they change how later text splits but
  // add no span.
  return 0;
}

}  // namespace

std::vector<Tword_span> word_spans(const std::vector<std::string>& lines) {
  std::vector<Tword_span> words;
  word_spans(lines, words);
  return words;
}

void word_spans(const std::vector<std::string>& lines, std::vector<Tword_span>& words) {
  const std::array<Tset, 4>& sets = word_sets();
  words.clear();
  int set = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string& s = lines[l];
    const size_t n = s.size();
    const auto word_char = [&](size_t i) {
      // The bound lets word_end ask about the byte after the last one. The test for '<' is needed
      // because sets 1 and 2 contain 0x3C, so a tag straight after a word would otherwise be
      // swallowed by it.
      return i < n && s[i] != '<' && sets[size_t(set)][static_cast<unsigned char>(s[i])];
    };
    // A word grows over word characters and over joiners that stand between two of them.
    const auto word_end = [&](size_t i) {
      // In "it's." the "'" is taken together with the "s" after it, while the final "." has no
      // word character behind it, so the span is 4 bytes long.
      while (i < n) {
        if (word_char(i))
          ++i;
        else if (is_joiner(static_cast<unsigned char>(s[i])) && word_char(i + 1))
          i += 2;
        else
          break;
      }
      return i;
    };
    size_t p = 0;
    while (p < n) {
      // Has to come before the tag case, which would take the text up to the next '>' as a tag.
      if (s[p] == '<' && p + 1 < n && s[p + 1] == '<') {
        const size_t begin = p;
        while (p < n && s[p] == '<') ++p;
        p = word_end(p);
        words.push_back({l, begin, p});
      } else if (s[p] == '<') {
        const size_t close = s.find('>', p);
        // A tag that is not closed runs to the end of its line.
        const size_t end = close == std::string::npos ? n : close + 1;
        const std::string_view tag(s.data() + p + 1, (close == std::string::npos ? n : close) - p - 1);
        const size_t items = tag_items(tag, set);
        // The items of one tag share its whole span: a BIBLE tag with three references gives three
        // equal spans, so code that searches the result must allow for repeats.
        for (size_t i = 0; i < items; ++i) words.push_back({l, p, end});
        p = end;
      } else if (word_char(p)) {
        const size_t begin = p;
        p = word_end(p + 1);
        words.push_back({l, begin, p});
      } else {
        ++p;
      }
    }
  }
}

}  // namespace works
