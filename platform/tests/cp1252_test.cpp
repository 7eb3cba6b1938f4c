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
