#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "kvutil/uintconv.h"
#include "platform/files.h"
#include "platform/test_support.h"

namespace {

struct Releaser {
  void operator()(Tuint_converter_base* c) const { c->DestroySelf(); }
};
using ConvPtr = std::unique_ptr<Tuint_converter_base, Releaser>;

// Lengths of the 51 ranges as the code space lays them out; S is the shared-word count.
uint32_t expected_length(uint32_t r, uint32_t shared) {
  switch (r) {
    case COMMON: return 150;
    case SHARED_WORDS: return shared;
    case LOCAL_WORDS: return 131072;
    case VERSE: return 31104;
    case CHAPTER: return 1189;
    case BOOK: return 66;
    case STRONGS: return 15000;
    case INFIX: case PREFIX: case STANDALONE: case SUFFIX: return 256;
    case HIDDEN_VERSE: return 31104;
    case LOCAL_WORDS_EX: return 4000000;
    case INVALID: return 0u - (6635541u + shared);
    default: return 65536;
  }
}

// Every range boundary: the first and last code of each range, and the codes on either side.
TEST(UintConverter, RangeBoundaries) {
  platform::TempRoot root;
  for (uint32_t shared : {0u, 1000u, 4000000000u}) {
    ConvPtr c(_create_uintconv(shared));
    uint32_t first = 0;
    for (uint32_t r = 0; r < COUNT; ++r) {
      const uint32_t length = expected_length(r, shared);
      EXPECT_EQ(c->first(r), first) << r;
      EXPECT_EQ(c->count(r), length) << r;
      EXPECT_EQ(c->encoded(r, 0), first) << r;
      if (length == 0) {
        EXPECT_EQ(c->last(r), first) << r;
        continue;
      }
      const uint32_t last = first + length - 1;
      EXPECT_EQ(c->last(r), last) << r;
      uint32_t range = 99, offset = 99;
      c->decode(first, range, offset);
      EXPECT_EQ(range, r);
      EXPECT_EQ(offset, 0u);
      c->decode(last, range, offset);
      EXPECT_EQ(range, r);
      EXPECT_EQ(offset, length - 1);
      EXPECT_EQ(c->range(last), r);
      EXPECT_EQ(c->offset(last), length - 1);
      EXPECT_EQ(c->offset(r, last), length - 1);
      EXPECT_EQ(c->encoded(r, length - 1), last);
      if (first != 0) {
        // The code before a range belongs to the previous non-empty range.
        c->decode(first - 1, range, offset);
        EXPECT_LT(range, r);
        EXPECT_EQ(offset, c->count(range) - 1);
      }
      first = last + 1;
    }
    EXPECT_EQ(first, 0u);  // the ranges cover the whole 32-bit space
    EXPECT_EQ(c->first(INVALID), 6635541u + shared);
  }
}

TEST(UintConverter, Examples) {
  platform::TempRoot root;
  ConvPtr c(_create_uintconv(1000));
  EXPECT_EQ(c->encoded(SHARED_WORDS, 0), 150u);
  EXPECT_EQ(c->encoded(LOCAL_WORDS, 0), 1150u);
  uint32_t r, o;
  c->decode(149, r, o);
  EXPECT_EQ(r, COMMON);
  EXPECT_EQ(o, 149u);
  c->decode(150, r, o);
  EXPECT_EQ(r, SHARED_WORDS);
  EXPECT_EQ(o, 0u);
  c->decode(0xFFFFFFFF, r, o);
  EXPECT_EQ(r, INVALID);

  ConvPtr none(_create_uintconv(0));
  none->decode(150, r, o);
  EXPECT_EQ(r, LOCAL_WORDS);
  EXPECT_EQ(o, 0u);

  const uint32_t control = c->first(CONTROL);
  EXPECT_FALSE(c->is_word(control));
  EXPECT_TRUE(c->is_word(control + 1));
  EXPECT_TRUE(c->is_word(control + 7));
  EXPECT_FALSE(c->is_word(control + 8));
  EXPECT_FALSE(c->is_word(149));
  EXPECT_TRUE(c->is_word(150));
  EXPECT_TRUE(c->is_word(c->first(LOCAL_WORDS_EX)));
  EXPECT_FALSE(c->is_word(c->first(PARAGRAPH_TYPE)));
  EXPECT_TRUE(c->is_word(c->first(LOCATION)));

  EXPECT_EQ(c->get_FIRST(), 0u);
  EXPECT_EQ(c->get_COMMON(), 0u);
  EXPECT_EQ(c->get_LOCAL_WORDS_EX(), 36u);
  EXPECT_EQ(c->get_INTERNAL_TEXT_TYPE(), 46u);
  EXPECT_EQ(c->get_REFERENCE_WORK_ID(), 49u);
  EXPECT_EQ(c->get_INVALID(), 50u);
  EXPECT_EQ(c->get_LAST(), 50u);
  EXPECT_EQ(c->get_COUNT(), 51u);

  // Broken preconditions answer harmless values.
  EXPECT_EQ(c->count(51), 0u);
  EXPECT_EQ(c->first(77), 0xFFFFFFFFu);
  EXPECT_EQ(c->offset(VERSE, 3), 0xFFFFFFFFu);
}

TEST(UintConverter, EachConverterLogsOneEntry) {
  platform::TempRoot root;
  _create_uintconv(5)->DestroySelf();
  _create_uintconv(6)->DestroySelf();
  std::string log;
  ASSERT_TRUE(platform::read_whole_file("c:\\vldrinit.log", log));
  const std::string entry = "Tuint_converter::Tuint_converter(Trange_value*) in File: ";
  size_t at = log.find(entry);
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(log.find(entry, at + 1), std::string::npos);
  EXPECT_EQ(log.find(entry, log.find(entry, at + 1) + 1), std::string::npos);
  // Each entry: build date, blank, the 24-character time and its line feed, ": ", the message,
  // the source, " at line ", the line, a line feed and a NUL byte.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.substr(log.size() - 2), std::string("\n\0", 2));
  const size_t first_end = log.find('\0');
  const std::string first = log.substr(0, first_end);
  // The build date of the library that wrote the entry, in the compiler's "Mmm dd yyyy" form; it
  // need not be this test's own build date (a build can cross midnight).
  EXPECT_TRUE(std::regex_search(first, std::regex("^[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} ")));
  const size_t time_end = first.find('\n');
  EXPECT_EQ(time_end, std::string(__DATE__).size() + 1 + 24);
  EXPECT_EQ(first.substr(time_end + 1, 2), ": ");
  EXPECT_NE(first.find(" at line "), std::string::npos);
  EXPECT_EQ(first.back(), '\n');
}

}  // namespace
