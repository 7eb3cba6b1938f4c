// Pathmark over works in memory: the fixture Bible, a commentary whose notes name verses,
// chapters and Strong's numbers, and a lexicon of two entries; the order in which several target
// works are searched; the verse ranges of a target that hold a verse; topics found in texts,
// dictionary entries and topic keys through a topic database; and the cross references' question
// of a dictionary that names a hidden verse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/encoder.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_search/pathmark.h"
#include "engine_store/cache.h"
#include "engine_store/crossreference.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "fixture_bible_work.h"
#include "kvtopic/topics.h"
#include "platform/byte_order.h"
#include "testsupport/engine_env.h"
#include "testsupport/text_tokenizer.h"

namespace {

using search_test::Tindexed_work;

class PathmarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    auto* bible_work = new Tindexed_work("bible.kdr");
    search_test::write_fixture_bible(*bible_work);
    bible = ReferenceWorkManager->load_cache(bible_work, "bible.kdr");

    // Notes 0-3: on John 3:16, on the chapter John 3, on Genesis 1:1, on agape (G26).
    auto* notes = new Tindexed_work("notes.kdr");
    {
      search_test::Tmemory_text_work text(*notes);
      Tencoder encoder(&text, UintConverter, SharedWords);
      const auto note = [&](uint32_t key, auto&& mention) {
        encoder.add_paragraph();
        encode_utf8_text(encoder, "See ");
        mention();
        encoder.write(Tsection(SECTION_DICTIONARY_TEXT), key);
      };
      note(0, [&] { encoder.add_verse("John 3:16"); });
      note(1, [&] { encoder.add_chapter("John 3"); });
      note(2, [&] { encoder.add_verse("Genesis 1:1"); });
      note(3, [&] { encoder.add_strongs("NT:26"); });
    }
    commentary = ReferenceWorkManager->load_cache(notes, "notes.kdr");
    ASSERT_NE(bible, NO_REFERENCE_WORK);
    ASSERT_NE(commentary, NO_REFERENCE_WORK);
  }
  void TearDown() override {
    Pathmarker().hidden_verse_mode() = false;
    Pathmarker().set_topic_database(nullptr);
    if (topics) topics->DestroySelf();
  }

  // Records of one code each, written as the compiler writes a record.
  static void put_codes(Tmemory_reference_work& work, Tsection_id section,
                        const std::vector<uint32_t>& records) {
    for (uint32_t key = 0; key < records.size(); ++key) {
      Tscoped_array codes;
      codes.assign({records[key]});
      Tscoped_blob record;
      write_code_array(*codes.get(), record.get());
      ASSERT_TRUE(work.write(section, key, record.get()));
    }
  }
  static uint32_t code(uint32_t range, uint32_t offset) { return UintConverter->encoded(range, offset); }

  static std::vector<uint32_t> keys_of(const Tsection_hits& hits) {
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < hits.count(); ++i) keys.push_back(hits.record(i)._key);
    return keys;
  }
  static uint32_t strongs_key(const char* text) { return Tstrongs_number(std::string(text)).as_key(); }

  Tengine_test_environment env;
  uint32_t bible = NO_REFERENCE_WORK;
  uint32_t commentary = NO_REFERENCE_WORK;
  Ttopic_database_base* topics = nullptr;
};

// From a verse: the notes that name the verse or its chapter; from a Strong's entry: the verses
// and notes that carry the number; from a chapter commentary: the notes on the chapter.
TEST_F(PathmarkTest, FromKeysIntoOtherWorks) {
  const uint32_t john316 = BibleInfo.verse("John 3:16");
  const uint32_t genesis11 = BibleInfo.verse("Genesis 1:1");
  struct Case {
    const char* name;
    uint32_t target;
    Tsection_id target_section;
    uint32_t source;
    Tsection_id source_section;
    std::vector<uint32_t> keys;
    std::vector<uint32_t> found;
  };
  const Case cases[] = {
      {"John 3:16 into the notes", commentary, SECTION_DICTIONARY_TEXT, bible, SECTION_BIBLE_TEXT, {john316}, {0, 1}},
      {"John 3:17 into the notes (its chapter)", commentary, SECTION_DICTIONARY_TEXT, bible, SECTION_BIBLE_TEXT,
       {john316 + 1}, {1}},
      {"Genesis 1:1 into the notes", commentary, SECTION_DICTIONARY_TEXT, bible, SECTION_BIBLE_TEXT, {genesis11}, {2}},
      {"G26 into the Bible", bible, SECTION_BIBLE_TEXT, commentary, SECTION_STRONGS_TEXT, {strongs_key("NT:26")},
       {BibleInfo.verse("Jude 1:2"), BibleInfo.verse("Jude 1:12"), BibleInfo.verse("Jude 1:21")}},
      {"G26 into the notes", commentary, SECTION_DICTIONARY_TEXT, commentary, SECTION_STRONGS_TEXT,
       {strongs_key("NT:26")}, {3}},
      {"the chapter commentary on John 3", commentary, SECTION_DICTIONARY_TEXT, commentary,
       SECTION_CHAPTER_COMMENTARY, {john316}, {1}},
      {"a section that is not text", commentary, SECTION_TOPIC_NAMES, bible, SECTION_BIBLE_TEXT, {john316}, {}},
      {"a work that is not there", 77, SECTION_DICTIONARY_TEXT, bible, SECTION_BIBLE_TEXT, {john316}, {}},
  };
  for (const Case& c : cases) {
    Tsection_hits hits;
    EXPECT_FALSE(Pathmarker().fetch(c.target, c.target_section, c.source, c.source_section, c.keys, hits, 10))
        << c.name;
    EXPECT_EQ(c.found, keys_of(hits)) << c.name;
    EXPECT_EQ(!c.found.empty(), Pathmarker().is_available(c.source, c.source_section, c.keys,
                                                          {{c.target, c.target_section}}))
        << c.name;
  }
}

// The allowance: a fetch whose hits reach the maximum answers true; hits are appended, never
// cleared, and those already in the list stop the search early without using the allowance up.
TEST_F(PathmarkTest, TheMaximumIsTheAllowance) {
  const std::vector<uint32_t> g26 = {strongs_key("NT:26")};
  Tsection_hits hits;
  EXPECT_TRUE(Pathmarker().fetch(bible, SECTION_BIBLE_TEXT, commentary, SECTION_STRONGS_TEXT, g26, hits, 2));
  EXPECT_EQ(2u, hits.count());
  Tsection_hits prefilled;
  prefilled.add(bible, SECTION_BIBLE_TEXT, 1, 0, 0, 0);
  EXPECT_FALSE(Pathmarker().fetch(bible, SECTION_BIBLE_TEXT, commentary, SECTION_STRONGS_TEXT, g26, prefilled, 2));
  EXPECT_EQ(2u, prefilled.count());
  Tsection_hits none;
  EXPECT_FALSE(Pathmarker().fetch(bible, SECTION_BIBLE_TEXT, commentary, SECTION_STRONGS_TEXT, g26, none, 0));
  EXPECT_EQ(0u, none.count());
}

// In hidden-verse mode a verse gives only its hidden-verse code, which no note here carries.
TEST_F(PathmarkTest, HiddenVerseMode) {
  Pathmarker().hidden_verse_mode() = true;
  const uint32_t john316 = BibleInfo.verse("John 3:16");
  Tsection_hits hits;
  EXPECT_FALSE(Pathmarker().fetch(commentary, SECTION_DICTIONARY_TEXT, bible, SECTION_BIBLE_TEXT, {john316}, hits, 10));
  EXPECT_EQ(0u, hits.count());
  EXPECT_EQ((std::vector<uint32_t>{UintConverter->encoded(HIDDEN_VERSE, john316)}),
            Pathmarker().codes_of_keys(bible, SECTION_BIBLE_TEXT, {john316}));
}

// The cross references ask Pathmark whether a dictionary text section has something for
// passages, in hidden-verse mode: an entry that names John 3:16 as a hidden verse answers for the
// verse; the notes, which name it openly, do not (nor does their embedded content, which they
// have none of). Pathmark's own mode is as it was afterwards.
TEST_F(PathmarkTest, CrossReferencesAskOfDictionaryTextsInHiddenVerseMode) {
  auto* hidden = new Tindexed_work("hidden.kdr");
  {
    Tscoped_array codes;
    codes.assign({UintConverter->encoded(CONTROL, CONTROL_BEGIN_HIDDEN),
                  UintConverter->encoded(HIDDEN_VERSE, BibleInfo.verse("John 3:16")),
                  UintConverter->encoded(CONTROL, CONTROL_END_HIDDEN)});
    Tscoped_blob record;
    write_code_array(*codes.get(), record.get());
    ASSERT_TRUE(hidden->write(SECTION_DICTIONARY_TEXT, 0, record.get()));
  }
  const uint32_t dictionary = ReferenceWorkManager->load_cache(hidden, "hidden.kdr");
  ASSERT_NE(dictionary, NO_REFERENCE_WORK);
  Tcrossreference finder(CommentaryManager);
  struct Case {
    const char* passages;
    uint32_t work;
    bool available;
  } cases[] = {
      {"John 3:16", dictionary, true},
      {"Genesis 1:1; John 3:16", dictionary, true},  // any passage's first verse
      {"John 3:15-16", dictionary, false},           // only the first verse of a passage counts
      {"Genesis 1:1", dictionary, false},
      {"John 3:16", commentary, false},              // named openly: not a hidden verse
  };
  for (bool mode : {false, true}) {
    Pathmarker().hidden_verse_mode() = mode;
    for (const Case& c : cases) {
      Cbible_reference_list list;
      list = c.passages;
      EXPECT_EQ(c.available, finder.is_bible_available(&list, {c.work}, {SECTION_DICTIONARY_TEXT})) << c.passages;
      EXPECT_EQ(mode, Pathmarker().hidden_verse_mode()) << c.passages;
    }
  }
}

// Several targets are searched static works with a presearch index first, then other static
// works, then dynamic ones, whatever order they are given in; the search stops at the first that
// uses the allowance up. Which works were searched (their record read, or their index asked)
// shows the order: each target has one record, which names John 3:16 or Genesis 1:1.
TEST_F(PathmarkTest, TargetsWithAnIndexFirstThenStaticThenDynamic) {
  Tindexed_work* works[3] = {new Tindexed_work("dynamic.kdr"), new Tindexed_work("static.ksr"),
                             new Tindexed_work("indexed.ksr")};
  works[2]->indexed = true;
  std::vector<Tpathmarker::Ttarget> targets;
  for (Tindexed_work* w : works) {
    w->counted_section = SECTION_DICTIONARY_TEXT;
    // A static work is registered when it asks for this engine's version.
    w->put(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, std::string("\x04\x00\x00", 3));
    const uint32_t id = ReferenceWorkManager->load_cache(w, w->file_name());
    ASSERT_NE(NO_REFERENCE_WORK, id);
    targets.push_back({id, SECTION_DICTIONARY_TEXT});
  }
  const uint32_t john316 = BibleInfo.verse("John 3:16");
  const struct {
    const char* holding;  // the targets whose record names John 3:16: d(ynamic), s(tatic), i(ndexed)
    bool found;
    bool searched[3];  // the dynamic, the static and the indexed work
  } cases[] = {
      {"dsi", true, {false, false, true}},
      {"ds", true, {false, true, true}},
      {"d", true, {true, true, true}},
      {"", false, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holding);
    const std::string holding = c.holding;
    for (int i = 0; i < 3; ++i) {
      const bool holds = holding.find("dsi"[i]) != std::string::npos;
      put_codes(*works[i], SECTION_DICTIONARY_TEXT, {code(VERSE, holds ? john316 : BibleInfo.verse("Gen 1:1"))});
      works[i]->reads = works[i]->index_reads = 0;
    }
    EXPECT_EQ(c.found, Pathmarker().is_available(bible, SECTION_BIBLE_TEXT, {john316}, targets));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(c.searched[i], works[i]->reads + works[i]->index_reads > 0) << works[i]->file_name();
  }
}

// A verse also stands for the target's own verse ranges that hold it: the records that name such
// a range are found with those that name the verse.
TEST_F(PathmarkTest, AVerseFindsTheTargetsRangesThatHoldIt) {
  auto* notes = new Tindexed_work("ranges.kdr");
  std::string ranges(8, '\0');
  platform::put_le32(reinterpret_cast<uint8_t*>(ranges.data()),
                     (BibleInfo.verse("Gen 1:1") << 16) | BibleInfo.verse("Gen 1:3"));
  platform::put_le32(reinterpret_cast<uint8_t*>(ranges.data() + 4),
                     (BibleInfo.verse("John 3:1") << 16) | BibleInfo.verse("John 3:21"));
  notes->put(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY, ranges);
  put_codes(*notes, SECTION_DICTIONARY_TEXT,
            {code(VERSE_RANGE, 0), code(VERSE_RANGE, 1), code(VERSE, BibleInfo.verse("Gen 1:2"))});
  const uint32_t target = ReferenceWorkManager->load_cache(notes, "ranges.kdr");
  ASSERT_NE(NO_REFERENCE_WORK, target);
  const uint32_t genesis12 = BibleInfo.verse("Gen 1:2");
  EXPECT_EQ((std::vector<uint32_t>{code(VERSE, genesis12), code(VERSE_RANGE, 0)}),
            Pathmarker().to_local(target, {code(VERSE, genesis12)}));
  const struct {
    const char* verse;
    std::vector<uint32_t> found;
  } cases[] = {
      {"Gen 1:2", {0, 2}},
      {"Gen 1:3", {0}},
      {"John 3:16", {1}},
      {"Gen 1:4", {}},
  };
  for (const auto& c : cases) {
    Tsection_hits hits;
    Pathmarker().fetch(target, SECTION_DICTIONARY_TEXT, bible, SECTION_BIBLE_TEXT, {BibleInfo.verse(c.verse)}, hits, 10);
    EXPECT_EQ(c.found, keys_of(hits)) << c.verse;
  }
}

// With a topic database the text, dictionary and topic forms give codes: the topics named in a
// text, the topic of a dictionary entry's name and the topic of a topic key, each found in the
// target by the target's own number for the topic.
//   Names (source): topics ISAAC, ABRAHAM, MOSES; dictionary entries ABRAHAM 0, NOAH 1
//   Notes (target): topics MOSES, ABRAHAM; records 0 ABRAHAM, 1 MOSES, 2 Genesis 1:1
TEST_F(PathmarkTest, TopicsOfTextsEntriesAndTopicKeys) {
  topics = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
  ASSERT_NE(nullptr, topics);
  topics->initialize();
  auto define = [&](Tindexed_work* work, const char* file, const std::vector<const char*>& names) {
    const uint32_t id = ReferenceWorkManager->load_cache(work, file);
    EXPECT_NE(NO_REFERENCE_WORK, id);
    Treference_work handle(id);
    Ttopic_interface_base* ti = _create_topicint(&handle, UintConverter, topics);
    for (const char* name : names) ti->api_define(const_cast<char*>(name));
    ti->DestroySelf();
    topics->install(&handle);
    return id;
  };
  // A work's own number for a topic.
  auto local = [&](uint32_t work, const char* name) {
    Treference_work handle(work);
    Ttopic_interface_base* ti = _create_topicint(&handle, UintConverter, topics);
    const uint32_t id = ti->id(name);
    ti->DestroySelf();
    return id;
  };
  auto* source = new Tindexed_work("names.kdr");
  for (const char* entry : {"ABRAHAM", "NOAH"}) source->string_table(SECTION_DICTIONARY_ENTRIES)->add(entry);
  const uint32_t names = define(source, "names.kdr", {"ISAAC", "ABRAHAM", "MOSES"});
  auto* target = new Tindexed_work("topics.kdr");
  const uint32_t notes = define(target, "topics.kdr", {"MOSES", "ABRAHAM"});
  put_codes(*target, SECTION_DICTIONARY_TEXT,
            {code(TOPIC, local(notes, "ABRAHAM")), code(TOPIC, local(notes, "MOSES")),
             code(VERSE, BibleInfo.verse("Gen 1:1"))});
  Pathmarker().set_topic_database(topics);

  const struct {
    const char* text;
    std::vector<uint32_t> found;
  } texts[] = {
      {"Abraham went out", {0}},
      {"Moses, and after him Abraham", {0, 1}},
      {"Isaac was not in the notes", {}},
      {"Noah names no topic", {}},
  };
  for (const auto& t : texts) {
    Tsection_hits hits;
    EXPECT_FALSE(Pathmarker().fetch(notes, SECTION_DICTIONARY_TEXT, t.text, hits, 10)) << t.text;
    EXPECT_EQ(t.found, keys_of(hits)) << t.text;
    EXPECT_EQ(!t.found.empty(), Pathmarker().is_available(notes, SECTION_DICTIONARY_TEXT, t.text)) << t.text;
  }
  const struct {
    const char* what;
    Tsection_id section;
    uint32_t key;
    std::vector<uint32_t> found;
  } keys[] = {
      {"the entry ABRAHAM", SECTION_DICTIONARY_TEXT, 0, {0}},
      {"the entry NOAH, no topic", SECTION_DICTIONARY_TEXT, 1, {}},
      {"the topic MOSES", SECTION_TOPIC_TEXT, local(names, "MOSES"), {1}},
      {"the topic ABRAHAM", SECTION_TOPIC_TEXT, local(names, "ABRAHAM"), {0}},
      {"the topic ISAAC, not in the notes", SECTION_TOPIC_TEXT, local(names, "ISAAC"), {}},
  };
  for (const auto& k : keys) {
    Tsection_hits hits;
    Pathmarker().fetch(notes, SECTION_DICTIONARY_TEXT, names, k.section, {k.key}, hits, 10);
    EXPECT_EQ(k.found, keys_of(hits)) << k.what;
    EXPECT_EQ(!k.found.empty(), Pathmarker().is_available(names, k.section, {k.key}, {{notes, SECTION_DICTIONARY_TEXT}}))
        << k.what;
  }
}

// Without a topic database no text names a topic: every text form answers false.
TEST_F(PathmarkTest, TextsWithoutTopics) {
  Tsection_hits hits;
  EXPECT_FALSE(Pathmarker().fetch(commentary, SECTION_DICTIONARY_TEXT, "God so loved the world", hits, 10));
  EXPECT_FALSE(Pathmarker().is_available(commentary, SECTION_DICTIONARY_TEXT, "God so loved the world"));
  EXPECT_EQ(0u, hits.count());
}

}  // namespace
