#include "layout.h"

#include <algorithm>
#include <vector>

#include "platform/byte_order.h"

#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <emmintrin.h>
#define DTOOLS_INDEX_SSE2 1
#endif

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

// The last key checked, and whether there was one.
struct last_key {
  bool any = false;
  int32_t row = 0;
  int32_t column = 0;
};

#ifdef DTOOLS_INDEX_SSE2
// Four entries (48 bytes) at a time: their rows, columns and positions gathered into lanes,
// each key compared with the one before it (the lane before, or the last of the group before).
// Returns the entries checked (a multiple of four); bad collects the lanes that failed.
uint32_t entries_hold_by_four(const uint8_t* entries, uint32_t n, last_key& last, uint32_t low, uint32_t high,
                              uint32_t& bad) {
  if (n < 4 || !last.any) return 0;
  const __m128i bias = _mm_set1_epi32(int32_t(0x80000000u));
  const __m128i below = _mm_set1_epi32(int32_t(low ^ 0x80000000u));
  const __m128i above = _mm_set1_epi32(int32_t(high ^ 0x80000000u));
  __m128i previous_rows = _mm_set1_epi32(last.row), previous_columns = _mm_set1_epi32(last.column);
  __m128i failed = _mm_setzero_si128();
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint8_t* e = entries + 12ull * i;
    // x0 = r0 c0 p0 r1, x1 = c1 p1 r2 c2, x2 = p2 r3 c3 p3
    const __m128 x0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e)));
    const __m128 x1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 16)));
    const __m128 x2 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 32)));
    const __m128 a = _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(0, 2, 3, 0));  // r0 r1 r2 c1
    const __m128 b = _mm_shuffle_ps(x1, x2, _MM_SHUFFLE(2, 1, 3, 0));  // c1 c2 r3 c3
    const __m128 r23 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 2, 2, 2));  // r2 r2 r3 r3
    const __m128i rows = _mm_castps_si128(_mm_shuffle_ps(a, r23, _MM_SHUFFLE(2, 0, 1, 0)));
    const __m128 c01 = _mm_shuffle_ps(x0, b, _MM_SHUFFLE(0, 0, 1, 1));  // c0 c0 c1 c1
    const __m128i columns = _mm_castps_si128(_mm_shuffle_ps(c01, b, _MM_SHUFFLE(3, 1, 2, 0)));
    const __m128 p01 = _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(1, 1, 2, 2));  // p0 p0 p1 p1
    const __m128 p23 = _mm_shuffle_ps(x2, x2, _MM_SHUFFLE(3, 3, 0, 0));  // p2 p2 p3 p3
    const __m128i positions = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
    // The keys before them: the last of the group before, then this group's first three.
    const __m128i rows_before = _mm_or_si128(_mm_slli_si128(rows, 4), _mm_srli_si128(previous_rows, 12));
    const __m128i columns_before = _mm_or_si128(_mm_slli_si128(columns, 4), _mm_srli_si128(previous_columns, 12));
    const __m128i ascends = _mm_or_si128(
        _mm_cmpgt_epi32(rows, rows_before),
        _mm_and_si128(_mm_cmpeq_epi32(rows, rows_before), _mm_cmpgt_epi32(columns, columns_before)));
    const __m128i biased = _mm_xor_si128(positions, bias);
    failed = _mm_or_si128(failed, _mm_andnot_si128(ascends, _mm_set1_epi32(-1)));
    failed = _mm_or_si128(failed, _mm_cmpgt_epi32(below, biased));
    failed = _mm_or_si128(failed, _mm_cmpgt_epi32(biased, above));
    previous_rows = rows;
    previous_columns = columns;
  }
  bad |= uint32_t(_mm_movemask_epi8(failed) != 0);
  last.row = int32_t(platform::get_le32(entries + 12ull * (i - 1)));
  last.column = int32_t(platform::get_le32(entries + 12ull * (i - 1) + 4));
  return i;
}
#endif

// Checks n index entries that follow the last one checked: keys ascend strictly, and each
// position leaves room for a record's header and footer inside the data area, [low, high]. The
// checks have no early exit, so that they run straight over a whole block.
bool entries_hold(const uint8_t* entries, uint32_t n, last_key& last, uint32_t low, uint32_t high) {
  uint32_t bad = 0, i = 0;
  auto one = [&](const uint8_t* e) {
    const int32_t row = int32_t(platform::get_le32(e));
    const int32_t column = int32_t(platform::get_le32(e + 4));
    const uint32_t position = platform::get_le32(e + 8);
    bad |= uint32_t(last.any && !key_less(last.row, last.column, row, column)) | uint32_t(position < low) |
           uint32_t(position > high);
    last = last_key{true, row, column};
  };
  if (n != 0 && !last.any) one(entries), i = 1;
#ifdef DTOOLS_INDEX_SSE2
  i += entries_hold_by_four(entries + 12ull * i, n - i, last, low, high, bad);
#endif
  for (; i < n; ++i) one(entries + 12ull * i);
  return bad == 0;
}

}  // namespace

result scan_index(source& src, uint64_t length) {
  result res;
  uint32_t count = 0, allocation = 0;
  if (!read_header(src, length, count, allocation)) return res;
  // Positions from the data area's start to the last that leaves room for a record's header and
  // footer (the length is below 2^32, checked with the header).
  const uint64_t data_start = 8ull + allocation;
  if (count != 0 && length < data_start + 16) return res;
  const uint32_t low = uint32_t(data_start), high = uint32_t(length - 16);
  last_key last;
  if (const uint8_t* index = src.in_place(8, 12ull * count)) {
    // A file mapped in memory: its index is checked where it lies.
    if (!entries_hold(index, count, last, low, high)) return res;
  } else {
    // Else the index is read a block of entries at a time.
    constexpr uint32_t BLOCK = 1024;
    std::vector<uint8_t> raw(12ull * BLOCK);
    for (uint32_t first = 0; first < count; first += BLOCK) {
      const uint32_t n = std::min(BLOCK, count - first);
      src.read(8 + 12ull * first, raw.data(), 12 * n);
      if (!entries_hold(raw.data(), n, last, low, high)) return res;
    }
  }
  res.count = count;
  res.index_allocation = allocation;
  res.st = state::clean;
  return res;
}

result scan_header(source& src, uint64_t length) {
  result res;
  uint32_t count = 0, allocation = 0;
  if (!read_header(src, length, count, allocation)) return res;
  if (count != 0 && length < 8ull + allocation + 16) return res;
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
