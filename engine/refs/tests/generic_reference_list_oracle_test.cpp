// Generic reference lists against a model built from std containers: 10,000 seeded random lists
// go through sort, duplicate removal, collapse, union, both intersections, difference (cutting
// every reference of one list out of the other), store and load.
//
// The model describes what a list covers: a reference covers the positions from its first to its
// last key offset, a position being the 64-bit number key * 2^32 + offset. Coverage is kept per
// work and section as sorted, disjoint, non-adjacent intervals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine_refs/generic_reference_list.h"
#include "fake_works.h"
#include "ref_helpers.h"

namespace {

constexpr uint32_t END = Tkey_offset::END_OFFSET;
constexpr uint32_t PAIRS = 5000;  // two lists each

struct Item {
  uint32_t work, section, k1, o1, k2, o2, tag;
  auto place() const { return std::make_pair(work, section); }
  uint64_t from() const { return (uint64_t(k1) << 32) | o1; }
  uint64_t to() const { return (uint64_t(k2) << 32) | o2; }
  auto order() const { return std::make_tuple(work, section, k1, o1, k2, o2); }
  bool operator==(const Item& o) const { return order() == o.order() && tag == o.tag; }
};

std::string describe(const Item& i) {
  return std::to_string(i.work) + "/" + std::to_string(i.section) + ":" + std::to_string(i.k1) +
         "," + std::to_string(i.o1) + "-" + std::to_string(i.k2) + "," + std::to_string(i.o2) +
         "#" + std::to_string(i.tag);
}

std::string describe(const std::vector<Item>& items) {
  std::string text;
  for (const Item& i : items) text += describe(i) + " ";
  return text;
}

Item item_of(const Tgeneric_reference& r) {
  return {r.reference_work(),    r.section(),          r.first_value().key,
          r.first_value().offset, r.last_value().key, r.last_value().offset,
          r.tag()};
}

std::vector<Item> items_of(const Tgeneric_reference_list& list) {
  std::vector<Item> items;
  for (uint32_t i = 0; i < list.count(); ++i) items.push_back(item_of(list[i]));
  return items;
}

Tgeneric_reference_list list_of(const std::vector<Item>& items) {
  Tgeneric_reference_list list;
  for (const Item& i : items) {
    Tgeneric_reference r(i.work, i.section, Tkey_offset(i.k1, i.o1), Tkey_offset(i.k2, i.o2));
    r.set_tag(i.tag);
    list.append(r);
  }
  return list;
}

using Intervals = std::vector<std::pair<uint64_t, uint64_t>>;
using Coverage = std::map<std::pair<uint32_t, uint32_t>, Intervals>;

Intervals normalized(Intervals v) {
  std::sort(v.begin(), v.end());
  Intervals out;
  for (const auto& iv : v) {
    if (!out.empty() && iv.first <= out.back().second + 1)
      out.back().second = std::max(out.back().second, iv.second);
    else
      out.push_back(iv);
  }
  return out;
}

Coverage coverage(const std::vector<Item>& items, bool keys_only) {
  Coverage c;
  for (const Item& i : items) {
    if (keys_only)
      c[i.place()].push_back({i.k1, i.k2});
    else
      c[i.place()].push_back({i.from(), i.to()});
  }
  for (auto& [place, intervals] : c) intervals = normalized(intervals);
  return c;
}

Coverage intersect(const Coverage& a, const Coverage& b) {
  Coverage out;
  for (const auto& [place, left] : a) {
    auto it = b.find(place);
    if (it == b.end()) continue;
    const Intervals& right = it->second;
    Intervals common;
    size_t i = 0, j = 0;
    while (i < left.size() && j < right.size()) {
      const uint64_t lo = std::max(left[i].first, right[j].first);
      const uint64_t hi = std::min(left[i].second, right[j].second);
      if (lo <= hi) common.push_back({lo, hi});
      (left[i].second < right[j].second) ? ++i : ++j;
    }
    if (!common.empty()) out[place] = common;
  }
  return out;
}

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng(seed) {}

  uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }

  // A valid reference of one of three works (the unqualified one included) and two sections;
  // offsets 0 to 6 or the end of the key.
  Item item() {
    const uint32_t works[] = {0, 1, UNQUALIFIED_REFERENCE_WORK};
    const uint32_t sections[] = {SECTION_BIBLE_TEXT, SECTION_GENERAL_TEXT};
    Item i{works[pick(3)], sections[pick(2)], pick(30), offset(), 0, offset(), next_tag++};
    i.k2 = i.k1 + (pick(3) == 0 ? 0 : pick(6));
    if (i.k1 == i.k2 && i.o1 > i.o2) std::swap(i.o1, i.o2);
    return i;
  }
  std::vector<Item> list() {
    std::vector<Item> items(pick(13));
    for (Item& i : items) i = item();
    // Some duplicates and some references inside others.
    if (items.size() > 2 && pick(2)) items[1] = items[0];
    return items;
  }
  // A reference to cut out of the list: mostly one inside an item of it, with a first offset
  // of at least 1 and a last offset that is a plain offset.
  Item cut(const std::vector<Item>& from) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      Item r = item();
      r.o1 = 1 + pick(6);
      r.o2 = pick(7);
      if (r.k1 == r.k2 && r.o1 > r.o2) continue;
      if (from.empty() || pick(4) == 0) return r;
      const Item& host = from[pick(uint32_t(from.size()))];
      r.work = host.work;
      r.section = host.section;
      r.k1 = host.k1 + pick(host.k2 - host.k1 + 1);
      r.k2 = r.k1 + pick(host.k2 - r.k1 + 1);
      if (r.k1 == r.k2 && r.o1 > r.o2) continue;
      if (host.from() <= r.from() && r.to() <= host.to()) return r;
    }
    return item();
  }

 private:
  uint32_t offset() { return pick(8) == 0 ? END : pick(7); }
  std::mt19937 rng;
  uint32_t next_tag = 1;
};

bool model_less(const Item& a, const Item& b) { return a.order() < b.order(); }

// What cutting r out of the items leaves: every item that contains r (same work and section)
// gives way to its pieces before and after r, which carry r's work, section and tag.
std::vector<Item> model_remove(const std::vector<Item>& items, const Item& r) {
  std::vector<Item> out;
  for (const Item& i : items) {
    const bool contains = i.place() == r.place() && i.from() <= r.from() && r.to() <= i.to();
    if (!contains) {
      out.push_back(i);
      continue;
    }
    if (i.order() == r.order()) continue;
    if (i.from() != r.from())
      out.push_back({r.work, r.section, i.k1, i.o1, r.k1, r.o1 - 1, r.tag});
    if (i.to() != r.to()) out.push_back({r.work, r.section, r.k2, r.o2 + 1, i.k2, i.o2, r.tag});
  }
  return out;
}

std::vector<uint8_t> model_bytes(const std::vector<Item>& items, bool sorted, bool collapsed) {
  std::vector<uint8_t> bytes;
  if (items.empty()) return bytes;
  const auto word = [&bytes](uint32_t v) {
    for (int s = 0; s < 32; s += 8) bytes.push_back(uint8_t(v >> s));
  };
  word(uint32_t(items.size()) | (sorted ? 1u << 27 : 0) | (collapsed ? 1u << 26 : 0));
  for (const Item& i : items) {
    word(i.section | (i.work == UNQUALIFIED_REFERENCE_WORK ? 1u << 27 : i.work << 8));
    word(i.k1);
    word(0);
    word(i.k2);
    word(0);
  }
  return bytes;
}

class GenericReferenceListOracleTest : public ::testing::Test {
 protected:
  void SetUp() override { Tgeneric_reference::set_sort_ref_work_first(true); }
  refs_test::Fake_works works;
};

TEST_F(GenericReferenceListOracleTest, SeededListsAgainstTheModel) {
  Generator gen(20240611);
  for (uint32_t round = 0; round < PAIRS; ++round) {
    const std::vector<Item> a = gen.list();
    const std::vector<Item> b = gen.list();
    const Tgeneric_reference_list la = list_of(a);
    const Tgeneric_reference_list lb = list_of(b);
    SCOPED_TRACE("round " + std::to_string(round) + ": A = " + describe(a) +
                 "| B = " + describe(b));

    // Sort is stable; duplicates go after their first.
    std::vector<Item> sorted_a = a;
    std::stable_sort(sorted_a.begin(), sorted_a.end(), model_less);
    Tgeneric_reference_list s(la);
    s.sort();
    ASSERT_EQ(items_of(s), sorted_a);
    std::vector<Item> unique_a = sorted_a;
    unique_a.erase(std::unique(unique_a.begin(), unique_a.end(),
                               [](const Item& x, const Item& y) { return x.order() == y.order(); }),
                   unique_a.end());
    Tgeneric_reference_list u(la);
    u.remove_duplicates();
    ASSERT_EQ(items_of(u), unique_a);

    // Collapse keeps the coverage and leaves no neighbours that contain or touch each other.
    Tgeneric_reference_list c(la);
    c.collapse();
    const std::vector<Item> collapsed = items_of(c);
    ASSERT_EQ(coverage(collapsed, false), coverage(a, false));
    ASSERT_TRUE(std::is_sorted(collapsed.begin(), collapsed.end(), model_less));
    for (size_t i = 0; i + 1 < collapsed.size(); ++i) {
      const Item& x = collapsed[i];
      const Item& y = collapsed[i + 1];
      if (x.place() != y.place()) continue;
      ASSERT_LT(x.from(), y.from()) << describe(collapsed);
      ASSERT_LT(x.to(), y.to()) << describe(collapsed);
      ASSERT_FALSE(x.to() == y.from() || x.to() + 1 == y.from()) << describe(collapsed);
    }

    // Union: both lists, sorted, merged; on a tie the second list's reference first.
    std::vector<Item> sorted_b = b;
    std::stable_sort(sorted_b.begin(), sorted_b.end(), model_less);
    std::vector<Item> merged;
    std::merge(sorted_b.begin(), sorted_b.end(), sorted_a.begin(), sorted_a.end(),
               std::back_inserter(merged), model_less);
    ASSERT_EQ(items_of(Tgeneric_reference_list::union_of_lists(la, lb)), merged);

    // Intersections: exactly what both cover.
    const Tgeneric_reference_list common = Tgeneric_reference_list::intersection_of_lists(la, lb);
    ASSERT_TRUE(common.is_valid());
    ASSERT_EQ(coverage(items_of(common), false),
              intersect(coverage(a, false), coverage(b, false)));
    const Tgeneric_reference_list by_keys =
        Tgeneric_reference_list::intersection_of_lists_no_offsets(la, lb);
    ASSERT_EQ(coverage(items_of(by_keys), true), intersect(coverage(a, true), coverage(b, true)));
    for (const Item& i : items_of(by_keys)) ASSERT_TRUE(i.o1 == END && i.o2 == END);

    // Difference: cut references out of A one by one.
    std::vector<Item> rest = a;
    Tgeneric_reference_list difference(la);
    for (int n = 0; n < 3; ++n) {
      const Item cut = gen.cut(rest);
      Tgeneric_reference r(cut.work, cut.section, Tkey_offset(cut.k1, cut.o1),
                           Tkey_offset(cut.k2, cut.o2));
      r.set_tag(cut.tag);
      difference.remove(r);
      rest = model_remove(rest, cut);
      ASSERT_EQ(items_of(difference), rest) << "after cutting " << describe(cut);
    }

    // Store and load, plain and collapsed.
    const Tgeneric_reference_list* stored[] = {&la, &c};
    for (const Tgeneric_reference_list* list : stored) {
      refs_test::Blob blob;
      list->store(blob.get());
      const std::vector<Item> items = items_of(*list);
      ASSERT_EQ(blob.bytes(), model_bytes(items, list->is_sorted(), list->is_collapsed()));
      if (items.empty()) continue;
      Tgeneric_reference_list loaded;
      loaded.load(blob.get());
      ASSERT_EQ(loaded.count(), list->count());
      ASSERT_EQ(loaded.is_sorted(), list->is_sorted());
      ASSERT_EQ(loaded.is_collapsed(), list->is_collapsed());
      for (uint32_t i = 0; i < loaded.count(); ++i) {
        const Item& want = items[i];
        const Item got = item_of(loaded[i]);
        ASSERT_EQ(std::make_tuple(got.work, got.section, got.k1, got.k2),
                  std::make_tuple(want.work, want.section, want.k1, want.k2));
        ASSERT_EQ(got.o1, Tkey_offset::NO_OFFSET);
        ASSERT_TRUE(loaded[i].is_valid());
      }
    }
  }
}

}  // namespace
