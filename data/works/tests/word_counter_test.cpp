// Source lines and the word-like items the text compiler makes of them.
#include <gtest/gtest.h>

#include "word_counter.h"

namespace works {
namespace {

// The items of one line, each as the text it spans, joined by "|".
std::string items(const std::string& line) {
  std::string out;
  for (const Tword_span& word : word_spans({line})) {
    // Relies on no item being empty, since an empty first item would lose its separator.
    if (!out.empty()) out += '|';
    // Offsets are bytes and end is exclusive; word.line can be ignored because only one line is
    // passed in.
    out += line.substr(word.begin, word.end - word.begin);
  }
  return out;
}

struct Tcase {
  const char* line;
  const char* items;
};

// A BIBLE tag gives one item per reference, so Gen 1:1; Gen 1:3 expects the whole tag twice.
// Between GREEK and ENGLISH, slashes and backslashes stay in the word, while the comma still ends
// it.
const Tcase cases[] = {
    {"In the beginning God created", "In|the|beginning|God|created"},
    {"light, and (the) darkness.", "light|and|the|darkness"},
    {"LORD's don't well-being 3.14 1,000", "LORD's|don't|well-being|3.14|1,000"},
    {"end- 'quoted' -start x\x92s", "end|quoted|start|x\x92s"},
    {"\xB6 And God said", "And|God|said"},
    {"<PP>darkness <TT:Added>was<ETT> upon<FOOTNOTE:3>", "darkness|was|upon"},
    {"<PP:Bible Text>darkness", "darkness"},
    {"see <BEGIN_HYPERTEXT><BIBLE:Gen 1:1; Gen 1:3> here<END_HYPERTEXT>",
     "see|<BIBLE:Gen 1:1; Gen 1:3>|<BIBLE:Gen 1:1; Gen 1:3>|here"},
    {"a <CHAR:<> b <STRONGS:NT:25>", "a|<CHAR:<>|b|<STRONGS:NT:25>"},
    {"x <<y <<<z", "x|<<y|<<<z"},
    {"word <GREEK>lo/goj, kai\\ qeo/j<ENGLISH>. done", "word|lo/goj|kai\\|qeo/j|done"},
    {"<HEBREW>ab:a<ENGLISH> ab", "ab:a|ab"},
    {"", ""},
};

TEST(Word_counter, SplitsLinesAsTheCompilerDoes) {
  for (const Tcase& c : cases) EXPECT_EQ(items(c.line), c.items) << c.line;
}

TEST(Word_counter, CountsAcrossTheLinesOfAKey) {
  const std::vector<Tword_span> words = word_spans({"<PP>one two", "three"});
  // Must stop the test on failure, as words[2] would otherwise read past the end.
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2].line, 1u);
  EXPECT_EQ(words[2].begin, 0u);
  EXPECT_EQ(words[2].end, 5u);
}

}  // namespace
}  // namespace works
