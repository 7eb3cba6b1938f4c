/*
 * Checks a growable array of 32-bit unsigned integers: appending, inserting, searching, sorting,
 * running sums and the use of buffers supplied by the caller. Short cases fix the result for
 * chosen values, and a long random run applies the same changes to the array and to a std::vector
 * and compares the two. Arrays come from factories and are released by DestroySelf through
 * ArrayPtr. A failed append or index search answers 0xFFFFFFFF, while the sorted lookups return a
 * flag and the place where the value would go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "kvutil/numarray.h"

namespace {

struct ArrayReleaser {
  void operator()(Tnumeric_array_base* a) const {
    if (a != nullptr) a->DestroySelf();
  }
};
using ArrayPtr = std::unique_ptr<Tnumeric_array_base, ArrayReleaser>;

ArrayPtr array_of(std::initializer_list<uint32_t> values, uint32_t allocation = 16) {
  ArrayPtr a(_create_uintarray(0, allocation));
  for (uint32_t v : values) a->append(v);
  return a;
}

std::vector<uint32_t> values_of(Tnumeric_array_base& a) {
  return std::vector<uint32_t>(a.to_pUint(), a.to_pUint() + a.count());
}

TEST(UintArray, GrowsInAllocationSteps) {
  ArrayPtr a(_create_uintarray(0, 16));
  EXPECT_TRUE(a->is_empty());
  // append returns the index of the new element; the seventeenth exceeds the first step of 16.
  // size is in bytes, 17 * 4 = 68.
  for (uint32_t v = 0; v < 17; ++v) EXPECT_EQ(a->append(v), v);
  EXPECT_EQ(a->count(), 17u);
  EXPECT_EQ(a->size(), 68u);
  // Capacity 32: a borrowed view of it is not needed; the values are kept in order.
  EXPECT_EQ(values_of(*a), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                  14, 15, 16}));
}

TEST(UintArray, LowerBoundLookups) {
  ArrayPtr a = array_of({1, 3, 5, 5, 7});
  struct Case {
    uint32_t value;
    uint32_t index;
    bool found;
  };
  // index receives the first position whose value is not less than the one sought, found or not: 5
  // gives the first of its pair, 4 the place before it, and 9 the count.
  const Case cases[] = {{5, 2, true}, {4, 2, false}, {9, 5, false}, {0, 0, false},
                        {1, 0, true}, {7, 4, true},  {6, 4, false}};
  for (const Case& c : cases) {
    // 99 is no valid answer here, so a lookup that leaves index unwritten is noticed.
    uint32_t index = 99;
    EXPECT_EQ(a->find_binary(c.value, index), c.found) << c.value;
    EXPECT_EQ(index, c.index) << c.value;
    index = 99;
    EXPECT_EQ(a->find_guess(c.value, index), c.found) << c.value;
    EXPECT_EQ(index, c.index) << c.value;
    // start is a hint, not a limit: the answer is the same from 4, beyond the position of 1, and
    // from 100, past the end.
    for (uint32_t start : {0u, 2u, 4u, 100u}) {
      index = 99;
      EXPECT_EQ(a->find_linear(c.value, index, start), c.found) << c.value;
      EXPECT_EQ(index, c.index) << c.value << " from " << start;
    }
  }
  // First and last value are equal, so their difference is 0 and offers nothing to estimate a
  // position from; the answer is still the start of the run.
  ArrayPtr flat = array_of({4, 4, 4});
  uint32_t index = 99;
  EXPECT_TRUE(flat->find_guess(4, index));
  EXPECT_EQ(index, 0u);
  ArrayPtr empty = array_of({});
  EXPECT_FALSE(empty->find_binary(1, index));
  EXPECT_EQ(index, 0u);
}

TEST(UintArray, SortOrderAndReorder) {
  ArrayPtr a = array_of({30, 10, 20});
  ArrayPtr order(a->sort_order());
  // Entry k of the order is the index of the element that belongs at k: 10 is at 1, 20 at 2 and 30
  // at 0. The array itself stays unsorted until sort is called.
  EXPECT_EQ(values_of(*order), (std::vector<uint32_t>{1, 2, 0}));
  a->sort();
  EXPECT_EQ(values_of(*a), (std::vector<uint32_t>{10, 20, 30}));
  ArrayPtr sorted_order(a->sort_order());
  EXPECT_EQ(values_of(*sorted_order), (std::vector<uint32_t>{0, 1, 2}));
  ArrayPtr empty = array_of({});
  ArrayPtr empty_order(empty->sort_order());
  EXPECT_EQ(empty_order->count(), 0u);

  // An order array that is too short or names a missing element changes nothing.
  ArrayPtr b = array_of({5, 6, 7});
  ArrayPtr short_order = array_of({2, 1});
  b->reorder(*short_order);
  ArrayPtr bad_order = array_of({2, 1, 3});
  b->reorder(*bad_order);
  EXPECT_EQ(values_of(*b), (std::vector<uint32_t>{5, 6, 7}));
  // The order reads as in sort_order: place 0 takes old element 2, place 1 old 0 and place 2 old
  // 1, which turns 5, 6, 7 into 7, 5, 6.
  ArrayPtr good_order = array_of({2, 0, 1});
  b->reorder(*good_order);
  EXPECT_EQ(values_of(*b), (std::vector<uint32_t>{7, 5, 6}));
}

TEST(UintArray, NumericOperations) {
  ArrayPtr a = array_of({1, 2, 3});
  a->cumulate();
  EXPECT_EQ(values_of(*a), (std::vector<uint32_t>{1, 3, 6}));
  a->decumulate();
  EXPECT_EQ(values_of(*a), (std::vector<uint32_t>{1, 2, 3}));
  a->modify(0xFFFFFFFFu, 1);  // adds -1 with 32-bit wrap
  EXPECT_EQ(values_of(*a), (std::vector<uint32_t>{1, 1, 2}));
  a->clear(0, 2);
  EXPECT_EQ(values_of(*a), (std::vector<uint32_t>{0, 0, 2}));

  ArrayPtr b = array_of({9});
  ArrayPtr dup = array_of({4, 4});
  // Each value is also compared with those added just before it, so the second 4 is refused; the
  // cast selects the overload.
  b->add_no_duplicates(static_cast<Tmagnitude_array_base&>(*dup));
  EXPECT_EQ(values_of(*b), (std::vector<uint32_t>{9, 4}));
  EXPECT_EQ(b->index(7, 0), 0xFFFFFFFFu);
  EXPECT_FALSE(b->includes(7));
  EXPECT_EQ(b->count_numbers(4), 1u);

  ArrayPtr big(_create_uintarray(0, 1024));
  big->append(9);
  big->append(4);
  EXPECT_TRUE(*b == static_cast<Tmagnitude_array_base&>(*big));

  ArrayPtr target = array_of({1, 2, 3, 4}, 8);
  *target = *b;
  EXPECT_EQ(values_of(*target), (std::vector<uint32_t>{9, 4}));
  *target += *target;
  EXPECT_EQ(values_of(*target), (std::vector<uint32_t>{9, 4, 9, 4}));
  // The source is the target itself, so its four values must be taken as they were before the
  // shift: 9, then 9 4 9 4, then the old tail 4 9 4.
  target->insert(static_cast<Tarray_base&>(*target), 1);
  EXPECT_EQ(values_of(*target), (std::vector<uint32_t>{9, 9, 4, 9, 4, 4, 9, 4}));

  ArrayPtr hits(_create_uintarray(0, 16));
  target->find(9, *hits, 1);
  EXPECT_EQ(values_of(*hits), (std::vector<uint32_t>{1, 3, 6}));
  target->find(4, 9, *hits, 7);
  EXPECT_EQ(values_of(*hits), (std::vector<uint32_t>{7}));
  target->find(4, *hits, 8);
  EXPECT_EQ(hits->count(), 0u);
}

TEST(UintArray, BorrowedBuffers) {
  uint32_t values[3] = {1, 2, 3};
  // An allocation of 0 means a fixed buffer: append reports 0xFFFFFFFF and grow does nothing. The
  // false keeps ownership with the caller, as it must for an array on the stack.
  ArrayPtr fixed(_create_uintarray_pUint(values, 3, 0, false));
  EXPECT_FALSE(fixed->can_grow());
  EXPECT_EQ(fixed->append(4), 0xFFFFFFFFu);
  EXPECT_EQ(fixed->count(), 3u);
  fixed->grow(5, 7);
  EXPECT_EQ(fixed->count(), 3u);
  fixed->put(values + 1, 2, 0);  // overlapping put within the array
  EXPECT_EQ(values_of(*fixed), (std::vector<uint32_t>{2, 3, 3}));
  // A nonzero allocation allows growth again; the next append moves the values to a buffer of the
  // array's own and leaves the caller's behind.
  fixed->set_allocation(4);
  fixed->append(9);
  EXPECT_EQ(values_of(*fixed), (std::vector<uint32_t>{2, 3, 3, 9}));
  EXPECT_NE(fixed->to_pUint(), values);

  auto* owned = static_cast<uint32_t*>(std::malloc(2 * sizeof(uint32_t)));
  owned[0] = 5;
  owned[1] = 6;
  ArrayPtr taken(_create_uintarray_pUint(owned, 2, 16, true));
  taken->append(7);  // moves the buffer; the array frees it in the end
  EXPECT_EQ(values_of(*taken), (std::vector<uint32_t>{5, 6, 7}));

  ArrayPtr copy(_copy_uintarray(taken.get()));
  EXPECT_EQ(values_of(*copy), values_of(*taken));
  EXPECT_NE(copy->to_pUint(), taken->to_pUint());
}

// Long seeded random runs against std::vector as the oracle.
TEST(UintArray, AgreesWithVectorOracle) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    ArrayPtr a(_create_uintarray(0, 1 + seed * 7));
    std::vector<uint32_t> oracle;
    // any(0) gives 0, which avoids a division by zero when there is nothing to choose from.
    auto any = [&](uint32_t n) { return n == 0 ? 0u : static_cast<uint32_t>(rng() % n); };
    for (int step = 0; step < 20000; ++step) {
      const uint32_t value = any(50);
      const auto count = static_cast<uint32_t>(oracle.size());
      switch (any(12)) {
        case 0:
        case 1:
          a->append(value);
          oracle.push_back(value);
          break;
        case 2: {
          const uint32_t i = any(count + 1);
          a->insert(value, i);
          oracle.insert(oracle.begin() + i, value);
          break;
        }
        case 3:
          if (count != 0) {
            const uint32_t i = any(count);
            const uint32_t n = any(count - i + 1);
            a->remove(i, n);
            oracle.erase(oracle.begin() + i, oracle.begin() + i + n);
          }
          break;
        case 4:
          a->add_no_duplicates(value);
          if (std::find(oracle.begin(), oracle.end(), value) == oracle.end())
            oracle.push_back(value);
          break;
        case 5:
          if (any(20) == 0) {
            a->sort();
            std::sort(oracle.begin(), oracle.end());
          }
          break;
        case 6: {
          const uint32_t n = any(count + 8);
          a->resize(n);
          const uint32_t keep = std::min(n, count);
          EXPECT_EQ(std::vector<uint32_t>(a->to_pUint(), a->to_pUint() + keep),
                    std::vector<uint32_t>(oracle.begin(), oracle.begin() + keep));
          oracle.resize(n);
          // New elements are undefined: set them so the oracle can follow.
          for (uint32_t k = keep; k < n; ++k) (*a)[k] = oracle[k] = k;
          break;
        }
        case 7:
          if (count != 0) {
            const uint32_t i = any(count);
            const uint32_t n = any(count - i + 1);
            a->fill(i, n, value);
            std::fill(oracle.begin() + i, oracle.begin() + i + n, value);
          }
          break;
        case 8: {
          // start may be past the end, where begin() + start would be undefined for the vector, so
          // the oracle answers not found without searching.
          const uint32_t start = any(count + 2);
          const auto it = start < count ? std::find(oracle.begin() + start, oracle.end(), value)
                                        : oracle.end();
          EXPECT_EQ(a->index(value, start),
                    it == oracle.end() ? 0xFFFFFFFFu : static_cast<uint32_t>(it - oracle.begin()));
          EXPECT_EQ(a->count_numbers(value),
                    static_cast<uint32_t>(std::count(oracle.begin(), oracle.end(), value)));
          break;
        }
        case 9:
          if (std::is_sorted(oracle.begin(), oracle.end())) {
            uint32_t index = 0;
            const auto it = std::lower_bound(oracle.begin(), oracle.end(), value);
            const bool found = it != oracle.end() && *it == value;
            const auto expect = static_cast<uint32_t>(it - oracle.begin());
            EXPECT_EQ(a->find_binary(value, index), found);
            EXPECT_EQ(index, expect);
            EXPECT_EQ(a->find_guess(value, index), found);
            EXPECT_EQ(index, expect);
            EXPECT_EQ(a->find_linear(value, index, any(count + 1)), found);
            EXPECT_EQ(index, expect);
          }
          EXPECT_EQ(a->is_sorted(), std::is_sorted(oracle.begin(), oracle.end()));
          break;
        case 10: {
          ArrayPtr order(a->sort_order());
          std::vector<uint32_t> p = values_of(*order);
          ASSERT_EQ(p.size(), oracle.size());
          std::vector<uint32_t> seen(p);
          std::sort(seen.begin(), seen.end());
          // Sorted, the order must read 0, 1, 2 and so on, which proves it a permutation; the
          // second loop then checks that it visits the values in rising order, without fixing the
          // order of equal ones.
          for (uint32_t k = 0; k < seen.size(); ++k) ASSERT_EQ(seen[k], k);
          for (uint32_t k = 1; k < p.size(); ++k) ASSERT_LE(oracle[p[k - 1]], oracle[p[k]]);
          break;
        }
        case 11:
          if (any(10) == 0) {
            a->reset();
            oracle.clear();
          } else if (count != 0) {
            a->shrink(count - 1);
            oracle.pop_back();
          }
          break;
      }
      // The count is compared after each step and the values every 64 steps, so a difference in
      // content that lasts is reported at most 63 steps late.
      ASSERT_EQ(a->count(), oracle.size()) << "seed " << seed << " step " << step;
      if (step % 64 == 0) {
        ASSERT_EQ(values_of(*a), oracle) << "seed " << seed << " step " << step;
      }
    }
    EXPECT_EQ(values_of(*a), oracle);
  }
}

}  // namespace
