/*
 * Checks the text filters through tables of inputs and expected results. Edit_Text is driven by
 * option bits that can be combined, so many rows pair bits that conflict or depend on each other.
 * The smaller helpers share one test; the positions they return count from 1, with 0 for none.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/text_filter.h"

using namespace foundation;

TEST(TextFilter, EditStringCases) {
  struct Case {
    const char* text;
    // The bits work together, not one after another: "[a](b)" with both square and round changes
    // gives "(a)[b]", so a bracket already changed is not changed back.
    uint32_t options;
    std::string result;
  } cases[] = {
      {"a  \t b", ES_COMPRESS_BLANKS, "a b"},
      {"Ab", ES_UPPER | ES_LOWER, "AB"},  // conflicting case bits keep upper case
      {"x \"ab\" y", ES_KEEP_QUOTED | ES_UPPER, "X \"ab\" Y"},
      {"ab  ", ES_DROP_TRAILING, "ab"},
      {"ab \"x  ", ES_DROP_TRAILING | ES_KEEP_QUOTED, "ab \"x  "},  // an open quote keeps them
      {"[a](b)", ES_SQUARE_TO_ROUND | ES_ROUND_TO_SQUARE, "(a)[b]"},
      {"[a]{b}", ES_SQUARE_TO_CURLY | ES_CURLY_TO_SQUARE, "{a}[b]"},
      {"[a]", ES_SQUARE_TO_ROUND | ES_SQUARE_TO_CURLY, "(a)"},
      {"(a){b}", ES_ROUND_TO_CURLY | ES_CURLY_TO_ROUND, "{a}(b)"},
      {"ab \r", ES_DROP_CONTROLS | ES_DROP_TRAILING, "ab "},  // the dropped CR ends the text
      {"  \t lead", ES_DROP_LEADING, "lead"},
      {" a b\tc ", ES_DROP_BLANKS, "abc"},
      {"\xC1" "b", ES_CLEAR_BIT7, "Ab"},
      {"  Mixed   Case  Words ", 188, "MIXED CASE WORDS"},
      {"\xE9t\xE9", ES_UPPER | ES_ANSI_CASE, "\xC9T\xC9"},
      {"\xC9T\xC9", ES_LOWER | ES_ANSI_CASE, "\xE9t\xE9"},
      {"\xF7\xFF\x9A\x9C", ES_UPPER | ES_ANSI_CASE, "\xF7\x9F\x8A\x8C"},
      {"\xD7\x9F\x8A\x8C", ES_LOWER | ES_ANSI_CASE, "\xD7\xFF\x9A\x9C"},
      {"\xE9", ES_UPPER, "\xE9"},  // without bit 32768 accented letters stay
      {"\x84\x87\x81", ES_UPPER | ES_OEM_CASE, "\x8E\x80\x9A"},
      {"\x8E\x80\x9A", ES_LOWER | ES_OEM_CASE, "\x84\x87\x81"},
      {"\xE9", ES_UPPER | ES_ANSI_CASE | ES_OEM_CASE, "\xE9"},  // both dropped
      {"a\xA0\xA0" "b", ES_COMPRESS_BLANKS | ES_ANSI_CASE, "a b"},
      {"a\xA0\xA0" "b", ES_COMPRESS_BLANKS, "a\xA0\xA0" "b"},
      {"'a  b'  c", ES_KEEP_QUOTED | ES_COMPRESS_BLANKS, "'a  b' c"},
      {"", 0xFFFFFFFF, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Edit_Text(c.text, c.options), c.result) << c.text;

  // The length 8 is given because the constructor would otherwise stop at the NUL after "a". NUL,
  // line feed, form feed and 0x7F are dropped, leaving "abcd".
  std::string with_nul("a\0b\nc\fd\x7f", 8);
  EXPECT_EQ(Edit_Text(with_nul, ES_DROP_CONTROLS), "abcd");
}

TEST(TextFilter, SmallHelpers) {
  struct Extension_Case {
    const char* name;
    // The last dot counts, and only after the last backslash: "A.B.C" gives 4, while the dot in
    // "DIR.X" belongs to a folder and gives 0.
    int32_t position;
  } extensions[] = {{"C:\\DIR.X\\FILE", 0}, {"FILE.TXT", 5}, {"NOEXT", 0},
                    {"A.B.C", 4},          {"", 0},         {"\\.HIDDEN", 2}};
  for (const Extension_Case& c : extensions)
    EXPECT_EQ(Extension_Position(c.name), c.position) << c.name;

  struct Number_Case {
    double value;
    // No exponent is written: 1e-12 becomes "0" and 1/3 stops after 11 decimals. Negative zero
    // loses its sign.
    const char* text;
  } numbers[] = {{0, "0"},      {2, "2"},           {2.5, "2.5"},     {100, "100"},
                 {-3.25, "-3.25"}, {1.0 / 3, "0.33333333333"}, {-0.0, "0"}, {1e-12, "0"},
                 {123456789012.0, "123456789012"}};
  for (const Number_Case& c : numbers) {
    EXPECT_EQ(Shortest_Decimal_Text(c.value), c.text);
    EXPECT_EQ(Number_Text(c.value), c.text);
  }

  struct Position_Case {
    int32_t start;
    const char* text;
    const char* part;
    // Counted from the beginning of the text, not from start: searching from 3 finds "bc" at 5. A
    // start below 1 searches the whole text; one past the end, or an empty part, gives 0.
    int32_t position;
  } positions[] = {{1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {-4, "abcabc", "a", 1},
                   {6, "abcabc", "bc", 0}, {99, "abc", "a", 0},    {1, "abc", "", 0}};
  for (const Position_Case& c : positions)
    EXPECT_EQ(Position_From(c.start, c.text, c.part), c.position);

  EXPECT_STREQ(Bool_Text(true), "true");
  EXPECT_STREQ(Boolean_Word(false), "false");
  EXPECT_EQ(Object_Address_Hex(nullptr), "0");
  EXPECT_EQ(Object_Address_Hex(reinterpret_cast<void*>(0xABC0)), "ABC0");
  EXPECT_EQ(Upper_Text("abc\xe9"), "ABC\xe9");
  EXPECT_EQ(Powers_Of_Two[0], 1u);
  EXPECT_EQ(Powers_Of_Two[15], 32768u);
  EXPECT_EQ(Powers_Of_Two[31], 0x80000000u);
}
