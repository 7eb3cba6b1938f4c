/*
 * Checks the small routines of foundation::utility: texts, numbers and counters, diagnostic texts,
 * and running programs. Many tests fill a table with results already computed and then compare row
 * by row; separate steps cover exceptions, changes in place and state kept between calls. Some
 * names also exist in the foundation namespace with other results: here Extension_Position of a
 * name without a dot is its length plus one, not 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/lists.h"
#include "foundation/utility_diagnostics.h"
#include "foundation/utility_numbers.h"
#include "foundation/utility_system.h"
#include "foundation/utility_texts.h"
#include "platform/message_pump.h"
#include "platform/test_support.h"

using namespace foundation::utility;

TEST(UtilityTexts, TruthTexts) {
  struct Case {
    // The beginning of an accepted word is enough, in upper or lower case: "Tr" passes as "true"
    // would. The empty text passes too, but a leading blank or an extra letter, as in "TRUEX", is
    // refused.
    const char* text;
    bool is_true;
  } cases[] = {{"ja", true},  {"Ve", true},     {"1", true},   {"y", true},     {"Tr", true},
               {"", true},    {"VERDAD", true}, {"si", true},  {"Yes", true},   {"2", false},
               {"TRUEX", false}, {"no", false}, {"11", false}, {" true", false}, {"f", false}};
  for (const Case& c : cases) EXPECT_EQ(Is_True_Text(c.text), c.is_true) << "'" << c.text << "'";
  EXPECT_EQ(Boolean_Text(true), "True");
  EXPECT_EQ(Boolean_Text(false), "False");
}

TEST(UtilityTexts, TextRoutines) {
  struct Case {
    // Printable_Text puts its filler in place of each control character below 0x20, so CR LF gives
    // two fillers, while 0x7F and 0xE9 stay. Capitalize_Words also starts a word after a digit or
    // a sign, which turns "2nd" into "2Nd".
    std::string result, expected;
  } cases[] = {
      {Printable_Text(std::string("a\tb\x1f\x7f\xe9", 6)), std::string("a.b.\x7f\xe9", 6)},
      {Printable_Text("a\r\nb", "<>"), "a<><>b"},
      {Delete_All("aabb", "ab"), ""},  // "aabb" -> "ab" -> "": each time from the start
      {Delete_All("xaby", "ab"), "xy"},
      {Delete_All("abc", ""), "abc"},
      {Capitalize_Words("hELLO wORLD"), "Hello World"},
      {Capitalize_Words("o'neil-smith 2nd"), "O'Neil-Smith 2Nd"},
      {Capitalize_Words(""), ""},
      {Underscores_To_Spaces("Open_In_Popup_"), "Open In Popup "},
      {Remove_At_Signs("a@b \"@c\" '@\"d' @"), "ab \"@c\" '@\"d' "},
      {Remove_At_Signs("\"@unclosed"), "\"@unclosed"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);

  std::string text = "a--b----c";
  // Replacing goes on until no part is left: "----" becomes "--" and then "-", where a single pass
  // would stop at "--".
  Replace_All(text, "--", "-");
  EXPECT_EQ(text, "a-b-c");
  text = "aXbX";
  Replace_All(text, "X", "YY");
  EXPECT_EQ(text, "aYYbYY");
  // A replacement that holds the part would never end.
  text = "aXb";
  EXPECT_THROW(Replace_All(text, "X", "XX"), std::invalid_argument);
  // The refusal comes before any change, so the caller's text is still whole.
  EXPECT_EQ(text, "aXb");
}

TEST(UtilityTexts, PositionsAndCounts) {
  struct Case {
    // Positions count from 1. Find_Switch gives 0 when there is no switch, but Extension_Position
    // gives the place just past the end, 5 for "name", so the characters before it are the whole
    // name.
    int32_t result, expected;
    const char* what;
  } cases[] = {
      {Find_Switch("a \"/b\" /c"), 8, "switch after a quoted one"},
      {Find_Switch("/x"), 1, "switch first"},
      {Find_Switch("'a/b' \"c/d\""), 0, "switches only inside quotes"},
      {Find_Switch(""), 0, "empty"},
      {Extension_Position("C:\\a.b\\c"), 9, "dot in a folder"},
      {Extension_Position("c.ksr"), 2, "extension"},
      {Extension_Position("C:x"), 4, "drive"},
      {Extension_Position("name"), 5, "none"},
      {Extension_Position("a.b.c"), 4, "last dot"},
      {Extension_Position(""), 1, "empty"},
      {StrCount("a,b,,c", ","), 3, "commas"},
      {StrCount("abc", ""), 0, "empty character text"},
      {StrCount("a\0a", "a"), 1, "up to the NUL"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  try {
    StrCount("abc", "ab");
    // Reached only if StrCount returns; without this line a missing exception would pass
    // unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const EStr_Count& e) {
    EXPECT_STREQ(e.what(), "Not Implemented Yet: StrCount doesn't support more than one character substrings");
  }
}

TEST(UtilityTexts, SplitList) {
  struct Case {
    const char* text;
    // Each item ends in a backslash, added only where it is missing. An empty item before a ";"
    // stays as a lone backslash, while nothing after the last ";" makes no item.
    std::vector<std::string> items;
  } cases[] = {
      {"C:\\A;D:\\B\\", {"C:\\A\\", "D:\\B\\"}},
      {"a;;b", {"a\\", "\\", "b\\"}},
      {"a;", {"a\\"}},
      {";", {"\\"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split_List(c.text), c.items) << c.text;
}

TEST(UtilityNumbers, Conversions) {
  struct Case {
    const char* text;
    // Stricter than Parse_Number_Text: "$1F", the empty text and " 1,234 " parse as 31, 0 and 1234
    // but are not integer texts.
    bool is_integer;
    // INT32_MIN itself cannot be the mark, since "-2147483648" parses to it. Hexadecimal may fill
    // all 32 bits, so "$FFFFFFFF" is -1.
    int32_t parsed;  // Parse_Number_Text; INT32_MIN + 1 marks a refusal
  } cases[] = {
      {"12", true, 12},           {" -7", true, -7},         {"+5", true, 5},
      {" 1,234 ", false, 1234},   {"", false, 0},            {"   ", false, 0},
      {"$1F", false, 31},         {"0x10", true, 16},        {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},                      {"2147483648", false, INT32_MIN + 1},
      {"12a", false, INT32_MIN + 1}, {"1 2", false, INT32_MIN + 1}, {"-", false, INT32_MIN + 1},
      {"$FFFFFFFF", false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Is_Integer_Text(c.text), c.is_integer) << "'" << c.text << "'";
    if (c.parsed == INT32_MIN + 1)
      EXPECT_THROW(Parse_Number_Text(c.text), EConvert_Error) << "'" << c.text << "'";
    else
      EXPECT_EQ(Parse_Number_Text(c.text), c.parsed) << "'" << c.text << "'";
  }
  try {
    Parse_Number_Text("12a");
  } catch (const EConvert_Error& e) {
    EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
  }
}

TEST(UtilityNumbers, SmallRoutines) {
  struct Case {
    // Clamp does not swap bounds given the wrong way round: with low 3 and high 1, 5 is over the
    // high and gives 1, and 0 is under the low and gives 3.
    int32_t result, expected;
  } cases[] = {
      {Clamp(5, 3, 1), 1}, {Clamp(0, 3, 1), 3}, {Clamp(2, 1, 3), 2}, {Clamp(9, 1, 3), 3},
      {Max_Integer(-1, 4), 4}, {Min_Integer(-1, 4), -1},
      {Is_Letter('a'), 1}, {Is_Letter('Z'), 1}, {Is_Letter('['), 0}, {Is_Letter(0xE9), 0},
      {Is_Digit('0'), 1}, {Is_Digit('9'), 1}, {Is_Digit('a'), 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, cases[i].expected) << "row " << i;

  int32_t a = 1, b = 2;
  Swap_Integers(a, b);
  EXPECT_EQ(a * 10 + b, 21);
  Exchange_Integers(a, b);
  EXPECT_EQ(a * 10 + b, 12);

  struct Text_Case {
    // Elapsed_Text takes milliseconds and drops the part of a second: 3909999 is 3909 whole
    // seconds, "1:05:09". Hours run on past 24. The lowest integers are tried because their
    // positive value does not fit the same type.
    std::string result, expected;
  } texts[] = {
      {Elapsed_Text(3723000), "1:02:03"}, {Elapsed_Text(0), "0:00:00"},     {Elapsed_Text(3909999), "1:05:09"},
      {Elapsed_Text(40 * 3600000u), "40:00:00"},
      {Thousands_Text(0), "0"},           {Thousands_Text(999), "999"},     {Thousands_Text(1234567), "1,234,567"},
      {Thousands_Text(-1234), "-1,234"},  {Thousands_Text(INT32_MIN), "-2,147,483,648"},
      // Memory sizes and a machine up for 60 days pass 32 bits.
      {Thousands_Text(17179869184), "17,179,869,184"}, {Thousands_Text(INT64_MIN), "-9,223,372,036,854,775,808"},
      {Elapsed_Text(60ull * 24 * 3600000 + 1000), "1440:00:01"},
  };
  for (const Text_Case& c : texts) EXPECT_EQ(c.result, c.expected);

  auto block = Allocate_Zeroed(64);
  for (size_t i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
}

TEST(UtilityNumbers, CountersStartAtZeroAndRise) {
  const int32_t serial = Next_Serial_Number();
  EXPECT_EQ(Next_Serial_Number(), serial + 1);
  // Kinds far apart, so that the test does not depend on others: each new kind starts at 0.
  EXPECT_EQ(Next_Number_Of_Kind(40), 0);
  EXPECT_EQ(Next_Number_Of_Kind(40), 1);
  EXPECT_EQ(Next_Number_Of_Kind(39), 0);
  EXPECT_EQ(Next_Number_Of_Kind(41), 0);
  // Calls for the neighbouring kinds 39 and 41 must leave the count of kind 40 as it was.
  EXPECT_EQ(Next_Number_Of_Kind(40), 2);
  EXPECT_THROW(Next_Number_Of_Kind(-1), foundation::EList_Error);
}

TEST(UtilityDiagnostics, Texts) {
  // A made-up address that is printed but never read; 0x1F40 is 8000.
  const void* address = reinterpret_cast<const void*>(uintptr_t(0x1F40));
  struct Case {
    std::string result, expected;
  } cases[] = {
      {Address_Text(address), "$1F40 (8000)"},
      {Address_Text(nullptr), "nil"},
      {Object_Address_Hex(address), "1F40"},
      {Point_Text({3, -4}), "3,-4"},
      {Rect_Text({1, 2, 3, 4}), "2,1,4,3"},  // left 1, top 2, right 3, bottom 4
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(UtilityDiagnostics, ColourNames) {
  struct Case {
    // Red is the low byte and blue the third, so 0xFF is red and 0xFF0000 blue. Values with the
    // top bit set can name system colours. A colour without a name is written as a signed decimal:
    // 0x8000000E is -2147483648 + 14 = -2147483634.
    uint32_t colour;
    const char* name;
  } cases[] = {
      {0, "Black"},           {0x80, "Maroon "},       {0xFF, "Red"},        {0x8000, "Green"},
      {0x8080, "Olive green"}, {0xFF00, "Lime green"}, {0x800000, "Navy blue"}, {0x800080, "Purple"},
      {0x808000, "Teal"},     {0x808080, "Gray"},      {0xC0C0C0, "Silver"}, {0xFF0000, "Blue"},
      {0xFF00FF, "Fuchsia"},  {0xFFFF00, "Aqua"},      {0xFFFFFF, "White"},
      {0x80000001, "clBackground"}, {0x8000000D, "clHighlight"}, {0x8000000E, "-2147483634"},
      {0x8000000F, "clBtnFace"},    {0x80000013, "clInactiveCaptionText"}, {0x80000018, "clInfoBk"},
      {0x80000019, "-2147483623"},  {0x80000000, "-2147483648"}, {0x123456, "1193046"},
      {0x01000000, "16777216"},
  };
  for (const Case& c : cases) EXPECT_EQ(Colour_Name(c.colour), c.name) << std::hex << c.colour;
}

namespace {

int pumped = 0;
void count_pump() { ++pumped; }

}  // namespace

TEST(UtilitySystem, ProgramsFilesAndErrorTexts) {
  platform::TempRoot root;
  const std::string marker = root.native("ran");
  // The program runs with its words as given, quotes grouping blanks, and no shell between.
  pumped = 0;
  platform::MessagePumpHandler previous = platform::set_message_pump_handler(count_pump);
  // Inside sh, $0 is the word after the command, "a;b"; a shell in between would have put its own
  // name there. The sleep keeps the program running long enough for messages to be pumped.
  EXPECT_TRUE(Run_And_Wait("/bin/sh -c \"sleep 0.1; echo $0 > '" + marker + "'\" \"a;b\"", true));
  // The earlier handler is put back so that later tests do not go on calling count_pump.
  platform::set_message_pump_handler(previous);
  EXPECT_GT(pumped, 0);  // window messages were processed while waiting
  std::ifstream in(marker);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "a;b");

  // A program that cannot be started, or an empty command, is told by the result false and not by
  // an exception.
  EXPECT_FALSE(Run_And_Wait(root.native("no-such-program"), false));
  EXPECT_FALSE(Run_And_Wait("", false));
  EXPECT_TRUE(File_Exists_Quiet(marker));
  EXPECT_FALSE(File_Exists_Quiet(root.native("missing")));
  EXPECT_FALSE(File_Exists_Quiet(root.native("")));  // a folder is no file

  // These are Windows error numbers, where 2 means file not found; a number without a text of its
  // own is named in the message.
  EXPECT_EQ(System_Error_Text(2), "The system cannot find the file specified.");
  EXPECT_EQ(System_Error_Text(99999), "Unknown error 99999.");
}
