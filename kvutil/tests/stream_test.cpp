/*
 * Checks the variable-length integer code that the output stream writes into a blob and the input
 * stream reads back. An encoder written out in the tests supplies the expected bytes and the
 * offset at which each code starts. Those offsets then verify sequential reads, reads of a whole
 * array and searches. Further tests cover empty data, codes cut short and a record of three
 * million values. Values of 32 bits take one to five bytes, and the first byte alone tells the
 * length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/stream.h"
#include "platform/files.h"
#include "platform/test_support.h"

namespace {

// Lets unique_ptr release library objects through DestroySelf instead of delete.
struct Releaser {
  void operator()(Tblob_base* b) const { b->DestroySelf(); }
  void operator()(Tinstrm_base* s) const { s->DestroySelf(); }
  void operator()(Toutstrm_base* s) const { s->DestroySelf(); }
  void operator()(Tnumeric_array_base* a) const { a->DestroySelf(); }
};
// Locals are destroyed in reverse order, so a stream declared after its blob goes before the blob
// it works on.
template <class T>
using Ptr = std::unique_ptr<T, Releaser>;

// The code written out independently of the library, from the layout of the stored form.
std::vector<uint8_t> reference_code(uint32_t v) {
  // First bytes 0 to 149 are the value itself. Each longer form up to four bytes subtracts the
  // number of values the shorter forms already cover, so those ranges neither overlap nor leave
  // gaps.
  if (v < 150) return {static_cast<uint8_t>(v)};
  // First bytes 150 to 252 give 103 * 256 = 26368 values, hence the limit 150 + 26368 = 26518. The
  // high part comes first here, unlike in the three-byte form.
  if (v < 26518) {
    const uint32_t d = v - 150;
    return {static_cast<uint8_t>(150 + d / 256), static_cast<uint8_t>(d % 256)};
  }
  if (v < 92054) {
    const uint32_t d = v - 26518;
    return {253, static_cast<uint8_t>(d % 256), static_cast<uint8_t>(d / 256)};
  }
  if (v < 16869270) {
    const uint32_t d = v - 92054;
    const uint32_t high = d / 256;
    // The byte order is mixed: the lowest byte comes last, after the middle and the high one. For
    // d = 0x12345 the bytes are 0x23, 0x01, 0x45.
    return {254, static_cast<uint8_t>(high % 256), static_cast<uint8_t>(high / 256),
            static_cast<uint8_t>(d % 256)};
  }
  // Nothing is subtracted in the longest form; the value follows as it is, lowest byte first.
  return {255, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> bytes_of(Tblob_base& b) {
  return std::vector<uint8_t>(b.get_buffer(), b.get_buffer() + b.size());
}

// The blob is read while the stream still exists, so the encoder has to write its bytes through at
// once.
std::vector<uint8_t> encode_one(uint32_t v) {
  Ptr<Tblob_base> blob(_create_blob(0, 1024));
  Ptr<Toutstrm_base> out(_create_outstrm(blob.get()));
  *out << v;
  return bytes_of(*blob);
}

// Takes the values on both sides of each change in length. The reference encoder is held to the
// same handwritten bytes, because the round trip below measures the library against it.
TEST(Varint, BoundaryCodes) {
  struct Case {
    uint32_t value;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {0, {0}},
      {149, {149}},
      {150, {150, 0}},
      {26517, {252, 255}},
      {26518, {253, 0, 0}},
      {92053, {253, 255, 255}},
      {92054, {254, 0, 0, 0}},
      {92054 + 0x12345, {254, 0x23, 0x01, 0x45}},
      {16869269, {254, 255, 255, 255}},
      {16869270, {255, 0x96, 0x67, 0x01, 0x01}},
      {4294967295u, {255, 255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode_one(c.value), c.bytes) << c.value;
    EXPECT_EQ(reference_code(c.value), c.bytes) << c.value;
  }
}

// Every boundary of the code and many seeded random values spread over all five lengths go to a
// file, come back byte for byte, decode to the same values, and are found where their codes start.
TEST(Varint, FileRoundTripAndFind) {
  platform::TempRoot root;
  std::vector<uint32_t> values = {0,     1,     148,      149,      150,      151,
                                  26516, 26517, 26518,    26519,    92052,    92053,
                                  92054, 92055, 16869268, 16869269, 16869270, 16869271,
                                  0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
  // One pair of limits for each code length. Drawing evenly from all 32-bit values would give a
  // code shorter than five bytes less than once in 200 draws.
  const uint32_t lows[] = {0, 150, 26518, 92054, 16869270};
  const uint32_t highs[] = {149, 26517, 92053, 16869269, 0xFFFFFFFF};
  // A fixed seed repeats the same values on every run with the same standard library, so a failing
  // index can be reproduced.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 100000; ++i) {
    const int cls = static_cast<int>(rng() % 5);
    values.push_back(std::uniform_int_distribution<uint32_t>(lows[cls], highs[cls])(rng));
  }

  Ptr<Tblob_base> blob(_create_blob(0, 1024));
  Ptr<Toutstrm_base> out(_create_outstrm(blob.get()));
  std::vector<uint8_t> expected;
  // The byte offset where each value's code begins, used below to check positions and to start
  // searches.
  std::vector<uint32_t> starts;
  for (uint32_t v : values) {
    starts.push_back(static_cast<uint32_t>(expected.size()));
    const std::vector<uint8_t> code = reference_code(v);
    expected.insert(expected.end(), code.begin(), code.end());
    *out << v;
  }
  ASSERT_EQ(bytes_of(*blob), expected);

  const std::string path = "C:\\codes.bin";
  ASSERT_TRUE(platform::create_directories("C:\\"));
  ASSERT_TRUE(platform::write_whole_file(
      path, std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size())));
  std::string stored;
  ASSERT_TRUE(platform::read_whole_file(path, stored));
  ASSERT_EQ(stored.size(), expected.size());
  Ptr<Tblob_base> read_blob(_create_blob(0, 1024));
  read_blob->append(stored.data(), static_cast<uint32_t>(stored.size()));
  ASSERT_EQ(bytes_of(*read_blob), expected);

  // Value by value.
  Ptr<Tinstrm_base> in(_create_instrm(read_blob.get(), 0));
  for (size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(in->to_bool());
    ASSERT_EQ(in->position(), starts[i]);
    uint32_t v = 0;
    *in >> v;
    ASSERT_EQ(v, values[i]) << i;
  }
  EXPECT_FALSE(in->to_bool());

  // All at once.
  Ptr<Tnumeric_array_base> all(_create_uintarray(0, 16));
  // Reading into an array takes everything from the current position to the end, so the stream
  // must be rewound after the loop above.
  in->set_position(0u);
  *in >> *all;
  ASSERT_EQ(all->count(), values.size());
  EXPECT_EQ(std::vector<uint32_t>(all->to_pUint(), all->to_pUint() + all->count()), values);

  // Searching from the previous value's start stops at the first code of the value from there.
  for (size_t i = 1; i < values.size(); ++i) {
    const uint32_t v = values[i];
    // If the previous value is equal, the search already stands on a match and stays there: for 7,
    // 7 it stops at the first one.
    const size_t expect = values[i - 1] == v ? i - 1 : i;
    in->set_position(starts[i - 1]);
    ASSERT_TRUE(in->find(v)) << i;
    ASSERT_EQ(in->position(), starts[expect]) << i;
    // A search stops in front of the code it finds, not behind it, so repeating it without reading
    // gives the same place.
    ASSERT_TRUE(in->find(v));  // a second search stays put
    ASSERT_EQ(in->position(), starts[expect]);
    in->set_position(starts[i - 1]);
    // Both ends of the range belong to it, so a range from v to v finds just v.
    ASSERT_TRUE(in->find(v, v));
    ASSERT_EQ(in->position(), starts[expect]);
    if (i % 1000 == 0) {
      Ptr<Tnumeric_array_base> wanted(_create_uintarray(0, 16));
      wanted->append(v);
      // For 0 the neighbour is 1, since 0 - 1 would wrap to 0xFFFFFFFF.
      wanted->append(v == 0 ? 1 : v - 1);  // widens the range the search looks through
      in->set_position(starts[i - 1]);
      ASSERT_TRUE(in->find(*wanted));
      const uint32_t found = in->advance();
      // The previous value may happen to be the neighbour, in which case the search rightly stops
      // there.
      EXPECT_TRUE(found == v || found == (v == 0 ? 1 : v - 1));
    }
  }
}

TEST(Varint, SearchesStopAtTheEnd) {
  Ptr<Tblob_base> empty(_create_blob(0, 1024));
  Ptr<Tinstrm_base> in(_create_instrm(empty.get(), 0));
  EXPECT_FALSE(in->to_bool());
  EXPECT_FALSE(in->find(0u));
  Ptr<Tnumeric_array_base> none(_create_uintarray(0, 16));
  EXPECT_FALSE(in->find(*none));

  Ptr<Tblob_base> blob(_create_blob(0, 1024));
  Ptr<Toutstrm_base> out(_create_outstrm(blob.get()));
  Ptr<Tnumeric_array_base> values(_create_uintarray(0, 16));
  for (uint32_t v : {5u, 70000u, 9u}) values->append(v);
  *out << *values;
  // 5 and 9 take one byte each and 70000 takes three, as it lies between 26518 and 92053.
  EXPECT_EQ(blob->size(), 5u);
  Ptr<Tinstrm_base> at_end(_create_instrm(blob.get(), blob->size()));
  EXPECT_FALSE(at_end->to_bool());
  Ptr<Tinstrm_base> in2(_create_instrm(blob.get(), 0));
  // Searches compare whole values, not bytes. The code of 70000 is 253, 218, 169, and its last
  // byte would fall between 100 and 200 if it were taken for a value. A failed search leaves the
  // stream at the end.
  EXPECT_FALSE(in2->find(100, 200));
  EXPECT_EQ(in2->position(), 5u);
  // A position can also be given as an address in the blob; byte 1 is where the code of 70000
  // starts.
  in2->set_position(blob->pointer(1));
  EXPECT_EQ(in2->advance(), 70000u);
  EXPECT_EQ(in2->advance(), 9u);
  // This is also a value that can be stored, so only to_bool tells the end of the data from a real
  // 0xFFFFFFFF.
  EXPECT_EQ(in2->advance(), 0xFFFFFFFFu);  // nothing left to read
  EXPECT_EQ(in2->position(), 5u);
}

// Codes cut off by the end of the data never read past it.
TEST(Varint, TruncatedCodes) {
  // Each first byte announces one byte more than the image holds; 253, for example, needs two more
  // and gets one.
  const std::vector<std::vector<uint8_t>> images = {{150}, {253, 1}, {254, 1, 2}, {255, 1, 2, 3}};
  for (const auto& image : images) {
    Ptr<Tblob_base> blob(_create_blob(0, 16));
    blob->append(image.data(), static_cast<uint32_t>(image.size()));
    blob->take_ownership();
    ASSERT_EQ(blob->resize(static_cast<uint32_t>(image.size())).Code, 0u);
    Ptr<Tinstrm_base> in(_create_instrm(blob.get(), 0));
    in->advance();
    // The position stops exactly at the end of the data, not where the full code would have ended.
    EXPECT_EQ(in->position(), image.size());
    EXPECT_FALSE(in->to_bool());
    Ptr<Tnumeric_array_base> all(_create_uintarray(0, 16));
    in->set_position(0u);
    *in >> *all;
    // A code that is cut short still counts as one value.
    EXPECT_EQ(all->count(), 1u);
  }
}

// A long record comes back whole, from its start or from a code inside it, into an array that
// grows 16 values at a time (made room for once, not copied at every step); a fixed array keeps
// the values that fit.
TEST(Varint, LongRecordsReadWholeIntoGrowingAndFixedArrays) {
  Ptr<Tblob_base> blob(_create_blob(0, 1 << 20));
  Ptr<Toutstrm_base> out(_create_outstrm(blob.get()));
  std::vector<uint32_t> values;
  const uint32_t mix[] = {7, 149, 150, 7, 26518, 3, 92054, 0, 16869270, 12};
  // Ten values from the table, whose codes run from one to five bytes, alternate with six one-byte
  // values, so both changing lengths and short runs occur.
  for (uint32_t i = 0; i < 3000000; ++i) values.push_back(i % 16 < 10 ? mix[i % 10] : i % 150);
  for (uint32_t v : values) *out << v;
  const uint32_t second = static_cast<uint32_t>(reference_code(values[0]).size());

  struct Case {
    const char* name;
    uint32_t start;        // byte offset of the first code read
    // Earlier values are replaced, not added to: 40 of them before the read leave no trace in the
    // result.
    uint32_t count;        // of the array before the read
    uint32_t allocation;   // 0: a fixed array
    size_t first, length;  // the values expected
  } cases[] = {
      {"growing, whole record", 0, 0, 16, 0, values.size()},
      {"growing, from the second code", second, 0, 16, 1, values.size() - 1},
      {"growing, over earlier values", 0, 40, 16, 0, values.size()},
      {"fixed, room for five", 0, 5, 0, 0, 5},
  };
  for (const Case& c : cases) {
    Ptr<Tnumeric_array_base> all(_create_uintarray(c.count, c.allocation));
    Ptr<Tinstrm_base> in(_create_instrm(blob.get(), c.start));
    *in >> *all;
    ASSERT_EQ(all->count(), c.length) << c.name;
    EXPECT_TRUE(std::equal(all->to_pUint(), all->to_pUint() + all->count(),
                           values.begin() + c.first))
        << c.name;
    // The fixed array stores only five values, yet the stream still ends up behind the whole
    // record.
    EXPECT_FALSE(in->to_bool()) << c.name;
  }
}

}  // namespace
