// Stored codes decoded from a record's bytes: the values kvutil's input stream reads from the same
// bytes, whether every code was whole and in its shortest form, and the runs of codes a work
// cannot hold.
#include "engine_store/stored_codes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/stream.h"

namespace {

std::vector<uint32_t> decoded(const std::vector<uint8_t>& bytes, bool& whole) {
  std::vector<uint32_t> values(bytes.size() + 1);
  values.resize(stored_codes::decode(bytes.data(), uint32_t(bytes.size()), values.data(), whole));
  return values;
}

// What kvutil's stream reads from the bytes.
std::vector<uint32_t> streamed(const std::vector<uint8_t>& bytes) {
  Tblob_base* blob = _create_blob(0, 64);
  if (!bytes.empty()) blob->append(bytes.data(), uint32_t(bytes.size()));
  Tnumeric_array_base* values = _create_uintarray(0, 16);
  Tinstrm_base* in = _create_instrm(blob, 0);
  *in >> *values;
  in->DestroySelf();
  std::vector<uint32_t> out(values->to_pUint(), values->to_pUint() + values->count());
  values->DestroySelf();
  blob->DestroySelf();
  return out;
}

struct Tcase {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> values;
  bool whole;
};

TEST(StoredCodes, EachFormAndItsFaults) {
  const Tcase cases[] = {
      {{}, {}, true},
      {{0, 149}, {0, 149}, true},
      {{150, 0, 252, 255}, {150, 26517}, true},
      {{253, 0, 0, 253, 0xFF, 0xFF}, {26518, 92053}, true},
      {{254, 0, 0, 0, 254, 0xFF, 0xFF, 0xFF}, {92054, 16869269}, true},
      {{255, 0x96, 0x67, 0x01, 0x01, 255, 0xFF, 0xFF, 0xFF, 0xFF}, {16869270, 0xFFFFFFFFu}, true},
      // A five-byte code of a value that four bytes hold is no writer's.
      {{255, 0x95, 0x67, 0x01, 0x01}, {16869269}, false},
      {{255, 7, 0, 0, 0}, {7}, false},
      // Codes cut by the record's end read their missing bytes as 0.
      {{5, 150}, {5, 150}, false},
      {{253, 9}, {26527}, false},
      {{254, 1, 0}, {92054 + 256}, false},
      {{255, 0x01, 0x02, 0x03}, {0x030201}, false},
      {{255, 0x60, 0x70, 0x80}, {0x807060}, false},
  };
  for (const Tcase& c : cases) {
    bool whole = !c.whole;
    EXPECT_EQ(c.values, decoded(c.bytes, whole)) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(c.whole, whole) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(streamed(c.bytes), decoded(c.bytes, whole)) << ::testing::PrintToString(c.bytes);
  }
}

TEST(StoredCodes, AnyBytesReadAsTheStreamReadsThem) {
  std::mt19937 random(31102);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(random() % 40);
    // Lead bytes of every length, often.
    for (uint8_t& b : bytes) b = random() % 3 == 0 ? uint8_t(250 + random() % 6) : uint8_t(random());
    bool whole = true;
    ASSERT_EQ(streamed(bytes), decoded(bytes, whole)) << ::testing::PrintToString(bytes);
  }
}

// Decoding with the bounds' check in the same pass gives decode's values, and finds a record
// unsound exactly when decode finds it not whole or a value lies in a run: over any bytes, with
// bounds whose runs cover one-byte, two-byte and longer codes.
TEST(StoredCodes, CheckedDecodingIsDecodingThenTheBounds) {
  const stored_codes::Tcode_bounds bounds[] = {
      stored_codes::Tcode_bounds::of(100, 1000, 1999, 10, 5000, 8999, 3, 9000000),
      stored_codes::Tcode_bounds::of(150, 200, 26000, 25000, 30000, 92100, 100, 16869300),
      stored_codes::Tcode_bounds::of(0, 150, 160, 0, 161, 170, 11, 171),
  };
  std::mt19937 random(1611);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes(random() % 40);
    for (uint8_t& b : bytes) b = random() % 3 == 0 ? uint8_t(250 + random() % 6) : uint8_t(random());
    const stored_codes::Tcode_bounds& b = bounds[round % 3];
    bool whole = true, sound = !whole;
    const std::vector<uint32_t> plain = decoded(bytes, whole);
    std::vector<uint32_t> checked(bytes.size() + 1);
    checked.resize(stored_codes::decode_within(bytes.data(), uint32_t(bytes.size()), checked.data(), b, sound));
    ASSERT_EQ(plain, checked) << ::testing::PrintToString(bytes);
    ASSERT_EQ(whole && b.hold(plain.data(), uint32_t(plain.size())), sound) << ::testing::PrintToString(bytes);
  }
}

TEST(StoredCodes, BoundsRefuseEveryRunAtItsEdges) {
  // 100 common values; local words 1000..1999 with 10 in the table; extended local words
  // 5000..8999 with 3; the invalid range from 9000000.
  const stored_codes::Tcode_bounds bounds =
      stored_codes::Tcode_bounds::of(100, 1000, 1999, 10, 5000, 8999, 3, 9000000);
  struct Tcode {
    uint32_t value;
    bool held;
  };
  const Tcode codes[] = {
      {0, true},     {99, true},    {100, false},  {149, false},   {150, true},     {999, true},
      {1000, true},  {1009, true},  {1010, false}, {1999, false},  {2000, true},    {5002, true},
      {5003, false}, {8999, false}, {9000, true},  {8999999, true}, {9000000, false}, {0xFFFFFFFFu, false},
  };
  for (const Tcode& c : codes) {
    // Alone, and at each place of a run of held codes that the four-at-a-time loop and its tail
    // both meet.
    EXPECT_EQ(c.held, bounds.hold(&c.value, 1)) << c.value;
    for (uint32_t at = 0; at < 9; ++at) {
      std::vector<uint32_t> run(9, 150);
      run[at] = c.value;
      EXPECT_EQ(c.held, bounds.hold(run.data(), uint32_t(run.size()))) << c.value << " at " << at;
    }
  }
  EXPECT_TRUE(bounds.hold(nullptr, 0));
  // A work with all 150 common values, and full local-word tables: only the invalid range stays.
  const stored_codes::Tcode_bounds full = stored_codes::Tcode_bounds::of(150, 1000, 1999, 1000, 5000, 8999, 4000, 9000000);
  for (uint32_t v : {149u, 1999u, 8999u}) EXPECT_TRUE(full.hold(&v, 1)) << v;
}

}  // namespace
