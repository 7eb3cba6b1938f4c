// The query terms that name things rather than words, run against a work in memory: BIBLE (the
// verses, chapters and books of a reference and the work's own verse ranges that hold them),
// MARKER and LOCATION (names in the work's tables) and TOPIC (the work's topics, through the
// engine's topic database), each with and without the presearch index.
//
// The work's dictionary text, one code a record:
//   0 VERSE John 3:16       3 VERSE_RANGE 0 (Genesis 1:1-3)    6 LOCATION "Mount Zion"
//   1 CHAPTER John 3        4 VERSE_RANGE 1 (Exodus 1:1-5)     7 TOPIC ABRAHAM
//   2 BOOK Genesis          5 MARKER "m1"                      8 TOPIC ISAAC
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/bible_info.h"
#include "engine_search/query_rewrite.h"
#include "engine_search/search.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "fixture_bible_work.h"
#include "kvtopic/topics.h"
#include "kvutil/uintconv.h"
#include "platform/byte_order.h"
#include "testsupport/engine_env.h"

namespace {

using search_test::Tindexed_work;

class QueryTerms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine's topic database, as its start makes it; the engine frees it at unload.
    TopicDatabase = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
    ASSERT_NE(nullptr, TopicDatabase);
    TopicDatabase->initialize();

    work = new Tindexed_work("notes.kdr");
    work->counted_section = SECTION_DICTIONARY_TEXT;
    for (const char* name : {"m0", "m1"}) work->string_table(SECTION_MARKER_NAMES)->add(name);
    for (const char* name : {"Jerusalem", "Mount Zion"}) work->string_table(SECTION_LOCATIONS)->add(name);
    std::string ranges(8, '\0');
    platform::put_le32(reinterpret_cast<uint8_t*>(ranges.data()), (verse("Gen 1:1") << 16) | verse("Gen 1:3"));
    platform::put_le32(reinterpret_cast<uint8_t*>(ranges.data() + 4), (verse("Exo 1:1") << 16) | verse("Exo 1:5"));
    work->put(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY, ranges);
    id = ReferenceWorkManager->load_cache(work, "notes.kdr");
    ASSERT_NE(NO_REFERENCE_WORK, id);

    Treference_work handle(id);
    Ttopic_interface_base* topics = _create_topicint(&handle, UintConverter, TopicDatabase);
    ASSERT_NE(nullptr, topics);
    for (const char* name : {"ISAAC", "ABRAHAM"}) topics->api_define(const_cast<char*>(name));
    const uint32_t abraham = topics->id("ABRAHAM"), isaac = topics->id("ISAAC");
    topics->DestroySelf();
    TopicDatabase->install(&handle);

    Tuint_converter_base& c = *UintConverter;
    const uint32_t records[] = {
        c.encoded(VERSE, verse("John 3:16")),
        c.encoded(CHAPTER, BibleInfo.chapter_of_verse(verse("John 3:16"))),
        c.encoded(BOOK, BibleInfo.book_of_verse(verse("Gen 1:1"))),
        c.encoded(VERSE_RANGE, 0),
        c.encoded(VERSE_RANGE, 1),
        c.encoded(MARKER, 1),
        c.encoded(LOCATION, 1),
        c.encoded(TOPIC, abraham),
        c.encoded(TOPIC, isaac),
    };
    for (uint32_t key = 0; key < std::size(records); ++key) {
      Tscoped_array codes;
      codes.assign({records[key]});
      Tscoped_blob record;
      write_code_array(*codes.get(), record.get());
      ASSERT_TRUE(work->write(SECTION_DICTIONARY_TEXT, key, record.get()));
    }
  }

  static uint32_t verse(const char* text) { return BibleInfo.verse(text); }

  Tengine_test_environment env;
  Tindexed_work* work = nullptr;
  uint32_t id = NO_REFERENCE_WORK;
};

// Each term of a user's query is marked as verbatim text ("@" below), as a client marks the terms
// it builds, so that the rewrite leaves it whole.
TEST_F(QueryTerms, TermsFindTheRecordsThatNameTheirThing) {
  const struct {
    const char* query;
    bool valid;
    std::vector<uint32_t> keys;
  } cases[] = {
      // A verse: its own code, its chapter's and its book's, and the ranges that hold it.
      {"@BIBLE(John 3:16)", true, {0, 1}},
      {"@BIBLE(John 3:17)", true, {1}},
      {"@BIBLE(Gen 1:2)", true, {2, 3}},
      {"@BIBLE(Gen 1:5)", true, {2}},
      {"@BIBLE(Exo 1:5-7)", true, {4}},
      {"@BIBLE(Gen 1:1; John 3:16)", true, {0, 1, 2, 3}},
      {"@BIBLE(Lev 1:1)", true, {}},
      {"@MARKER(m1)", true, {5}},
      {"@MARKER(m7)", false, {}},
      {"@LOCATION(\"Mount Zion\")", true, {6}},
      {"@LOCATION(Zion)", false, {}},
      {"@TOPIC(Abraham)", true, {7}},
      {"@TOPIC(ISAAC)", true, {8}},
      {"@TOPIC(Moses)", false, {}},
      {"@TOPIC(Abraham) or @MARKER(m1)", true, {5, 7}},
      {"@BIBLE(Gen 1:2) and @BIBLE(Gen 1:3)", true, {2, 3}},
  };
  for (const auto& c : cases) {
    std::string query = c.query;
    for (char& ch : query)
      if (ch == '@') ch = VERBATIM_MARK;
    for (bool indexed : {false, true}) {
      SCOPED_TRACE(std::string(c.query) + (indexed ? " with the index" : " without the index"));
      work->indexed = indexed;
      Tsearch_engine engine(id, SECTION_DICTIONARY_TEXT, 0, 0xFFFFFFFFu);
      Tsection_hits hits;
      EXPECT_EQ(c.valid, engine.search(query, false, hits, 100));
      std::vector<uint32_t> keys;
      for (uint32_t i = 0; i < hits.count(); ++i)
        if (keys.empty() || keys.back() != hits.record(i)._key) keys.push_back(hits.record(i)._key);
      EXPECT_EQ(c.keys, keys);
    }
  }
}

}  // namespace
