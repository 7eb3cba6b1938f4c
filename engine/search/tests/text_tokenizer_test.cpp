/*
 * Checks a tokenizer that walks a text with one movable position shared by its token, search and
 * parse calls. A token's type is 1 for a word, 2 for a number, or a delimiter's position in the
 * delimiter string. Callers step over a stop character themselves, so the order of calls matters
 * in these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_search/text_tokenizer.h"

namespace {

// Every token of the text as "token:type", found or not.
std::vector<std::string> tokens(Ttokenizer& t, int max = 20) {
  std::vector<std::string> out;
  bool found = true;
  std::string token;
  for (int i = 0; i < max; ++i) {
    const int32_t type = t.next_token(found, token);
    if (token.empty()) break;
    out.push_back(token + ":" + std::to_string(type) + (found ? "" : "?"));
    // An unknown character does not advance the position, so going on would return it again until
    // max.
    if (!found) break;
  }
  return out;
}

TEST(TextTokenizer, Tokens) {
  struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens;
  };
  // Types can coincide: with "..:;" the colon is at position 2, so "1" and ":" both get type 2 and
  // only the text tells them apart. Type 0 is likewise either a delimiter at position 0 or an
  // unknown character, which the found flag separates.
  const Case cases[] = {
      {"ab,12", "xy,;", {"ab:1", ",:2", "12:2"}},
      {"  Gen 1:1; 2:3", "..:;", {"Gen:1", "1:2", "::2", "1:2", ";:3", "2:2", "::2", "3:2"}},
      {"\t\r\nword\n", ",", {"word:1"}},
      // The first two positions end no token but give a later delimiter their type.
      {"a,b", ",x,", {"a:1", ",:0", "b:1"}},
      {"x-y", "", {"x:1", "-:0?"}},
      {"", "xy,;", {}},
  };
  for (const Case& c : cases) {
    Ttokenizer t(c.text, c.delimiters);
    EXPECT_EQ(tokens(t), c.tokens) << c.text;
  }
}

TEST(TextTokenizer, UnknownCharacterStays) {
  Ttokenizer t("#a", "xy,;");
  bool found = true;
  std::string token;
  EXPECT_EQ(t.next_token(found, token), Ttokenizer::TYPE_NONE);
  EXPECT_FALSE(found);
  EXPECT_EQ(token, "#");
  EXPECT_EQ(t.next_token(found, token), Ttokenizer::TYPE_NONE);
  EXPECT_EQ(token, "#");
  EXPECT_EQ(t.position(), 0);
  // Only an explicit move gets past the unknown character.
  t.move_pointer(1);
  EXPECT_EQ(t.next_token(found, token), Ttokenizer::TYPE_WORD);
  EXPECT_EQ(token, "a");
}

TEST(TextTokenizer, MovePointer) {
  struct Case {
    const char* text;
    int32_t start, move, position;
  };
  // Landing exactly on the length is kept (0 + 10 gives 10, the end), but going beyond it falls
  // back to the last character (0 + 100 gives 9). Negative results become 0, an empty text stays
  // at 0, and 5 + INT32_MAX must clamp rather than wrap.
  const Case cases[] = {
      {"0123456789", 2, -5, 0}, {"0123456789", 0, 100, 9}, {"0123456789", 3, 4, 7},
      {"0123456789", 0, 10, 10}, {"", 0, 5, 0},            {"0123456789", 5, INT32_MIN, 0},
      {"0123456789", 5, INT32_MAX, 9},
  };
  for (const Case& c : cases) {
    Ttokenizer t(c.text, "");
    t.move_pointer(c.start);
    t.move_pointer(c.move);
    EXPECT_EQ(t.position(), c.position) << c.start << " " << c.move;
  }
}

TEST(TextTokenizer, GetUntilChar) {
  Ttokenizer t("key=value;rest", "");
  std::string token;
  EXPECT_TRUE(t.get_until_char('=', token));
  EXPECT_EQ(token, "key");
  EXPECT_EQ(t.position(), 3);
  EXPECT_TRUE(t.get_until_char('=', token));  // already on it
  EXPECT_EQ(token, "");
  // The search stops on the character, so without this step the next token would begin with "=".
  t.move_pointer(1);
  EXPECT_TRUE(t.get_until_char(';', token));
  EXPECT_EQ(token, "value");
  t.move_pointer(1);
  // No such character: the rest of the text, and the end.
  EXPECT_FALSE(t.get_until_char('#', token));
  EXPECT_EQ(token, "rest");
  EXPECT_FALSE(t.get_until_char('#', token));
  EXPECT_EQ(t.parse_out_string(), "");
}

TEST(TextTokenizer, NumbersAndWords) {
  Ttokenizer t("123abc456", "");
  // A digit yields no word and leaves the position alone, so the number that follows is still
  // whole.
  EXPECT_EQ(t.parse_out_string(), "");
  EXPECT_EQ(t.parse_out_number(), "123");
  EXPECT_EQ(t.parse_out_string(), "abc");
  EXPECT_EQ(t.parse_out_number(), "456");
  // The copy takes over the position as well as the text, so it starts at the end, 9 of 9.
  Ttokenizer copy(t);
  EXPECT_EQ(copy.position(), 9);
  EXPECT_EQ(copy.length(), 9);
}

}  // namespace
