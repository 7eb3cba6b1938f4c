#pragma once
// Little-endian fields: every stored format of the system keeps its numbers little-endian and
// unaligned, whatever the machine. These helpers read and write such fields through byte
// pointers; callers check that the bytes are there before they call.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline uint16_t get_le16(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t get_le32(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t get_le64(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint64_t>(get_le32(p)) | (static_cast<uint64_t>(get_le32(p + 4)) << 32);
}

inline void put_le16(void* at, uint16_t v) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void put_le32(void* at, uint32_t v) {
  auto* p = static_cast<uint8_t*>(at);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void put_le64(void* at, uint64_t v) {
  auto* p = static_cast<uint8_t*>(at);
  put_le32(p, static_cast<uint32_t>(v));
  put_le32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Appends a field to a byte buffer (std::string or std::vector<uint8_t>).
template <typename Buffer>
inline void append_le16(Buffer& out, uint16_t v) {
  uint8_t b[2];
  put_le16(b, v);
  out.insert(out.end(), b, b + 2);
}

template <typename Buffer>
inline void append_le32(Buffer& out, uint32_t v) {
  uint8_t b[4];
  put_le32(b, v);
  out.insert(out.end(), b, b + 4);
}

template <typename Buffer>
inline void append_le64(Buffer& out, uint64_t v) {
  uint8_t b[8];
  put_le64(b, v);
  out.insert(out.end(), b, b + 8);
}

}  // namespace platform
