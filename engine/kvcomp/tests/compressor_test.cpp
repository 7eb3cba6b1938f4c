// Compressed blocks: the stored layout, round trips and the refusal of damaged blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compressor.h"
#include "kvutil/blob.h"
#include "platform/byte_order.h"

namespace {

// Owns a blob for one scope, so it is released even when a failed ASSERT leaves the test early.
struct Blob {
  Tblob_base* b = _create_blob(0, 1024);
  ~Blob() { b->DestroySelf(); }
  // Returns a copy that outlives the blob. The address of byte 0 is asked for only when there is a
  // byte 0.
  std::vector<uint8_t> bytes() const {
    return b->size() ? std::vector<uint8_t>(b->pointer(0), b->pointer(0) + b->size())
                     : std::vector<uint8_t>();
  }
};

// The same size and seed give the same bytes, so a test can call this again for the expected text
// instead of keeping it.
std::vector<uint8_t> sample(size_t n, uint32_t seed) {
  // Text-like bytes: compressible, but not trivially.
  std::mt19937 rng(seed);
  std::vector<uint8_t> out(n);
  // The literal has 16 characters before its terminator, so the remainder covers them all and
  // never picks the terminator. Sixteen symbols need about 4 bits each, which leaves deflate room
  // to shrink the bytes.
  for (auto& c : out) c = "abcdefgh ijklmn\n"[rng() % 16];
  return out;
}

std::vector<uint8_t> block_of(const std::vector<uint8_t>& raw, uint32_t level = 6) {
  Tcompressor compressor(level);
  Blob blob;
  compressor.compress_data(blob.b, raw.data(), uint32_t(raw.size()));
  return blob.bytes();
}

std::vector<uint8_t> read_block(const std::vector<uint8_t>& block) {
  Blob out;
  uncompress_block(block.data(), uint32_t(block.size()), out.b);
  return out.bytes();
}

TEST(CompressedBlock, BeginsWithTheRawSize) {
  // The size word is little-endian: 1000 is 0x03E8, stored as E8 03 00 00, and 70000 is
  // 0x00011170, stored as 70 11 01 00.
  const struct {
    size_t size;
    uint8_t first[4];
  } cases[] = {
      {0, {0, 0, 0, 0}},
      {1000, {0xE8, 0x03, 0x00, 0x00}},
      {70000, {0x70, 0x11, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    const auto block = block_of(sample(c.size, 1));
    // An assertion, not an expectation, because bytes 4 and 5 are read below. Even an empty text
    // has a stream after its size word.
    ASSERT_GE(block.size(), 6u) << c.size;
    EXPECT_EQ(0, std::memcmp(block.data(), c.first, 4)) << c.size;
    // A zlib stream follows: its header byte and the level-6 flags.
    EXPECT_EQ(0x78, block[4]) << c.size;
    EXPECT_EQ(0x9C, block[5]) << c.size;
    EXPECT_EQ(sample(c.size, 1), read_block(block)) << c.size;
  }
}

TEST(CompressedBlock, LevelReachesTheStream) {
  const auto raw = sample(5000, 2);
  const struct {
    uint32_t level;
    // The top two bits of the second zlib byte tell the level class: 0x01 gives 0, 0x9C gives 2
    // and 0xDA gives 3. The low bits make the two header bytes a multiple of 31.
    uint8_t flags;
  } cases[] = {{1, 0x01}, {6, 0x9C}, {9, 0xDA}};
  for (const auto& c : cases) {
    const auto block = block_of(raw, c.level);
    EXPECT_EQ(c.flags, block[5]) << c.level;
    EXPECT_EQ(raw, read_block(block)) << c.level;
  }
}

TEST(CompressedBlock, TenMegabytesRoundTrip) {
  const auto raw = sample(10u << 20, 3);
  const auto block = block_of(raw);
  EXPECT_LT(block.size(), raw.size());
  EXPECT_EQ(10u << 20, platform::get_le32(block.data()));
  EXPECT_EQ(raw, read_block(block));
}

TEST(CompressedBlock, BufferFormsReportWhatZlibReports) {
  const auto raw = sample(4000, 4);
  Tcompressor compressor;
  // Deflate adds only a few bytes to data it cannot shrink, so 6000 bytes hold 4000 in any case.
  std::vector<uint8_t> packed(6000);
  const uint32_t n = compressor.compress_data(packed.data(), 6000, raw.data(), 4000);
  ASSERT_GT(n, 0u);
  std::vector<uint8_t> back(4000);
  EXPECT_EQ(4000u, compressor.uncompress_data(back.data(), 4000, packed.data(), n));
  EXPECT_EQ(raw, back);
  // Too little room: zlib stops early and says how much it wrote.
  EXPECT_LE(compressor.uncompress_data(back.data(), 100, packed.data(), n), 100u);
}

TEST(CompressedBlock, DamagedBlocksAreRefused) {
  const auto good = block_of(sample(20000, 5));
  // Each change works on its own copy, so the cases do not build on one another's damage.
  auto with = [&good](auto change) {
    auto copy = good;
    change(copy);
    return copy;
  };
  // The damage covers each part of a block: the 4-byte size word, the zlib header, the body and
  // the Adler-32 check sum in the last 4 bytes. Cutting 4 bytes therefore removes just the check
  // sum, and resizing to 4 leaves no stream at all.
  const struct {
    const char* what;
    std::vector<uint8_t> block;
  } cases[] = {
      {"empty record", {}},
      {"shorter than the size word", {0xE8, 0x03, 0x00}},
      {"size word one too small",
       with([](auto& b) { platform::put_le32(b.data(), platform::get_le32(b.data()) - 1); })},
      {"size word one too large",
       with([](auto& b) { platform::put_le32(b.data(), platform::get_le32(b.data()) + 1); })},
      {"size over what the record can hold",
       with([](auto& b) { platform::put_le32(b.data(), 0xFFFFFFF0u); })},
      {"stream cut in half", with([](auto& b) { b.resize(4 + (b.size() - 4) / 2); })},
      {"stream without its check sum", with([](auto& b) { b.resize(b.size() - 4); })},
      {"size word only", with([](auto& b) { b.resize(4); })},
      {"corrupt stream header", with([](auto& b) { b[4] ^= 0xFF; })},
      {"corrupt stream body", with([](auto& b) { b[b.size() / 2] ^= 0x55; })},
      {"corrupt check sum", with([](auto& b) { b.back() ^= 0x01; })},
  };
  for (const auto& c : cases) {
    Blob out;
    // The output starts with 10 bytes so that the size of 0 checked below proves that a refusal
    // empties it.
    out.b->resize(10);
    EXPECT_THROW(uncompress_block(c.block.data(), uint32_t(c.block.size()), out.b), Xinvalid_data)
        << c.what;
    EXPECT_EQ(0u, out.b->size()) << c.what;
  }
}

}  // namespace
