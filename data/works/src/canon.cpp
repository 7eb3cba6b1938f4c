/*
 * Builds a canon from text tables or from a list of books, then answers lookups of names and
 * counts from it. Both constructors append a book's verse counts first, so that the size of that
 * list is the number its names are filed under. Names are stored and looked up through the same
 * normalised key, and the first book to claim a key keeps it, which makes the order of loading
 * matter. Bad input throws during construction; the lookups return 0 for what they don't find.
 */
#include "canon.h"

#include <stdexcept>

#include "tables.h"
#include "text_lines.h"

namespace works {

std::string book_name_key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '\t') key.push_back(c >= 'A' && c <= 'Z' ? char(c + 32) : c);
  // Blanks are gone by now, so "Gen. " also loses its stop and gives "gen"; only one stop is
  // taken.
  if (!key.empty() && key.back() == '.') key.pop_back();
  return key;
}

Tcanon::Tcanon(std::string_view versification, std::string_view book_names,
               std::string_view variants) {
  for_each_table_line(versification, [&](const std::vector<std::string_view>& f, size_t line) {
    // Rows must be numbered 1, 2, 3 and so on without a gap, because a book's number is its
    // position in verses_.
    if (f.size() != 4 || parse_number(f[0]) != int(verses_.size()) + 1)
      throw std::runtime_error("versification table, line " + std::to_string(line));
    std::vector<int> counts;
    for (std::string_view n : split(f[3], ' '))
      if (!n.empty()) counts.push_back(parse_number(n));
    if (counts.empty() || int(counts.size()) != parse_number(f[2]))
      throw std::runtime_error("versification table, line " + std::to_string(line));
    for (int c : counts)
      if (c <= 0) throw std::runtime_error("versification table, line " + std::to_string(line));
    verses_.push_back(std::move(counts));
    add_name(f[1], int(verses_.size()));
  });
  osis_.resize(verses_.size());
  int osis_column = -1;
  for_each_table_line(book_names, [&](const std::vector<std::string_view>& f, size_t line) {
    // The styles row must come before the first book row: until it sets osis_column, a book row
    // throws.
    if (f[0] == "styles") {
      for (size_t i = 1; i < f.size(); ++i)
        if (f[i] == "OSIS") osis_column = int(i);
      return;
    }
    const int book = parse_number(f[0]);
    if (book < 1 || book > books() || osis_column < 0 || int(f.size()) <= osis_column)
      throw std::runtime_error("book-name table, line " + std::to_string(line));
    for (size_t i = 1; i < f.size(); ++i) add_name(f[i], book);
    osis_[size_t(book - 1)] = std::string(f[size_t(osis_column)]);
    // "1 Samuel" is also "I Samuel" in SWORD's keys.
    const std::string_view full = f[1];
    static const char* const roman[] = {"I ", "II ", "III "};
    // For "1 Samuel", full[0] - '1' is 0, which picks "I " and files "I Samuel" under the key
    // "isamuel".
    if (full.size() > 2 && full[0] >= '1' && full[0] <= '3' && full[1] == ' ')
      add_name(std::string(roman[full[0] - '1']) + std::string(full.substr(2)), book);
  });
  for (const std::string& name : osis_)
    if (name.empty()) throw std::runtime_error("book-name table: a book without an OSIS name");
  for_each_table_line(variants, [&](const std::vector<std::string_view>& f, size_t line) {
    // A row without exactly two fields becomes book 0 and so fails the range check below.
    const int book = f.size() == 2 ? parse_number(f[0]) : 0;
    if (book < 1 || book > books())
      throw std::runtime_error("book-name variants, line " + std::to_string(line));
    add_name(f[1], book);
  });
}

Tcanon::Tcanon(const std::vector<Tbook>& books, const Tcanon& names) {
  for (const Tbook& book : books) {
    if (book.verses.empty()) throw std::runtime_error("the book " + book.osis + " has no chapters");
    for (int count : book.verses)
      if (count <= 0) throw std::runtime_error("the book " + book.osis + " has a chapter without verses");
    verses_.push_back(book.verses);
    osis_.push_back(book.osis);
    add_name(book.osis, int(verses_.size()));
    add_name(book.name, int(verses_.size()));
  }
  // The names the other canon gives its books, for the books of the same OSIS name; a name
  // that one of these books has already keeps it.
  for (const auto& [name, book] : names.names_) {
    const std::string& osis = names.osis_name(book);
    // The names are already normalised keys, so they go in without add_name.
    for (size_t i = 0; i < osis_.size(); ++i)
      if (osis_[i] == osis) names_.emplace(name, int(i) + 1);
  }
}

const Tcanon& Tcanon::shipped() {
  static const Tcanon canon(tables::canon_versification, tables::canon_book_names,
                            tables::book_name_variants);
  return canon;
}

void Tcanon::add_name(std::string_view name, int book) {
  const std::string key = book_name_key(name);
  if (!key.empty()) names_.emplace(key, book);
}

int Tcanon::chapters(int book) const {
  return book >= 1 && book <= books() ? int(verses_[size_t(book - 1)].size()) : 0;
}

int Tcanon::verses(int book, int chapter) const {
  // A book out of range has 0 chapters, so this test rejects it too, before anything is indexed.
  if (chapter < 1 || chapter > chapters(book)) return 0;
  return verses_[size_t(book - 1)][size_t(chapter - 1)];
}

int Tcanon::book_of(std::string_view name) const {
  const auto it = names_.find(book_name_key(name));
  return it == names_.end() ? 0 : it->second;
}

// A default verse (book 0) leads to 1:1 of the first book, so a loop must stop at book 0 or it
// starts over.
Tverse Tcanon::next(const Tverse& v) const {
  if (v.verse < verses(v.book, v.chapter)) return {v.book, v.chapter, v.verse + 1};
  if (v.chapter < chapters(v.book)) return {v.book, v.chapter + 1, 1};
  if (v.book < books()) return {v.book + 1, 1, 1};
  return {};
}

}  // namespace works
