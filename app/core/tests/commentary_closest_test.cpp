// The closest verse-commentary entry: the bisection over a table of entries (verse keys as plain
// numbers), case by case and against a scan of the same entries over random references.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "app_core/commentary_closest.h"

namespace {

using app_core::Closest_Entry;
using app_core::TClosest_Entry;

struct Trange {
  uint32_t first;
  uint32_t last;
};

// Entries keyed 100, 101, ... in the table's order; an index in `missing` reads as missing.
class Ttable_entries final : public app_core::TVerse_Entries {
 public:
  explicit Ttable_entries(std::vector<Trange> ranges, std::set<int32_t> missing = {})
      : ranges_(std::move(ranges)), missing_(std::move(missing)) {}
  int32_t Count() const override { return int32_t(ranges_.size()); }
  bool Entry(int32_t index, int32_t& key, uint32_t& first, uint32_t& last) const override {
    if (index < 0 || index >= Count() || missing_.count(index)) return false;
    key = 100 + index;
    first = ranges_[size_t(index)].first;
    last = ranges_[size_t(index)].last;
    return true;
  }

 private:
  std::vector<Trange> ranges_;
  std::set<int32_t> missing_;
};

TEST(Commentary_Closest, Cases) {
  // Entries: 10-12, 20, 30-35, 40, 50-59.
  const std::vector<Trange> entries = {{10, 12}, {20, 20}, {30, 35}, {40, 40}, {50, 59}};
  const struct {
    uint32_t first, last;
    int32_t key;
    bool exact;
    const char* why;
  } cases[] = {
      {20, 20, 101, true, "a verse with an entry of its own"},
      {11, 11, 100, true, "a verse inside a range entry"},
      {33, 34, 102, true, "a range inside a range entry"},
      {27, 31, 102, true, "a range whose first verse has no entry but whose last verse has"},
      {18, 20, 101, true, "the last verse is the entry's only verse"},
      {12, 31, 100, true, "both verses have entries: the first verse's"},
      {26, 40, 103, true, "the last verse's entry lies two entries on"},
      {25, 25, 101, false, "between two entries: the one before"},
      {41, 49, 103, false, "a range between two entries: the one before its first verse"},
      {5, 8, 100, false, "before every entry: the first"},
      {60, 70, 104, false, "after every entry: the last"},
      {59, 61, 104, true, "a range that starts in the last entry"},
      {36, 36, 102, false, "just after a range entry"},
  };
  const Ttable_entries table(entries);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const TClosest_Entry found = Closest_Entry(table, c.first, c.last);
    EXPECT_EQ(found.Key, c.key);
    EXPECT_EQ(found.Exact, c.exact);
  }
}

TEST(Commentary_Closest, NoEntriesOrAMissingEntryGiveNone) {
  const TClosest_Entry none = Closest_Entry(Ttable_entries({}), 5, 5);
  EXPECT_EQ(none.Key, -1);
  EXPECT_FALSE(none.Exact);
  // The middle entry (index 2 of 5) is the first one read: its absence ends the search.
  const Ttable_entries damaged({{10, 12}, {20, 20}, {30, 35}, {40, 40}, {50, 59}}, {2});
  EXPECT_EQ(Closest_Entry(damaged, 20, 20).Key, -1);
  // A missing entry the search never reads does not matter.
  const Ttable_entries far({{10, 12}, {20, 20}, {30, 35}, {40, 40}, {50, 59}}, {4});
  EXPECT_EQ(Closest_Entry(far, 11, 11).Key, 100);
}

// Random sorted entries that do not overlap, random verses and ranges: the bisection agrees with
// a scan (the entry holding the first verse, else the one holding the last verse, is exact;
// otherwise the last entry starting at or before the first verse, else the first entry).
TEST(Commentary_Closest, AgreesWithAScan) {
  std::mt19937 random(65);
  for (int round = 0; round < 50; ++round) {
    std::vector<Trange> entries;
    uint32_t at = 1 + random() % 5;
    const int count = 1 + int(random() % 40);
    for (int i = 0; i < count; ++i) {
      const uint32_t length = random() % 4;
      entries.push_back({at, at + length});
      at += length + 1 + random() % 6;
    }
    const Ttable_entries table(entries);
    for (int i = 0; i < 60; ++i) {
      const uint32_t first = random() % (at + 5);
      const uint32_t last = first + (i % 2 ? random() % 8 : 0);
      int32_t holds_first = -1, holds_last = -1, before = 100;
      for (size_t n = 0; n < entries.size(); ++n) {
        const Trange& e = entries[n];
        if (e.first <= first && first <= e.last) holds_first = 100 + int32_t(n);
        if (e.first <= last && last <= e.last) holds_last = 100 + int32_t(n);
        if (e.first <= first) before = 100 + int32_t(n);
      }
      const int32_t holding = holds_first >= 0 ? holds_first : holds_last;
      const TClosest_Entry found = Closest_Entry(table, first, last);
      SCOPED_TRACE(testing::Message() << "round " << round << " range " << first << "-" << last);
      EXPECT_EQ(found.Exact, holding >= 0);
      EXPECT_EQ(found.Key, holding >= 0 ? holding : before);
    }
  }
}

}  // namespace
