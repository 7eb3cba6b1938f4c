#pragma once
// The check record of a static work (.KSR): a CRC-32 of every part of the file, so that a reader
// finds damage before it uses what it read, and the identity of the work that its presearch
// index names.
//
// The record follows the 32-byte file information record (which ends the outer image's data at
// byte 360 + the last outer end offset + 32, T below) and ends the file. All numbers unsigned,
// little-endian; CRC is CRC-32C (checksum.h).
//   T+0     4     "KSUM" (4B 53 55 4D)
//   T+4     4     version 2 (version 1 had zlib's CRC-32)
//   T+8     4     B: elements per block (8)
//   T+12    4     W: number of checksum words
//   T+16    4     CRC of bytes 0 to 359 (the outer header) and of the file information record
//   T+20    360   for each section id 0 to 88, the index of its first checksum word; then W
//   T+380   4W    the checksum words, section after section
//   T+380+4W 4    CRC of bytes T to T+380+4W-1 (everything above)
// The file ends there: its size is T + 384 + 4W. An empty section element has no words. A
// non-empty element (a blob-array image of N - 1 elements: count word, N - 1 end offsets, data)
// has 1 + ceil((N - 1) / B) words: the CRC of its 4N header bytes (its key table), then, for
// block b, the CRC of the data of its elements b*B to min(b*B + B, N - 1) - 1, back to back.
//
// The identity of a work is its file size and the CRC of its check record (the last word of
// the file): it covers every byte of the work through the checksum words, so a rebuilt work with
// other content has another identity, and a byte-identical rebuild keeps it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr uint32_t KSR_CHECK_MAGIC = 0x4D55534Bu;  // "KSUM"
constexpr uint32_t KSR_CHECK_VERSION = 2;
constexpr uint32_t KSR_CHECK_BLOCK = 8;
// The bytes before the checksum words, and the record of a file with no words.
constexpr uint32_t KSR_CHECK_FIXED = 380;
constexpr uint32_t KSR_CHECK_MIN_SIZE = KSR_CHECK_FIXED + 4;

struct Tstatic_work_identity {
  uint64_t size = 0;
  uint32_t check = 0;
  bool operator==(const Tstatic_work_identity&) const = default;
};

// Reads size bytes at offset of the file; false when they cannot all be read.
using Tbyte_reader = std::function<bool(uint64_t offset, uint32_t size, uint8_t* out)>;

// CRC of size bytes at offset, read in pieces; false when they cannot be read.
bool crc_of_bytes(const Tbyte_reader& read, uint64_t offset, uint64_t size, uint32_t& crc);

class Tstatic_work_checks {
 public:
  Tstatic_work_checks() = default;
  Tstatic_work_checks(const Tstatic_work_checks&) = delete;
  Tstatic_work_checks& operator=(const Tstatic_work_checks&) = delete;

  // The check record of a file that ends with its file information record (the outer header
  // already checked: end_offsets are its 89 end offsets). False when the file cannot be read or
  // an inner image does not hold together.
  static bool make(const Tbyte_reader& read, const std::vector<uint32_t>& end_offsets,
                   std::string& record);

  // Reads and checks the check record of a file of file_size bytes whose outer table is sound:
  // its place and size, its own CRC, its section table against the outer table, and the CRC of
  // the outer header and file information record. False for a file whose record is missing or
  // does not hold together. image is the whole file when it is in memory (mapped; it must stay
  // there while the checks are used): the checksum words are then read where they lie.
  bool load(const Tbyte_reader& read, uint64_t file_size, const std::vector<uint32_t>& end_offsets,
            const uint8_t* image = nullptr);

  bool loaded() const { return _loaded; }
  Tstatic_work_identity identity() const { return _identity; }
  // Whether the section element has the words an image of n - 1 elements needs, and the CRC of
  // its 4n header bytes matches.
  bool header_matches(uint32_t section, uint32_t n, uint32_t header_crc) const;
  // The stored CRC of a block of the section (header_matches checked first).
  uint32_t block_crc(uint32_t section, uint32_t block) const;

 private:
  std::vector<uint32_t> _first;  // 90 entries
  // The checksum words (little-endian): in the file's image, or in _copy.
  const uint8_t* _words = nullptr;
  std::vector<uint8_t> _copy;
  Tstatic_work_identity _identity;
  bool _loaded = false;
};
