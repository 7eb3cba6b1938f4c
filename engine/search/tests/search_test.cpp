// The search of one section of a work, over the fixture Bible in memory: every query of the
// table is answered the same with and without the presearch index, and as the brute-force
// oracle answers it from the fixture's text; then the rules of the scan (the maximum, records
// read with the index, search by codes, paragraphs, footnotes, the heading filter).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "engine_search/query_rewrite.h"
#include "engine_search/search.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "fixture_bible_work.h"
#include "kvutil/uintconv.h"
#include "platform/byte_order.h"
#include "testsupport/engine_env.h"

namespace {

using search_test::Tindexed_work;

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    work = new Tindexed_work("fixture.kdr");
    search_test::write_fixture_bible(*work);
    id = ReferenceWorkManager->load_cache(work, "fixture.kdr");
    ASSERT_NE(id, NO_REFERENCE_WORK);
  }
  void TearDown() override { Tsearch::set_options(0); }

  // The keys of the verses of a reference ("" for the whole Bible).
  static void range_of(const std::string& text, uint32_t& first, uint32_t& last) {
    first = 0;
    last = 0xFFFFFFFFu;
    if (text.empty()) return;
    const Tbible_reference_list list{std::string_view(text)};
    first = list.at(0)->first_key();
    last = list.at(list.count() - 1)->last_key();
  }

  std::vector<std::string> keys_of(const Tsection_hits& hits) const {
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < hits.count(); ++i)
      keys.push_back(BibleInfo.verse_as_string(0, hits.record(i)._key));
    return keys;
  }

  uint32_t stored_code(uint32_t range, uint32_t offset) { return UintConverter->encoded(range, offset); }

  Tengine_test_environment env;
  Tindexed_work* work = nullptr;
  uint32_t id = NO_REFERENCE_WORK;
};

std::string strongs_term(const std::string& number) {
  return std::string(1, VERBATIM_MARK) + "STRONGS(" + number + ")";
}

TEST_F(SearchTest, QueriesAnswerAsTheTextWithAndWithoutTheIndex) {
  using namespace oracle;
  struct Case {
    std::string query;
    bool case_sensitive;
    std::string range;
    bool valid;
    Tcount expected;
  };
  const Case cases[] = {
      {"light", false, "", true, word("light")},
      {"God", false, "", true, word("God")},
      {"GOD", false, "", true, word("God")},
      {"verily", false, "", true, word("verily")},
      {"\"only begotten\"", false, "", true, phrase("only begotten")},
      {"\"only begotten Son of God\"", false, "", true, phrase("only begotten Son of God")},
      {"\"the light\"", false, "", true, phrase("the light")},
      {"\"light light\"", false, "", true, none()},
      {"love and God", false, "", true, all(word("love"), word("God"))},
      {"world or light", false, "", true, any(word("world"), word("light"))},
      {"God ~ light", false, "", true, except(word("God"), word("light"))},
      {"God minus light", false, "", false, none()},  // only "and" and "or" are operator words
      {"(world or light) and darkness", false, "", true,
       all(any(word("world"), word("light")), word("darkness"))},
      {"darkness and (world or light)", false, "", true,
       all(word("darkness"), any(word("world"), word("light")))},
      {strongs_term("NT:25"), false, "", true, strongs("G25")},
      {strongs_term("NT:2316"), false, "", true, strongs("G2316")},
      {strongs_term("OT:430"), false, "", true, strongs("H430")},
      {strongs_term("OT:430") + " and light", false, "", true, all(strongs("H430"), word("light"))},
      {strongs_term("NT:26") + " or " + strongs_term("NT:25"), false, "", true,
       any(strongs("G26"), strongs("G25"))},
      {"God", false, "John 3", true, word("God")},
      {"God", false, "John 3:16-18", true, word("God")},
      {"light", false, "Genesis 1:4-5", true, word("light")},
      {"LORD", true, "", true, word("LORD", true)},
      {"Lord", true, "", true, word("Lord", true)},
      {"lord", false, "", true, word("lord")},
      {"lord", true, "", true, word("lord", true)},
      {"light", true, "", true, word("light", true)},
      {"Light", true, "", true, word("Light", true)},
      {"\"the LORD\"", true, "", true, phrase("the LORD", true)},
      {"beleiveth", false, "", false, none()},
      {"light and beleiveth", false, "", false, none()},
      {"light or beleiveth", false, "", true, word("light")},
      {"", false, "", false, none()},
      {"light darkness", false, "", false, none()},
      {"\"only  begotten\"", false, "", false, none()},
  };
  const std::vector<Tverse> verses = search_test::fixture_bible_verses();
  for (const Case& c : cases) {
    uint32_t first = 0, last = 0;
    range_of(c.range, first, last);
    std::vector<Tverse> in_range;
    for (const Tverse& v : verses) {
      const uint32_t key = BibleInfo.verse(v.key);
      if (key >= first && key <= last) in_range.push_back(v);
    }
    Tanswer expected = answer(in_range, c.expected);
    for (std::string& key : expected.keys) key = BibleInfo.verse_as_string(0, BibleInfo.verse(key));
    std::vector<std::string> answers[2];
    for (bool indexed : {false, true}) {
      SCOPED_TRACE(c.query + (c.case_sensitive ? " (case)" : "") + " " + c.range +
                   (indexed ? " with the index" : " without the index"));
      work->indexed = indexed;
      Tsearch_engine engine(id, SECTION_BIBLE_TEXT, first, last);
      Tsection_hits hits;
      EXPECT_EQ(c.valid, engine.search(c.query, c.case_sensitive, hits, 100000));
      EXPECT_EQ(expected.keys, keys_of(hits));
      if (c.valid) EXPECT_EQ(hits.reference_work(), id);
      answers[indexed] = keys_of(hits);
    }
    EXPECT_EQ(answers[0], answers[1]) << c.query;
  }
}

// The hits of a phrase run from its first word to the last code of its last word; a word's
// case form follows it as a parameter code.
TEST_F(SearchTest, HitsCoverTheWordsAndTheirCaseForms) {
  Tsearch_engine engine(id, SECTION_BIBLE_TEXT, BibleInfo.verse("Genesis 1:3"), BibleInfo.verse("Genesis 1:3"));
  Tsection_hits hits;
  ASSERT_TRUE(engine.search("\"And God said\"", false, hits, 100));
  ASSERT_EQ(1u, hits.count());
  Tblob_base* blob = _create_blob(0, 64);
  ASSERT_TRUE(work->read(SECTION_BIBLE_TEXT, BibleInfo.verse("Genesis 1:3"), blob));
  Tnumeric_array_base* codes = _create_uintarray(0, 64);
  read_code_array(blob, *codes);
  // "And" (capitalised: word, parameter), "God" (word, parameter), Strong's, "said".
  EXPECT_EQ(0u, hits.record(0)._first);

  std::vector<uint32_t> words;
  for (uint32_t i = 0; i < codes->count(); ++i) {
    const uint32_t range = UintConverter->range((*codes)[i]);
    if (range == SHARED_WORDS || range == LOCAL_WORDS || range == LOCAL_WORDS_EX) words.push_back(i);
  }
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words[2], hits.record(0)._last);
  EXPECT_EQ(0, hits.record(0)._paragraph);
  codes->DestroySelf();
  blob->DestroySelf();
}

// The maximum is tested after each whole record, and hits already in the list count.
TEST_F(SearchTest, MaximumStopsAfterTheRecordThatReachesIt) {
  for (bool indexed : {false, true}) {
    work->indexed = indexed;
    Tsearch_engine engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu);
    Tsection_hits hits;
    ASSERT_TRUE(engine.search("light", false, hits, 1));
    EXPECT_EQ((std::vector<std::string>{"Genesis 1:3", "Genesis 1:3"}), keys_of(hits));

    Tsection_hits prefilled;
    prefilled.add(id, SECTION_BIBLE_TEXT, 0, 0, 0, 0);
    prefilled.add(id, SECTION_BIBLE_TEXT, 1, 0, 0, 0);
    ASSERT_TRUE(engine.search("light", false, prefilled, 3));
    EXPECT_EQ(4u, prefilled.count());
  }
}

// With the index only candidate records are read; a word that no record holds reads none.
TEST_F(SearchTest, TheIndexReadsOnlyCandidates) {
  const struct {
    std::string query;
    uint32_t reads_with_index;
  } cases[] = {{"Pharaoh", 0}, {"Nicodemus", 1}, {"light ~ God", 1}, {"light ~ Nicodemus", 4}, {"\"only begotten\"", 2}};
  for (const auto& c : cases) {
    work->indexed = true;
    work->reads = 0;
    Tsection_hits hits;
    EXPECT_TRUE(Tsearch_engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu).search(c.query, false, hits, 100));
    EXPECT_EQ(c.reads_with_index, work->reads) << c.query;
    work->indexed = false;
    work->reads = 0;
    EXPECT_TRUE(Tsearch_engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu).search(c.query, false, hits, 100));
    EXPECT_EQ(18u, work->reads) << c.query;
  }
}

// An index found damaged while a search reads it (at its first read or after others answered)
// leaves the work without it, and the search answers as over the work without an index.
TEST_F(SearchTest, AnIndexFoundDamagedWhileReadAnswersAsNone) {
  const uint32_t world = stored_code(STRONGS, Tstrongs_number(std::string("NT:2889")).as_key());
  const uint32_t absent = stored_code(STRONGS, Tstrongs_number(std::string("NT:9")).as_key());
  const std::string queries[] = {"light", "\"only begotten\"", "world or light", "God ~ light",
                                 "love and God", strongs_term("NT:2889")};
  for (const std::string& query : queries) {
    work->indexed = false;
    Tsection_hits plain;
    ASSERT_TRUE(Tsearch_engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu).search(query, false, plain, 1000));
    ASSERT_GT(plain.count(), 0u) << query;
    for (uint32_t sound : {0u, 1u}) {
      SCOPED_TRACE(query + " damaged after " + std::to_string(sound) + " reads");
      work->indexed = true;
      work->sound_reads = sound;
      Tsection_hits hits;
      EXPECT_TRUE(Tsearch_engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu).search(query, false, hits, 1000));
      EXPECT_EQ(keys_of(plain), keys_of(hits));
    }
  }
  work->indexed = false;
  Tsection_hits plain;
  const uint32_t left = Tsearch_engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu).search({absent, world}, &plain, 100);
  ASSERT_GT(plain.count(), 0u);
  for (uint32_t sound : {0u, 1u}) {
    work->indexed = true;
    work->sound_reads = sound;
    Tsection_hits hits;
    EXPECT_EQ(left, Tsearch_engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu).search({absent, world}, &hits, 100))
        << sound;
    EXPECT_EQ(keys_of(plain), keys_of(hits)) << sound;
    work->indexed = true;
    work->sound_reads = sound;
    EXPECT_TRUE(Tsearch_engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu).has_any({absent, world})) << sound;
  }
  work->sound_reads = 0xFFFFFFFFu;
}

// Search by codes returns what is left of the maximum; without a list, whether any occurs.
TEST_F(SearchTest, SearchByCodes) {
  const uint32_t world = stored_code(STRONGS, Tstrongs_number(std::string("NT:2889")).as_key());
  const uint32_t beginning = stored_code(STRONGS, Tstrongs_number(std::string("OT:7225")).as_key());
  const uint32_t absent = stored_code(STRONGS, Tstrongs_number(std::string("NT:9")).as_key());
  const struct {
    std::vector<uint32_t> codes;
    uint32_t maximum;
    bool with_list;
    uint32_t result;
    uint32_t added;
  } cases[] = {
      {{world}, 3, true, 0, 4},       // John 3:16 (1), John 3:17 (3): more than the maximum
      {{beginning}, 5, true, 4, 1},
      {{absent, beginning}, 5, true, 4, 1},
      {{absent}, 5, true, 5, 0},
      {{}, 5, true, 5, 0},
      {{world}, 5, false, 0, 0},
      {{absent}, 5, false, 5, 0},
  };
  for (bool indexed : {false, true}) {
    work->indexed = indexed;
    for (const auto& c : cases) {
      Tsearch_engine engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu);
      Tsection_hits hits;
      EXPECT_EQ(c.result, engine.search(c.codes, c.with_list ? &hits : nullptr, c.maximum));
      EXPECT_EQ(c.added, hits.count());
      EXPECT_EQ(!c.codes.empty() && c.codes.back() != absent, engine.has_any(c.codes));
    }
  }
}

// A work that has not been through the optimizer still names common values, and its compiler
// stored every record through them: a query's words are looked for in that form.
TEST_F(SearchTest, CommonWordsOfAWorkWhoseTextIsNotOptimized) {
  Tblob_base* blob = _create_blob(0, 64);
  Tnumeric_array_base* codes = _create_uintarray(0, 64);
  ASSERT_TRUE(work->read(SECTION_BIBLE_TEXT, BibleInfo.verse("Genesis 1:1"), blob));
  read_code_array(blob, *codes);
  // Every word of Genesis 1:1 ("In the beginning God created the heaven and the earth") is common.
  for (uint32_t i = 0; i < codes->count(); ++i) {
    const uint32_t range = UintConverter->range((*codes)[i]);
    if (range == SHARED_WORDS || range == LOCAL_WORDS || range == LOCAL_WORDS_EX) work->common.push_back((*codes)[i]);
  }
  ASSERT_FALSE(work->common.empty());
  ASSERT_FALSE(work->is_optimized());
  // The records as a compiler stores them with those common values.
  for (const oracle::Tverse& v : search_test::fixture_bible_verses()) {
    const uint32_t key = BibleInfo.verse(v.key);
    ASSERT_TRUE(work->read(SECTION_BIBLE_TEXT, key, blob));
    read_code_array(blob, *codes);
    work->optimize(codes);
    write_code_array(*codes, blob);
    ASSERT_TRUE(work->write(SECTION_BIBLE_TEXT, key, blob));
  }

  const std::vector<oracle::Tverse> verses = search_test::fixture_bible_verses();
  const struct {
    std::string query;
    oracle::Tcount expected;
  } cases[] = {
      {"the", oracle::word("the")},
      {"earth", oracle::word("earth")},
      {"\"the light\"", oracle::phrase("the light")},
      {"\"the earth\"", oracle::phrase("the earth")},
      {"the and Jesus", oracle::all(oracle::word("the"), oracle::word("Jesus"))},
  };
  for (bool indexed : {false, true}) {
    work->indexed = indexed;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.query + (indexed ? " with the index" : " without the index"));
      oracle::Tanswer expected = oracle::answer(verses, c.expected);
      for (std::string& key : expected.keys) key = BibleInfo.verse_as_string(0, BibleInfo.verse(key));
      ASSERT_FALSE(expected.keys.empty());
      Tsearch_engine engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu);
      Tsection_hits hits;
      ASSERT_TRUE(engine.search(c.query, false, hits, 100000));
      EXPECT_EQ(expected.keys, keys_of(hits));
    }
  }
  codes->DestroySelf();
  blob->DestroySelf();
}

// Outside the Bible text a record is searched paragraph by paragraph: hits carry the paragraph
// number and positions from the start of the record; with headings left out, a heading
// paragraph is cleared before the record is cut into paragraphs (so the paragraphs after it
// count one less), but one directly after another heading is searched.
TEST_F(SearchTest, ParagraphsAndHeadings) {
  search_test::write_paragraphs(*work, SECTION_DICTIONARY_TEXT, 0,
                                {"darkness and light", "#bible section heading|light", "light"});
  search_test::write_paragraphs(*work, SECTION_DICTIONARY_TEXT, 1,
                                {"#bible section heading|darkness", "#bible section heading|light"});
  struct Case {
    uint32_t options;
    std::string query;
    std::vector<std::pair<uint32_t, int32_t>> hits;  // key, paragraph
  };
  const Case cases[] = {
      {0, "light", {{0, 0}, {0, 1}, {0, 2}, {1, 1}}},
      {Tsearch::SKIP_HEADINGS, "light", {{0, 0}, {0, 1}, {1, 0}}},
      {Tsearch::SKIP_HEADINGS, "darkness", {{0, 0}}},
      {0, "darkness", {{0, 0}, {1, 0}}},
  };
  Tblob_base* blob = _create_blob(0, 64);
  Tnumeric_array_base* codes = _create_uintarray(0, 64);
  ASSERT_TRUE(work->read(SECTION_DICTIONARY_TEXT, 0, blob));
  read_code_array(blob, *codes);
  std::vector<uint32_t> starts;
  for (uint32_t i = 0; i < codes->count(); ++i)
    if (UintConverter->range((*codes)[i]) == PARAGRAPH_TYPE) starts.push_back(i);
  ASSERT_EQ(3u, starts.size());
  for (bool indexed : {false, true}) {
    work->indexed = indexed;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.query + " options " + std::to_string(c.options));
      Tsearch::set_options(c.options);
      Tsearch_engine engine(id, SECTION_DICTIONARY_TEXT, 0, 0xFFFFFFFFu);
      Tsection_hits hits;
      ASSERT_TRUE(engine.search(c.query, false, hits, 100));
      std::vector<std::pair<uint32_t, int32_t>> found;
      for (uint32_t i = 0; i < hits.count(); ++i) {
        found.emplace_back(hits.record(i)._key, hits.record(i)._paragraph);
        // Positions count from the start of the record: the hit lies in its paragraph.
        if (hits.record(i)._key == 0 && c.options == 0) {
          const int32_t p = hits.record(i)._paragraph;
          EXPECT_GT(hits.record(i)._first, starts[size_t(p)]);
          if (size_t(p) + 1 < starts.size()) EXPECT_LT(hits.record(i)._last, starts[size_t(p) + 1]);
        }
      }
      EXPECT_EQ(c.hits, found);
    }
  }
  codes->DestroySelf();
  blob->DestroySelf();
}

// Footnotes of the searched keys are searched after the keys, with and without the index (even
// when no record of the section holds the word), and the list then names the footnote section.
TEST_F(SearchTest, FootnotesOfTheSearchedKeys) {
  search_test::write_paragraphs(*work, SECTION_FOOTNOTE_TEXT, 0, {"Or, the only son."});
  search_test::write_paragraphs(*work, SECTION_FOOTNOTE_TEXT, 1, {"Or, a daughter."});
  search_test::write_paragraphs(*work, SECTION_FOOTNOTE_TEXT, 2, {"A daughter, a note on a note."});
  const uint32_t table[][2] = {{SECTION_BIBLE_TEXT, BibleInfo.verse("John 3:16")},
                               {SECTION_BIBLE_TEXT, BibleInfo.verse("Genesis 1:1")},
                               {SECTION_FOOTNOTE_TEXT, 0}};
  std::string bytes(sizeof table, '\0');
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 2; ++j) platform::put_le32(&bytes[(i * 2 + j) * 4], table[i][j]);
  work->put(SECTION_GENERAL_DATA, GD_FOOTNOTE_LOCATIONS, bytes);
  struct Case {
    uint32_t options;
    std::string query, range;
    std::vector<std::pair<uint32_t, uint32_t>> hits;  // section, key
    Tsection_id list_section;
  };
  const uint32_t john316 = BibleInfo.verse("John 3:16");
  const Case cases[] = {
      {Tsearch::SEARCH_FOOTNOTES, "son", "John 3",
       {{SECTION_BIBLE_TEXT, john316}, {SECTION_BIBLE_TEXT, john316 + 1}, {SECTION_BIBLE_TEXT, john316 + 2},
        {SECTION_FOOTNOTE_TEXT, 0}},
       SECTION_FOOTNOTE_TEXT},
      {Tsearch::SEARCH_FOOTNOTES, "daughter", "Genesis 1", {{SECTION_FOOTNOTE_TEXT, 1}, {SECTION_FOOTNOTE_TEXT, 2}},
       SECTION_FOOTNOTE_TEXT},
      {Tsearch::SEARCH_FOOTNOTES, "daughter", "John 3", {{SECTION_FOOTNOTE_TEXT, 2}}, SECTION_FOOTNOTE_TEXT},
      {0, "daughter", "Genesis 1", {}, SECTION_BIBLE_TEXT},
  };
  for (bool indexed : {false, true}) {
    work->indexed = indexed;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.query + " " + c.range + (indexed ? " with the index" : ""));
      Tsearch::set_options(c.options);
      const Tbible_reference_list list{std::string_view(c.range)};
      Tsearch_engine engine(id, SECTION_BIBLE_TEXT, list.at(0)->first_key(), list.at(0)->last_key());
      Tsection_hits hits;
      ASSERT_TRUE(engine.search(c.query, false, hits, 100));
      std::vector<std::pair<uint32_t, uint32_t>> found;
      for (uint32_t i = 0; i < hits.count(); ++i) found.emplace_back(hits.record(i)._section, hits.record(i)._key);
      EXPECT_EQ(c.hits, found);
      EXPECT_EQ(c.list_section, hits.section());
    }
  }
}

// The parser's errors reach the engine's caller with their positions in the rewritten text.
TEST_F(SearchTest, InvalidQueriesReportTheParsersError) {
  const struct {
    std::string query;
    bool searched;
    std::string error;
    uint32_t start, stop;
    uint32_t hits;
  } cases[] = {
      {"", false, "Expected '(' or string", 0, 0, 0},
      {"light darkness", false, "Expected operator", 17, 18, 0},
      // A tokenizer error alone leaves the query valid: it is searched, and still reported.
      {"(light", true, "Expected ')'", 17, 17, 7},
  };
  for (const auto& c : cases) {
    Tsearch_engine engine(id, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu);
    Tsection_hits hits;
    EXPECT_EQ(c.searched, engine.search(c.query, false, hits, 100)) << c.query;
    EXPECT_EQ(c.error, engine.error()) << c.query << " -> " << prepare_string(c.query);
    uint32_t start = 0, stop = 0;
    engine.error(start, stop);
    EXPECT_EQ(c.start, start) << prepare_string(c.query);
    EXPECT_EQ(c.stop, stop) << prepare_string(c.query);
    EXPECT_EQ(c.hits, hits.count());
  }
}

}  // namespace
