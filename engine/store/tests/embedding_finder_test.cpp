// The next/previous embedding finder over records of compiled text codes: the kinds it finds,
// the spans it never looks into, and keys that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_store/engine_globals.h"
#include "engine_store/next_previous_database.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "kvutil/filepointer.h"
#include "work_files.h"

namespace {

class EmbeddingFinder : public ::testing::Test {
 protected:
  EmbeddingFinder() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    work = install_dynamic(env.works() + "/Codes.KDR", false);
    auto code = [](uint32_t range, uint32_t offset) {
      return UintConverter->encoded(range, offset);
    };
    const uint32_t word = code(LOCAL_WORDS, 4);
    // Key 0: word, verse, word, topic. Key 1: a verse between CONTROL 16 and 17, a Strong's
    // number, a topic between CONTROL 18 and 19.
    put(0, {word, code(VERSE, 10), word, code(TOPIC, 2)});
    put(1, {code(CONTROL, 16), code(VERSE, 10), code(CONTROL, 17), code(STRONGS, 3),
            code(CONTROL, 18), code(TOPIC, 2), code(CONTROL, 19)});
  }
  void put(uint32_t key, const std::vector<uint32_t>& codes) {
    const std::string bytes = encode_codes(codes);
    work.write(SECTION_DICTIONARY_TEXT, key, bytes.data(), uint32_t(bytes.size()));
  }

  Tengine_test_environment env;
  Treference_work work;
};

TEST_F(EmbeddingFinder, NextAndPrevious) {
  Tnext_previous_database finder(work.id(), SECTION_DICTIONARY_TEXT, 0, 0);
  constexpr uint32_t NONE = 0xFFFFFFFFu;
  struct Case {
    bool next;
    uint32_t key, position, kind;
    bool found;
    uint32_t found_position, found_kind;
  };
  const Case cases[] = {
      {true, 0, NONE, TAG_ANY, true, 1, TAG_LISTS},
      {true, 0, 1, TAG_ANY, true, 3, TAG_TOPICS},
      {true, 0, 1, TAG_STRONGS_NUM, false, 1, TAG_STRONGS_NUM},
      {true, 0, NONE, TAG_VERSES, true, 1, TAG_LISTS},
      {true, 0, 3, TAG_ANY, false, 3, TAG_ANY},
      {false, 0, 3, TAG_BOOKS, true, 1, TAG_LISTS},
      {false, 0, 3, TAG_TOPICS, false, 3, TAG_TOPICS},
      {false, 0, 0, TAG_ANY, false, 0, TAG_ANY},
      {false, 0, NONE, TAG_ANY, false, NONE, TAG_ANY},
      {false, 0, 1000, TAG_ANY, true, 3, TAG_TOPICS},  // a position past the end
      // Nothing inside the two spans is found.
      {true, 1, NONE, TAG_LISTS, false, NONE, TAG_LISTS},
      {true, 1, NONE, TAG_ANY, true, 3, TAG_STRONGS_NUM},
      {true, 1, 3, TAG_TOPICS, false, 3, TAG_TOPICS},
      {false, 1, 7, TAG_ANY, true, 3, TAG_STRONGS_NUM},
  };
  for (const Case& c : cases) {
    uint32_t position = c.position, kind = c.kind;
    const bool found = c.next ? finder.has_next_embedding(c.key, position, kind)
                              : finder.has_previous_embedding(c.key, position, kind);
    EXPECT_EQ(c.found, found) << c.key << " " << c.position;
    EXPECT_EQ(c.position, position);
    const bool got = c.next ? finder.get_next_embedding(c.key, position, kind)
                            : finder.get_previous_embedding(c.key, position, kind);
    EXPECT_EQ(c.found, got);
    EXPECT_EQ(c.found_position, position) << c.key << " " << c.position;
    EXPECT_EQ(c.found_kind, kind) << c.key << " " << c.position;
  }
}

TEST_F(EmbeddingFinder, KeysThatCannotBeRead) {
  Tnext_previous_database finder(work.id(), SECTION_DICTIONARY_TEXT, 0, 0);
  uint32_t position = 0xFFFFFFFFu, kind = TAG_ANY;
  ASSERT_TRUE(finder.get_next_embedding(0, position, kind));
  EXPECT_EQ(0u, finder.current_key());
  // A key without a record answers false and keeps the key loaded before.
  EXPECT_FALSE(finder.get_next_embedding(9, position, kind));
  EXPECT_EQ(0u, finder.current_key());
  // A change of the record is seen after the cache is dropped.
  put(0, {UintConverter->encoded(STRONGS, 1)});
  position = 0xFFFFFFFFu, kind = TAG_ANY;
  ASSERT_TRUE(finder.get_next_embedding(0, position, kind));
  EXPECT_EQ(TAG_LISTS, kind);
  finder.invalidate_cache();
  position = 0xFFFFFFFFu, kind = TAG_ANY;
  ASSERT_TRUE(finder.get_next_embedding(0, position, kind));
  EXPECT_EQ(TAG_STRONGS_NUM, kind);
  // A work that is not open reads nothing.
  Tnext_previous_database none(NO_REFERENCE_WORK, SECTION_DICTIONARY_TEXT, 0, 0);
  EXPECT_FALSE(none.get_next_embedding(0, position, kind));
}

}  // namespace
