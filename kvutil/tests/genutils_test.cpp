/*
 * Checks three small helpers, each with a table or a short run of fixed inputs: widening a
 * wildcard pattern to match either case, counting occurrences of a byte, and testing whether two
 * numbers lie close together.
 */
#include <gtest/gtest.h>

#include <string>

#include "kvutil/utils.h"
#include "string_objects.h"

namespace {

TEST(GenUtils, AnyCasePattern) {
  auto g = own(_create_genutils());
  // Each ASCII letter becomes a set of both its cases, while digits, wildcards and other bytes
  // pass through: "x1?" gives "[Xx]1?".
  struct Case {
    const char* pattern;
    const char* result;
  } cases[] = {
      {"", ""},         {"ab*", "[Aa][Bb]*"}, {"?1", "?1"},     {"x1?", "[Xx]1?"},
      {"[*]", "[*]"},   {"Zz", "[Zz][Zz]"},   {"\xE9", "\xE9"}, {"a_b", "[Aa]_[Bb]"},
  };
  for (const Case& c : cases) EXPECT_STREQ(g->any_case_pattern(c.pattern), c.result) << c.pattern;
}

TEST(GenUtils, ReplaceCount) {
  auto g = own(_create_genutils());
  const char text[] = "banana";
  EXPECT_EQ(g->replace_count(text, 'a', 'o'), 3);
  // Only the count is returned, and the text itself stays as it was.
  EXPECT_STREQ(text, "banana");
  EXPECT_EQ(g->replace_count(text, 'x', 'o'), 0);
  // A replacement by the same byte, or a search for the terminator, still ends.
  EXPECT_EQ(g->replace_count(text, 'n', 'n'), 2);
  EXPECT_EQ(g->replace_count(text, '\0', 'x'), 0);
  EXPECT_EQ(g->replace_count(nullptr, 'a', 'b'), 0);
}

TEST(GenUtils, WithinFraction) {
  auto g = own(_create_genutils());
  // The difference must be strictly below the fraction of the first number: for 10 and 0.5 the
  // limit is 5, so 6 passes with 4 and 5 fails. Two zeros fail for the same reason.
  struct Case {
    uint32_t a;
    int32_t b;
    float fraction;
    bool result;
  } cases[] = {
      {10, 6, 0.5f, true},  {10, 5, 0.5f, false},    {0, 0, 1.0f, false},
      {100, 90, 0.1f, true}, {100, 110, 0.11f, true}, {100, 111, 0.1f, false},
      {0x80000000u, 0, 1.0f, false},  // the difference is taken as a signed 32-bit number
  };
  for (const Case& c : cases)
    EXPECT_EQ(g->within_fraction(c.a, c.b, c.fraction), c.result)
        << c.a << " " << c.b << " " << c.fraction;
}

}  // namespace
