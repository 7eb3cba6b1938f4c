// The common converter: optimize and deoptimize at the edges of the common list and of the code
// ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_kvcomp/comnconv.h"
#include "kvutil/numarray.h"
#include "kvutil/uintconv.h"

namespace {

struct Array {
  Tnumeric_array_base* a;
  explicit Array(const std::vector<uint32_t>& values) : a(_create_uintarray(0, 16)) {
    for (uint32_t v : values) *a += v;
  }
  ~Array() { a->DestroySelf(); }
  std::vector<uint32_t> values() const {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < a->count(); ++i) out.push_back((*a)[i]);
    return out;
  }
};

std::vector<uint32_t> optimized(const std::vector<uint32_t>& common,
                                const std::vector<uint32_t>& codes) {
  Array list(common), array(codes);
  Tcommon_converter converter(list.a);
  converter.optimize(array.a);
  return array.values();
}

std::vector<uint32_t> deoptimized(const std::vector<uint32_t>& common,
                                  const std::vector<uint32_t>& codes) {
  Array list(common), array(codes);
  Tcommon_converter converter(list.a);
  converter.deoptimize(array.a);
  return array.values();
}

TEST(CommonConverter, TwoValues) {
  const std::vector<uint32_t> common = {700, 1500};
  EXPECT_EQ((std::vector<uint32_t>{1, 4200, 0, 1}), optimized(common, {1500, 4200, 700, 1500}));
  EXPECT_EQ((std::vector<uint32_t>{1500, 4200, 700, 1500}), deoptimized(common, {1, 4200, 0, 1}));
  Array list(common);
  Tcommon_converter converter(list.a);
  EXPECT_EQ(700u, converter.deoptimized(0));
  EXPECT_EQ(1500u, converter.deoptimized(1));
  EXPECT_EQ(2u, converter.deoptimized(2));
  EXPECT_EQ(5u, converter.deoptimized(5));
}

TEST(CommonConverter, RepeatedValueMapsToItsFirstPosition) {
  EXPECT_EQ((std::vector<uint32_t>{1, 1, 0}), optimized({9000, 7000, 7000}, {7000, 7000, 9000}));
}

TEST(CommonConverter, EmptyListOrArrayChangesNothing) {
  EXPECT_EQ((std::vector<uint32_t>{0, 149, 150}), optimized({}, {0, 149, 150}));
  EXPECT_EQ((std::vector<uint32_t>{0, 149, 150}), deoptimized({}, {0, 149, 150}));
  EXPECT_EQ(std::vector<uint32_t>{}, optimized({5, 6}, {}));
}

// A list of n common values taken from the codes at both ends of the converter's ranges, and
// codes at every edge: the positions 0 and n - 1, the count n, the last COMMON code 149, the first
// code above COMMON and the last code of the space.
TEST(CommonConverter, RangeEdges) {
  Tuint_converter_base* uc = _create_uintconv(2000);
  std::vector<uint32_t> edges;
  for (uint32_t r = SHARED_WORDS; r < INVALID; ++r)
    if (uc->count(r)) {
      for (uint32_t code : {uc->first(r), uc->last(r), uc->first(r) + 1, uc->last(r) - 1})
        if (std::find(edges.begin(), edges.end(), code) == edges.end()) edges.push_back(code);
    }
  ASSERT_GE(edges.size(), 150u);
  for (uint32_t n : {1u, 2u, 75u, 149u, 150u}) {
    const std::vector<uint32_t> common(edges.begin(), edges.begin() + n);
    const uint32_t last = common.back();
    // Stored codes back to full codes.
    const std::vector<uint32_t> stored = {0, n - 1, n, 149, 150, 0xFFFFFFFEu, 0xFFFFFFFFu};
    // The count and 149 are positions only when the list reaches them.
    const std::vector<uint32_t> expected = {common[0], last, n, n > 149 ? common[149] : 149,
                                            150, 0xFFFFFFFEu, 0xFFFFFFFFu};
    EXPECT_EQ(expected, deoptimized(common, stored)) << "n=" << n;
    // Full codes to stored codes: list members become their positions, neighbours stay.
    EXPECT_EQ((std::vector<uint32_t>{0, n - 1, last + 1, common[0] - 1}),
              optimized(common, {common[0], last, last + 1, common[0] - 1}))
        << "n=" << n;
    // Every list member survives the round trip.
    EXPECT_EQ(common, deoptimized(common, optimized(common, common))) << "n=" << n;
  }
  uc->DestroySelf();
}

TEST(CommonConverter, CopiesOwnTheirValues) {
  Array list({10000, 20000});
  Tcommon_converter first(list.a);
  (*list.a)[0] = 1;  // the converter keeps its own copy
  EXPECT_EQ(10000u, first.deoptimized(0));
  Tcommon_converter second(first);
  Array other({30000});
  Tcommon_converter third(other.a);
  second = third;
  EXPECT_EQ(30000u, second.deoptimized(0));
  EXPECT_EQ(1u, second.deoptimized(1));
  EXPECT_EQ(20000u, first.deoptimized(1));
  EXPECT_NE(first.serial(), second.serial());
}

}  // namespace
