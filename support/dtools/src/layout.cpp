#include "layout.h"

#include <algorithm>
#include <vector>

#include "platform/byte_order.h"

namespace dTools::layout {

namespace {
struct walked {
  uint32_t position;
  int32_t row;
  int32_t column;
};

bool key_less(int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
  return r1 < r2 || (r1 == r2 && c1 < c2);
}
}  // namespace

namespace {
// Walks the records from the start of the data area; false unless they end exactly at the end of
// the file (and, with a limit, when there are more than it).
bool walk(source& src, uint64_t length, uint32_t allocation, std::vector<walked>& chain, size_t limit) {
  uint64_t pos = 8ull + allocation;
  while (pos < length) {
    uint64_t avail = length - pos;
    if (avail < 16 || chain.size() == limit) return false;
    uint8_t h[8];
    src.read(pos, h, 8);
    uint32_t total = platform::get_le32(h);
    uint32_t used = platform::get_le32(h + 4);
    if (total < 16 || total > avail || used > total - 16) return false;
    uint8_t f[8];
    src.read(pos + total - 8, f, 8);
    chain.push_back(walked{static_cast<uint32_t>(pos), static_cast<int32_t>(platform::get_le32(f)),
                           static_cast<int32_t>(platform::get_le32(f + 4))});
    pos += total;
  }
  return true;
}

// The two header words, checked against the length.
bool read_header(source& src, uint64_t length, uint32_t& count, uint32_t& allocation) {
  if (length < 8 || length > UINT32_MAX) return false;
  uint8_t header[8];
  src.read(0, header, 8);
  count = platform::get_le32(header);
  allocation = platform::get_le32(header + 4);
  return 8ull + allocation <= length && 12ull * count <= allocation;
}
}  // namespace

result scan(source& src, uint64_t length) {
  result res;
  uint32_t count = 0, allocation = 0;
  if (!read_header(src, length, count, allocation)) return res;
  // More records than the index can list need not be walked.
  std::vector<walked> chain;
  if (!walk(src, length, allocation, chain, count) || chain.size() != count) return res;

  // The index lists exactly the walked records, sorted, each at its place under its key.
  std::vector<uint8_t> raw(12ull * count);
  if (count != 0) src.read(8, raw.data(), static_cast<uint32_t>(raw.size()));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = raw.data() + 12ull * i;
    int32_t row = static_cast<int32_t>(platform::get_le32(e));
    int32_t column = static_cast<int32_t>(platform::get_le32(e + 4));
    uint32_t position = platform::get_le32(e + 8);
    if (i > 0) {
      const uint8_t* p = e - 12;
      if (!key_less(static_cast<int32_t>(platform::get_le32(p)), static_cast<int32_t>(platform::get_le32(p + 4)), row,
                    column))
        return res;
    }
    auto it = std::lower_bound(chain.begin(), chain.end(), position,
                               [](const walked& w, uint32_t v) { return w.position < v; });
    if (it == chain.end() || it->position != position || it->row != row || it->column != column) return res;
  }
  res.count = count;
  res.index_allocation = allocation;
  res.st = state::clean;
  return res;
}

namespace {

// The key of an index entry as one number that orders as (row, column) do, both signed.
[[gnu::always_inline]] inline uint64_t ordered_key(const uint8_t* entry) {
  return (uint64_t(platform::get_le32(entry) ^ 0x80000000u) << 32) | (platform::get_le32(entry + 4) ^ 0x80000000u);
}

// Checks n index entries that follow the entry whose key is last (none when first): keys
// ascend strictly, and each position leaves room for a record in [data_start, length). The
// loop has no early exit, so that it runs as a straight line over a whole block.
bool entries_hold(const uint8_t* entries, uint32_t n, bool first, uint64_t& last, uint64_t data_start,
                  uint64_t length) {
  uint32_t bad = 0, i = 0;
  if (first && n != 0) {
    const uint64_t position = platform::get_le32(entries + 8);
    bad |= uint32_t(position < data_start) | uint32_t(position + 16 > length);
    last = ordered_key(entries);
    i = 1;
  }
  uint64_t before = last;
  for (; i < n; ++i) {
    const uint8_t* e = entries + 12ull * i;
    const uint64_t key = ordered_key(e);
    const uint64_t position = platform::get_le32(e + 8);
    bad |= uint32_t(key <= before) | uint32_t(position < data_start) | uint32_t(position + 16 > length);
    before = key;
  }
  last = before;
  return bad == 0;
}

}  // namespace

result scan_index(source& src, uint64_t length) {
  result res;
  uint32_t count = 0, allocation = 0;
  if (!read_header(src, length, count, allocation)) return res;
  const uint64_t data_start = 8ull + allocation;
  uint64_t last = 0;
  if (const uint8_t* index = src.in_place(8, 12ull * count)) {
    // A file mapped in memory: its index is checked where it lies.
    if (!entries_hold(index, count, true, last, data_start, length)) return res;
  } else {
    // Else the index is read a block of entries at a time.
    constexpr uint32_t BLOCK = 1024;
    std::vector<uint8_t> raw(12ull * BLOCK);
    for (uint32_t first = 0; first < count; first += BLOCK) {
      const uint32_t n = std::min(BLOCK, count - first);
      src.read(8 + 12ull * first, raw.data(), 12 * n);
      if (!entries_hold(raw.data(), n, first == 0, last, data_start, length)) return res;
    }
  }
  res.count = count;
  res.index_allocation = allocation;
  res.st = state::clean;
  return res;
}

bool index_from_records(source& src, uint64_t length, std::vector<uint8_t>& index, uint32_t& count) {
  if (length < 8 || length > UINT32_MAX) return false;
  uint8_t header[8];
  src.read(0, header, 8);
  uint32_t allocation = platform::get_le32(header + 4);
  if (8ull + allocation > length) return false;
  std::vector<walked> chain;
  if (!walk(src, length, allocation, chain, SIZE_MAX)) return false;
  std::sort(chain.begin(), chain.end(),
            [](const walked& a, const walked& b) { return key_less(a.row, a.column, b.row, b.column); });
  for (size_t i = 1; i < chain.size(); ++i)
    if (!key_less(chain[i - 1].row, chain[i - 1].column, chain[i].row, chain[i].column)) return false;
  if (12ull * chain.size() > allocation) return false;
  count = static_cast<uint32_t>(chain.size());
  index.clear();
  index.reserve(12 * chain.size());
  for (const walked& w : chain) {
    platform::append_le32(index, static_cast<uint32_t>(w.row));
    platform::append_le32(index, static_cast<uint32_t>(w.column));
    platform::append_le32(index, w.position);
  }
  return true;
}

}  // namespace dTools::layout
