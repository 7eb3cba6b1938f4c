#pragma once
// The study-note database (.NOT): the user's notes on Bible passages, one record per note.
//
// File layout (all integers unsigned, little-endian):
//   offset 0   8 bytes  signature "VLDRNOTE"
//   offset 8   4 bytes  record count N
//   offset 12  N records, each:
//                4 bytes  key: 0 for the note set's header record; otherwise two verse numbers,
//                         one in bits 31 to 16 and one in bits 15 to 0 (the note's range runs
//                         from the smaller to the larger; one verse has both halves equal)
//                4 bytes  text length T, at most 29999 (the text and its closing NUL fill at
//                         most the 30000-byte record buffer)
//                T bytes  the text (8-bit, lines ended by CR LF; a NUL ends it early)
//   The file ends right after the last record.
// Example: one header record with the text "^T^" is
//   56 4C 44 52 4E 4F 54 45  01 00 00 00  00 00 00 00  03 00 00 00  5E 54 5E
//
// Records may stand in any order in the file; the database gives them in the order of their
// keys (ascending), records with equal keys in file order. The whole file is checked when it is
// opened: a count, length or size that does not fit makes the open fail.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notemill {

constexpr size_t kRecordBufferSize = 30000;

struct note_record {
  uint32_t key = 0;
  std::string text;
};

class TNoteDatabase {
 public:
  TNoteDatabase() = default;
  ~TNoteDatabase() { close(); }
  TNoteDatabase(const TNoteDatabase&) = delete;
  TNoteDatabase& operator=(const TNoteDatabase&) = delete;

  // 0 when the database is open; otherwise a Windows error number (ERR_INVALID_DATA for a
  // damaged file).
  uint32_t open(std::string_view path);
  // 0 when the first (next) record in key order was read into record; otherwise nonzero.
  uint32_t first(note_record& record);
  uint32_t next(note_record& record);
  // 0 when closed.
  uint32_t close();

 private:
  std::vector<note_record> records_;
  size_t position_ = 0;
  bool open_ = false;
};

// Encodes records in the layout above (the maker of test and demo databases).
std::string Encode_Note_Database(const std::vector<note_record>& records);

}  // namespace notemill
