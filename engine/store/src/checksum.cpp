/*
 * Computes CRC-32C over a block of memory and lets a caller extend a checksum block by block by
 * passing the last result back in. Both entry points invert the value on the way in and again on
 * the way out, so the loops inside work on the bare register. On x86-64 the first call asks the
 * processor whether it has SSE4.2 and settles on the instruction loop or the table loop; other
 * targets use the tables, which are built at compile time.
 */
#include "engine_store/checksum.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace {

constexpr uint32_t POLYNOMIAL = 0x82F63B78u;  // 0x1EDC6F41 reflected

// Eight tables: table[0] is the CRC of one byte; table[k][b] that of byte b followed by k zero
// bytes, so that eight bytes are taken a step.
using Ttables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Ttables make_tables() {
  Ttables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    // 0u - (c & 1u) is all ones when the low bit is set, else zero, so no branch is needed. For b
    // = 128, seven shifts leave 1 and the eighth gives POLYNOMIAL itself.
    for (int i = 0; i < 8; ++i) c = (c >> 1) ^ (POLYNOMIAL & (0u - (c & 1u)));
    t[0][b] = c;
  }
  for (uint32_t b = 0; b < 256; ++b)
    for (size_t k = 1; k < 8; ++k) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu];
  return t;
}

constexpr Ttables TABLES = make_tables();

// The running register (inverted CRC) over the bytes.
uint32_t portable_register(uint32_t c, const uint8_t* p, size_t size) {
  for (; size >= 8; p += 8, size -= 8) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 4, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // The table steps need the first byte in memory as the lowest byte of the word.
    low = __builtin_bswap32(low);
    high = __builtin_bswap32(high);
#endif
    // The register reaches into the first four bytes only. Byte 0 has seven bytes after it and so
    // uses table 7; byte 7 uses table 0.
    low ^= c;
    c = TABLES[7][low & 0xFFu] ^ TABLES[6][(low >> 8) & 0xFFu] ^ TABLES[5][(low >> 16) & 0xFFu] ^
        TABLES[4][low >> 24] ^ TABLES[3][high & 0xFFu] ^ TABLES[2][(high >> 8) & 0xFFu] ^
        TABLES[1][(high >> 16) & 0xFFu] ^ TABLES[0][high >> 24];
  }
  for (; size > 0; ++p, --size) c = (c >> 8) ^ TABLES[0][(c ^ *p) & 0xFFu];
  return c;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) uint32_t hardware_register(uint32_t c, const uint8_t* p, size_t size) {
  uint64_t wide = c;
  for (; size >= 32; p += 32, size -= 32) {
    uint64_t v[4];
    // The copy lets p have any alignment.
    std::memcpy(v, p, 32);
    wide = _mm_crc32_u64(wide, v[0]);
    wide = _mm_crc32_u64(wide, v[1]);
    wide = _mm_crc32_u64(wide, v[2]);
    wide = _mm_crc32_u64(wide, v[3]);
  }
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    wide = _mm_crc32_u64(wide, v);
  }
  c = uint32_t(wide);
  for (; size > 0; ++p, --size) c = _mm_crc32_u8(c, *p);
  return c;
}

using Tregister_function = uint32_t (*)(uint32_t, const uint8_t*, size_t);

Tregister_function chosen_register() {
  static const Tregister_function chosen =
      __builtin_cpu_supports("sse4.2") ? hardware_register : portable_register;
  return chosen;
}
#endif

}  // namespace

uint32_t crc32c_portable(uint32_t crc, const void* data, size_t size) {
  // With no bytes the checksum is unchanged and data is not looked at, so it may be null.
  if (size == 0) return crc;
  return ~portable_register(~crc, static_cast<const uint8_t*>(data), size);
}

uint32_t crc32c(uint32_t crc, const void* data, size_t size) {
  if (size == 0) return crc;
#if defined(__x86_64__)
  return ~chosen_register()(~crc, static_cast<const uint8_t*>(data), size);
#else
  return crc32c_portable(crc, data, size);
#endif
}
