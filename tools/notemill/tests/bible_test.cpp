// notemill's Bible: names, counts, references and ranges.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bible_info.h"
#include "bible_keys.h"

namespace {

using notemill::bi;
using notemill::verse_range;

// Genesis fills 1 to 1533 in this numbering, so Exodus 1:1 is 1534. Books, chapters and verses
// outside the Bible give 0, and a verse number outside it gives the text " 0", so callers test for
// zero rather than catch an error.
TEST(notemill_bible, verse_numbers_of_the_31103_verse_versification) {
  EXPECT_EQ(bi.verse_number(1, 1, 1), 1);
  EXPECT_EQ(bi.verse_number(2, 1, 1), 1534);
  EXPECT_EQ(bi.verse_number(66, 22, 21), 31103);
  EXPECT_EQ(bi.verse_number(39, 4, 7), 23146);  // Malachi 4:7 exists here
  EXPECT_EQ(bi.verse_number(39, 4, 8), 0);
  EXPECT_EQ(bi.verse_number(40, 1, 1), 23147);  // so the New Testament starts one later
  EXPECT_EQ(bi.reference_text(23146), "Malachi 4:7");
  EXPECT_EQ(bi.verses_in_chapter(39, 4), 7);
  EXPECT_EQ(bi.chapters_in_book(1), 50);
  EXPECT_EQ(bi.last_verse_of_chapter(1, 1), 31);
  EXPECT_EQ(bi.last_verse_of_chapter(1, 51), 0);
  EXPECT_EQ(bi.verse_number(0, 1, 1), 0);
  EXPECT_EQ(bi.verse_number(67, 1, 1), 0);
  EXPECT_EQ(bi.verse_number(1, 0, 1), 0);
  EXPECT_EQ(bi.reference_text(0), " 0");
  EXPECT_EQ(bi.reference_text(31104), " 0");
  EXPECT_EQ(bi.book_of_verse(0), 0);
  EXPECT_EQ(bi.verse_in_chapter(31104), 0);
}

// Every verse number splits into a reference that gives it back, as numbers and as text.
TEST(notemill_bible, every_verse_round_trips) {
  // ASSERT stops at the first bad verse instead of printing up to 31103 failures. The casts lose
  // nothing, since 31103 fits in 16 bits.
  for (unsigned n = 1; n <= notemill::kVerses; ++n) {
    const notemill::reference_parts p = bi.split_reference(uint16_t(n));
    ASSERT_EQ(bi.verse_number(p.book, p.chapter, p.verse), n);
    ASSERT_EQ(bi.book_of_verse(uint16_t(n)), p.book);
    ASSERT_EQ(bi.chapter_in_book(uint16_t(n), p.book), p.chapter);
    ASSERT_EQ(bi.parse_reference(bi.reference_text(uint16_t(n))), n) << bi.reference_text(uint16_t(n));
  }
}

// Case and outer blanks do not matter, and a beginning of a name is enough. When a beginning fits
// several books the earlier one wins: "Jud" is Judges (7) although Jude also fits, and "J" is
// Joshua (6). A text longer than the name, such as "Genesiss", finds nothing.
TEST(notemill_bible, find_book_table) {
  struct Case {
    const char* text;
    int book;
  } cases[] = {
      {"Genesis", 1}, {"Gen", 1},   {"ge", 1},    {"Genes", 1},      {"g", 1},
      {"Jud", 7},     {"jude", 65}, {"J", 6},     {"1 Sam", 9},      {"1sa", 9},
      {"SS", 22},     {"Song", 22}, {"Phm", 57},  {"Phil", 50},      {"  Rev  ", 66},
      {"Jn", 43},     {"1Jn", 62},  {"Job", 18},  {"song of solomon", 22},
      {"xyz", 0},     {"", 0},      {"   ", 0},   {"Genesiss", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(bi.find_book(c.text), c.book) << c.text;
}

// A number without a chapter is read as a verse only in a book of one chapter, so "Jude 3" works
// and "Gen 3" does not. The verse is kept in 8 bits, which turns 257 into 257 - 256 = 1, and
// characters after the digits are ignored, as in "8:28x".
TEST(notemill_bible, parse_reference_table) {
  struct Case {
    const char* text;
    const char* reference;  // "" for 0
  } cases[] = {
      {"Jude 3", "Jude 1:3"},          {"Gen 3", ""},
      {"Ps 119:176", "Psalms 119:176"}, {"Gen 1:257", "Genesis 1:1"},  // 8-bit verse
      {"Genesis 1:1   ", "Genesis 1:1"}, {"Genesis", ""},
      {"Gen 1:32", ""},                {"Mal 4:7", "Malachi 4:7"},
      {"Mal 4:8", ""},                 {"1 John 1:9", "1 John 1:9"},
      {"Gen 0:1", ""},                 {"Obad 21", "Obadiah 1:21"},
      {" 3:16", ""},                   {"Rom 8:28x", "Romans 8:28"},
  };
  for (const Case& c : cases) {
    const uint16_t n = bi.parse_reference(c.text);
    // Zero needs its own branch because reference_text(0) is " 0", not an empty text.
    EXPECT_EQ(n == 0 ? std::string() : bi.reference_text(n), c.reference) << c.text;
  }
}

// Form 0 is the full name, and a form past the last name gives an empty text. By width, the
// longest name that fits is taken: "Song of Solomon" has exactly 15 characters, so 15 still admits
// it and 5 leaves "Song". When none fits, the shortest name comes back even though it is too wide.
TEST(notemill_bible, book_names_by_form_and_width) {
  EXPECT_EQ(bi.book_name(1, 0), "Genesis");
  EXPECT_EQ(bi.book_name(1, 2), "Ge");
  EXPECT_EQ(bi.book_name(1, 3), "");
  EXPECT_EQ(bi.book_name(67, 0), "");
  EXPECT_EQ(bi.book_name_for_width(22, 15), "Song of Solomon");
  EXPECT_EQ(bi.book_name_for_width(22, 5), "Song");
  EXPECT_EQ(bi.book_name_for_width(22, 1), "SS");
  EXPECT_EQ(bi.book_name_for_width(18, 1), "Job");
  EXPECT_EQ(notemill::bible_info::chapter_verse_text(3, 16), "3:16");
  EXPECT_EQ(notemill::bible_info::chapter_verse_text(0, 5), "5");
}

// Both "|" and "/" work as separators. Entries are trimmed and repeats dropped regardless of case,
// so "gen" and "GENESIS" add nothing and three of the five entries remain.
TEST(notemill_bible, alias_lists_from_separated_texts) {
  notemill::alias_list a("|Genesis  |Gen| Ge |gen|GENESIS|");
  EXPECT_EQ(a.full_name(), "Genesis");
  EXPECT_EQ(a.abbreviations(), (std::vector<std::string>{"Gen", "Ge"}));
  EXPECT_EQ(a.separated_text('/'), "/Genesis/Gen/Ge");
  notemill::alias_list b;
  b.set("/Genesis/Gen");
  b.add(" Ge ");
  EXPECT_EQ(a, b);
  b.add("Gn");
  EXPECT_FALSE(a == b);
}

TEST(notemill_bible, books_step_and_refuse_numbers_outside_the_bible) {
  notemill::bible_book book(66);
  EXPECT_EQ(book.text(), "Revelation");
  book.next();
  EXPECT_EQ(book.value(), 0);
  // The step past Revelation left 0, so a valid book has to be set again before the other end can
  // be tested.
  book.set(1);
  book.previous();
  EXPECT_EQ(book.value(), 0);
  EXPECT_FALSE(book.set(67));
  EXPECT_TRUE(book.set_from_text("Phm"));
  EXPECT_EQ(book.value(), 57);
  notemill::bible_reference verse;
  EXPECT_FALSE(verse.set(31104));
  EXPECT_EQ(verse.value(), 0);
  EXPECT_TRUE(verse.set_from_text("Exodus 1:1"));
  EXPECT_EQ(verse.value(), 1534);
}

// "Rom 8" covers 28157 - 28119 + 1 = 39 verses. "Gen 1:1-2:3" ends at 31 + 3 = 34, because chapter
// 1 has 31 verses. A comma joins two verses just as a hyphen does, while an end before the start
// or a range of chapters clears the result.
TEST(notemill_bible, parse_range_table) {
  struct Case {
    const char* text;
    uint16_t start, end;  // 0, 0 for a cleared range
  } cases[] = {
      {"Rom 8", 28119, 28157},           {"Philemon", 29941, 29965},
      {"Gen 1:1-5", 1, 5},               {"Gen 1:1-2:3", 1, 34},
      {"Gen 2:5-1:1", 0, 0},             {"Jude 1:3-5", 30677, 30679},
      {"Jude 3", 30677, 30677},          {"Gen 50:26-Exodus 1:1", 1533, 1534},
      {"Gen 1:1,3", 1, 3},               {"Gen 1:1 - 2:3", 1, 34},
      {"Gen 3-5", 0, 0},                 {"", 0, 0},
      {"Genesis", 1, 1533},              {"Mal 4", 23140, 23146},
  };
  for (const Case& c : cases) {
    // Starting from a valid range shows that a text that cannot be read clears the old verses
    // instead of leaving them in place.
    verse_range r(1, 2);
    r.parse_range(c.text);
    EXPECT_EQ(r.start().value(), c.start) << c.text;
    EXPECT_EQ(r.end().value(), c.end) << c.text;
  }
}

// Romans 8 starts at 28119, so 28146 is 8:28. With width 10, "Genesis 1:1-5" (13 characters) is
// too long and "Gen 1:1-5" (9) fits. Whole chapters and books lose their verse numbers, and a
// range across two books names both.
TEST(notemill_bible, range_text_table) {
  struct Case {
    uint16_t a, b;
    size_t width;
    const char* text;
  } cases[] = {
      {1, 1, 255, "Genesis 1:1"},
      {1, 31, 255, "Genesis 1"},
      {31, 1, 255, "Genesis 1"},                        // either order
      {1, 1533, 255, "Genesis"},
      {28146, 28148, 255, "Romans 8:28-30"},
      {1, 34, 255, "Genesis 1:1-2:3"},
      {30677, 30679, 255, "Jude 1:3-1:5"},               // a book of one chapter
      {1533, 1534, 255, "Genesis 50:26 - Exodus 1:1"},
      {1, 5, 10, "Gen 1:1-5"},                           // the longest name that fits
      {1, 5, 1, "Ge 1:1-5"},                             // none fits: the shortest
      {0, 5, 255, " 0"},                                 // no valid range
      {31104, 1, 255, " 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(verse_range(c.a, c.b).range_text(c.width), c.text);
  // One invalid end zeroes both, so the valid 5 is not kept as half a range.
  EXPECT_EQ(verse_range(0, 5).start().value(), 0);
  EXPECT_EQ(verse_range(5, 3).start().value(), 3);
  // The ends are put in order first, giving 3 to 5 and a count of 5 - 3 + 1 = 3.
  EXPECT_EQ(verse_range(5, 3).range_verse_count(), 3u);
  EXPECT_EQ(verse_range().range_verse_count(), 0u);
  EXPECT_TRUE(verse_range(3, 5).contains(4));
  EXPECT_TRUE(verse_range(3, 5) == verse_range(5, 3));
}

}  // namespace
