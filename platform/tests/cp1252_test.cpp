#include <gtest/gtest.h>

#include "platform/cp1252.h"

using namespace platform;

TEST(Cp1252, BytesToUtf8AndBack) {
  struct Case {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},                  // Latin-1 range
      {"\x80", "\xE2\x82\xAC"},                    // euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x81", "\xC2\x81"},                        // unassigned byte: the control character
      {"\xFF", "\xC3\xBF"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252_to_utf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(utf8_to_cp1252(c.utf8), c.bytes) << c.utf8;
  }
}

TEST(Cp1252, CharactersOutsideTheCodePageAndBadSequences) {
  EXPECT_EQ(utf8_to_cp1252("\xD0\x96"), "?");          // Cyrillic letter
  EXPECT_EQ(utf8_to_cp1252("\xF0\x9F\x98\x80x"), "?x"); // four-byte sequence
  EXPECT_EQ(utf8_to_cp1252("a\xE9z"), "a\xE9z");        // a lone high byte stays
  EXPECT_EQ(utf8_to_cp1252("\xC3"), "\xC3");            // cut off at the end
}

// Text typed at a terminal: UTF-8 whose characters Windows-1252 holds, else refused with the reason.
TEST(Cp1252, TypedTextIsRefusedWhereTheCodePageCannotHoldIt) {
  struct Case {
    std::string typed;
    bool taken;
    std::string result;  // the bytes, or the refusal
  } cases[] = {
      {"Abraham\xE2\x80\x99s", true, "Abraham\x92s"},
      {"caf\xC3\xA9 \xE2\x82\xAC" "5", true, "caf\xE9 \x80" "5"},
      {"", true, ""},
      {"\xD0\x96", false, "U+0416 has no Windows-1252 form"},
      {"a\xD7\x90\xCE\xB1", false, "U+03B1 has no Windows-1252 form"},  // the lowest is named
      {"\xEF\xBF\xBD", false, "U+FFFD has no Windows-1252 form"},
      {"caf\xE9", false, "it is not UTF-8 text"},
      {"\xC3", false, "it is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    std::string bytes = "unchanged", refusal;
    EXPECT_EQ(typed_text_to_cp1252(c.typed, bytes, refusal), c.taken) << c.typed;
    EXPECT_EQ(c.taken ? bytes : refusal, c.result) << c.typed;
    if (!c.taken) {
      EXPECT_EQ(bytes, "unchanged") << c.typed;
    }
  }
}
