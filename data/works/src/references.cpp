#include "references.h"

#include "text_lines.h"

namespace works {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the items of one reference text from left to right.
class Tscanner {
 public:
  Tscanner(std::string_view text, const Tcanon& canon) : s_(text), canon_(canon) {}

  bool at_end() const { return p_ >= s_.size(); }
  char peek(size_t ahead = 0) const { return p_ + ahead < s_.size() ? s_[p_ + ahead] : '\0'; }
  void skip_blanks() {
    while (!at_end() && is_blank(s_[p_])) ++p_;
  }
  void skip_separators() {
    while (!at_end() && (is_blank(s_[p_]) || s_[p_] == ';' || s_[p_] == ',')) ++p_;
  }
  bool at_separator_or_end() const { return at_end() || is_blank(peek()) || peek() == ';' || peek() == ','; }

  int number() {
    int n = 0;
    size_t digits = 0;
    while (!at_end() && is_digit(s_[p_])) {
      if (++digits > 6) return -1;
      n = n * 10 + (s_[p_++] - '0');
    }
    return digits ? n : -1;
  }

  // A ":" or "." between chapter and verse.
  bool verse_separator() {
    if ((peek() == ':' || peek() == '.') && is_digit(peek(1))) {
      ++p_;
      return true;
    }
    return false;
  }

  // The book named at the cursor: up to four words of letters and digits (only the first may be
  // all digits, as in "1 Sam"); the longest spelling the canon knows wins, and the cursor moves
  // past it and past the blanks or the "." that follow it. 0 (cursor unmoved) when the text here
  // is no name; -1 when a word with a letter starts here but names no book of the canon.
  int book() {
    size_t q = p_;
    std::string joined;
    int found = 0;
    size_t found_end = p_;
    for (int words = 0; words < 4; ++words) {
      const size_t start = q;
      bool letter = false;
      while (q < s_.size() && (is_letter(s_[q]) || is_digit(s_[q]))) letter |= is_letter(s_[q++]);
      if (q == start || (!letter && words > 0)) break;
      joined.append(s_.substr(start, q - start));
      if (letter)
        if (const int b = canon_.book_of(joined)) found = b, found_end = q;
      if (!letter && (q >= s_.size() || !is_blank(s_[q]))) break;
      while (q < s_.size() && is_blank(s_[q])) ++q;
    }
    if (!found) {
      size_t r = p_;
      while (r < s_.size() && is_digit(s_[r])) ++r;
      return r < s_.size() && is_letter(s_[r]) ? -1 : 0;
    }
    p_ = found_end;
    if (peek() == '.' && is_digit(peek(1)))
      ++p_;
    else
      skip_blanks();
    return found;
  }

  // One range; `book` is the book of the item before (0 for none) and becomes this item's last.
  Treference_status item(int& book_before, Trange& out) {
    int b = book();
    if (b < 0) return Treference_status::outside_canon;
    const bool named = b > 0;
    if (!named) {
      if (!is_digit(peek()) || book_before == 0) return Treference_status::unreadable;
      b = book_before;
    }
    if (!is_digit(peek())) {  // a book alone
      out = {{b, 1, 1}, canon_.last_of_book(b)};
      book_before = b;
      return Treference_status::ok;
    }
    int c1 = number(), v1 = -1;
    if (verse_separator()) v1 = number();
    int b2 = b, c2 = -1, v2 = -1;
    bool has_end = false;
    const size_t before_dash = p_;
    skip_blanks();
    if (peek() == '-') {
      ++p_;
      skip_blanks();
      const int end_book = book();
      if (end_book < 0) return Treference_status::outside_canon;
      if (end_book > 0) b2 = end_book;
      const int n = number();
      if (n < 0) return Treference_status::unreadable;
      if (verse_separator())
        c2 = n, v2 = number();
      else if (end_book > 0 || v1 < 0)
        c2 = n;  // "Gen 1:1-Exod 2", "Gen 1-3": to the end of a chapter
      else
        c2 = c1, v2 = n;  // "3:16-18"
      has_end = true;
    } else {
      p_ = before_dash;
    }
    if (c1 < 0 || (v1 < 0 && peek() == ':')) return Treference_status::unreadable;
    // Single-chapter books are cited by verse: "Jude 3", "Jude 1-5" (but "Jude 1" is the book).
    if (canon_.chapters(b) == 1 && v1 < 0 && (c1 != 1 || has_end)) v1 = c1, c1 = 1;
    if (has_end && canon_.chapters(b2) == 1 && v2 < 0 && b2 == b) v2 = c2, c2 = 1;
    out.first = {b, c1, v1 < 0 ? 1 : v1};
    if (!has_end)
      out.last = v1 < 0 ? canon_.last_of_chapter(b, c1) : out.first;
    else
      out.last = {b2, c2, v2 < 0 ? canon_.verses(b2, c2) : v2};
    if (!canon_.valid(out.first) || !canon_.valid(out.last) || out.last < out.first)
      return Treference_status::outside_canon;
    book_before = b2;
    return Treference_status::ok;
  }

 private:
  std::string_view s_;
  size_t p_ = 0;
  const Tcanon& canon_;
};

// "Scofield:" in front of "Scofield:Ro 3:23": a name of letters, digits, "_", "." and "-"
// that is no book, directly followed by ":".
size_t work_prefix_length(std::string_view text, const Tcanon& canon) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_letter(text[0])) return 0;
  for (size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    if (!is_letter(c) && !is_digit(c) && c != '_' && c != '.' && c != '-') return 0;
  }
  if (canon.book_of(text.substr(0, colon)) != 0) return 0;
  return colon;
}

}  // namespace

bool read_module_key(std::string_view key, const Tcanon& canon, Tmodule_key& out) {
  key = trim(key);
  if (key == "[ Module Heading ]") {
    out = {Tmodule_key::module_heading, {}};
    return true;
  }
  if (key.size() > 20 && key.substr(0, 12) == "[ Testament " && key.substr(key.size() - 10) == " Heading ]") {
    const int testament = parse_number(key.substr(12, key.size() - 22));
    if (testament != 1 && testament != 2) return false;
    out = {Tmodule_key::testament_heading, {testament, 0, 0}};
    return true;
  }
  int book = 0, chapter = -1, verse = -1;
  if (key.find(' ') == std::string_view::npos) {  // OSIS: "Gen.1.1"
    const std::vector<std::string_view> parts = split(key, '.');
    if (parts.size() != 3) return false;
    book = canon.book_of(parts[0]);
    chapter = parse_number(parts[1]);
    verse = parse_number(parts[2]);
  } else {  // "Genesis 1:1", "I Samuel 3:0", "Revelation of John 0:0"
    const size_t blank = key.rfind(' ');
    const std::vector<std::string_view> numbers = split(key.substr(blank + 1), ':');
    if (numbers.size() != 2) return false;
    book = canon.book_of(key.substr(0, blank));
    chapter = parse_number(numbers[0]);
    verse = parse_number(numbers[1]);
  }
  if (book == 0 || chapter < 0 || verse < 0) return false;
  if (chapter == 0 && verse == 0) {
    out = {Tmodule_key::book_introduction, {book, 0, 0}};
    return true;
  }
  if (chapter == 0 || chapter > canon.chapters(book)) return false;
  if (verse == 0) {
    out = {Tmodule_key::chapter_introduction, {book, chapter, 0}};
    return true;
  }
  out = {Tmodule_key::single_verse, {book, chapter, verse}};
  return canon.valid(out.verse);
}

Treference_status read_reference(std::string_view text, const Tcanon& canon, Treference& out) {
  out = {};
  text = trim(text);
  if (const size_t prefix = work_prefix_length(text, canon)) {
    out.work = std::string(text.substr(0, prefix));
    text.remove_prefix(prefix + 1);
  }
  Tscanner scanner(text, canon);
  int book = 0;
  for (;;) {
    scanner.skip_separators();
    if (scanner.at_end()) break;
    Trange range;
    const Treference_status status = scanner.item(book, range);
    if (status != Treference_status::ok) return status;
    if (!scanner.at_separator_or_end()) return Treference_status::unreadable;
    out.ranges.push_back(range);
  }
  return out.ranges.empty() ? Treference_status::unreadable : Treference_status::ok;
}

std::string reference_text(const Trange& range, const Tcanon& canon) {
  const Tverse& a = range.first;
  const Tverse& b = range.last;
  std::string text = canon.osis_name(a.book);
  if (a == b) return text + ' ' + std::to_string(a.chapter) + ':' + std::to_string(a.verse);
  if (a == Tverse{a.book, 1, 1} && b == canon.last_of_book(a.book)) return text;
  text += ' ' + std::to_string(a.chapter);
  if (a.verse == 1 && b == canon.last_of_chapter(a.book, a.chapter)) return text;
  text += ':' + std::to_string(a.verse);
  text += '-';
  if (b.book != a.book)
    text += canon.osis_name(b.book) + ' ' + std::to_string(b.chapter) + ':';
  else if (b.chapter != a.chapter)
    text += std::to_string(b.chapter) + ':';
  return text + std::to_string(b.verse);
}

std::string reference_list_text(const std::vector<Trange>& ranges, const Tcanon& canon) {
  std::string text;
  for (const Trange& range : ranges) {
    if (!text.empty()) text += "; ";
    text += reference_text(range, canon);
  }
  return text;
}

}  // namespace works
