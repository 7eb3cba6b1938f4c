// Pathmark over works in memory: the fixture Bible, a commentary whose notes name verses,
// chapters and Strong's numbers, and a lexicon of two entries; and the cross references' question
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
#include "engine_store/crossreference.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "fixture_bible_work.h"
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
  void TearDown() override { Pathmarker().hidden_verse_mode() = false; }

  static std::vector<uint32_t> keys_of(const Tsection_hits& hits) {
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < hits.count(); ++i) keys.push_back(hits.record(i)._key);
    return keys;
  }
  static uint32_t strongs_key(const char* text) { return Tstrongs_number(std::string(text)).as_key(); }

  Tengine_test_environment env;
  uint32_t bible = NO_REFERENCE_WORK;
  uint32_t commentary = NO_REFERENCE_WORK;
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

// Without a topic database no text names a topic: every text form answers false.
TEST_F(PathmarkTest, TextsWithoutTopics) {
  Tsection_hits hits;
  EXPECT_FALSE(Pathmarker().fetch(commentary, SECTION_DICTIONARY_TEXT, "God so loved the world", hits, 10));
  EXPECT_FALSE(Pathmarker().is_available(commentary, SECTION_DICTIONARY_TEXT, "God so loved the world"));
  EXPECT_EQ(0u, hits.count());
}

}  // namespace
