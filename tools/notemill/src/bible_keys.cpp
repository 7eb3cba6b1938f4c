/*
 * Gives the book, verse and range keys their text forms and reads them back from text, with the bi
 * tables doing the look-up. A single key holds one number, and its set methods go through
 * store_if_valid. A range holds two verse keys, which after a parse stand in order or are cleared
 * together.
 */
#include "bible_keys.h"

#include "bible_info.h"

namespace notemill {

std::string bible_book::text() const { return bi.book_name(value_, 0); }

bool bible_book::valid() const { return value_ >= 1 && value_ <= kBooks; }

bool bible_book::set(uint16_t book) { return store_if_valid(book); }

bool bible_book::set_from_text(std::string_view text) { return set(bi.find_book(text)); }

void bible_book::next() { set(uint16_t(value_ + 1)); }

// Without the test for 0 the subtraction would wrap to 65535.
void bible_book::previous() { set(value_ == 0 ? 0 : uint16_t(value_ - 1)); }

std::string bible_reference::text() const { return bi.reference_text(value_); }

bool bible_reference::valid() const { return value_ >= 1 && value_ <= kVerses; }

bool bible_reference::set(uint16_t verse) { return store_if_valid(verse); }

bool bible_reference::set_from_text(std::string_view text) { return set(bi.parse_reference(text)); }

// Takes the two verses in either order, but sets neither unless both are valid.
verse_range::verse_range(uint16_t a, uint16_t b) {
  if (bible_reference(a).valid() && bible_reference(b).valid()) {
    start_.set(a < b ? a : b);
    end_.set(a < b ? b : a);
  }
}

bool verse_range::valid() const {
  return start_.valid() && end_.valid() && end_.value() >= start_.value();
}

void verse_range::clear() {
  start_.set(0);
  end_.set(0);
}

bool verse_range::operator==(const verse_range& other) const {
  return start_.value() == other.start_.value() && end_.value() == other.end_.value();
}

unsigned verse_range::range_verse_count() const {
  return valid() ? unsigned(end_.value() - start_.value() + 1) : 0u;
}

std::string verse_range::range_text(size_t width) const {
  std::string text = start_.text();
  if (end_.value() == start_.value()) {
    // one verse
  } else {
    const reference_parts s = bi.split_reference(start_.value());
    const reference_parts e = bi.split_reference(end_.value());
    const unsigned count = range_verse_count();
    // The whole-book case must come before the whole-chapter case: all of Jude is both, and reads
    // "Jude" rather than "Jude 1". Parts of a chapter read "Genesis 1:1-5", but "Jude 1:3-1:5" in
    // a book of one chapter.
    if (s.book != e.book) {
      text += " - " + end_.text();
    } else if (s.chapter == 1 && s.verse == 1 &&
               count == unsigned(bi.last_verse_of_book(s.book) - bi.first_verse_of_book(s.book) + 1)) {
      text = bi.book_name(s.book, 0);
    } else if (s.verse == 1 && count == bi.verses_in_chapter(s.book, s.chapter)) {
      text.erase(text.rfind(':'));
    } else if (e.chapter == s.chapter && bi.chapters_in_book(s.book) > 1) {
      text += "-" + bible_info::chapter_verse_text(0, e.verse);
    } else {
      text += "-" + bible_info::chapter_verse_text(e.chapter, e.verse);
    }
  }
  // "Genesis 1:1-5" has 13 characters, 6 of them outside the name; width 12 leaves room for 6, so
  // it becomes "Gen 1:1-5". Only the first book's name is shortened, and the text may still exceed
  // the width.
  if (text.size() > width) {
    const reference_parts s = bi.split_reference(start_.value());
    const std::string full = bi.book_name(s.book, 0);
    const size_t at = full.empty() ? std::string::npos : text.find(full);
    if (at != std::string::npos) {
      const size_t rest = text.size() - full.size();
      const size_t room = width > rest ? width - rest : 1;
      text.replace(at, full.size(), bi.book_name_for_width(s.book, room));
    }
  }
  return text;
}

void verse_range::parse_range(std::string_view text) {
  clear();
  if (text.empty()) return;
  size_t separator = text.find('-');
  if (separator == std::string_view::npos) separator = text.find(',');
  if (separator == std::string_view::npos) {
    const std::string whole(text);
    // The tries go from narrow to wide: "Gen 1:5" is a verse, "Gen 3" gets ":1" and runs to the
    // end of its chapter, "Gen" gets " 1:1" and runs to the end of the book.
    if (start_.set_from_text(whole)) {
      end_ = start_;
    } else if (start_.set_from_text(whole + ":1")) {
      const reference_parts s = bi.split_reference(start_.value());
      end_.set(bi.last_verse_of_chapter(s.book, s.chapter));
    } else if (start_.set_from_text(whole + " 1:1")) {
      end_.set(bi.last_verse_of_book(bi.book_of_verse(start_.value())));
    }
  } else if (start_.set_from_text(text.substr(0, separator))) {
    const std::string after(text.substr(separator + 1));
    const reference_parts s = bi.split_reference(start_.value());
    // The end may lean on the start: "Ex 2:3" stands alone, "2:3" borrows the book, and the 7 of
    // "Gen 1:5-7" borrows book and chapter. In a book of one chapter the second try already reads
    // a bare verse.
    if (!end_.set_from_text(after) && !end_.set_from_text(bi.book_name(s.book, 0) + " " + after) &&
        bi.chapters_in_book(s.book) > 1) {
      const std::string start_text = start_.text();
      end_.set_from_text(start_text.substr(0, start_text.find(':') + 1) + after);
    }
  }
  // Unlike the constructor, this does not swap: "Gen 1:5-2" has its end before its start and
  // leaves the range empty.
  if (!valid()) clear();
}

}  // namespace notemill
