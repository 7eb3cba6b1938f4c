// The markup parser's tokens and elements, and the string sets, as tables of text in and answer
// out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_display/html_parser.h"
#include "app_display/string_sets.h"

namespace {

std::vector<std::string> tokens(const std::string& text) {
  display::THTML_Parser parser;
  parser.Set_Text(text);
  std::vector<std::string> found;
  std::string token;
  for (int guard = 0; !parser.At_End() && guard < 100; ++guard) {
    parser.Next_Token(token);
    found.push_back(token);
  }
  return found;
}

using Tokens = std::vector<std::string>;

TEST(HtmlParser, Tokens) {
  const std::pair<std::string, Tokens> cases[] = {
      {"<a>x<<y<\\a>", {"<a>", "x<y", "<\\a>"}},
      // One character after a tag is the last token.
      {"<b>z", {"<b>", "z"}},
      // A "<" at the very end is a tag of one character.
      {"text<", {"text", "<"}},
      // A tag without its ">" takes the rest of the text.
      {"ab<open tag", {"ab", "<open tag"}},
      {"<<<<", {"<<"}},
      {"a<<", {"a<"}},
      {"<x><y>", {"<x>", "<y>"}},
      {"", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
}

TEST(HtmlParser, AtEndOnlyAfterTheLastToken) {
  display::THTML_Parser parser;
  parser.Set_Text("<b>z");
  std::string token;
  parser.Next_Token(token);
  EXPECT_FALSE(parser.At_End());
  parser.Next_Token(token);
  EXPECT_EQ(token, "z");
  EXPECT_TRUE(parser.At_End());
}

TEST(HtmlParser, Elements) {
  struct Case {
    std::string text, tag, body, rest;
  } cases[] = {
      // A nested element of the same name stays inside the body; case does not matter.
      {"<nest>a<nest>b<\\NEST>c<\\nest>after", "nest", "a<nest>b<\\NEST>c", "after"},
      {"<NEST>a<\\nest>", "<nest>", "a", ""},
      // No closing tag: the rest of the text.
      {"<nest>a<b>c", "nest", "a<b>c", ""},
      {"<reference work>KJV<\\reference work><x>", "reference work", "KJV", "<x>"},
  };
  for (const Case& c : cases) {
    display::THTML_Parser parser;
    parser.Set_Text(c.text);
    std::string token, body;
    parser.Next_Token(token);  // the opening tag
    parser.Get_Element(c.tag, body);
    EXPECT_EQ(body, c.body) << c.text;
    std::string rest;
    while (!parser.At_End()) {
      parser.Next_Token(token);
      rest += token;
    }
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

std::vector<std::string> items(display::IString_Set& set) {
  std::vector<std::string> found;
  int32_t cursor = 0;
  std::string item;
  set.Reset_Cursor(cursor);
  while (set.Next_Item(cursor, item)) found.push_back(item);
  return found;
}

using Items = std::vector<std::string>;

TEST(StringSets, MadeFromDelimitedTexts) {
  const std::pair<std::string, Items> cases[] = {
      {";main", {"main"}},
      {",a,,b,a", {"a", "b"}},
      {"", {}},
      {";", {}},
      {"|Main|main", {"Main", "main"}},
  };
  for (const auto& [text, expected] : cases) {
    auto set = display::Make_String_Set(text);
    EXPECT_EQ(items(*set), expected) << text;
    EXPECT_EQ(set->Count(), int32_t(expected.size())) << text;
  }
  display::TString_Set set;
  EXPECT_TRUE(display::Add_Delimited_Strings(&set, ";a;b"));
  EXPECT_FALSE(display::Add_Delimited_Strings(&set, ";b;a"));
  EXPECT_FALSE(display::Add_Delimited_Strings(&set, ""));
  EXPECT_FALSE(display::Add_Delimited_Strings(nullptr, ";a"));
  EXPECT_FALSE(display::Add_Delimited_Chars(&set, "c", ';', 0));
}

TEST(StringSets, Operations) {
  display::TString_Set set;
  for (const char* item : {"a", "b", "c", "d"}) EXPECT_TRUE(set.Add(item));
  // A text already there: false, and the count stays.
  EXPECT_FALSE(set.Add("b"));
  EXPECT_EQ(set.Count(), 4);
  EXPECT_TRUE(set.Includes("c"));
  EXPECT_FALSE(set.Includes("C"));

  // Two neighbours that the other set holds go.
  auto other = display::Make_String_Set(";b;c;x");
  EXPECT_TRUE(set.Includes_Any(other.get()));
  EXPECT_TRUE(set.Remove_Set(other.get()));
  EXPECT_EQ(items(set), (Items{"a", "d"}));
  EXPECT_FALSE(set.Remove_Set(other.get()));
  EXPECT_FALSE(set.Includes_Any(other.get()));
  EXPECT_FALSE(set.Remove_Set(nullptr));
  EXPECT_FALSE(set.Includes_Any(nullptr));

  EXPECT_TRUE(set.Remove("a"));
  EXPECT_FALSE(set.Remove("a"));
  EXPECT_TRUE(set.Add_Set(other.get()));
  EXPECT_FALSE(set.Add_Set(other.get()));
  EXPECT_FALSE(set.Add_Set(nullptr));
  EXPECT_EQ(items(set), (Items{"d", "b", "c", "x"}));

  // Deleting at the cursor: the next item is the one that followed.
  int32_t cursor = 0;
  std::string item;
  set.Reset_Cursor(cursor);
  set.Next_Item(cursor, item);
  set.Next_Item(cursor, item);
  set.Delete_Current(cursor);
  set.Next_Item(cursor, item);
  EXPECT_EQ(item, "c");

  set.Clear();
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(items(set), Items{});
}

}  // namespace
