#include <gtest/gtest.h>

#include <string>

#include "kvutil/words.h"
#include "string_objects.h"

namespace {

TEST(Words, ModeOfWords) {
  struct Case {
    const char* text;
    Tword_mode mode;
  } cases[] = {
      {"moses", LOWER}, {"Moses", INIT_CAP}, {"MOSES", UPPER}, {"McDonald", AS_IS},
      {"A", INIT_CAP},  {"", LOWER},         {"144", LOWER},   {"\xC9tude", LOWER},
  };
  for (const Case& c : cases) {
    auto w = own(_create_word_charptr(c.text));
    EXPECT_EQ(w->mode(), c.mode) << c.text;
    EXPECT_EQ(w->wb_mode(c.text), c.mode) << c.text;
    EXPECT_TRUE(w->is(c.mode)) << c.text;
    EXPECT_TRUE(w->is(AS_IS));
  }
}

TEST(Words, CaseTests) {
  auto w = own(_create_word_charptr("1abc"));
  EXPECT_TRUE(w->is_init_cap());  // first byte is no lower-case letter, no capital follows
  EXPECT_TRUE(w->is_lower());
  EXPECT_FALSE(w->is_upper());
  auto e = own(_create_word_default());
  EXPECT_STREQ(e->wb_to_charptr(), "");
  EXPECT_TRUE(e->is_init_cap());
  EXPECT_TRUE(e->is_lower());
  EXPECT_TRUE(e->is_upper());
}

TEST(Words, Conversions) {
  struct Case {
    const char* text;
    Tword_mode mode;
    const char* result;
  } cases[] = {
      {"hELLO", INIT_CAP, "Hello"}, {"hELLO", LOWER, "hello"}, {"hELLO", UPPER, "HELLO"},
      {"hELLO", AS_IS, "hELLO"},    {"", INIT_CAP, ""},         {"\xE9t\xE9", UPPER, "\xE9T\xE9"},
      {"o'neil-SMITH", INIT_CAP, "O'neil-smith"},
  };
  for (const Case& c : cases) {
    auto w = own(_create_word_charptr(c.text));
    Tword_base* same = w->as(c.mode);
    EXPECT_EQ(same, w.get());
    EXPECT_STREQ(w->wb_to_charptr(), c.result) << c.text << " mode " << c.mode;
  }
  auto w = own(_create_word_charptr("abc"));
  EXPECT_STREQ(w->as_upper()->wb_to_charptr(), "ABC");
  EXPECT_STREQ(w->as_lower()->wb_to_charptr(), "abc");
  EXPECT_STREQ(w->as_init_cap()->wb_to_charptr(), "Abc");
}

TEST(Words, TrimRemovesBlanksAndControlBytes) {
  auto w = own(_create_word_charptr(" \t\r\n word \x01\n"));
  w->trim();
  EXPECT_STREQ(w->wb_to_charptr(), "word");
  char text[] = "\t  in place \r\n";
  w->wb_trim(text);
  EXPECT_STREQ(text, "in place");
  char blank[] = " \t ";
  w->wb_trim(blank);
  EXPECT_STREQ(blank, "");
}

TEST(Words, TextOperationsLeaveTheWordAlone) {
  auto w = own(_create_word_charptr("Lord"));
  char text[] = "lord of hosts";
  w->wb_make(text, UPPER);
  EXPECT_STREQ(text, "LORD OF HOSTS");
  EXPECT_STREQ(w->wb_to_charptr(), "Lord");
  EXPECT_EQ(w->mode(), INIT_CAP);
}

}  // namespace
