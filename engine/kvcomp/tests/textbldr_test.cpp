// The text builder's spacing rules, as scripts of builder calls and the text they make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/textbldr.h"

namespace {

// One call per element: "w:text" add_word, "t:text" add_text, "i:c" infix, "p:c" prefix,
// "s:c" standalone, "x:c" suffix ("0" stands for character 0), "m:n" word mode n, "sp" the owed
// blank, "clr" clear.
std::string run(const std::vector<std::string>& script, bool& owed) {
  Ttext_builder b;
  for (const std::string& step : script) {
    const std::string arg = step.size() > 2 ? step.substr(2) : "";
    const char c = arg == "0" ? '\0' : arg.empty() ? ' ' : arg[0];
    if (step.rfind("w:", 0) == 0) b.add_word(arg.c_str());
    else if (step.rfind("t:", 0) == 0) b.add_text(arg.c_str());
    else if (step.rfind("i:", 0) == 0) b.add_infix(c);
    else if (step.rfind("p:", 0) == 0) b.add_prefix(c);
    else if (step.rfind("s:", 0) == 0) b.add_standalone(c);
    else if (step.rfind("x:", 0) == 0) b.add_suffix(c);
    else if (step.rfind("m:", 0) == 0) b.set_word_mode(static_cast<Tword_mode>(std::stoi(arg)));
    else if (step == "sp") b.add_pending_space();
    else if (step == "clr") b.clear();
    else ADD_FAILURE() << "unknown step " << step;
  }
  owed = b.space_is_pending();
  EXPECT_EQ(b.size(), std::string(static_cast<char*>(b)).size());
  EXPECT_STREQ(b.to_pchar(), static_cast<char*>(b));
  return static_cast<char*>(b);
}

TEST(TextBuilder, SpacingRules) {
  struct Case {
    std::vector<std::string> script;
    const char* text;
    bool owed;
  };
  const Case cases[] = {
      {{"w:a", "x:,", "w:b"}, "a, b", true},             // a suffix keeps the blank after it
      {{"w:a", "p:(", "w:x"}, "a (x", true},             // a prefix takes the owed blank
      {{"p:(", "w:x", "x:)"}, "(x)", true},              // nothing owed at the start
      {{"w:a", "i:-", "w:b"}, "a-b", true},              // an infix drops the owed blank
      {{"w:a", "s:-", "w:b"}, "a - b", true},            // a standalone keeps both
      {{"w:a", "i:0", "w:b"}, "ab", true},               // infix 0 only cancels the blank
      {{"w:a", "sp"}, "a ", false},                      // the owed blank written
      {{"w:a", "t:b"}, "a b", false},                    // text owes nothing afterwards
      {{"m:1", "w:there", "w:was"}, "There was", true},  // the mode applies to one text
      {{"m:3", "t:lord", "t:god"}, "LORDgod", false},
      {{"w:a", "clr", "w:b"}, " b", true},               // clear keeps the blank owed
      {{"w:a", "i: ", "i: ", "w:b"}, "a  b", true},      // blanks as infixes
      {{}, "", false},
  };
  for (const Case& c : cases) {
    bool owed = false;
    EXPECT_EQ(run(c.script, owed), c.text) << c.text;
    EXPECT_EQ(owed, c.owed) << c.text;
  }
}

TEST(TextBuilder, ResetForgetsModeAndBlank) {
  Ttext_builder b;
  b.add_word("a");
  b.set_word_mode(UPPER);
  b.reset();
  b.add_word("b");
  EXPECT_STREQ(static_cast<char*>(b), "b");
  EXPECT_EQ(b.size(), 1u);
}

TEST(TextBuilder, GrowsPastItsFirstAllocation) {
  Ttext_builder b;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    b.add_word("word");
    expected += i ? " word" : "word";
  }
  EXPECT_EQ(std::string(static_cast<char*>(b)), expected);
  EXPECT_EQ(b.error().Code, 0u);
}

TEST(TextBuilder, FactoryMakesAnOwnedBuilder) {
  Ttext_builder_base* b = create_textbldr();
  ASSERT_NE(b, nullptr);
  b->add_word("x");
  EXPECT_STREQ(static_cast<char*>(*b), "x");
  b->DestroySelf();
}

}  // namespace
