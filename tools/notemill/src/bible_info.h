#pragma once
// notemill's own Bible: the 66 books with their names and abbreviations and the chapter and
// verse counts, in the King James versification except that Malachi 4 has 7 verses, which makes
// 31,103 verses. Books are numbered 1 (Genesis) to 66 (Revelation); chapters and verses count
// from 1 within their book and chapter; a verse number counts every verse of the Bible from 1
// (Genesis 1:1) to 31103 (Revelation 22:21). 0 means none. Book, chapter and verse-in-chapter
// numbers are 8-bit values, verse numbers 16-bit. Names compare without regard to case.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notemill {

constexpr int kBooks = 66;
constexpr int kChapters = 1189;
constexpr uint16_t kVerses = 31103;

// A book's full name and its abbreviations (none equal to the full name, none twice).
class alias_list {
 public:
  alias_list() = default;
  // From a separated text whose first character is the separator: the first piece is the full
  // name, each further piece an abbreviation; blanks at both ends of each piece are dropped.
  explicit alias_list(std::string_view separated) { set(separated); }
  void set(std::string_view separated);
  // Ignored when empty, present already or equal to the full name.
  void add(std::string_view abbreviation);
  std::string separated_text(char separator) const;
  // The text, blanks at both ends dropped, equals an abbreviation or the first as many
  // characters of the full name (Gen, Ge, Genesis, Genes and g all match Genesis).
  bool matches(std::string_view text) const;
  const std::string& full_name() const { return full_name_; }
  const std::vector<std::string>& abbreviations() const { return abbreviations_; }
  bool operator==(const alias_list& other) const = default;

 private:
  std::string full_name_;
  std::vector<std::string> abbreviations_;
};

struct reference_parts {
  uint8_t book = 0, chapter = 0, verse = 0;
};

class bible_info {
 public:
  bible_info();

  // The first book whose names match the text; 0 when none does.
  uint8_t find_book(std::string_view text) const;
  // The book whose verses include the verse number (0 for a number that is not valid).
  uint8_t book_of_verse(uint16_t verse) const;
  // The verse's chapter within the book (0 when the verse lies outside the book).
  uint8_t chapter_in_book(uint16_t verse, uint8_t book) const;
  // Book, chapter and verse; all 0 when the number is not valid.
  reference_parts split_reference(uint16_t verse) const;
  // 0 unless the book, the chapter within it and the verse within that exist.
  uint16_t verse_number(unsigned book, unsigned chapter, unsigned verse) const;
  uint16_t last_verse_of_chapter(unsigned book, unsigned chapter) const;
  uint8_t verse_in_chapter(uint16_t verse) const;
  uint8_t verses_in_chapter(unsigned book, unsigned chapter) const;
  uint8_t chapters_in_book(unsigned book) const;
  // The first verse of a book's first chapter and the last of its last; 0 for no book.
  uint16_t first_verse_of_book(unsigned book) const;
  uint16_t last_verse_of_book(unsigned book) const;
  // Form 0 the full name, form n the n-th abbreviation; empty when there is none.
  std::string book_name(unsigned book, unsigned form) const;
  // The full name when it fits the width; else the longest abbreviation that fits; else the
  // shortest abbreviation (the full name when the book has none).
  std::string book_name_for_width(unsigned book, size_t width) const;
  // "3:16"; only the verse when the chapter is 0.
  static std::string chapter_verse_text(unsigned chapter, unsigned verse);
  // "Genesis 1:1"; a number that is not valid gives " 0".
  std::string reference_text(uint16_t verse) const;
  // "Jude 3" is Jude 1:3, "Ps 119:176" that verse, "Gen 1:257" Genesis 1:1 (8-bit numbers);
  // 0 when the text names no verse.
  uint16_t parse_reference(std::string_view text) const;

  const alias_list& names(unsigned book) const { return names_[book - 1]; }

 private:
  std::array<alias_list, kBooks> names_;
  // Running sums: chapters_[b] chapters in books 1 to b, verses_[j] verses in chapters 1 to j.
  std::array<uint16_t, kBooks + 1> chapters_{};
  std::array<uint16_t, kChapters + 1> verses_{};
};

// The program's one Bible, built before main runs.
extern const bible_info bi;

}  // namespace notemill
