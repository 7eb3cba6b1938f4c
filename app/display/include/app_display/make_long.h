#pragma once
// The display's packing of two 16-bit halves into one 32-bit position: the high half shifted
// left by 16, or-ed with the low 16 bits of the low half (a paragraph and an offset).
#include <cstdint>

namespace display {

inline int32_t Make_Long(int32_t high, int32_t low) {
  return int32_t((uint32_t(high) << 16) | (uint32_t(low) & 0xFFFFu));
}

}  // namespace display
