/*
 * Checks how key/offset pairs and search hits behave as plain values: their order, what a default
 * or missing one reads as, and how a hit list is edited, sorted and flattened into numbers. Both
 * types compare field by field, an earlier field outweighing the later ones. Pairs made through
 * the exported functions are separate objects, each ended by its own call.
 */
#include <gtest/gtest.h>

#include "engine_refs/key_offset.h"
#include "engine_refs/search_hits.h"

namespace {

TEST(KeyOffsets, Order) {
  const Tkey_offset none;
  EXPECT_TRUE(none == Tkey_offset());
  // The key decides first, the offset only between equal keys. A default pair has key 0xFFFFFFFF,
  // so it sorts after even the largest offset of key 0xFFFFFFFE.
  EXPECT_TRUE(none > Tkey_offset(0xFFFFFFFE, 0xFFFFFFFF));
  EXPECT_TRUE(Tkey_offset(5, 0xFFFFFFFF) > Tkey_offset(5, 1000));
  EXPECT_TRUE(Tkey_offset(4, 0xFFFFFFFF) < Tkey_offset(5, 0));
  EXPECT_TRUE(Tkey_offset(4, 1) <= Tkey_offset(4, 1));
  EXPECT_TRUE(Tkey_offset(4, 2) >= Tkey_offset(4, 1));
  EXPECT_TRUE(Tkey_offset(4, 2) != Tkey_offset(4, 1));
}

TEST(KeyOffsets, Exports) {
  Tkey_offset_api_base* a = _create_keyoffset_offset(7, 3);
  Tkey_offset_api_base* b = _copy_keyoffset(a);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->api_equal_to(b));
  // The copy holds its own key and offset, still readable once the original has ended.
  a->DestroySelf();
  EXPECT_EQ(b->api_key(), 7u);
  EXPECT_EQ(b->api_offset(), 3u);
  Tkey_offset_api_base* k = _create_keyoffset_key(12);
  EXPECT_EQ(k->api_key(), 12u);
  EXPECT_EQ(k->api_offset(), 0xFFFFFFFFu);
  EXPECT_TRUE(k->api_greater_than(b));
  EXPECT_TRUE(b->api_less_than(k));
  EXPECT_TRUE(b->api_less_than_or_equal_to(k));
  EXPECT_TRUE(k->api_greater_than_or_equal_to(k));
  EXPECT_TRUE(k->api_not_equal_to(b));
  k->api_set_key(7);
  k->api_set_offset(3);
  EXPECT_TRUE(k->api_equal_to(b));
  Tkey_offset_api_base* d = _create_keyoffset_default();
  EXPECT_EQ(d->api_key(), 0xFFFFFFFFu);
  EXPECT_TRUE(d->api_equal_to(nullptr));  // a null operand reads as the default
  d->api_detach();  // never attached: ends it
  k->api_destroy();
  b->DestroySelf();
}

TEST(SearchHits, AddSortedAndSort) {
  Tsearch_hit_list list;
  list.append(Tsearch_hit(3, 5, 5, 9));
  list.append(Tsearch_hit(4, 0, 0, 0));
  // An equal hit is kept, not merged: the count becomes 3.
  list.add_sorted(Tsearch_hit(3, 5, 5, 9));
  ASSERT_EQ(list.count(), 3u);
  EXPECT_EQ(list[0], Tsearch_hit(3, 5, 5, 9));
  EXPECT_EQ(list[2], Tsearch_hit(4, 0, 0, 0));

  Tsearch_hit_list unsorted;
  unsorted += Tsearch_hit(2, 0, 0, 0);
  unsorted += Tsearch_hit(1, 9, 9, 9);
  unsorted += Tsearch_hit(1, 9, 9, 1);
  unsorted.sort();
  EXPECT_EQ(unsorted[0], Tsearch_hit(1, 9, 9, 1));
  EXPECT_EQ(unsorted[1], Tsearch_hit(1, 9, 9, 9));
  EXPECT_EQ(unsorted[2], Tsearch_hit(2, 0, 0, 0));
}

TEST(SearchHits, EditingTheList) {
  Tsearch_hit_list list;
  list.append(Tsearch_hit(1, 1, 1, 1));
  list.append(Tsearch_hit(2, 2, 2, 2));
  list.remove(0);
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list[0], Tsearch_hit(2, 2, 2, 2));
  list.remove(5);  // beyond the list: nothing
  list.insert(0, Tsearch_hit(0, 0, 0, 0));
  // Index 9 lies past the end, so the hit is appended and lands at index 2.
  list.insert(9, Tsearch_hit(9, 9, 9, 9));
  EXPECT_EQ(list.count(), 3u);
  EXPECT_EQ(list[2], Tsearch_hit(9, 9, 9, 9));
  EXPECT_EQ(list[3], Tsearch_hit());
  // Appending a list to itself must stop at the old count: 3 hits become 6.
  list += list;
  EXPECT_EQ(list.count(), 6u);
  Tsearch_hit_list copy = list;
  EXPECT_TRUE(copy == list);
  copy.clear();
  EXPECT_TRUE(copy != list);
  // The values are the hits' fields one after the other.
  Tnumeric_array_base* values = list.values();
  // Four fields for each of 6 hits: value 4 opens the second hit, value 11 closes the third.
  ASSERT_EQ(values->count(), 24u);
  EXPECT_EQ((*values)[0], 0u);
  EXPECT_EQ((*values)[4], 2u);
  EXPECT_EQ((*values)[11], 9u);
  EXPECT_EQ(copy.values()->count(), 0u);
  EXPECT_TRUE(Tsearch_hit(1, 2, 3, 4) < Tsearch_hit(1, 2, 4, 0));
  EXPECT_TRUE(Tsearch_hit(1, 2, 3, 4) >= Tsearch_hit(1, 2, 3, 4));
}

}  // namespace
