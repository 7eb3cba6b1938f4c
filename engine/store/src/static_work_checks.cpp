/*
 * Builds and verifies a record of CRC words that sits behind a static work's file info. One method
 * reads the file through the caller's reader and returns the record as bytes; another finds such a
 * record, checks it and keeps its words for the two lookups. Both rely on one layout: outer
 * header, section data, file info, record. A successful load must come before any lookup.
 */
#include "engine_store/static_work_checks.h"

#include <algorithm>

#include "engine_store/checksum.h"
#include "platform/byte_order.h"
#include "section_ids/section_ids.h"

namespace {

constexpr uint32_t OUTER_HEADER = 360;
constexpr uint32_t FILE_INFO = 32;
constexpr uint32_t PIECE = 1u << 16;

uint32_t crc_update(uint32_t crc, const uint8_t* bytes, size_t size) { return crc32c(crc, bytes, size); }

// Ends are cumulative, so a section starts where the one before it ends: with ends 100, 100, 250,
// section 1 is empty and section 2 runs from 100 to 250.
uint32_t element_start(const std::vector<uint32_t>& ends, uint32_t s) { return s == 0 ? 0 : ends[s - 1]; }

}  // namespace

// Chains the CRC from piece to piece, so 150000 bytes are read as 65536, 65536 and 18928 yet give
// the CRC of one pass. Size 0 reads nothing and gives 0; after a failed read crc holds a partial
// value.
bool crc_of_bytes(const Tbyte_reader& read, uint64_t offset, uint64_t size, uint32_t& crc) {
  crc = 0;
  uint8_t buffer[PIECE];
  while (size > 0) {
    const uint32_t n = uint32_t(std::min<uint64_t>(size, PIECE));
    if (!read(offset, n, buffer)) return false;
    crc = crc_update(crc, buffer, n);
    offset += n;
    size -= n;
  }
  return true;
}

bool Tstatic_work_checks::make(const Tbyte_reader& read, const std::vector<uint32_t>& ends,
                               std::string& record) {
  if (ends.size() != SECTION_COUNT) return false;
  std::vector<uint32_t> first, words;
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    // Index of the section's header word. An empty section adds no words, so its index equals the
    // next one, which load checks.
    first.push_back(uint32_t(words.size()));
    const uint64_t at = OUTER_HEADER + uint64_t(element_start(ends, s));
    const uint32_t size = ends[s] - element_start(ends, s);
    if (size == 0) continue;
    // The inner image: its count word and key table, then its data block by block.
    uint8_t word[4];
    if (size < 4 || !read(at, 4, word)) return false;
    const uint32_t n = platform::get_le32(word);
    // The count word counts itself, leaving n - 1 elements. The product is taken in 64 bits so
    // that a huge n cannot wrap past the size test.
    if (n < 1 || uint64_t(n) * 4 > size) return false;
    std::vector<uint8_t> header(size_t(n) * 4);
    if (!read(at, uint32_t(header.size()), header.data())) return false;
    words.push_back(crc_update(0, header.data(), header.size()));
    const uint64_t data = at + header.size();
    const uint32_t elements = n - 1;
    uint32_t previous = 0;
    for (uint32_t b = 0; b * uint64_t(KSR_CHECK_BLOCK) < elements; ++b) {
      // The last block may be short: with blocks of 4, 10 elements give last elements 3, 7 and 9.
      const uint32_t last = std::min(elements, (b + 1) * KSR_CHECK_BLOCK) - 1;
      const uint32_t end = platform::get_le32(header.data() + 4 + 4 * last);
      // A falling end would make end - previous wrap to a huge length.
      if (end < previous || header.size() + uint64_t(end) > size) return false;
      uint32_t crc = 0;
      if (!crc_of_bytes(read, data + previous, end - previous, crc)) return false;
      words.push_back(crc);
      previous = end;
    }
  }
  first.push_back(uint32_t(words.size()));

  uint8_t outer[OUTER_HEADER + FILE_INFO];
  if (!read(0, OUTER_HEADER, outer) || !read(OUTER_HEADER + uint64_t(ends.back()), FILE_INFO, outer + OUTER_HEADER))
    return false;
  record.assign(KSR_CHECK_FIXED + 4 * words.size() + 4, '\0');
  auto* p = reinterpret_cast<uint8_t*>(record.data());
  platform::put_le32(p, KSR_CHECK_MAGIC);
  platform::put_le32(p + 4, KSR_CHECK_VERSION);
  platform::put_le32(p + 8, KSR_CHECK_BLOCK);
  platform::put_le32(p + 12, uint32_t(words.size()));
  platform::put_le32(p + 16, crc_update(0, outer, sizeof outer));
  for (uint32_t s = 0; s <= SECTION_COUNT; ++s) platform::put_le32(p + 20 + 4 * s, first[s]);
  for (size_t i = 0; i < words.size(); ++i) platform::put_le32(p + KSR_CHECK_FIXED + 4 * i, words[i]);
  const size_t body = record.size() - 4;
  // Covers everything before it, so it must be written last.
  platform::put_le32(p + body, crc_update(0, p, body));
  return true;
}

bool Tstatic_work_checks::load(const Tbyte_reader& read, uint64_t file_size,
                               const std::vector<uint32_t>& ends, const uint8_t* image) {
  // Cleared first, so a failed reload does not leave the earlier record in use.
  _loaded = false;
  _words = nullptr;
  _copy.clear();
  if (ends.size() != SECTION_COUNT) return false;
  const uint64_t at = OUTER_HEADER + uint64_t(ends.back()) + FILE_INFO;
  if (file_size < at + KSR_CHECK_MIN_SIZE) return false;
  uint8_t fixed[KSR_CHECK_FIXED];
  if (!read(at, KSR_CHECK_FIXED, fixed)) return false;
  if (platform::get_le32(fixed) != KSR_CHECK_MAGIC || platform::get_le32(fixed + 4) != KSR_CHECK_VERSION ||
      platform::get_le32(fixed + 8) != KSR_CHECK_BLOCK)
    return false;
  // Not yet covered by a verified CRC; the exact size test bounds it before it sizes a buffer.
  const uint32_t count = platform::get_le32(fixed + 12);
  // The record ends the file exactly: a file cut short or grown is not the file that was built.
  if (file_size != at + KSR_CHECK_MIN_SIZE + 4ull * count) return false;
  const size_t rest = size_t(count) * 4 + 4;
  const uint8_t* words = nullptr;
  if (image) {
    // Points into the caller's image, which must outlive the use of these words.
    words = image + at + KSR_CHECK_FIXED;
  } else {
    _copy.resize(rest);
    if (!read(at + KSR_CHECK_FIXED, uint32_t(rest), _copy.data())) return false;
    words = _copy.data();
  }
  uint32_t crc = crc_update(0, fixed, sizeof fixed);
  crc = crc_update(crc, words, rest - 4);
  if (crc != platform::get_le32(words + rest - 4)) return false;

  _first.assign(SECTION_COUNT + 1, 0);
  for (uint32_t s = 0; s <= SECTION_COUNT; ++s) {
    _first[s] = platform::get_le32(fixed + 20 + 4 * s);
    // Rising indexes no greater than count keep the later lookups inside the words.
    if ((s > 0 && _first[s] < _first[s - 1]) || _first[s] > count) return false;
  }
  if (_first[0] != 0 || _first[SECTION_COUNT] != count) return false;
  // Words for exactly the sections that have data.
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    const bool empty = ends[s] == element_start(ends, s);
    if (empty != (_first[s] == _first[s + 1])) return false;
  }
  uint8_t outer[OUTER_HEADER + FILE_INFO];
  if (!read(0, OUTER_HEADER, outer) || !read(OUTER_HEADER + uint64_t(ends.back()), FILE_INFO, outer + OUTER_HEADER))
    return false;
  // Ties the record to this header and file info. Section data is not read here.
  if (crc_update(0, outer, sizeof outer) != platform::get_le32(fixed + 16)) return false;
  _words = words;
  _identity = Tstatic_work_identity{file_size, crc};
  _loaded = true;
  return true;
}

// Compares the word count before the CRC: with blocks of 4 and n = 11, 10 elements round up to 3
// blocks, so 4 words are expected.
bool Tstatic_work_checks::header_matches(uint32_t s, uint32_t n, uint32_t header_crc) const {
  if (!_loaded || s >= SECTION_COUNT || n < 1) return false;
  const uint64_t blocks = (uint64_t(n - 1) + KSR_CHECK_BLOCK - 1) / KSR_CHECK_BLOCK;
  if (uint64_t(_first[s + 1]) - _first[s] != 1 + blocks) return false;
  return platform::get_le32(_words + 4ull * _first[s]) == header_crc;
}

// Checks nothing itself: the record must be loaded and both arguments in range. The added 1 skips
// the header word, so with a first index of 5, block 2 is word 8.
uint32_t Tstatic_work_checks::block_crc(uint32_t s, uint32_t block) const {
  return platform::get_le32(_words + 4ull * (_first[s] + 1 + block));
}
