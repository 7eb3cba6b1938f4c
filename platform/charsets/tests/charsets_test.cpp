// Windows-1252 and the VLDR Greek and Hebrew layouts against Unicode text.
#include <gtest/gtest.h>

#include <string>

#include "charsets/charsets.h"

namespace {

using charsets::Tcharset;

struct Case {
  Tcharset set;
  const char* utf8;      // what is written
  std::string bytes;     // the stored bytes
  const char* read_back; // what the bytes read as (the text itself when null)
};

const Case CASES[] = {
    // Windows-1252: ASCII, Latin letters and the characters of 0x80-0x9F.
    {Tcharset::windows_1252, "mother\u2019s \u00b6 Jud\u00e6a", "mother\x92s \xb6 Jud\xe6" "a", nullptr},
    {Tcharset::windows_1252, "\u20ac \u201cso\u201d \u2014", "\x80 \x93so\x94 \x97", nullptr},
    {Tcharset::windows_1252, "\u0081\u009d", "\x81\x9d", nullptr},
    // Greek: letters on ASCII letters, marks after their letter, precomposed forms taken apart.
    {Tcharset::vldr_greek, "\u03bb\u03cc\u03b3\u03bf\u03c2", "lo/goj", "\u03bb\u03bf\u0301\u03b3\u03bf\u03c2"},
    {Tcharset::vldr_greek, "\u1f38\u03b7\u03c3\u03bf\u1fe6\u03c2", "I)hsou=j",
     "\u0399\u0313\u03b7\u03c3\u03bf\u03c5\u0342\u03c2"},
    {Tcharset::vldr_greek, "\u1f84\u03b4\u03c9", "a)/|dw", "\u03b1\u0313\u0301\u0345\u03b4\u03c9"},
    {Tcharset::vldr_greek, "\u039b\u039f\u0393\u039f\u03a3", "LOGOS", nullptr},
    {Tcharset::vldr_greek, "\u03ba\u03b1\u1f76 \u03b4\u2019\u00b7 \u03c4\u03af;",
     "kai\\ d'\xb7 ti/;", "\u03ba\u03b1\u03b9\u0300 \u03b4\u2019\u00b7 \u03c4\u03b9\u0301;"},
    {Tcharset::vldr_greek, "\u0387\u037e", "\xb7;", "\u00b7;"},
    // Hebrew: letters on small ASCII letters, finals on 0xEB-0xF0, points after their letter.
    {Tcharset::vldr_hebrew, "\u05e9\u05c1\u05d5\u05bc\u05d1", "v[w*b", nullptr},
    {Tcharset::vldr_hebrew, "\u05e4\u05bc\u05e0\u05d9\u05dd", "p*ny\xec", nullptr},
    {Tcharset::vldr_hebrew, "\u05da\u05dd\u05df\u05e3\u05e5", "\xeb\xec\xed\xee\xf0", nullptr},
    {Tcharset::vldr_hebrew, "\u05d1\u05b0\u05bc\u05e8\u05b5\u05d0\u05e9\u05b4\u05c1\u05d9\u05ea",
     "b:*r=av![yt", nullptr},
    {Tcharset::vldr_hebrew, "\ufb2a\ufb35", "v[w*", "\u05e9\u05c1\u05d5\u05bc"},
    {Tcharset::vldr_hebrew, "\u05db\u05be\u05d0 12", "k/a 12", nullptr},
};

TEST(Charsets, WritesAndReadsTheTables) {
  for (const Case& c : CASES) {
    const charsets::Tencoded written = charsets::from_utf8(c.set, c.utf8);
    EXPECT_EQ(written.bytes, c.bytes) << c.utf8;
    EXPECT_EQ(written.unmapped_count(), 0u) << c.utf8;
    EXPECT_EQ(charsets::to_utf8(c.set, c.bytes), c.read_back ? c.read_back : c.utf8) << c.utf8;
  }
}

TEST(Charsets, CountsWhatASetCannotWrite) {
  struct Unwritable {
    Tcharset set;
    const char* utf8;
    std::string bytes;
    char32_t missing;
    size_t count;
  };
  const Unwritable cases[] = {
      {Tcharset::windows_1252, "r\u0101b \u0101", "rb ", 0x0101, 2},          // a with macron
      {Tcharset::vldr_greek, "\u03b1(\u03b2", "ab", '(', 1},                  // "(" is a breathing
      {Tcharset::vldr_greek, "\u03b1\u05d0", "a", 0x05D0, 1},                 // Hebrew in Greek
      {Tcharset::vldr_hebrew, "\u05d1\u0591\u05e8", "br", 0x0591, 1},         // cantillation
      {Tcharset::vldr_hebrew, "\u05d0A", "a", 'A', 1},                        // capitals unused
      {Tcharset::windows_1252, "a\xc3(b", "a(b", 0xFFFD, 1},                  // broken UTF-8
  };
  for (const Unwritable& c : cases) {
    const charsets::Tencoded written = charsets::from_utf8(c.set, c.utf8);
    EXPECT_EQ(written.bytes, c.bytes) << c.utf8;
    ASSERT_EQ(written.unmapped.count(c.missing), 1u) << c.utf8;
    EXPECT_EQ(written.unmapped.at(c.missing), c.count) << c.utf8;
    EXPECT_EQ(written.unmapped_count(), c.count) << c.utf8;
  }
}

// Every byte that a layout reads as a character writes back as the same byte, except the
// read-only capital of final sigma; bytes that read as nothing stay empty.
TEST(Charsets, EveryByteReadsBackToItself) {
  for (Tcharset set : {Tcharset::windows_1252, Tcharset::vldr_greek, Tcharset::vldr_hebrew}) {
    size_t readable = 0;
    for (unsigned b = 0; b < 256; ++b) {
      const std::u32string chars = charsets::decode_byte(set, static_cast<uint8_t>(b));
      if (chars.empty()) continue;
      ++readable;
      std::string bytes;
      ASSERT_TRUE(charsets::encode_char(set, chars[0], bytes)) << b;
      if (set == Tcharset::vldr_greek && b == 'J')
        EXPECT_EQ(bytes, "S");
      else
        EXPECT_EQ(bytes, std::string(1, static_cast<char>(b))) << b;
    }
    EXPECT_EQ(readable, set == Tcharset::windows_1252 ? 256u : set == Tcharset::vldr_greek ? 96u : 70u);
  }
}

TEST(Charsets, Utf8ReadsOnlyWellFormedSequences) {
  EXPECT_EQ(charsets::utf8_to_u32("a\u00e9\u05d0\U0001F600"), U"a\u00e9\u05d0\U0001F600");
  EXPECT_EQ(charsets::utf8_to_u32("\xc0\xaf"), U"\uFFFD\uFFFD");      // overlong "/"
  EXPECT_EQ(charsets::utf8_to_u32("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(charsets::utf8_to_u32("\xe2\x82"), U"\uFFFD\uFFFD");      // cut short
  EXPECT_EQ(charsets::u32_to_utf8(U"a\u00e9\u05d0\U0001F600"), "a\u00e9\u05d0\U0001F600");
}

}  // namespace
