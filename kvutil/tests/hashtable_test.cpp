/*
 * Checks a string table that keeps two orders at once: the logical order in which strings were
 * added or loaded, and a physical order sorted for searching. The cases build a small table,
 * change it through add, remove, sort, load or set_sorted, then read it back by logical index and
 * compare. Lookups by text and wildcard run over the physical order but report logical indices, so
 * many expected lists look shuffled. Arrays that the table creates through a null pointer argument
 * are reused by later calls and released by the test with DestroySelf.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kvutil/hashtable.h"
#include "kvutil/strarray.h"
#include "string_objects.h"

namespace {

using Strings = std::vector<std::string>;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The three strings are added in an order that is not sorted, so logical and physical positions
// differ: pear, Apple, fig are logical 0, 1, 2, while the sort puts Apple, fig, pear in physical
// slots 0, 1, 2.
Owned<Ihashed_string_table> fruit(bool case_sensitive = false) {
  auto t = own(_create_hashstrt(case_sensitive));
  for (const char* s : {"pear", "Apple", "fig"}) t->add(s);
  return t;
}

TEST(HashedTable, TwoOrders) {
  auto t = fruit();
  EXPECT_EQ(strings_of(*t), (Strings{"pear", "Apple", "fig"}));
  // physical maps a logical index to its sorted slot and logical maps back: pear, logical 0, is in
  // slot 2, and slot 0 holds Apple, logical 1.
  EXPECT_EQ(t->physical(0), 2u);
  EXPECT_EQ(t->logical(0), 1u);
  EXPECT_EQ(t->index("FIG"), 2u);
  EXPECT_EQ(t->index("kiwi"), kNone);
  EXPECT_STREQ(t->as_string('|'), "|pear|Apple|fig");
  EXPECT_FALSE(t->allows_duplicates());
  EXPECT_EQ(t->search_binary("b"), 2u);  // fig, the first string not less than b
  // fig sits in physical slot 1 but is reported above as 2, its logical index; a text greater than
  // the last string gives the count, 3.
  EXPECT_EQ(t->search_binary("z"), 3u);
  EXPECT_EQ(t->_index("fig"), 0u);  // the wrapper's own slot
}

TEST(HashedTable, CaseRules) {
  auto ci = fruit(false);
  TUEC r = ci->add("apple");
  EXPECT_EQ(r.Facility, 61u);
  EXPECT_EQ(r.Code, 4u);
  auto cs = fruit(true);
  EXPECT_EQ(cs->add("apple").Code, 0u);
  EXPECT_EQ(cs->count(), 4u);
  r = cs->replace(0, "plum");
  EXPECT_EQ(r.Facility, 62u);
  EXPECT_EQ(r.Code, 1u);
}

TEST(HashedTable, RemoveAndSort) {
  auto t = fruit();
  // The suffix in 0u picks the overload that takes an index; a plain 0 would convert equally well
  // to a null text pointer.
  EXPECT_EQ(t->remove(0u).Code, 0u);
  EXPECT_EQ(strings_of(*t), (Strings{"Apple", "fig"}));
  EXPECT_STREQ((*t)[0], "Apple");
  t->add("pear");
  t->sort();
  EXPECT_EQ(strings_of(*t), (Strings{"Apple", "fig", "pear"}));
  EXPECT_EQ(t->physical(2), 2u);
  EXPECT_EQ(t->remove("FIG").Code, 0u);
  EXPECT_EQ(t->remove("nothing").Code, 0u);
  EXPECT_EQ(strings_of(*t), (Strings{"Apple", "pear"}));
  EXPECT_EQ(t->remove(5u).Code, 1u);
  EXPECT_STREQ((*t)[5], "");
}

TEST(HashedTable, PrefixRanges) {
  auto t = own(_create_hashstrt(0));
  for (const char* s : {"pear", "fig", "fog", "Fa", "f_x", "fz", "fZa", "g"}) t->add(s);
  Tnumeric_array_base* hits = nullptr;
  EXPECT_TRUE(t->find_wildcard("f", hits));
  // Physical order: Fa fig fog fz fZa f_x (the underscore sorts after the folded letters).
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{3, 1, 2, 5, 6, 4}));
  // A prefix ending in z: f_x lies between "FZ" and "F{" in folded order but does not match.
  EXPECT_TRUE(t->find_wildcard("fz", hits));
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{5, 6}));
  EXPECT_TRUE(t->find_wildcard("FZ", hits));
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{5, 6}));
  EXPECT_FALSE(t->find_wildcard("", hits));
  EXPECT_EQ(values_of(hits), std::vector<uint32_t>{});
  EXPECT_FALSE(t->find_wildcard("q", hits));
  hits->DestroySelf();

  auto high = own(_create_hashstrt(1));
  // 0xFF is the highest byte value, so the end of this prefix range cannot be found by raising the
  // last byte by one; both strings that start with it must still be hit and b left out.
  for (const char* s : {"a\xFF", "a\xFF\x01", "b"}) high->add(s);
  Tnumeric_array_base* h = nullptr;
  EXPECT_TRUE(high->find_wildcard("a\xFF", h));
  EXPECT_EQ(values_of(h), (std::vector<uint32_t>{0, 1}));
  h->DestroySelf();
}

TEST(HashedTable, WildcardFindGivesLogicalIndices) {
  auto t = fruit();
  Tnumeric_array_base* hits = nullptr;
  EXPECT_EQ(t->wildcard_find("*p*", false, hits, 10).Code, 0u);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{1, 0}));  // Apple, pear
  t->wildcard_find("*P*", true, hits, 10);
  EXPECT_EQ(values_of(hits), std::vector<uint32_t>{});
  t->wildcard_find("*", true, hits, 2);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{1, 2}));
  hits->DestroySelf();
}

TEST(HashedTable, SortedImageRoundTrip) {
  auto t = own(_create_hashstrt(0));
  for (const char* s : {"delta", "Alpha", "charlie", "bravo", "echo"}) t->add(s);
  t->remove(2u);
  char* text = nullptr;
  Tnumeric_array_base* order = nullptr;
  t->get_sorted(text, order);
  EXPECT_STREQ(text, "\xB7" "Alpha\xB7" "bravo\xB7" "delta\xB7" "echo");
  std::string saved(text);
  // order is indexed by physical slot and holds logical indices: after charlie is gone, Alpha is
  // logical 1, bravo 2, delta 0 and echo 3. Without it the sorted text could not give back the
  // order of adding.
  ASSERT_EQ(values_of(order), (std::vector<uint32_t>{1, 2, 0, 3}));

  auto restored = own(_create_hashstrt(0));
  char* p = saved.data();
  restored->set_sorted(p, order->to_pUint());
  EXPECT_EQ(strings_of(*restored), strings_of(*t));
  EXPECT_TRUE(*restored == *t);
  EXPECT_EQ(restored->index("BRAVO"), 2u);

  // The table frees an order it was given to own.
  auto owned = own(_create_hashstrt(0));
  auto* copy = static_cast<uint32_t*>(std::malloc(4 * sizeof(uint32_t)));
  std::memcpy(copy, order->to_pUint(), 4 * sizeof(uint32_t));
  owned->set_sorted(p, copy, true);
  EXPECT_EQ(strings_of(*owned), strings_of(*t));

  // A map that is no permutation leaves logical = physical.
  uint32_t bad[] = {0, 0, 7, 1};
  // bad names 0 twice and 7 in a table of four strings.
  auto damaged = own(_create_hashstrt(0));
  damaged->set_sorted(p, bad);
  EXPECT_EQ(strings_of(*damaged), (Strings{"Alpha", "bravo", "delta", "echo"}));
  damaged->set_sorted(p);
  EXPECT_EQ(strings_of(*damaged), (Strings{"Alpha", "bravo", "delta", "echo"}));
  order->DestroySelf();
}

TEST(HashedTable, LoadingKeepsTheStoredOrder) {
  auto a = own(_create_strarray(64));
  for (const char* s : {"zeta", "Eta", "theta"}) *a += s;
  auto t = own(_create_hashstrt(0));
  t->load(a->get_strings());
  EXPECT_EQ(strings_of(*t), (Strings{"zeta", "Eta", "theta"}));
  EXPECT_EQ(t->physical(0), 2u);
  EXPECT_EQ(t->index("ETA"), 1u);
  *t = "|b|a";
  EXPECT_EQ(strings_of(*t), (Strings{"b", "a"}));
  EXPECT_EQ(t->logical(0), 1u);
  auto u = fruit();
  static_cast<Tstrtable_base&>(*t) = *u;
  EXPECT_TRUE(*t == *u);
  *t += "kiwi";
  EXPECT_TRUE(*t != *u);
  auto v = own(_create_hashstrt(0));
  *v += *t;
  EXPECT_EQ(strings_of(*v), (Strings{"pear", "Apple", "fig", "kiwi"}));
}

TEST(HashedTable, SortKeys) {
  auto t = fruit();
  Tnumeric_array_base* keys = _create_uintarray(0, 16);
  // Keys are logical indices, and sorting puts them in physical order while dropping repeats: fig
  // (2) is in slot 1 and pear (0) in slot 2, so 2, 0, 2 becomes 2, 0.
  for (uint32_t k : {2u, 0u, 2u}) keys->append(k);
  t->sort(keys);
  EXPECT_EQ(values_of(keys), (std::vector<uint32_t>{2, 0}));
  keys->append(1);
  t->sort(keys);
  EXPECT_EQ(values_of(keys), (std::vector<uint32_t>{1, 2, 0}));
  keys->append(9);  // a key beyond the table leaves the list as it is
  t->sort(keys);
  EXPECT_EQ(values_of(keys), (std::vector<uint32_t>{1, 2, 0, 9}));
  keys->DestroySelf();
}

TEST(HashedTable, DynamicTableBaseline) {
  auto t = own(_create_dystrtbl(0));
  EXPECT_FALSE(t->has_changed());
  t->add("one");
  EXPECT_TRUE(t->has_changed());
  t->reset();
  EXPECT_FALSE(t->has_changed());
  t->remove(0u);
  t->add("two");
  EXPECT_FALSE(t->has_changed());  // only the count is compared
  EXPECT_STREQ((*t)[t->count()], "");
  t->set_sorted(false);  // ignored
  EXPECT_TRUE(t->is_sorted());
}

TEST(HashedTable, CopyAddsInLogicalOrder) {
  auto t = fruit(true);
  auto c = own(_copy_hashstrt(t.get()));
  EXPECT_TRUE(c->is_case_sensitive());
  EXPECT_EQ(strings_of(*c), (Strings{"pear", "Apple", "fig"}));
  c->add("date");
  EXPECT_EQ(t->count(), 3u);
}

}  // namespace
