// The evaluation of expression nodes on sequences of codes: the phrase-matching rule (case
// forms, codes passed over between words, repeated words) and the operators. The words are
// those of fixture_search.h.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_search/expression.h"
#include "fixture_search.h"
#include "kvutil/uintconv.h"

namespace {

class ExpressionTest : public ::testing::Test {
 protected:
  uint32_t w(const char* word) {
    return search.converter()->encoded(SHARED_WORDS, search.shared_words()->index(word));
  }
  uint32_t param(Tword_mode mode) { return search.converter()->encoded(PARAMETER, uint32_t(mode)); }
  uint32_t strongs(uint32_t key) { return search.converter()->encoded(STRONGS, key); }

  // "first-last" of every hit, or "none".
  static std::string hits_of(Texpression& e, const std::vector<uint32_t>& codes) {
    if (!e.search(SECTION_BIBLE_TEXT, 7, codes.data(), uint32_t(codes.size()))) return "none";
    std::string out;
    for (uint32_t i = 0; i < e.hits().count(); ++i)
      out += (out.empty() ? "" : " ") + std::to_string(e.hits().record(i)._first) + "-" +
             std::to_string(e.hits().record(i)._last);
    return out;
  }

  search_test::Fixture_search search;
};

TEST_F(ExpressionTest, PhraseMatching) {
  struct Case {
    const char* phrase;
    bool case_sensitive;
    std::vector<uint32_t> codes;
    const char* hits;
  };
  const Case cases[] = {
      // Any run of case forms after a word belongs to its hit.
      {"love", false, {w("love"), param(INIT_CAP), param(UPPER)}, "0-2"},
      {"love", false, {w("loved"), w("love")}, "1-1"},
      {"the", false, {w("the"), w("the")}, "0-0 1-1"},
      // Codes that are no word are passed over between the words of a phrase; another word
      // breaks it.
      {"love the", false, {w("love"), strongs(25), w("the")}, "0-2"},
      {"love the", false, {w("love"), w("peace"), w("the")}, "none"},
      {"love the", false, {w("love"), w("love"), w("the")}, "1-2"},
      // Case-sensitive: the word's case form must follow it exactly (this table, being
      // case-insensitive, finds no word in its stored form, so every word has one).
      {"Love", true, {w("love"), param(INIT_CAP)}, "0-1"},
      {"Love", true, {w("love")}, "none"},
      {"Love", true, {w("love"), param(UPPER)}, "none"},
      // An empty word (two blanks, or a blank at either end) is in no table: nothing matches.
      {"love  the", false, {w("love"), w("the")}, "none"},
      {" love", false, {w("love")}, "none"},
      {"love ", false, {w("love")}, "none"},
      {"nowhere", false, {w("love")}, "none"},
  };
  for (const Case& c : cases) {
    search.case_flag = c.case_sensitive;
    Tphrase_operand phrase(&search, c.phrase);
    const bool prepared = phrase.prepare();
    EXPECT_EQ(prepared, phrase.phrase().size() > 0) << c.phrase;
    EXPECT_EQ(c.hits, hits_of(phrase, c.codes)) << "\"" << c.phrase << "\" case " << c.case_sensitive;
  }
}

TEST_F(ExpressionTest, Operators) {
  auto phrase = [this](const char* text) { return std::make_unique<Tphrase_operand>(&search, text); };
  auto op = [this](Toperator::Ttype type, std::unique_ptr<Texpression> l, std::unique_ptr<Texpression> r) {
    return std::make_unique<Toperator>(&search, type, std::move(l), std::move(r));
  };
  const std::vector<uint32_t> love_the = {w("love"), w("peace"), w("the")};
  const std::vector<uint32_t> love = {w("love"), w("peace")};
  struct Case {
    std::unique_ptr<Texpression> tree;
    bool prepares;
    const char* on_love_the;
    const char* on_love;
  };
  Case cases[] = {
      {op(Toperator::AND, phrase("love"), phrase("the")), true, "0-0 2-2", "none"},
      {op(Toperator::AND, phrase("love"), nullptr), false, "none", "none"},
      {op(Toperator::AND, phrase("love"), phrase("nowhere")), false, "none", "none"},
      {op(Toperator::OR, phrase("the"), phrase("love")), true, "0-0 2-2", "0-0"},
      {op(Toperator::OR, nullptr, phrase("love")), true, "0-0", "0-0"},
      {op(Toperator::OR, phrase("nowhere"), phrase("love")), true, "0-0", "0-0"},
      // MINUS: where the right side matches anywhere, nothing; without a right side, nothing.
      {op(Toperator::MINUS, phrase("love"), phrase("the")), true, "none", "0-0"},
      {op(Toperator::MINUS, phrase("love"), nullptr), true, "none", "none"},
      {op(Toperator::MINUS, nullptr, phrase("the")), false, "none", "none"},
      // A right side that can match nothing takes nothing away.
      {op(Toperator::MINUS, phrase("love"), phrase("nowhere")), true, "0-0", "0-0"},
  };
  for (Case& c : cases) {
    const std::string name = describe(c.tree.get());
    EXPECT_EQ(c.prepares, c.tree->prepare()) << name;
    EXPECT_EQ(c.on_love_the, hits_of(*c.tree, love_the)) << name;
    EXPECT_EQ(c.on_love, hits_of(*c.tree, love)) << name;
  }
}

}  // namespace
