// The paragraph mapping iterator over small works held in memory: paragraphs that run on across
// keys, offsets around merged blocks, synchronisation, search positions and scroll indexes, and
// seeded random works walked against a brute-force list of their paragraphs.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine_navigate/mapping_iterator.h"
#include "iterator_fixture.h"
#include "navigate_fixture.h"

namespace {

using namespace navigate_test;
using P = Titerator_position;

std::string describe(const P& p) { return "(" + std::to_string(p.key) + "," + std::to_string(p.index) + ")"; }

class MappingTest : public ::testing::Test {
 protected:
  MappingTest()
      : PARA(UintConverter->encoded(PARAGRAPH_TYPE, 2)),
        PARA2(UintConverter->encoded(PARAGRAPH_TYPE, 3)),
        NORMAL(UintConverter->encoded(PARAGRAPH_TYPE, 1)) {
    w.work->string_table(SECTION_PARAGRAPH_TYPE_NAMES)->add("Heading");
    w.work->string_table(SECTION_PARAGRAPH_TYPE_NAMES)->add("Normal");
  }
  uint32_t word(uint32_t n) const { return UintConverter->encoded(LOCAL_WORDS, n); }
  uint32_t K(uint32_t key) const { return UintConverter->encoded(KEY, key); }
  // A dictionary-like section: key 1 has two paragraphs, key 2 none (it continues key 1), key 3
  // starts with text that continues key 2 and then has a paragraph, key 4 has one.
  void put_entry() {
    w.put_codes(S, 1, {PARA, word(1), word(2), PARA2, word(3)});
    w.put_codes(S, 2, {word(4), word(5)});
    w.put_codes(S, 3, {word(6), PARA, word(7)});
    w.put_codes(S, 4, {PARA, word(8)});
  }
  V read(Tmapping_iterator& it, uint32_t* merged_start = nullptr, uint32_t* offset = nullptr) {
    V codes;
    uint32_t m = 0, o = 0;
    it.read(codes, m, o);
    if (merged_start) *merged_start = m;
    if (offset) *offset = o;
    return codes;
  }

  static constexpr uint32_t S = SECTION_DICTIONARY_TEXT;
  Tengine_test_environment env;
  Installed_work w;
  const uint32_t PARA, PARA2, NORMAL;
};

TEST_F(MappingTest, ParagraphsRunOnAcrossKeys) {
  put_entry();
  Tmapping_iterator it(w.handle, Tsection(S));
  EXPECT_EQ(describe(it.position()), "(1,0)");
  EXPECT_EQ(describe(it.last()), "(4,0)");
  const struct {
    uint32_t key;
    const char* position;
  } of[] = {{1, "(1,0)"}, {2, "(1,1)"}, {3, "(1,1)"}, {4, "(4,0)"}};
  for (const auto& o : of) EXPECT_EQ(describe(it.position_of(o.key)), o.position) << o.key;

  // Forward and back, keys without paragraphs are passed over.
  std::vector<std::string> forward{describe(it.position())};
  while (++it) forward.push_back(describe(it.position()));
  EXPECT_EQ(forward, (std::vector<std::string>{"(1,0)", "(1,1)", "(3,0)", "(4,0)"}));
  std::vector<std::string> backward{describe(it.position())};
  while (--it) backward.push_back(describe(it.position()));
  EXPECT_EQ(backward, (std::vector<std::string>{"(4,0)", "(3,0)", "(1,1)", "(1,0)"}));

  // The last paragraph of key 1 runs on through key 2 up to key 3's paragraph code.
  uint32_t merged_start = 0, offset = 0;
  ASSERT_TRUE(it.set_position(P(1, 1)));
  EXPECT_EQ(read(it, &merged_start, &offset),
            (V{PARA2, word(3), K(2), word(4), word(5), K(3), word(6)}));
  EXPECT_EQ(merged_start, 4u);
  EXPECT_EQ(offset, 4u);
  ASSERT_TRUE(it.set_position(P(1, 0)));
  EXPECT_EQ(read(it), (V{PARA, K(1), word(1), word(2)}));

  // In a single-key range the paragraph stops at the key's end.
  it.set_range(Tkey_range(1, 1));
  ASSERT_TRUE(it.set_position(P(1, 1)));
  EXPECT_EQ(read(it), (V{PARA2, word(3)}));

  // Positions outside the range, or past a key's paragraphs, are refused.
  it.set_range(Titerator_range(P(1, 1), P(3, 0)));
  for (const P& p : {P(1, 0), P(4, 0), P(3, 1), P(1, 2), P(2, 1), P(1, -1)})
    EXPECT_FALSE(it.valid_position(p)) << describe(p);
  EXPECT_TRUE(it.valid_position(P(2, 0)));  // a key without paragraphs has position 0 only
  const P before = it.position();
  EXPECT_FALSE(it.set_position(P(4, 0)));
  EXPECT_EQ(it.position(), before);
}

TEST_F(MappingTest, OffsetsSkipMergedBlocks) {
  // Own codes P a c P z; one attachment (x P y) in front of own code 2.
  w.put_codes(S, 1, {PARA, word(1), word(3), PARA, word(5)});
  Tmapping_iterator it(w.handle, Tsection(S));
  Fixed_list list({{1, S, 2, {word(2), PARA, word(4)}}});
  it.manager().add(&list);
  it.manager().prepare();
  it.invalidate_cache();
  ASSERT_TRUE(it.load_mapping_info(1));
  const uint32_t MS = it.MERGE_START, ME = it.MERGE_STOP;
  EXPECT_EQ(it.mapping().data,
            (V{PARA, K(1), word(1), MS, word(2), PARA, word(4), ME, word(3), PARA, word(5)}));
  EXPECT_EQ(it.mapping().index, (V{0, 5, 9}));
  EXPECT_EQ(it.mapping().offset, (V{0, 3, 4}));

  // set_key_offset: the paragraph holding an offset, 0xFFFFFFFF exactly on a paragraph offset.
  const struct {
    uint32_t offset;
    uint32_t paragraph;
  } offsets[] = {{0, NO_KEY}, {1, 0}, {3, NO_KEY}, {4, NO_KEY}, {5, 2}, {40, 2}};
  for (const auto& o : offsets) EXPECT_EQ(it.set_key_offset(1, o.offset), o.paragraph) << o.offset;
  EXPECT_EQ(it.Treference_work_iterator::first(), 1u);  // the base range is kept
}

TEST_F(MappingTest, SynchronisationMakesEveryKeyOneParagraph) {
  w.put_codes(S, 1, {PARA, word(1), PARA2, word(2), PARA, word(3)});
  w.put_codes(S, 2, {word(4)});
  w.put_codes(S, 3, {word(5), PARA2, word(6)});
  Tmapping_iterator it(w.handle, Tsection(S));
  ASSERT_TRUE(it.load_mapping_info(1));
  it.set_paragraph_key_synch(false);  // the same value keeps the cache
  EXPECT_EQ(it.mapping().current, 1u);
  it.set_paragraph_key_synch(true);
  EXPECT_EQ(it.mapping().current, NO_KEY);

  const uint32_t PH2 = UintConverter->encoded(PARAGRAPH_PLACEHOLDER, 2);
  const uint32_t PH3 = UintConverter->encoded(PARAGRAPH_PLACEHOLDER, 3);
  const struct {
    uint32_t key;
    V data;
  } keys[] = {
      {1, {PARA, K(1), word(1), PH3, word(2), PH2, word(3)}},
      {2, {NORMAL, K(2), word(4)}},
      {3, {NORMAL, K(3), word(5), PH3, word(6)}},
  };
  for (const auto& k : keys) {
    ASSERT_TRUE(it.load_mapping_info(k.key));
    EXPECT_EQ(it.mapping().data, k.data) << k.key;
    EXPECT_EQ(it.mapping().index, V{0}) << k.key;
  }
  it.set_maximum_range();
  ASSERT_TRUE(it.set_position(P(1, 0)));
  std::vector<std::string> walk{describe(it.position())};
  while (++it) walk.push_back(describe(it.position()));
  EXPECT_EQ(walk, (std::vector<std::string>{"(1,0)", "(2,0)", "(3,0)"}));
  uint32_t merged_start = 9, offset = 9;
  EXPECT_EQ(read(it, &merged_start, &offset), keys[2].data);
  EXPECT_EQ(merged_start, 0u);
  EXPECT_EQ(offset, 0u);
}

TEST_F(MappingTest, SearchPositionsAndScrollIndexes) {
  put_entry();
  Tmapping_iterator it(w.handle, Tsection(S));
  // Key 1's paragraphs have the offsets 0 and 4: offset 2 lies in the first.
  it.set_search(1, 2);
  EXPECT_EQ(describe(it.position()), "(1,0)");
  EXPECT_EQ(describe(it.first()), "(1,0)");
  EXPECT_EQ(describe(it.last()), "(1,0)");
  it.set_search(1, 6);
  EXPECT_EQ(describe(it.position()), "(1,1)");
  EXPECT_EQ(describe(it.range().first) + describe(it.range().last), "(1,1)(1,1)");
  // Exactly on a paragraph's offset only the base range changes.
  it.set_maximum_range();
  it.set_search(1, 4);
  EXPECT_EQ(describe(it.range().first) + describe(it.range().last), "(1,0)(4,0)");
  EXPECT_EQ(it.Treference_work_iterator::first(), 1u);
  EXPECT_EQ(it.Treference_work_iterator::last(), 1u);

  // A single-key range scrolls by paragraphs, clamped at both ends.
  it.set_range(Tkey_range(1, 1));
  ASSERT_TRUE(it.set_position(P(1, 1)));
  EXPECT_EQ(it.position_count(), 2u);
  EXPECT_EQ(it.position_index(), 1u);
  const struct {
    int32_t index;
    const char* position;
  } clamp[] = {{-3, "(1,0)"}, {0, "(1,0)"}, {1, "(1,1)"}, {9, "(1,1)"}};
  for (const auto& c : clamp) EXPECT_EQ(describe(it.index_to_position(c.index)), c.position);

  // A range of several keys scrolls by keys.
  it.set_maximum_range();
  ASSERT_TRUE(it.set_position(P(3, 0)));
  EXPECT_EQ(it.position_count(), 4u);
  EXPECT_EQ(it.position_index(), 2u);
  EXPECT_EQ(describe(it.index_to_position(1)), "(1,1)");  // key 2 continues key 1
  EXPECT_EQ(describe(it.position()), "(3,0)");
  EXPECT_EQ(it.position_to_index(P(4, 0)), 3u);
}

// Seeded random works: every key holds 0 to 3 paragraph codes among its words. The positions
// that a walk visits are exactly the (key, paragraph) pairs of the keys, in order both ways, and
// reading every position in turn gives every code of the keys from the first paragraph on.
TEST_F(MappingTest, RandomWorksWalkAsABruteForceListSays) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 40; ++round) {
    const uint32_t section = SECTION_GENERAL_TEXT;
    const uint32_t keys = 1 + random() % 30;
    std::vector<std::string> expected;
    V all;  // the codes of every key as mapped, from the first paragraph on
    bool started = false;
    uint32_t first_paragraph_key = NO_KEY;
    uint32_t key_id = 10;
    for (uint32_t key = 0; key < keys; ++key) {
      key_id += 1 + random() % 3;
      V codes;
      const uint32_t length = 1 + random() % 6;
      uint32_t paragraphs = 0;
      for (uint32_t i = 0; i < length; ++i) {
        const bool paragraph = random() % 3 == 0;
        codes.push_back(paragraph ? PARA : word(random() % 50));
        if (!paragraph) continue;
        expected.push_back(describe(P(key_id, int32_t(paragraphs++))));
        if (first_paragraph_key == NO_KEY) first_paragraph_key = key_id;
      }
      w.put_codes(section, key_id, codes);
      V mapped = codes;
      // The KEY code goes behind an opening paragraph code, else in front.
      mapped.insert(mapped.begin() + (codes[0] == PARA ? 1 : 0), K(key_id));
      for (uint32_t c : mapped) {
        started = started || c == PARA;
        if (started) all.push_back(c);
      }
    }
    Tmapping_iterator it(w.handle, Tsection(section));
    if (!expected.empty()) {
      ASSERT_TRUE(it.set_position(P(first_paragraph_key, 0))) << "round " << round;
      std::vector<std::string> forward;
      V read_all;
      do {
        forward.push_back(describe(it.position()));
        const V codes = read(it);
        read_all.insert(read_all.end(), codes.begin(), codes.end());
      } while (++it);
      EXPECT_EQ(forward, expected) << "round " << round;
      EXPECT_EQ(read_all, all) << "round " << round;
      std::vector<std::string> backward{describe(it.position())};
      while (--it) backward.push_back(describe(it.position()));
      EXPECT_EQ(std::vector<std::string>(backward.rbegin(), backward.rend()), expected)
          << "round " << round;
    }
    for (uint32_t key = 0; key < 200; ++key) w.work->delete_key(section, key);
  }
}

}  // namespace
