// Cross references between passages and the places of a Bible, a commentary and a dictionary
// whose entry holds embedded content.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_store/crossreference.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "kvutil/filepointer.h"
#include "work_files.h"

namespace {

// Takes the first key of the parsed range. The tests pass single verses, so the result is that
// verse's own key; a text such as Gen 1:1-3 would give the key of Gen 1:1.
uint32_t verse(const char* text) { return Tverse_range(text).first_key(); }

class CrossReference : public ::testing::Test {
 protected:
  // The finder member is built before this body runs, so the works are installed after it and it
  // has to look them up by id when a test asks.
  CrossReference() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    // A Bible with Gen 1:1 and Gen 1:3.
    bible = install_dynamic(env.works() + "/Bible.KDR", false);
    // The size 2 counts the terminating zero of "v". Gen 1:2 is left out on purpose of the cases
    // below, which need a verse that the Bible lacks.
    for (const char* v : {"Gen 1:1", "Gen 1:3"}) bible.write(SECTION_BIBLE_TEXT, verse(v), "v", 2);
    // A commentary with a note on Gen 1:1-3 and one on Gen 1.
    notes = install_dynamic(env.works() + "/Notes.KDR", false);
    // Only the range is added and no note text is written under it, so the range note cases below
    // rest on the range alone.
    range_key = notes.api_add_verse_range("Gen 1:1-3");
    notes.write(SECTION_CHAPTER_COMMENTARY, BibleInfo.chapter_of_verse(verse("Gen 1:1")), "c", 2);
    // A dictionary whose entry 4 is about Genesis 1 from offset 2 to 8.
    dictionary = install_dynamic(env.works() + "/Dictionary.KDR", false);
    dictionary.write(SECTION_DICTIONARY_TEXT, 4, "entry", 6);
    {
      // The block ends this object's life before a test body starts. Its range table reaches the
      // work when it is destroyed, so without the block the finder could look before the table is
      // there.
      Tembedded_content content(&dictionary, UintConverter, nullptr);
      Tscoped_array codes;
      codes.assign({UintConverter->encoded(CHAPTER, BibleInfo.chapter_of_verse(verse("Gen 1:1")))});
      // Sets the record that the following add calls refer to; those calls give just an offset.
      content.start(SECTION_DICTIONARY_TEXT, 4);
      // The flag tells a begin (false) from an end (true). Both marks carry the same codes, which
      // is what lets them pair into the range 2 to 8.
      content.add(2, codes.get(), false);
      content.add(8, codes.get(), true);
    }
  }
  // Turns each hit into "key first-last", so that a whole result can be compared as a list of
  // strings. Each hit taken from the list belongs to the caller, hence the unique_ptr, while the
  // list itself is released through DestroySelf.
  std::vector<std::string> hits_of(const char* passages, const Treference_work& work,
                                   uint32_t section) {
    Cbible_reference_list list;
    list = passages;
    Tsection_hits_base* hits = finder.get_bible_hits(&list, work.id(), section);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < hits->count(); ++i) {
      std::unique_ptr<Tsection_hit_base> hit((*hits)[i]);
      out.push_back(std::to_string(hit->key()) + " " + std::to_string(hit->first()) + "-" +
                    std::to_string(hit->last()));
    }
    hits->DestroySelf();
    return out;
  }
  std::string context_of(const Treference_work& work, uint32_t section, uint32_t key,
                         uint32_t offset) {
    Tbible_reference_list_base* list = finder.get_bible_context(work.id(), section, key, offset);
    // The text is copied into a string before the list that produced it is released.
    const std::string text = list->as_string(0);
    list->DestroySelf();
    return text;
  }
  bool available(const char* passages, const std::vector<uint32_t>& works,
                 const std::vector<uint32_t>& sections) {
    Cbible_reference_list list;
    list = passages;
    return finder.is_bible_available(&list, works, sections);
  }

  // The environment is declared first and so destroyed last, after the works and the finder that
  // depend on it. The finder takes the address of the commentary manager, which therefore has to
  // be declared before it.
  Tengine_test_environment env;
  Treference_work bible, notes, dictionary;
  uint32_t range_key = 0;
  Tcommentary_manager commentaries;
  Tcrossreference finder{&commentaries};
};

TEST_F(CrossReference, HitsOfPassages) {
  const std::string gen11 = std::to_string(verse("Gen 1:1"));
  const std::string chapter = std::to_string(BibleInfo.chapter_of_verse(verse("Gen 1:1")));
  // Only the first verse of each passage is looked up in a Bible.
  EXPECT_EQ((std::vector<std::string>{gen11 + " 0-0"}), hits_of("Gen 1:1-2; Gen 1:2-3", bible, 1));
  // Range notes carry offset 1, chapter notes 0.
  EXPECT_EQ((std::vector<std::string>{std::to_string(range_key) + " 1-1"}),
            hits_of("Gen 1:2", notes, SECTION_VERSE_RANGE_COMMENTARY));
  // The note was stored from Gen 1:1 but is found from Gen 1:2, because both verses lead to the
  // same chapter key.
  EXPECT_EQ((std::vector<std::string>{chapter + " 0-0"}),
            hits_of("Gen 1:2", notes, SECTION_CHAPTER_COMMENTARY));
  // No book note was written, and the chapter note does not stand in for one.
  EXPECT_TRUE(hits_of("Gen 1:2", notes, SECTION_BOOK_COMMENTARY).empty());
  // Other sections through the embedded content.
  EXPECT_EQ((std::vector<std::string>{"4 1-1"}),
            hits_of("Gen 1:5", dictionary, SECTION_DICTIONARY_TEXT));
  EXPECT_TRUE(hits_of("Gen 2:5", dictionary, SECTION_DICTIONARY_TEXT).empty());
}

TEST_F(CrossReference, ContextOfAPlace) {
  EXPECT_EQ("Genesis 1:1", context_of(bible, SECTION_BIBLE_TEXT, verse("Gen 1:1"), 0));
  EXPECT_EQ("Genesis 1:1-3", context_of(notes, SECTION_VERSE_RANGE_COMMENTARY, range_key, 0));
  // Offset 5 lies between the marks at 2 and 8. Offset 9 is past the end mark, and entry 5 has no
  // marks, so the next two places have no context.
  EXPECT_EQ("Genesis 1", context_of(dictionary, SECTION_DICTIONARY_TEXT, 4, 5));
  EXPECT_EQ("", context_of(dictionary, SECTION_DICTIONARY_TEXT, 4, 9));
  EXPECT_EQ("", context_of(dictionary, SECTION_DICTIONARY_TEXT, 5, 5));
}

TEST_F(CrossReference, Availability) {
  struct Case {
    const char* passages;
    std::vector<uint32_t> works, sections;
    bool available;
  };
  // Works and sections have the same length in each row. In the Gen 1:7 row the Bible lacks the
  // verse, so the answer comes from the dictionary, whose passage covers the whole chapter: one
  // match is enough.
  const Case cases[] = {
      {"Gen 1:3", {77, bible.id()}, {1, SECTION_BIBLE_TEXT}, true},  // 77 is no work: skipped
      {"Gen 1:2", {bible.id()}, {SECTION_BIBLE_TEXT}, false},
      {"Gen 1:2", {notes.id()}, {SECTION_VERSE_RANGE_COMMENTARY}, true},
      {"Exo 1:1", {notes.id()}, {SECTION_CHAPTER_COMMENTARY}, false},
      {"Gen 1:7", {bible.id(), dictionary.id()}, {SECTION_BIBLE_TEXT, SECTION_DICTIONARY_TEXT}, true},
      {"Exo 1:1", {dictionary.id()}, {SECTION_DICTIONARY_TEXT}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.available, available(c.passages, c.works, c.sections)) << c.passages;
}

}  // namespace
