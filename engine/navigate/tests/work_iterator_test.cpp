// The key iterator and the merging of attachment lists, over a work held in memory.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "engine_navigate/work_iterator.h"
#include "iterator_fixture.h"
#include "navigate_fixture.h"

namespace {

using namespace navigate_test;

// Keys 3, 5 and 8 hold the same three codes and key 9 a single one; the gaps between them let the
// tests tell a step to the next stored key from a step by one. The environment is declared before
// the work, so it is built first and destroyed last.
class WorkIteratorTest : public ::testing::Test {
 protected:
  WorkIteratorTest() {
    for (uint32_t key : {3u, 5u, 8u}) w.put_codes(SECTION_GENERAL_TEXT, key, {10, 20, 30});
    w.put_codes(SECTION_GENERAL_TEXT, 9, {40});
  }
  Tengine_test_environment env;
  Installed_work w;
};

TEST_F(WorkIteratorTest, KeysInsideTheRange) {
  Treference_work_iterator it(w.handle, Tsection(SECTION_GENERAL_TEXT));
  EXPECT_EQ(it.first(), 3u);
  EXPECT_EQ(it.last(), 9u);
  // Key 9 stays stored but now lies past the range, so the table below expects it to be refused
  // just like the missing key 2.
  it.set_last(8);
  ASSERT_TRUE(it.set_key(5));
  // The rows share one iterator and run in order: a refused key must leave the position alone, and
  // the last row leaves it on 8, where the steps below begin.
  const struct {
    uint32_t key;
    bool taken;
  } keys[] = {{2, false}, {9, false}, {NO_KEY, false}, {3, true}, {8, true}};
  for (const auto& k : keys) {
    const uint32_t before = it.key();
    EXPECT_EQ(it.set_key(k.key), k.taken) << k.key;
    EXPECT_EQ(it.key(), k.taken ? k.key : before) << k.key;
  }
  EXPECT_FALSE(++it);  // 8 is the range's last key
  EXPECT_EQ(it.key(), 8u);
  EXPECT_TRUE(--it);
  EXPECT_EQ(it.key(), 5u);
  EXPECT_TRUE(--it);
  EXPECT_FALSE(--it);
  EXPECT_EQ(it.key(), 3u);
  // The count covers 3, 5 and 8 without the excluded 9; indexes start at 0, so index 2 is key 8.
  EXPECT_EQ(it.key_count(), 3u);
  EXPECT_EQ(it.index_to_key(2), 8u);

  // The 99 must be gone afterwards: a read replaces the vector's contents instead of appending.
  std::vector<uint32_t> codes{99};
  EXPECT_TRUE(it.read(codes));
  EXPECT_EQ(codes, (V{10, 20, 30}));
}

TEST_F(WorkIteratorTest, AReadOnlyWorkKeepsTheIteratorReadOnly) {
  Treference_work_iterator it(w.handle, Tsection(SECTION_GENERAL_TEXT));
  EXPECT_FALSE(it.read_only());
  it.set_read_only(true);
  EXPECT_TRUE(it.read_only());
  it.set_read_only(false);
  EXPECT_FALSE(it.read_only());
  // An iterator made once the work is flagged starts read-only, and clearing its own switch does
  // not lift that.
  w.work->set_read_only_flag(true);
  Treference_work_iterator locked(w.handle, Tsection(SECTION_GENERAL_TEXT));
  EXPECT_TRUE(locked.read_only());
  locked.set_read_only(false);
  EXPECT_TRUE(locked.read_only());
}

TEST_F(WorkIteratorTest, AttachmentsAreMergedAtTheirOffsets) {
  Tmerging_iterator it(w.handle, Tsection(SECTION_GENERAL_TEXT));
  const uint32_t S = it.MERGE_START, E = it.MERGE_STOP;
  const uint32_t OTHER = SECTION_GENERAL_DATA;
  // Offsets count the key's own codes, not the merged output: in the row with several offsets, 3
  // still means behind 30 although three codes were already inserted after 10.
  const struct {
    const char* name;
    std::vector<std::vector<Attachment>> lists;  // one entry per attached list
    V expected;
  } cases[] = {
      {"no list", {}, {10, 20, 30}},
      {"one at offset 1", {{{5, SECTION_GENERAL_TEXT, 1, {7, 8}}}}, {10, S, 7, 8, E, 20, 30}},
      {"two lists at offset 0, in attach order",
       {{{5, SECTION_GENERAL_TEXT, 0, {1}}}, {{5, SECTION_GENERAL_TEXT, 0, {2}}}},
       {S, 1, E, S, 2, E, 10, 20, 30}},
      {"one list, several offsets",
       {{{5, SECTION_GENERAL_TEXT, 1, {1}}, {5, SECTION_GENERAL_TEXT, 3, {3}}}},
       {10, S, 1, E, 20, 30, S, 3, E}},
      {"another section is dropped",
       {{{5, OTHER, 1, {1}}, {5, SECTION_GENERAL_TEXT, 2, {2}}}},
       {10, 20, S, 2, E, 30}},
      {"past the end goes to the end", {{{5, SECTION_GENERAL_TEXT, 7, {4}}}}, {10, 20, 30, S, 4, E}},
      {"another key", {{{8, SECTION_GENERAL_TEXT, 1, {4}}}}, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    // This vector owns the lists while the manager is handed plain pointers, so the manager is
    // emptied before the vector goes out of scope at the end of each case.
    std::vector<std::unique_ptr<Fixed_list>> lists;
    for (const auto& attachments : c.lists) {
      lists.push_back(std::make_unique<Fixed_list>(attachments));
      it.manager().add(lists.back().get());
    }
    it.manager().prepare();
    ASSERT_TRUE(it.set_key(5));
    V codes;
    EXPECT_TRUE(it.read(codes));
    EXPECT_EQ(codes, c.expected) << c.name;
    // With the merge switch off every read is the plain read.
    it.set_enabled(false);
    EXPECT_TRUE(it.read(codes));
    EXPECT_EQ(codes, (V{10, 20, 30})) << c.name;
    // The next case reuses this iterator and expects merging again.
    it.set_enabled(true);
    while (it.manager().count()) it.manager().remove(0u);
  }
}

}  // namespace
