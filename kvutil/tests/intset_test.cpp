/*
 * Checks a set of unsigned integers stored as a bitmap, together with an array list, a pair packer
 * and an array wrapper. Sets are built from arrays with set_of and read back with members, which
 * gives the values in rising order, while bytes exposes the bitmap itself. A long random run
 * applies the same operations to the set and to std::set, comparing counts after each step and the
 * full contents at intervals. Objects held in Ptr are released through DestroySelf; the array of
 * sets has its own delete function and the array wrapper is freed with delete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "kvutil/intset.h"

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so none of the overloads tests for
// null; the static type held by Ptr picks the overload.
struct Releaser {
  void operator()(Tuintset_base* s) const { s->DestroySelf(); }
  void operator()(Tnumeric_array_base* a) const { a->DestroySelf(); }
  void operator()(Iuint_array_list* l) const { l->DestroySelf(); }
  void operator()(Tuintpair_base* p) const { p->DestroySelf(); }
};
template <class T>
using Ptr = std::unique_ptr<T, Releaser>;

Ptr<Tnumeric_array_base> array_of(const std::vector<uint32_t>& values) {
  Ptr<Tnumeric_array_base> a(_create_uintarray(0, 16));
  for (uint32_t v : values) a->append(v);
  return a;
}

// The array is released on return, so the set must have its own copy of the members by then.
Ptr<Tuintset_base> set_of(const std::vector<uint32_t>& values) {
  Ptr<Tnumeric_array_base> a = array_of(values);
  return Ptr<Tuintset_base>(_create_uintset_ua(a.get()));
}

std::vector<uint32_t> members(Tuintset_base& s) {
  Ptr<Tnumeric_array_base> a(_create_uintarray(0, 16));
  s.get(*a);
  return std::vector<uint32_t>(a->to_pUint(), a->to_pUint() + a->count());
}

std::vector<uint8_t> bytes(Tuintset_base& s) {
  Tblob_base* b = s.get_buffer();
  return std::vector<uint8_t>(b->get_buffer(), b->get_buffer() + b->size());
}

TEST(UintSet, BitmapBytes) {
  Ptr<Tuintset_base> s(_create_uintset_default());
  *s += 9u;
  // Value v is bit v % 8 of byte v / 8, counted from the low bit: 9 is bit 1 of byte 1, hence
  // 0x02. Taking it out drops both bytes, since trailing zero bytes are not kept.
  EXPECT_EQ(bytes(*s), (std::vector<uint8_t>{0x00, 0x02}));
  *s -= 9u;
  EXPECT_EQ(bytes(*s).size(), 0u);
  EXPECT_TRUE(s->is_empty());
  EXPECT_FALSE(s->has_data());
}

TEST(UintSet, CountAndSearch) {
  Ptr<Tuintset_base> s = set_of({0, 7, 8, 100});
  EXPECT_EQ(s->count(), 4u);
  uint32_t v = 0;
  // find_first looks for the smallest member at or above its argument, find_last for the largest
  // at or below it; the argument itself counts, so 8 finds 8 and 9 goes on to 100.
  EXPECT_TRUE(s->find_first(v, 8));
  EXPECT_EQ(v, 8u);
  EXPECT_TRUE(s->find_first(v, 9));
  EXPECT_EQ(v, 100u);
  EXPECT_FALSE(s->find_first(v, 101));
  EXPECT_TRUE(s->find_last(v, 99));
  EXPECT_EQ(v, 8u);
  EXPECT_TRUE(s->find_last(v, 0xFFFFFFFF));
  EXPECT_EQ(v, 100u);
  EXPECT_TRUE(s->contains(7));
  EXPECT_FALSE(s->contains(6));
  EXPECT_FALSE(s->contains(5000));
  Ptr<Tuintset_base> empty(_create_uintset_default());
  EXPECT_FALSE(empty->find_first(v, 0));
  EXPECT_FALSE(empty->find_last(v, 0));
}

TEST(UintSet, SetAlgebra) {
  Ptr<Tuintset_base> a = set_of({1, 2});
  Ptr<Tuintset_base> b = set_of({2, 3, 1000});
  *a -= *b;
  EXPECT_EQ(members(*a), (std::vector<uint32_t>{1}));

  Ptr<Tuintset_base> c = set_of({1, 2});
  Ptr<Tuintset_base> d = set_of({2});
  *c &= *d;
  EXPECT_EQ(members(*c), (std::vector<uint32_t>{2}));
  EXPECT_EQ(bytes(*c).size(), 1u);

  Ptr<Tuintset_base> e = set_of({4, 5, 6});
  Ptr<Tnumeric_array_base> remove = array_of({5, 6});
  *e -= *remove;
  EXPECT_EQ(members(*e), (std::vector<uint32_t>{4}));

  // Equal members, equal bytes, however they were reached.
  Ptr<Tuintset_base> f = set_of({4, 900});
  *f -= 900u;
  // 900 needed 113 bytes (900 / 8 + 1); with it gone, f must shrink to the one byte that e has for
  // the bytes to be equal.
  EXPECT_TRUE(*f == *e);
  EXPECT_FALSE(*f != *e);

  Ptr<Tuintset_base> g(_copy_uintset(b.get()));
  EXPECT_TRUE(*g == *b);
  *g = 7u;
  EXPECT_EQ(members(*g), (std::vector<uint32_t>{7}));
  *g += *b;
  EXPECT_EQ(members(*g), (std::vector<uint32_t>{2, 3, 7, 1000}));
  g->toggle(3);
  g->toggle(4);
  EXPECT_EQ(members(*g), (std::vector<uint32_t>{2, 4, 7, 1000}));
  Ptr<Tnumeric_array_base> keep = array_of({4, 1000, 5});
  *g &= *keep;
  EXPECT_EQ(members(*g), (std::vector<uint32_t>{4, 1000}));
  *g = *keep;
  EXPECT_EQ(members(*g), (std::vector<uint32_t>{4, 5, 1000}));
  *g -= *g;
  EXPECT_TRUE(g->is_empty());
}

TEST(UintSet, AgreesWithStdSet) {
  for (uint32_t seed : {11u, 12u}) {
    std::mt19937 rng(seed);
    Ptr<Tuintset_base> s(_create_uintset_default());
    Ptr<Tuintset_base> other(_create_uintset_default());
    std::set<uint32_t> oracle, other_oracle;
    auto any = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    for (int step = 0; step < 20000; ++step) {
      const uint32_t v = any(3000);
      switch (any(9)) {
        case 0:
        case 1:
          *s += v;
          oracle.insert(v);
          break;
        case 2:
          *s -= v;
          oracle.erase(v);
          break;
        case 3:
          s->toggle(v);
          // erase returns how many elements it removed, so 0 means v was absent and the toggle has
          // to insert it.
          if (!oracle.erase(v)) oracle.insert(v);
          break;
        case 4: {
          const bool flag = any(3) != 0;
          other->set(v, flag);
          if (flag) {
            other_oracle.insert(v);
          } else {
            other_oracle.erase(v);
          }
          break;
        }
        case 5:
          if (any(30) == 0) {
            *s += *other;
            oracle.insert(other_oracle.begin(), other_oracle.end());
          }
          break;
        case 6:
          if (any(30) == 0) {
            *s -= *other;
            for (uint32_t m : other_oracle) oracle.erase(m);
          }
          break;
        case 7:
          if (any(60) == 0) {
            *s &= *other;
            std::set<uint32_t> both;
            for (uint32_t m : oracle)
              if (other_oracle.count(m)) both.insert(m);
            oracle = both;
          }
          break;
        case 8: {
          uint32_t found = 0;
          const auto up = oracle.lower_bound(v);
          EXPECT_EQ(s->find_first(found, v), up != oracle.end());
          if (up != oracle.end()) {
            EXPECT_EQ(found, *up);
          }
          // upper_bound gives the first member above v, so the one before it is the largest not
          // above v; when it is begin there is no such member and prev would be invalid.
          const auto down = oracle.upper_bound(v);
          const bool has_down = down != oracle.begin();
          EXPECT_EQ(s->find_last(found, v), has_down);
          if (has_down) {
            EXPECT_EQ(found, *std::prev(down));
          }
          break;
        }
      }
      ASSERT_EQ(s->count(), oracle.size()) << step;
      ASSERT_EQ(s->contains(v), oracle.count(v) == 1) << step;
      if (step % 200 == 0) {
        ASSERT_EQ(members(*s), std::vector<uint32_t>(oracle.begin(), oracle.end()));
        // The bitmap ends with the byte of the largest member.
        const std::vector<uint8_t> b = bytes(*s);
        // A largest member of 2999 gives 2999 / 8 + 1 = 375 bytes.
        EXPECT_EQ(b.size(), oracle.empty() ? 0u : *oracle.rbegin() / 8 + 1);
      }
    }
  }
}

TEST(UintSet, SetArrays) {
  Tuintset_base** sets = _create_uintset_array(3);
  ASSERT_NE(sets, nullptr);
  for (uint32_t i = 0; i < 3; ++i) ASSERT_NE(_get_uintset(sets, i), nullptr);
  // A null entry follows the three sets; _delete_uintset_array is given no count.
  EXPECT_EQ(sets[3], nullptr);
  *_get_uintset(sets, 1) += 5u;
  EXPECT_TRUE(sets[1]->contains(5));
  EXPECT_EQ(_delete_uintset_array(sets), nullptr);
  EXPECT_EQ(_delete_uintset_array(nullptr), nullptr);
}

TEST(UintPair, Packing) {
  Ptr<Tuintpair_base> p(_create_uintpair(0));
  EXPECT_EQ(p->upb_packed(1, 2), 65538u);
  uint32_t high = 0, low = 0;
  p->upb_unpack(65538, high, low);
  EXPECT_EQ(high, 1u);
  EXPECT_EQ(low, 2u);
  EXPECT_EQ(p->upb_packed(0, 0x10000), 65536u);
  // The high part is shifted by 16 within 32 bits, so 0x12345 loses its leading 1. The low part is
  // not cut to 16 bits: 0x10000 in the line above lands in the high half.
  EXPECT_EQ(p->upb_packed(0x12345, 1), 0x23450001u);
  uint32_t value = 0;
  p->upb_set(value, 7, 9);
  EXPECT_EQ(value, 7u * 65536 + 9);
  EXPECT_EQ(p->upb_high(0xABCD1234u), 0xABCDu);
  EXPECT_EQ(p->upb_low(0xABCD1234u), 0x1234u);
}

TEST(UintArrayList, SparseEntries) {
  Ptr<Iuint_array_list> list(_create_uint_array_list());
  EXPECT_TRUE(list->is_empty());
  EXPECT_EQ(list->last_index(), 0xFFFFFFFFu);
  list->insert(0, _create_uintarray(0, 16));
  // insert hands the array to the list and returns it, so the append reaches the stored array;
  // entries 1 to 4 stay null.
  list->insert(5, _create_uintarray(0, 16))->append(42);
  EXPECT_EQ(list->last_index(), 5u);
  EXPECT_EQ((*list)[5]->count(), 1u);
  EXPECT_EQ((*list)[3], nullptr);
  EXPECT_EQ((*list)[99], nullptr);  // beyond the entries

  Ptr<Iuint_array_list> copy(_copy_uint_array_list(list.get()));
  EXPECT_TRUE(copy->has_index(5));
  // The copy has its own arrays, so the pointers differ while the content, 42, is the same.
  EXPECT_NE((*copy)[5], (*list)[5]);
  EXPECT_EQ((*(*copy)[5])[0], 42u);
  EXPECT_FALSE(copy->has_index(3));

  list->remove(5);
  EXPECT_EQ(list->last_index(), 0u);
  EXPECT_TRUE(list->has_index(0));
  EXPECT_FALSE(list->has_index(1));
  list->remove(0);
  EXPECT_TRUE(list->is_empty());

  Ptr<Iuint_array_list> made(_create_uint_array_list());
  made->make_index(3);
  EXPECT_TRUE(made->has_index(3));
  EXPECT_FALSE(made->has_index(2));
  EXPECT_EQ(made->last_index(), 3u);
  Tnumeric_array_base* first = (*made)[3];
  made->make_index(3);
  // Making an index that exists keeps its array instead of replacing it, so pointers to it stay
  // good.
  EXPECT_EQ((*made)[3], first);
  made->clear();
  EXPECT_TRUE(made->is_empty());
}

TEST(UintArrayApi, HoldsItsArray) {
  Tuint_array_api_base* api = _create_ua_api(2, 16);
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->get_count(), 2u);
  api->set_element(0, 10);
  api->set_element(1, 11);
  api->append(12);
  const uint32_t more[] = {13, 14};
  api->append_buffer(more, 2);
  Tuint_array_api_base* other = _create_ua_api(0, 16);
  other->append_array(api);
  // Two elements at creation, one appended and two from the buffer make five; reading past them
  // gives 0.
  EXPECT_EQ(other->get_count(), 5u);
  EXPECT_EQ(other->get_element(4), 14u);
  EXPECT_EQ(other->get_element(9), 0u);
  EXPECT_TRUE(other->has_index(4));
  EXPECT_FALSE(other->has_index(5));
  EXPECT_EQ(*other->pointer(2), 12u);
  other->set_count(1);
  EXPECT_EQ(other->array()->count(), 1u);
  other->reset();
  EXPECT_EQ(other->get_count(), 0u);
  api->api_attach();
  api->api_detach();
  delete other;
  delete api;
}

}  // namespace
