#pragma once
// The variable-length code of stored values: one to five bytes per unsigned 32-bit value.
#include <cstdint>

namespace kvutil::varint {

constexpr uint32_t ONE_BYTE_MAX = 149;
constexpr uint32_t TWO_BYTE_MAX = 26517;
constexpr uint32_t THREE_BYTE_MAX = 92053;
constexpr uint32_t FOUR_BYTE_MAX = 16869269;
constexpr uint32_t TWO_BYTE_BASE = 150;
constexpr uint32_t THREE_BYTE_BASE = 26518;
constexpr uint32_t FOUR_BYTE_BASE = 92054;
constexpr uint8_t THREE_BYTE_MARK = 253;
constexpr uint8_t FOUR_BYTE_MARK = 254;
constexpr uint8_t FIVE_BYTE_MARK = 255;

inline uint32_t encoded_size(uint32_t v) {
  if (v <= ONE_BYTE_MAX) return 1;
  if (v <= TWO_BYTE_MAX) return 2;
  if (v <= THREE_BYTE_MAX) return 3;
  if (v <= FOUR_BYTE_MAX) return 4;
  return 5;
}

// Writes the code of v at out (room for encoded_size(v) bytes); returns the bytes written.
inline uint32_t encode(uint32_t v, uint8_t* out) {
  if (v <= ONE_BYTE_MAX) {
    out[0] = static_cast<uint8_t>(v);
    return 1;
  }
  if (v <= TWO_BYTE_MAX) {
    const uint32_t d = v - TWO_BYTE_BASE;
    out[0] = static_cast<uint8_t>((d >> 8) + TWO_BYTE_BASE);
    out[1] = static_cast<uint8_t>(d);
    return 2;
  }
  if (v <= THREE_BYTE_MAX) {
    const uint32_t d = v - THREE_BYTE_BASE;
    out[0] = THREE_BYTE_MARK;
    out[1] = static_cast<uint8_t>(d);
    out[2] = static_cast<uint8_t>(d >> 8);
    return 3;
  }
  if (v <= FOUR_BYTE_MAX) {
    const uint32_t d = v - FOUR_BYTE_BASE;
    const uint32_t high = d >> 8;
    out[0] = FOUR_BYTE_MARK;
    out[1] = static_cast<uint8_t>(high);
    out[2] = static_cast<uint8_t>(high >> 8);
    out[3] = static_cast<uint8_t>(d);
    return 4;
  }
  out[0] = FIVE_BYTE_MARK;
  out[1] = static_cast<uint8_t>(v);
  out[2] = static_cast<uint8_t>(v >> 8);
  out[3] = static_cast<uint8_t>(v >> 16);
  out[4] = static_cast<uint8_t>(v >> 24);
  return 5;
}

// Decodes the value at p, never reading at or beyond end (p < end). Bytes of a code that lie
// beyond end count as 0. Returns the position after the code, at most end.
inline const uint8_t* decode(const uint8_t* p, const uint8_t* end, uint32_t& value) {
  const uint8_t lead = *p++;
  if (lead <= ONE_BYTE_MAX) {
    value = lead;
    return p;
  }
  const uint32_t need = lead < THREE_BYTE_MARK ? 1 : static_cast<uint32_t>(lead - THREE_BYTE_MARK) + 2;
  const uint8_t* b = p;
  uint8_t padded[4] = {0, 0, 0, 0};
  const auto available = static_cast<uint32_t>(end - p);
  if (available < need) {
    // A code cut off by the end of the data: its missing bytes count as 0.
    for (uint32_t k = 0; k < available; ++k) padded[k] = p[k];
    b = padded;
    p = end;
  } else {
    p += need;
  }
  switch (lead) {
    case THREE_BYTE_MARK:
      value = (b[0] | (static_cast<uint32_t>(b[1]) << 8)) + THREE_BYTE_BASE;
      break;
    case FOUR_BYTE_MARK:
      value = (((b[0] | (static_cast<uint32_t>(b[1]) << 8)) << 8) | b[2]) + FOUR_BYTE_BASE;
      break;
    case FIVE_BYTE_MARK:
      value = b[0] | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
              (static_cast<uint32_t>(b[3]) << 24);
      break;
    default:
      value = ((static_cast<uint32_t>(lead - TWO_BYTE_BASE) << 8) | b[0]) + TWO_BYTE_BASE;
      break;
  }
  return p;
}

}  // namespace kvutil::varint
