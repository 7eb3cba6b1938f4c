/*
 * Checks the conversion between unsigned numbers and text: cardinal and ordinal words, short
 * forms, reciprocals, Roman numerals, digits with commas, and reading a number back. The
 * operations are methods of an object but take the number as an argument and return a C string, so
 * one object from the fixture serves a whole table of cases. The returned text is not freed by the
 * tests, and a call to one operation has to leave the text of another alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "kvutil/intvalue.h"

namespace {

struct IntegerTest : ::testing::Test {
  // The object is made when the fixture is constructed and released in the destructor, so each
  // test has a fresh one.
  Tinteger_base* i = _create_integer_default(0);
  ~IntegerTest() override { i->DestroySelf(); }
};

TEST_F(IntegerTest, Words) {
  struct Case {
    const char* (Tinteger_base::*op)(uint32_t);
    uint32_t n;
    const char* text;
  };
  // The short forms use words for round numbers and digits otherwise: 5000 is five thousand, 25000
  // becomes 25 thousand with its multiplier in digits, and 1234 stays 1,234. Ordinal endings
  // depend on the last two digits, so 1,002 takes nd but 1,011 takes th.
  const Case cases[] = {
      {&Tinteger_base::ib_full_cardinal, 0, "zero"},
      {&Tinteger_base::ib_full_cardinal, 45, "forty-five"},
      {&Tinteger_base::ib_full_cardinal, 100, "one hundred"},
      {&Tinteger_base::ib_full_cardinal, 1234, "one thousand two hundred thirty-four"},
      {&Tinteger_base::ib_full_cardinal, 4294967295u,
       "four billion two hundred ninety-four million nine hundred sixty-seven thousand two "
       "hundred ninety-five"},
      {&Tinteger_base::ib_full_ordinal, 12, "twelfth"},
      {&Tinteger_base::ib_full_ordinal, 30, "thirtieth"},
      {&Tinteger_base::ib_full_ordinal, 101, "one hundred first"},
      {&Tinteger_base::ib_full_ordinal, 121, "one hundred twenty-first"},
      {&Tinteger_base::ib_full_ordinal, 200, "two hundredth"},
      {&Tinteger_base::ib_full_ordinal, 5000, "five thousandth"},
      {&Tinteger_base::ib_full_ordinal, 0, "zeroeth"},
      {&Tinteger_base::ib_short_ordinal, 102, "102nd"},
      {&Tinteger_base::ib_short_ordinal, 101, "101st"},
      {&Tinteger_base::ib_short_ordinal, 1002, "1,002nd"},
      {&Tinteger_base::ib_short_ordinal, 1003, "1,003rd"},
      {&Tinteger_base::ib_short_ordinal, 1011, "1,011th"},
      {&Tinteger_base::ib_short_ordinal, 200, "two hundredth"},
      {&Tinteger_base::ib_short_ordinal, 20000, "20 thousandth"},
      {&Tinteger_base::ib_short_ordinal, 50000000, "50 millionth"},
      {&Tinteger_base::ib_short_cardinal, 5000, "five thousand"},
      {&Tinteger_base::ib_short_cardinal, 25000, "25 thousand"},
      {&Tinteger_base::ib_short_cardinal, 1234, "1,234"},
      {&Tinteger_base::ib_short_cardinal, 100, "one hundred"},
      {&Tinteger_base::ib_short_cardinal, 150, "150"},
      {&Tinteger_base::ib_short_cardinal, 10000, "ten thousand"},
      {&Tinteger_base::ib_short_cardinal, 3000000, "three million"},
      {&Tinteger_base::ib_short_cardinal, 2000000000, "two billion"},
      {&Tinteger_base::ib_short_cardinal, 2000000001, "2,000,000,001"},
      {&Tinteger_base::ib_roman_numeral, 1994, "MCMXCIV"},
      {&Tinteger_base::ib_roman_numeral, 3999, "MMMCMXCIX"},
      {&Tinteger_base::ib_roman_numeral, 4000, "4000"},
      {&Tinteger_base::ib_roman_numeral, 0, "0"},
      {&Tinteger_base::ib_with_commas, 1234567, "1,234,567"},
      {&Tinteger_base::ib_with_commas, 89, "89"},
      {&Tinteger_base::ib_full_reciprocal, 2, "half"},
      {&Tinteger_base::ib_full_reciprocal, 3, "third"},
      {&Tinteger_base::ib_full_reciprocal, 4, "quarter"},
      {&Tinteger_base::ib_full_reciprocal, 1, "one"},
      {&Tinteger_base::ib_short_reciprocal, 2, "half"},
      {&Tinteger_base::ib_short_reciprocal, 103, "103rd"},
      {&Tinteger_base::ib_as_Pchar, 4294967295u, "4294967295"},
  };
  for (const Case& c : cases) EXPECT_STREQ((i->*c.op)(c.n), c.text) << c.n;
}

TEST_F(IntegerTest, EachOperationKeepsItsOwnText) {
  const char* commas = i->ib_with_commas(1234567);
  // commas is still held while another operation runs, so the two must not write to one buffer.
  const char* words = i->ib_full_cardinal(3);
  EXPECT_STREQ(commas, "1,234,567");
  EXPECT_STREQ(words, "three");
  EXPECT_STREQ(i->ib_with_commas(89), "89");
}

TEST_F(IntegerTest, ReadingNumbers) {
  struct Case {
    const char* text;
    uint32_t value;
  };
  // Surrounding blanks, a plus sign and commas between groups of three digits are accepted.
  // 0xFFFFFFFF reports text that is no number or does not fit in 32 bits, and it is also the value
  // of 4294967295, so the result alone cannot tell these apart.
  const Case cases[] = {
      {"  1,234,567 \t", 1234567}, {"12a", 0xFFFFFFFF},      {"", 0xFFFFFFFF},
      {"   ", 0xFFFFFFFF},         {"42", 42},               {"+7", 7},
      {"12,34", 0xFFFFFFFF},       {"4294967295", 4294967295u}, {"4294967296", 0xFFFFFFFF},
      {"99999999999999999999", 0xFFFFFFFF}, {"a12", 0xFFFFFFFF}, {"-", 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(i->ib_value(c.text), c.value) << c.text;
}

TEST(Integer, FactoriesAndCopies) {
  Tinteger_base* a = _create_integer_Pchar("1,000");
  Tinteger_base* b = _copy_integer(a);
  Tinteger_base* c = _create_integer_default(5);
  *c = *b;
  // The text comes from the argument 7, not from the 5 or the 1,000 the object was given before.
  EXPECT_STREQ(c->ib_as_Pchar(7), "7");
  a->DestroySelf();
  b->DestroySelf();
  c->DestroySelf();
}

}  // namespace
