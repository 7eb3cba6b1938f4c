#pragma once
// The Bible canon as the converter needs it: the 66 books of the King James versification with
// their chapter and verse counts, and every spelling of a book's name that module keys and
// reference attributes use.
#include <compare>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace works {

// A verse: book 1 to 66, chapter and verse from 1. Chapter or verse 0 is not a verse.
struct Tverse {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  auto operator<=>(const Tverse&) const = default;
};

// The verses from first to last, both included.
struct Trange {
  Tverse first;
  Tverse last;
  bool operator==(const Trange&) const = default;
};

class Tcanon {
 public:
  // A book of another versification.
  struct Tbook {
    std::string osis;         // its OSIS name ("Gen", "Tob")
    std::string name;         // its full name ("Genesis", "Tobit")
    std::vector<int> verses;  // the verses of each chapter
  };

  // Reads the versification ("book|name|chapters|verses of each chapter"), the book-name table
  // ("number|name of each style") and the extra spellings ("number|name"). Throws
  // std::runtime_error naming the line of a table it cannot read.
  Tcanon(std::string_view versification, std::string_view book_names, std::string_view variants);
  // The books of another versification in its order, each named by its OSIS name, its full name
  // and every name that `names` knows for its book of the same OSIS name. Throws
  // std::runtime_error for a book without chapters or with a chapter without verses.
  Tcanon(const std::vector<Tbook>& books, const Tcanon& names);
  // The canon of the tables the converter was built with.
  static const Tcanon& shipped();

  int books() const { return int(verses_.size()); }
  int chapters(int book) const;
  int verses(int book, int chapter) const;
  bool valid(const Tverse& v) const { return v.verse >= 1 && v.verse <= verses(v.book, v.chapter); }
  // The book that a name stands for, or 0. Letter case, blanks and a final full stop do not
  // count; the numbered books are read with roman numerals too ("II Kings").
  int book_of(std::string_view name) const;
  // The OSIS name ("Gen", "1Cor"), the form the converter writes.
  const std::string& osis_name(int book) const { return osis_[size_t(book - 1)]; }
  // The verse after v in canon order; a verse with book 0 after the last one.
  Tverse next(const Tverse& v) const;
  Tverse last_of_chapter(int book, int chapter) const { return {book, chapter, verses(book, chapter)}; }
  Tverse last_of_book(int book) const { return last_of_chapter(book, chapters(book)); }

 private:
  void add_name(std::string_view name, int book);

  std::vector<std::vector<int>> verses_;  // [book - 1][chapter - 1]
  std::vector<std::string> osis_;
  std::unordered_map<std::string, int> names_;
};

// A name as the book-name lookup compares it: lower case, without blanks and a final full stop.
std::string book_name_key(std::string_view name);

}  // namespace works
