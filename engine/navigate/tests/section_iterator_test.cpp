// The section iterator over a small Bible text held in memory: 40 verses, of which some begin a
// paragraph, one holds a paragraph in its middle, and the rest continue the paragraph before.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine_navigate/section_iterator.h"
#include "iterator_fixture.h"
#include "navigate_fixture.h"

namespace {

using namespace navigate_test;
using P = Titerator_position;

constexpr uint32_t VERSES = 40;
const std::set<uint32_t> STARTS = {0, 5, 12, 20, 33};  // verses that begin with a paragraph
constexpr uint32_t MIDDLE = 17;                         // a paragraph after its first word

class SectionIteratorTest : public ::testing::Test {
 protected:
  explicit SectionIteratorTest(const std::string& short_name = "KJV")
      : w("C:\\Works\\Bible.kdr", short_name), PARA(UintConverter->encoded(PARAGRAPH_TYPE, 1)) {
    for (uint32_t v = 0; v < VERSES; ++v) {
      V codes{UintConverter->encoded(LOCAL_WORDS, v), UintConverter->encoded(LOCAL_WORDS, 100)};
      if (STARTS.count(v)) codes.insert(codes.begin(), PARA);
      if (v == MIDDLE) codes.insert(codes.begin() + 1, PARA);
      w.put_codes(SECTION_BIBLE_TEXT, v, codes);
    }
  }
  std::vector<P> expected() const {
    std::vector<P> positions;
    for (uint32_t v = 0; v < VERSES; ++v)
      if (STARTS.count(v) || v == MIDDLE) positions.push_back(P(v, 0));
    return positions;
  }
  V read(Tsection_iterator& it) {
    V codes;
    uint32_t merged_start = 0, offset = 0;
    it.read(codes, merged_start, offset);
    return codes;
  }

  Tengine_test_environment env;
  Installed_work w;
  const uint32_t PARA;
};

TEST_F(SectionIteratorTest, StepsOverEveryParagraphOnceInOrderBothWays) {
  Tsection_iterator it(w.handle, SECTION_BIBLE_TEXT);
  EXPECT_EQ(it.api_section(), uint32_t(SECTION_BIBLE_TEXT));
  EXPECT_EQ(it.api_get_key_range().first, 0u);
  EXPECT_EQ(it.api_get_key_range().last, VERSES - 1);
  EXPECT_EQ(it.api_get_position(), P(0, 0));
  EXPECT_FALSE(it.api_move_to_prior());  // the first paragraph stops a step back
  EXPECT_EQ(it.api_get_position(), P(0, 0));

  std::vector<P> forward;
  V text;
  do {
    forward.push_back(it.api_get_position());
    const V codes = read(it);
    text.insert(text.end(), codes.begin(), codes.end());
  } while (it.api_move_to_next());
  EXPECT_EQ(forward, expected());
  EXPECT_EQ(it.api_get_position(), P(33, 0));  // the last paragraph stops a step forward
  // Reading every paragraph in turn gives every verse once, with its KEY code.
  uint32_t keys = 0;
  for (uint32_t c : text) keys += UintConverter->range(c) == KEY;
  EXPECT_EQ(keys, VERSES);

  std::vector<P> backward{it.api_get_position()};
  while (it.api_move_to_prior()) backward.push_back(it.api_get_position());
  EXPECT_EQ(std::vector<P>(backward.rbegin(), backward.rend()), expected());

  // A verse without a paragraph of its own shows the paragraph it continues.
  it.api_set_key(8);
  EXPECT_EQ(it.api_get_position(), P(5, 0));
  it.api_set_key(MIDDLE);
  EXPECT_EQ(it.api_get_position(), P(12, 0));
  EXPECT_EQ(it.api_compare_keys(3, 9), -1);
}

TEST_F(SectionIteratorTest, MoveToFirstFallsBackToTheNextParagraph) {
  Tsection_iterator it(w.handle, SECTION_BIBLE_TEXT);
  it.api_set_position(P(12, 0));
  it.api_set_range(Titerator_range(P(5, -1), P(33, 0)));
  ASSERT_EQ(it.api_get_position(), P(12, 0));
  EXPECT_TRUE(it.api_move_to_first());
  EXPECT_EQ(it.api_get_position(), P(MIDDLE, 0));
  EXPECT_TRUE(it.api_move_to_last());
  EXPECT_EQ(it.api_get_position(), P(33, 0));
  it.api_set_position(P(34, 0));  // outside the range: refused without report
  EXPECT_EQ(it.api_get_position(), P(33, 0));
}

TEST_F(SectionIteratorTest, AttachedListsAreMergedUntilDetached) {
  Tsection_iterator it(w.handle, SECTION_BIBLE_TEXT);
  const uint32_t MS = it.mapping_iterator().MERGE_START;
  const uint32_t ME = it.mapping_iterator().MERGE_STOP;
  const uint32_t MARK = UintConverter->encoded(CONTROL, 10);
  Fixed_list chapters({{0, SECTION_BIBLE_TEXT, 1, {MARK}}}, 4);
  Fixed_list notes({{0, SECTION_BIBLE_TEXT, 3, {MARK, MARK}}}, 4);
  Fixed_list never({{0, SECTION_BIBLE_TEXT, 0, {MARK}}}, 9);
  const V plain = read(it);

  EXPECT_TRUE(it.api_attach_list(&chapters));
  EXPECT_TRUE(it.api_attach_list(&notes));
  // Key 0 reads P K w0 w100: the chapter mark goes in front of own code 1 (w0), the notes after
  // the last own code.
  V merged = plain;
  merged.insert(merged.begin() + 4, {MS, MARK, MARK, ME});
  merged.insert(merged.begin() + 2, {MS, MARK, ME});
  EXPECT_EQ(read(it), merged);

  it.api_detach_list(&never);  // never attached: nothing changes
  EXPECT_EQ(read(it), merged);
  it.api_detach_by_priority(4);  // the first list of priority 4: the chapters
  V notes_only = plain;
  notes_only.insert(notes_only.begin() + 4, {MS, MARK, MARK, ME});
  EXPECT_EQ(read(it), notes_only);
  it.api_detach_by_priority(7);  // none
  EXPECT_EQ(read(it), notes_only);
  it.api_detach_list(&notes);
  EXPECT_EQ(read(it), plain);
}

TEST_F(SectionIteratorTest, SynchronisationForcesTheBibleTextParagraph) {
  Tsection_iterator it(w.handle, SECTION_BIBLE_TEXT);
  it.api_set_paragraph_key_synch(true);
  EXPECT_TRUE(it.api_get_paragraph_key_synch());
  EXPECT_STREQ(it.forced_paragraph_name(), "Bible Text");
  // Every verse is a paragraph now.
  uint32_t steps = 0;
  it.api_move_to_first();
  while (it.api_move_to_next()) ++steps;
  EXPECT_EQ(steps, VERSES - 1);
  it.api_set_paragraph_key_synch(false);
  EXPECT_EQ(it.forced_paragraph_name(), nullptr);
}

TEST_F(SectionIteratorTest, AKeyRangeReadsItsLastParagraphThroughItsLastKeyOnly) {
  Tsection_iterator it(w.handle, SECTION_BIBLE_TEXT);
  // Keys 5 to 15: paragraphs begin at 5 and 12; the paragraph of 12 runs on to 16.
  it.api_set_key_range(Tkey_range(5, 15));
  ASSERT_TRUE(it.api_move_to_first());
  std::vector<uint32_t> keys;
  std::vector<P> positions;
  do {
    positions.push_back(it.api_get_position());
    for (uint32_t c : read(it))
      if (UintConverter->range(c) == KEY) keys.push_back(c - UintConverter->first(KEY));
  } while (it.api_move_to_next());
  EXPECT_EQ(positions, (std::vector<P>{P(5, 0), P(12, 0)}));
  EXPECT_EQ(keys, (std::vector<uint32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(it.api_get_position(), P(12, 0));
}

class InterlinearTest : public SectionIteratorTest {
 protected:
  InterlinearTest() : SectionIteratorTest("UBS (Interlinear)") {}
};

TEST_F(InterlinearTest, KeepsItsOwnParagraphTypes) {
  Tsection_iterator it(w.handle, SECTION_BIBLE_TEXT);
  it.api_set_paragraph_key_synch(true);
  EXPECT_TRUE(it.api_get_paragraph_key_synch());
  EXPECT_EQ(it.forced_paragraph_name(), nullptr);
}

}  // namespace
