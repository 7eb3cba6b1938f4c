#pragma once
// Helpers of the storage-layer tests: a temporary root, whole-file bytes, little-endian images,
// an independent reader of sparse blob array files, and the file-space budgets.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kvutil/filepointer.h"
#include "platform/byte_order.h"
#include "platform/test_support.h"

namespace dtools_test {

using bytes = std::vector<uint8_t>;
using key = std::pair<int32_t, int32_t>;
using contents = std::map<key, std::string>;

inline bytes file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  bytes b(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return b;
}

inline void put_file(const std::string& path, const bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline uint32_t le32(const uint8_t* b, size_t at) { return platform::get_le32(b + at); }
inline uint32_t le32(const bytes& b, size_t at) { return platform::get_le32(b.data() + at); }

// Builds a little-endian image word by word.
struct image {
  bytes b;
  image& u32(uint32_t v) {
    platform::append_le32(b, v);
    return *this;
  }
  image& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  image& text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // A whole record: total size, bytes used, the data, free bytes and the footer.
  image& rec(int32_t row, int32_t column, const std::string& data, uint32_t free = 0) {
    u32(static_cast<uint32_t>(data.size()) + 16 + free).u32(static_cast<uint32_t>(data.size())).text(data);
    b.insert(b.end(), free, 0);
    return i32(row).i32(column);
  }
};

// What a reader that knows only the file format finds in a file.
struct parsed {
  bool ok = false;
  std::string why;
  uint32_t count = 0;
  uint32_t index_allocation = 0;
  contents records;
  std::vector<key> index_order;
};

// Reads a file strictly: the records must tile the data area exactly up to the end of the file,
// the index must be sorted and name each record once at its position.
inline parsed parse_file(const uint8_t* b, size_t size) {
  parsed p;
  if (size < 8) return p.why = "short header", p;
  p.count = le32(b, 0);
  p.index_allocation = le32(b, 4);
  uint64_t pos = 8ull + p.index_allocation;
  if (pos > size || 12ull * p.count > p.index_allocation) return p.why = "bad header", p;
  std::map<uint32_t, std::pair<key, std::string>> at;
  while (pos < size) {
    if (size - pos < 16) return p.why = "record header past the end", p;
    uint32_t total = le32(b, pos), used = le32(b, pos + 4);
    if (total < 16 || total > size - pos || used > total - 16) return p.why = "bad record", p;
    key k{static_cast<int32_t>(le32(b, pos + total - 8)), static_cast<int32_t>(le32(b, pos + total - 4))};
    at[static_cast<uint32_t>(pos)] = {k, std::string(reinterpret_cast<const char*>(b) + pos + 8, used)};
    pos += total;
  }
  if (at.size() != p.count) return p.why = "record count differs from index count", p;
  for (uint32_t i = 0; i < p.count; ++i) {
    key k{static_cast<int32_t>(le32(b, 8 + 12 * i)), static_cast<int32_t>(le32(b, 12 + 12 * i))};
    uint32_t position = le32(b, 16 + 12 * i);
    if (!p.index_order.empty() && !(p.index_order.back() < k)) return p.why = "index not sorted", p;
    auto r = at.find(position);
    if (r == at.end() || r->second.first != k) return p.why = "index entry without its record", p;
    p.index_order.push_back(k);
    p.records[k] = r->second.second;
  }
  p.ok = true;
  return p;
}

inline parsed parse_file(const bytes& b) { return parse_file(b.data(), b.size()); }

// Sets the mapping and local-index budgets, and opens them wide again when it goes.
class budgets {
 public:
  budgets(int32_t mapped, int32_t local) {
    Set_File_Space(Mapped_Index_Size, mapped);
    Set_File_Space(Local_Index_Size, local);
  }
  ~budgets() {
    Set_File_Space(Mapped_Index_Size, INT32_MAX);
    Set_File_Space(Local_Index_Size, INT32_MAX);
  }
  budgets(const budgets&) = delete;
  budgets& operator=(const budgets&) = delete;
};

using memory_folder = platform::MemoryFolder;

class storage_test : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return root.native(name); }
  platform::TempRoot root;
};

}  // namespace dtools_test
