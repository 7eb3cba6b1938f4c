#include <gtest/gtest.h>

#include <string>

#include "engine_search/query_rewrite.h"

namespace {

// What a user types -> what the parser reads.
TEST(QueryRewrite, Table) {
  struct Case {
    std::string query;
    std::string rewritten;
  };
  const Case cases[] = {
      {"love", "(love| love-*)"},
      {"love and peace", "(love| love-*) & (peace| peace-*)"},
      {"Love AND Peace", "(Love| Love-*) & (Peace| Peace-*)"},
      {"love OR peace", "(love| love-*) | (peace| peace-*)"},
      {"love peace", "(love| love-*) (peace| peace-*)"},
      {"love & peace", "(love| love-*) & (peace| peace-*)"},
      {"love+peace", "(love| love-*)+(peace| peace-*)"},
      {"love/peace", "(love| love-*)/(peace| peace-*)"},
      {"love ~ peace", "(love| love-*) ~ (peace| peace-*)"},
      {"(love | peace) & grace", "((love| love-*) | (peace| peace-*)) & (grace| grace-*)"},
      // A trailing wildcard passes through; one inside a word does not.
      {"lov*", "lov*"},
      {"lov?", "lov?"},
      {"lov* & peace", "(lov*| lov*-*) & (peace| peace-*)"},
      {"l*ve", "(l*ve| l*ve-*)"},
      // Quoted phrases pass through, blanks and operator words included.
      {"\"the love of God\"", "\"the love of God\""},
      {"\"love and peace\"", "\"love and peace\""},
      {"\"unclosed phrase", "\"unclosed phrase"},
      // An operator word inside quotes holds back the later ones of its kind.
      {"a \"x and y\" and b", "(a| a-*) \"x and y\" (and| and-*) (b| b-*)"},
      {"a \"x or y\" or b and c", "(a| a-*) \"x or y\" (or| or-*) (b| b-*) & (c| c-*)"},
      // Operator words need blanks on both sides.
      {"and", "(and| and-*)"},
      {"sand and candy", "(sand| sand-*) & (candy| candy-*)"},
      // Keyword terms are broken up, unless they follow byte 2.
      {"STRONGS(G25)", "(STRONGS| STRONGS-*)((G25| G25-*))"},
      {"\x02STRONGS(G25)", "STRONGS(G25)"},
      {"\x02TOPIC(Holy Spirit) and love", "TOPIC(Holy Spirit) & (love| love-*)"},
      {"love and \x02STRONGS(\"G25\")", "(love| love-*) & STRONGS(\"G25\")"},
      // Edges: nothing, blanks, a lone operator character, a word cut off by byte 2.
      {"", ""},
      {"   ", "   "},
      {"&", "&"},
      {"*", "*"},
      {"x", "(x| x-*)"},
      {"love\x02", ""},
      {"-love", "(-love| -love-*)"},
  };
  for (const Case& c : cases) EXPECT_EQ(prepare_string(c.query), c.rewritten) << c.query;
}

}  // namespace
