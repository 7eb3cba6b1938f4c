// CRC-32C: the published check values, chaining, and the processor's path equal to the tables'
// over every length and alignment that its steps of 32, 8 and 1 bytes meet.
#include "engine_store/checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks crc32c against fixed constants, against its own results and against crc32c_portable. Both
// functions take a running value, a pointer and a length, and a crc32c result goes back in as the
// running value for the bytes that follow. The tests share no state, so their order does not
// matter.
struct Tknown {
  // Holds its own length, so inputs with zero bytes are not cut short.
  std::string bytes;
  uint32_t crc;
};

TEST(Checksum, PublishedValues) {
  // "123456789" is the check value of the CRC catalogues; the 32-byte blocks are RFC 3720's.
  std::string increasing, decreasing;
  for (int i = 0; i < 32; ++i) increasing.push_back(char(i));
  for (int i = 31; i >= 0; --i) decreasing.push_back(char(i));
  const Tknown cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xE3069283u},
      {std::string(32, '\0'), 0x8A9136AAu},
      {std::string(32, '\xFF'), 0x62A8AB43u},
      {increasing, 0x46DD794Eu},
      {decreasing, 0x113FDB5Cu},
  };
  for (const Tknown& c : cases) {
    EXPECT_EQ(c.crc, crc32c(0, c.bytes.data(), c.bytes.size())) << c.bytes.size() << " bytes";
    EXPECT_EQ(c.crc, crc32c_portable(0, c.bytes.data(), c.bytes.size())) << c.bytes.size() << " bytes";
  }
}

TEST(Checksum, PiecesChainToTheWhole) {
  const std::string text = "The quick brown fox jumps over the lazy dog, again and again and again.";
  const uint32_t whole = crc32c(0, text.data(), text.size());
  // Both ends are included: at 0 the first piece is empty, at text.size() the second is, and must
  // return its running value unchanged.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    const uint32_t first = crc32c(0, text.data(), cut);
    EXPECT_EQ(whole, crc32c(first, text.data() + cut, text.size() - cut)) << "cut at " << cut;
  }
}

TEST(Checksum, FastPathEqualsTheTables) {
  std::mt19937 random(20261214);
  // The furthest read ends at 7 + 4096 = 4103, inside the 4160 bytes.
  std::vector<uint8_t> bytes(4096 + 64);
  for (uint8_t& b : bytes) b = uint8_t(random());
  for (size_t offset = 0; offset < 8; ++offset)
    for (size_t size : {0, 1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 1000, 4096}) {
      const uint8_t* p = bytes.data() + offset;
      EXPECT_EQ(crc32c_portable(0x12345678u, p, size), crc32c(0x12345678u, p, size))
          << "offset " << offset << ", " << size << " bytes";
    }
}

TEST(Checksum, EveryFlippedBitChangesIt) {
  std::vector<uint8_t> bytes(256);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  const uint32_t good = crc32c(0, bytes.data(), bytes.size());
  for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    // Bit 13, for example, is mask 0x20 in byte 1.
    bytes[bit / 8] ^= uint8_t(1u << (bit % 8));
    EXPECT_NE(good, crc32c(0, bytes.data(), bytes.size())) << "bit " << bit;
    // The same XOR restores the byte, so each round differs from good by one bit.
    bytes[bit / 8] ^= uint8_t(1u << (bit % 8));
  }
}

}  // namespace
