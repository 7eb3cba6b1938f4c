/*
 * Reads a versification in two passes and then tells where its verses stand in the canon. The
 * first pass, read_books, enforces the order of the lines and gathers the books; the second, in
 * the constructor, needs those books to check the verse of a place line. place() looks for a
 * stored place first and falls back to the same chapter and verse of the matching book.
 */
#include "versification.h"

#include <stdexcept>

#include "text_lines.h"

namespace works {

namespace {

std::runtime_error bad_line(size_t line, const std::string& what) {
  return std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// Chapter and verse get 20 bits each: parse_number gives at most 999999, below 2^20 = 1048576, so
// neither runs into its neighbour.
uint64_t verse_id(const Tverse& v) {
  return uint64_t(v.book) << 40 | uint64_t(v.chapter) << 20 | uint64_t(v.verse);
}

// The name and the books of the text; its lines in order: the name, the books, the places.
std::vector<Tcanon::Tbook> read_books(std::string_view text, std::string& name) {
  std::vector<Tcanon::Tbook> books;
  bool places = false;
  for_each_table_line(text, [&](const std::vector<std::string_view>& f, size_t line) {
    if (f[0] == "versification") {
      if (!name.empty() || !books.empty() || f.size() != 2 || f[1].empty())
        throw bad_line(line, "one name of the versification, first");
      name = std::string(f[1]);
    } else if (f[0] == "book") {
      if (name.empty() || places) throw bad_line(line, "a book before the name or after the places");
      // With two books read, the next line must carry number 3.
      if (f.size() != 6 || parse_number(f[1]) != int(books.size()) + 1 || f[2].empty() || f[3].empty())
        throw bad_line(line, "not the next book: book|number|OSIS name|name|chapters|verses");
      Tcanon::Tbook book{std::string(f[2]), std::string(f[3]), {}};
      for_each_item(f[5], [&](std::string_view n) { book.verses.push_back(parse_number(n)); });
      // A count of chapters that is no number parses as -1, which no size equals; a bad verse
      // count is stored as -1 and caught below.
      if (int(book.verses.size()) != parse_number(f[4])) throw bad_line(line, "the chapters and their verses differ");
      for (int count : book.verses)
        if (count <= 0) throw bad_line(line, "a chapter without a count of verses");
      books.push_back(std::move(book));
    } else if (f[0] == "place") {
      // Here a place line only closes the list of books; its fields are read in the constructor's
      // pass.
      places = true;
    } else {
      throw bad_line(line, "not a line of a versification");
    }
  });
  if (name.empty() || books.empty()) throw std::runtime_error("no versification with books");
  return books;
}

// "Gen.1.1" against a canon whose book has that OSIS name; verse 0 when zero_verse.
bool read_verse(std::string_view text, const Tcanon& canon, bool zero_verse, Tverse& out) {
  const std::vector<std::string_view> parts = split(text, '.');
  if (parts.size() != 3) return false;
  out.book = canon.book_of(parts[0]);
  // Whatever other spellings book_of may take, only the exact OSIS name passes.
  if (out.book == 0 || canon.osis_name(out.book) != parts[0]) return false;
  out.chapter = parse_number(parts[1]);
  out.verse = parse_number(parts[2]);
  // Checked apart from valid(), because a verse 0 is accepted below without it.
  if (out.chapter < 1 || out.chapter > canon.chapters(out.book)) return false;
  return canon.valid(out) || (zero_verse && out.verse == 0);
}

}  // namespace

// name_ is declared before books_, so it is already constructed when read_books fills it; that
// order must stay. The canon is kept by reference and has to outlive this object.
Tversification::Tversification(std::string_view text, const Tcanon& canon)
    : books_(read_books(text, name_), canon), canon_(canon) {
  for (int book = 1; book <= books_.books(); ++book) {
    const int same = canon.book_of(books_.osis_name(book));
    canon_books_.push_back(same != 0 && canon.osis_name(same) == books_.osis_name(book) ? same : 0);
  }
  for_each_table_line(text, [&](const std::vector<std::string_view>& f, size_t line) {
    if (f[0] != "place") return;
    Tverse verse;
    if (f.size() != 3 || !read_verse(f[1], books_, false, verse))
      throw bad_line(line, "not a verse of the versification and its place");
    Tplace place{false, {}};
    if (f[2] != "-") {
      const size_t dash = f[2].find('-');
      const std::string_view first = f[2].substr(0, dash);
      place = {true, {}};
      if (!read_verse(first, canon, true, place.range.first))
        throw bad_line(line, "the place is no verse of the canon");
      // "Lev.14.55-56" starts as 55 to 55, then the number after the dash replaces the last verse
      // alone, so a range stays within one chapter.
      place.range.last = place.range.first;
      if (dash != std::string_view::npos) {
        place.range.last.verse = parse_number(f[2].substr(dash + 1));
        if (place.range.last.verse <= place.range.first.verse || !canon.valid(place.range.last))
          throw bad_line(line, "the place's last verse is none after its first");
      }
    }
    // emplace leaves an existing entry as it is and reports false, which exposes the duplicate.
    if (!places_.emplace(verse_id(verse), place).second) throw bad_line(line, "a second place of a verse");
  });
}

int Tversification::canon_book(int book) const {
  return book >= 1 && book <= books_.books() ? canon_books_[size_t(book - 1)] : 0;
}

bool Tversification::place(const Tverse& verse, Trange& out) const {
  if (!books_.valid(verse)) return false;
  if (const auto it = places_.find(verse_id(verse)); it != places_.end()) {
    // For a verse marked "-" this writes a default range, so callers must go by the returned flag.
    out = it->second.range;
    return it->second.placed;
  }
  const Tverse own{canon_book(verse.book), verse.chapter, verse.verse};
  if (!canon_.valid(own)) return false;
  out = {own, own};
  return true;
}

}  // namespace works
