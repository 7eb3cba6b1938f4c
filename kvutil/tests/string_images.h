#pragma once
// Builds the stored blob-array image in which string i is blob i with its terminator, as the
// build tools write a work's string tables.
#include <cstdint>
#include <string>
#include <vector>

inline void put32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

inline std::string string_table_image(const std::vector<std::string>& strings) {
  std::string header, data;
  put32(header, static_cast<uint32_t>(strings.size() + 1));
  for (const std::string& s : strings) {
    data += s;
    data += '\0';
    put32(header, static_cast<uint32_t>(data.size()));
  }
  return header + data;
}
