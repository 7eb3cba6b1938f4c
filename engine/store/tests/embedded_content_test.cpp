// Embedded content over a dynamic work: marks paired into content ranges, the messages for
// unpaired marks, the Bible context of a place, the search by Bible reference, and the range
// table kept in the work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_store/embedded_content.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "kvutil/filepointer.h"
#include "work_files.h"

namespace {

uint32_t verse(const char* text) { return Tverse_range(text).first_key(); }

class EmbeddedContent : public ::testing::Test {
 protected:
  // The work has to be installed before the content object is made over it. The logger is passed
  // in so that the tests can read the messages about unpaired marks.
  EmbeddedContent() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    work = install_dynamic(env.works() + "/Embedded.KDR", false);
    content = std::make_unique<Tembedded_content>(&work, UintConverter, &env.logger);
  }
  // The reference code of a mark: one reference of a kind.
  static std::vector<uint32_t> codes(uint32_t kind, uint32_t index) {
    return {UintConverter->encoded(kind, index)};
  }
  // Each mark names its own record through start, so the tests can give marks for different places
  // in any order.
  void mark(uint32_t section, uint32_t key, uint32_t offset, const std::vector<uint32_t>& data,
            bool end) {
    Tscoped_array array;
    array.assign(data);
    content->start(Tsection_id(section), key);
    content->add(offset, array.get(), end);
  }
  std::string context(uint32_t section, uint32_t key, uint32_t offset, uint32_t work_id) {
    Cbible_reference_list list;
    content->get_bible_context(&list, work_id, Tsection_id(section), key, offset);
    return list.as_string(0);
  }

  // Members are destroyed in reverse order, so the content goes before the work. That order is
  // needed because the content writes its range table into the work as it goes.
  Tengine_test_environment env;
  Treference_work work;
  std::unique_ptr<Tembedded_content> content;
};

TEST_F(EmbeddedContent, MarksPairIntoRanges) {
  const std::vector<uint32_t> gen = codes(VERSE, verse("Gen 1:1"));
  const std::vector<uint32_t> exo = codes(CHAPTER, BibleInfo.chapter_of_verse(verse("Exo 2:1")));
  // One record of dictionary text; a passage over two verse records of Bible text.
  mark(SECTION_DICTIONARY_TEXT, 5, 9, gen, true);
  // The end at offset 9 was given before this begin at offset 2. Pairing therefore goes by place
  // and not by the order of the calls.
  mark(SECTION_DICTIONARY_TEXT, 5, 2, gen, false);
  mark(SECTION_BIBLE_TEXT, 10, 4, exo, false);
  mark(SECTION_BIBLE_TEXT, 12, 1, exo, true);
  content->resolve();
  // The ranges are ordered by place, so the Bible passage comes first although it was marked last.
  ASSERT_EQ(2u, content->ranges().size());
  const Tcontent_range& bible = content->ranges()[0];
  EXPECT_EQ(SECTION_BIBLE_TEXT, bible.section);
  EXPECT_EQ(10u, bible.first.key);
  EXPECT_EQ(12u, bible.last.key);
  const Tcontent_range& entry = content->ranges()[1];
  EXPECT_EQ(SECTION_DICTIONARY_TEXT, entry.section);
  EXPECT_EQ(2u, entry.first.offset);
  EXPECT_EQ(9u, entry.last.offset);
  // Each range also has a record of its own in this section, here under keys 0 and 1.
  EXPECT_TRUE(work.has_data(SECTION_EMBEDDED_CONTENT, 0));
  EXPECT_TRUE(work.has_data(SECTION_EMBEDDED_CONTENT, 1));
  EXPECT_TRUE(env.logger.lines.empty());

  struct Case {
    uint32_t section, key, offset;
    const char* context;
  };
  // Both ends belong to a range: offsets 2 and 9 have a context, 10 does not. Bible record 11
  // carries no mark but lies between records 10 and 12, so it is covered, while offset 3 in record
  // 10 comes before the begin at 4.
  const Case cases[] = {
      {SECTION_DICTIONARY_TEXT, 5, 2, "Genesis 1:1"},  {SECTION_DICTIONARY_TEXT, 5, 9, "Genesis 1:1"},
      {SECTION_DICTIONARY_TEXT, 5, 10, ""},            {SECTION_DICTIONARY_TEXT, 4, 5, ""},
      {SECTION_BIBLE_TEXT, 11, 0, "Exodus 2"},         {SECTION_BIBLE_TEXT, 10, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.context, context(c.section, c.key, c.offset, work.id())) << c.key << " " << c.offset;
  // Another work's places are not this object's.
  EXPECT_EQ("", context(SECTION_DICTIONARY_TEXT, 5, 2, work.id() + 1));

  // The table reaches the work when the object goes, and a new one reads it.
  content.reset();
  // The old object has to be reset first. A plain assignment would build the new object before
  // destroying the old one, and it would read the work before the table was written.
  content = std::make_unique<Tembedded_content>(&work, UintConverter, &env.logger);
  EXPECT_EQ(2u, content->ranges().size());
  EXPECT_EQ(2u * Tcontent_range::STORED_SIZE,
            work.data_size(SECTION_GENERAL_DATA, GD_EMBEDDED_CONTENT));
}

TEST_F(EmbeddedContent, UnpairedMarksAreReported) {
  const std::vector<uint32_t> gen = codes(VERSE, verse("Gen 1:1"));
  const std::vector<uint32_t> lev = codes(BOOK, BibleInfo.book_of_verse(verse("Lev 1:1")));
  // Outside Bible and outline text a passage must end in its own record.
  mark(SECTION_DICTIONARY_TEXT, 1, 0, gen, false);
  mark(SECTION_DICTIONARY_TEXT, 2, 0, gen, true);
  // Two begins before one end: the second begin is the first one's partner, then pairs with
  // the end.
  mark(SECTION_DICTIONARY_TEXT, 3, 0, lev, false);
  mark(SECTION_DICTIONARY_TEXT, 3, 5, lev, false);
  mark(SECTION_DICTIONARY_TEXT, 3, 9, lev, true);
  content->resolve();
  // The messages follow the order of the records: entry 1 lacks an end, entry 2 lacks a start, and
  // entry 3 has a begin while another was open.
  ASSERT_EQ(3u, env.logger.lines.size());
  // A find result of 0 means that the line starts with this text; what follows it is not compared.
  EXPECT_EQ(0u, env.logger.lines[0].find("2|Could not find the end of embedded content starting in "));
  EXPECT_EQ(0u, env.logger.lines[1].find("2|Could not find the start of embedded content ending in "));
  EXPECT_EQ(0u, env.logger.lines[2].find("1|INTERNAL: "));
  EXPECT_NE(std::string::npos, env.logger.lines[2].find(" was still active."));
  // Both ranges come from entry 3, one from 0 to 5 and one from 5 to 9. The unpaired marks of
  // entries 1 and 2 yield none.
  ASSERT_EQ(2u, content->ranges().size());
  EXPECT_EQ(5u, content->ranges()[0].last.offset);
  EXPECT_EQ(9u, content->ranges()[1].last.offset);
  EXPECT_EQ("Leviticus", context(SECTION_DICTIONARY_TEXT, 3, 7, work.id()));
}

TEST_F(EmbeddedContent, SearchByBibleReference) {
  // The code of a verse range holds just an index, so the range must be added to the same work
  // whose marks refer to it.
  const uint32_t range_index = work.api_add_verse_range("Gen 1:2-6");
  const std::vector<uint32_t> chapter = codes(CHAPTER, BibleInfo.chapter_of_verse(verse("Gen 1:1")));
  const std::vector<uint32_t> passage = codes(VERSE_RANGE, range_index);
  mark(SECTION_DICTIONARY_TEXT, 3, 0, chapter, false);
  mark(SECTION_DICTIONARY_TEXT, 3, 4, chapter, true);
  mark(SECTION_BIBLE_TEXT, 20, 0, passage, false);
  mark(SECTION_BIBLE_TEXT, 23, 0, passage, true);
  content->resolve();

  struct Case {
    const char* query;
    uint32_t section;
    int32_t max_hits;
    std::vector<uint32_t> keys;
  };
  // Records 21 and 22 are hits although the marks stand in 20 and 23. A limit of -1 returns all
  // four, 2 stops after the first two, and 0 returns nothing. Gen 1:1-3 overlaps Gen 1:2-6 but
  // begins before it, so it does not match.
  const Case cases[] = {
      {"Gen 1:2-3", SECTION_DICTIONARY_TEXT, -1, {3}},
      {"Gen 1:2-3", SECTION_BIBLE_TEXT, -1, {20, 21, 22, 23}},
      {"Gen 1:2-3", SECTION_BIBLE_TEXT, 2, {20, 21}},
      {"Gen 1:2-3", SECTION_BIBLE_TEXT, 0, {}},
      {"Gen 1:1-3", SECTION_BIBLE_TEXT, -1, {}},  // not inside the range's context
      {"Gen 2:1", SECTION_DICTIONARY_TEXT, -1, {}},
  };
  for (const Case& c : cases) {
    Cbible_reference_list query;
    query = c.query;
    Csection_hits hits;
    const int32_t added = content->search(&query, Tsection_id(c.section), &hits, c.max_hits);
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < hits.count(); ++i) {
      // Indexing hands over a hit that the caller must delete, as the end of the loop does.
      Tsection_hit_base* hit = hits[i];
      keys.push_back(hit->key());
      EXPECT_EQ(1u, hit->first());
      delete hit;
    }
    EXPECT_EQ(c.keys, keys) << c.query << " " << c.section;
    // The return value is the number of hits added, so it has to agree with the list after the
    // limit was applied.
    EXPECT_EQ(int32_t(c.keys.size()), added);
  }
}

TEST_F(EmbeddedContent, AWorkWithoutRangesStaysUnwritten) {
  EXPECT_TRUE(content->ranges().empty());
  content.reset();
  // An object without ranges leaves no empty table behind when it is destroyed.
  EXPECT_EQ(0u, work.data_size(SECTION_GENERAL_DATA, GD_EMBEDDED_CONTENT));
  // A damaged table keeps its whole ranges.
  const std::string bytes(Tcontent_range::STORED_SIZE + 7, '\0');
  work.write(SECTION_GENERAL_DATA, GD_EMBEDDED_CONTENT, bytes.data(), uint32_t(bytes.size()));
  Tembedded_content again(&work, UintConverter, nullptr);
  EXPECT_EQ(1u, again.ranges().size());
}

}  // namespace
