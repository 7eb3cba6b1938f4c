// The query language as tables of text -> printed tree, with the error text and its position.
// Wildcard operands print as W(word); see fixture_search.h for the words of the work.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine_search/query_parser.h"
#include "engine_search/query_rewrite.h"
#include "fixture_canon.h"
#include "fixture_search.h"

namespace {

struct Outcome {
  std::string tree;
  bool valid;
  std::string error;
  uint32_t start, stop;
};

Outcome run(search_test::Fixture_search& search, const std::string& text) {
  Tparser parser(&search);
  const std::unique_ptr<Texpression> tree = parser.parse(text);
  Outcome o{describe(tree.get(), search.namer()), parser.is_valid(tree.get()),
            parser.error_string(), 0, 0};
  parser.tokens().error(o.start, o.stop);
  return o;
}

std::string show(const Outcome& o) {
  return o.tree + (o.valid ? " valid" : " invalid") + " \"" + o.error + "\" " +
         std::to_string(o.start) + "-" + std::to_string(o.stop);
}

class QueryParserTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::ensure_canon(); }
  search_test::Fixture_search search;
};

// User queries, as a search reads them: rewritten first, then parsed. The positions count in
// the rewritten text.
TEST_F(QueryParserTest, UserQueries) {
  struct Case {
    std::string query;
    std::string tree;
    bool valid;
    std::string error;
    uint32_t start, stop;
  };
  const std::string love = "(\"love\" OR W(love-feast))";
  const std::string peace = "(\"peace\" OR W(peace-offering))";
  const Case cases[] = {
      {"love", love, true, "", 14, 14},
      {"love and peace", "(" + love + " AND " + peace + ")", true, "", 33, 33},
      {"Love AND Peace", "((\"Love\" OR W(love-feast)) AND (\"Peace\" OR W(peace-offering)))",
       true, "", 33, 33},
      {"love or peace ~ the", "((" + love + " OR " + peace + ") MINUS (\"the\" OR <none>))",
       true, "", 48, 48},
      {"lov*", "(((W(love) OR W(love-feast)) OR W(loved)) OR (W(lovely) OR W(lovingkindness)))",
       true, "", 4, 4},
      {"lov?", "W(love)", true, "", 4, 4},
      // A wildcard inside a query is a word like any other: it also finds compounds.
      {"lov* & peace",
       "(((((W(love) OR W(love-feast)) OR W(loved)) OR (W(lovely) OR W(lovingkindness))) OR "
       "W(love-feast)) AND " + peace + ")",
       true, "", 33, 33},
      {"zeal*", "<none>", false, "", 5, 5},
      {"zeal", "(\"zeal\" OR <none>)", true, "", 14, 14},
      {"\"the love of God\"", "\"the love of God\"", true, "", 17, 17},
      {"love peace", love, false, "Expected operator", 15, 16},
      {"", "<none>", false, "Expected '(' or string", 0, 0},
      {"*love", "<none>", false, "Expected '(' or string", 1, 1},
      {"-love", "<none>", false, "Expected '(' or string", 1, 1},
      // " and " needs a blank after it.
      {"love and", love, false, "Expected operator", 15, 16},
      {"(love", love, true, "Expected ')'", 15, 15},
      {"\"love", "\"love\"", true, "Unknown token error", 0, 5},
      {"STRONGS(G25)", "<none>", false, "Expected '('", 1, 8},
      {"\x02STRONGS(G25)", "STRONGS(G25)", true, "", 12, 12},
      {"\x02TOPIC(Holy Spirit) and love", "(TOPIC(Holy Spirit) AND " + love + ")", true, "", 35,
       35},
      {"\x02MARKER(x) | \x02LOCATION(\"Mount Zion\")",
       "(MARKER(x) OR LOCATION(Mount Zion))", true, "", 34, 34},
      {"\x02" "BIBLE(John 3:16) ~ love", "(BIBLE(John 3:16) MINUS " + love + ")", true, "", 33,
       33},
      // An operator word inside quotes holds back the later ones.
      {"a \"x and y\" and b", "(\"a\" OR <none>)", false, "Expected operator", 9, 18},
  };
  for (const Case& c : cases) {
    const Outcome o = run(search, prepare_string(c.query));
    EXPECT_EQ(show(o), show({c.tree, c.valid, c.error, c.start, c.stop}))
        << "query: " << c.query << "\nrewritten: " << prepare_string(c.query);
  }
}

// Parser syntax, as parse reads it.
TEST_F(QueryParserTest, ParserSyntax) {
  struct Case {
    std::string text;
    std::string tree;
  };
  const Case cases[] = {
      {"a | b & c", "((\"a\" OR \"b\") AND \"c\")"},
      {"a ~ b | c", "((\"a\" MINUS \"b\") OR \"c\")"},
      {"a | (b & c)", "(\"a\" OR (\"b\" AND \"c\"))"},
      {"a + b / c", "((\"a\" AND \"b\") OR \"c\")"},
      {"a AND b", "\"a AND b\""},
      {"love AND peace", "\"love AND peace\""},
      {"STRONGS G25", "\"STRONGS G25\""},
      {"and", "\"and\""},
      {"\"love  peace \"", "\"love  peace \""},
      {"love-*", "W(love-feast)"},
      {"STRONGS(G25)", "STRONGS(G25)"},
      {"STRONGS (G25 )", "STRONGS(G25)"},
      {"STRONGS(\"H 430\")", "STRONGS(H 430)"},
      {"TOPIC(Holy Spirit)|MARKER(m1)", "(TOPIC(Holy Spirit) OR MARKER(m1))"},
      {"LOCATION(Jerusalem)&BIBLE(Gen 1:1-3)", "(LOCATION(Jerusalem) AND BIBLE(Gen 1:1-3))"},
      {"((((a))))", "\"a\""},
      {"a\rb", "\"a\rb\""},
  };
  for (const Case& c : cases) {
    const Outcome o = run(search, c.text);
    EXPECT_EQ(o.tree, c.tree) << c.text;
    EXPECT_TRUE(o.valid) << c.text;
    EXPECT_EQ(o.error, "") << c.text;
  }
  // Operands take the search's case-sensitivity; wildcard operands never do.
  search.case_flag = true;
  EXPECT_EQ(run(search, "Love | love-*").tree, "(\"Love\"= OR W(love-feast))");
}

// Every error text the parser reports, with where it reports it: the start of the current token
// and the reading position, in the parsed text.
TEST_F(QueryParserTest, ErrorTextsAndPositions) {
  struct Case {
    std::string text;
    std::string tree;
    bool valid;
    std::string error;
    uint32_t start, stop;
  };
  const std::string deep(1200, '(');
  std::string chain = "a";
  for (int i = 0; i < 1200; ++i) chain += "|a";
  const Case cases[] = {
      // Tokenizer errors: the tree read so far is kept and the query stays valid.
      {"STRONGS", "<none>", false, "Expected '('", 0, 7},
      {"STRONGS x", "\"STRONGS x\"", true, "", 9, 9},
      {"a | TOPIC|b", "(\"a\" OR <none>)", true, "Expected '('", 4, 9},
      {"TOPIC [x]", "\"TOPIC [x]\"", true, "", 9, 9},
      {"(a | b", "(\"a\" OR \"b\")", true, "Expected ')'", 6, 6},
      {"(a | b c", "(\"a\" OR \"b c\")", true, "Expected ')'", 8, 8},
      {"STRONGS(G25", "STRONGS(G25)", true, "Expected ')'", 0, 11},
      {"STRONGS(G25 x", "STRONGS(G25 x)", true, "Expected ')'", 0, 13},
      {"STRONGS(\"G25\"", "STRONGS(G25)", true, "Expected ')'", 0, 13},
      {"\"love", "\"love\"", true, "Unknown token error", 0, 5},
      {"\"lo\rve\"", "\"lo\rve\"", true, "Unknown token error", 0, 7},
      {"a | \"b", "(\"a\" OR \"b\")", true, "Unknown token error", 4, 6},
      {"STRONGS(\"G25", "STRONGS(G25)", true, "Unknown token error", 0, 12},
      {"STRONGS()", "<none>", false, "Expected string", 0, 8},
      {"TOPIC( x)", "<none>", false, "Expected string", 0, 6},
      // Parser errors: the query is invalid.
      {"", "<none>", false, "Expected '(' or string", 0, 0},
      {"   ", "<none>", false, "Expected '(' or string", 3, 3},
      {"* a", "<none>", false, "Expected '(' or string", 0, 0},
      {"a |", "(\"a\" OR <none>)", false, "Expected '(' or string", 3, 3},
      {"a & -b", "(\"a\" AND <none>)", false, "Expected '(' or string", 4, 4},
      {"()", "<none>", false, "Expected '(' or string", 1, 2},
      {"a )", "\"a\"", false, "Expected operator", 2, 3},
      {"a (b)", "\"a\"", false, "Expected operator", 2, 3},
      {"\"a\" \"b\"", "\"a\"", false, "Expected operator", 4, 7},
      {"BIBLE(xyz)", "<none>", false, "Unknown parser error", 0, 10},
      {"a | BIBLE(xyz) | b", "(\"a\" OR <none>)", false, "Unknown parser error", 4, 14},
      {deep + "a", "<none>", false, "Unknown parser error", 999, 1000},
      // The chain stops at its 1000th operator: the tree is 1000 high.
      {chain, "", false, "Unknown parser error", 2001, 2002},
  };
  for (const Case& c : cases) {
    Outcome o = run(search, c.text);
    // Trees too large to read are not compared.
    if (c.tree.empty()) o.tree = "";
    EXPECT_EQ(show(o), show({c.tree, c.valid, c.error, c.start, c.stop})) << c.text.substr(0, 40);
  }
  // The message of every code: the tokenizer's codes 1 and 2 never outlive the text that
  // raised them, and unknown codes have the general messages.
  const char* const token_texts[] = {"",
                                     "Found end of line",
                                     "Found end of source",
                                     "Expected '('",
                                     "Expected ')'",
                                     "Unknown token error",
                                     "Expected string",
                                     "Unknown token error"};
  for (uint32_t code = 0; code < 8; ++code)
    EXPECT_STREQ(Tparser::Ttokenizer::error_text(code), token_texts[code]);
  const char* const parser_texts[] = {"", "Expected '(' or string", "Expected operator",
                                      "Unknown parser error", "Unknown parser error"};
  for (uint32_t code = 1; code < 5; ++code)
    EXPECT_STREQ(Tparser::error_text(code), parser_texts[code]);
}

// A query whose wildcards stand for too many words in all stops at the wildcard that passes the
// limit; bracketing keeps the tree low, so only the number of codes counts here.
TEST_F(QueryParserTest, WildcardBudget) {
  // "lov*" stands for five words.
  const std::function<std::string(uint32_t)> terms = [&](uint32_t n) -> std::string {
    return n == 1 ? "lov*" : "(" + terms(n / 2) + "|" + terms(n - n / 2) + ")";
  };
  const uint32_t fit = Tparser::MAX_WILDCARD_CODES / 5;
  Tparser parser(&search);
  std::unique_ptr<Texpression> tree = parser.parse(terms(fit));
  EXPECT_TRUE(parser.is_valid(tree.get()));
  const std::string text = terms(fit + 1);
  tree = parser.parse(text);
  EXPECT_FALSE(parser.is_valid(tree.get()));
  EXPECT_STREQ(parser.error_string(), "Unknown parser error");
  uint32_t start = 0;
  uint32_t stop = 0;
  parser.tokens().error(start, stop);
  EXPECT_EQ(text.substr(start, stop - start), "lov*");
  EXPECT_EQ(text.find_last_of('l'), start);
}

TEST_F(QueryParserTest, ParserIsReused) {
  Tparser parser(&search);
  const std::unique_ptr<Texpression> first = parser.parse("a |");
  EXPECT_FALSE(parser.is_valid(first.get()));
  EXPECT_STREQ(parser.error_string(), "Expected '(' or string");
  const std::unique_ptr<Texpression> tree = parser.parse("a | b");
  EXPECT_STREQ(parser.error_string(), "");
  EXPECT_TRUE(parser.is_valid(tree.get()));
}

}  // namespace
