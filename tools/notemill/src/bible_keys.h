#pragma once
// The value classes over notemill's Bible: a book, a verse and a range of verses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace notemill {

// One 16-bit value with four operations; the base forms give an empty text, are always valid,
// store the number, and store 0 from a text.
class base_key {
 public:
  virtual ~base_key() = default;
  virtual std::string text() const { return std::string(); }
  virtual bool valid() const { return true; }
  // Stores the number; false when it is not valid (and 0 is stored instead).
  virtual bool set(uint16_t number) {
    value_ = number;
    return true;
  }
  virtual bool set_from_text(std::string_view) {
    value_ = 0;
    return valid();
  }
  uint16_t value() const { return value_; }

 protected:
  // Stores the number when it is valid, else 0; whether it was valid.
  bool store_if_valid(uint16_t number) {
    value_ = number;
    if (!valid()) value_ = 0;
    return value_ != 0;
  }

  uint16_t value_ = 0;
};

// A book number, 1 to 66; its text is the full name.
class bible_book : public base_key {
 public:
  bible_book() = default;
  explicit bible_book(uint16_t book) { set(book); }
  std::string text() const override;
  bool valid() const override;
  bool set(uint16_t book) override;
  bool set_from_text(std::string_view text) override;
  // The next or previous book; 0 when the step leaves 1 to 66.
  void next();
  void previous();
};

// A verse number, 1 to 31103; its text is the reference ("Genesis 1:1").
class bible_reference : public base_key {
 public:
  bible_reference() = default;
  explicit bible_reference(uint16_t verse) { set(verse); }
  std::string text() const override;
  bool valid() const override;
  bool set(uint16_t verse) override;
  bool set_from_text(std::string_view text) override;
};

// A start and an end verse; valid when both are and the end is not before the start.
class verse_range {
 public:
  verse_range() = default;
  // From two verse numbers in either order; both 0 unless both are valid.
  verse_range(uint16_t a, uint16_t b);

  const bible_reference& start() const { return start_; }
  const bible_reference& end() const { return end_; }
  bool valid() const;
  void clear();
  bool operator==(const verse_range& other) const;
  bool contains(uint16_t verse) const { return start_.value() <= verse && verse <= end_.value(); }
  // end - start + 1 when valid, else 0.
  unsigned range_verse_count() const;
  // "Genesis 1:1-5", "Genesis 3", "Genesis", "Genesis 50:26 - Exodus 1:1"; a text longer than
  // the width takes a shorter name for the start's book.
  std::string range_text(size_t width) const;
  // "Rom 8" is Romans 8:1-39, "Philemon" the whole book, "Gen 1:1-5" and "Gen 1:1-2:3" what they
  // say; the range is cleared when the text names no valid range.
  void parse_range(std::string_view text);

 private:
  bible_reference start_, end_;
};

}  // namespace notemill
