#pragma once
// Checking a sparse blob array file as a whole.
//
// The records are walked from the start of the data area, each by its total size; the walk ends
// at the end of the file or at a zero size word (a file left longer than its contents by a writer
// that did not close it). Every record must fit the file and its data its record. The file holds
// together when the index lists exactly the walked records, sorted, each at its position under
// the row and column of its footer.
//
// A file that a writer left in the middle of a change still walks: its index may be half moved,
// or one record may appear twice (a copy made before the original was given away). Such a file
// is repaired: of two records with the same row and column the one the index points at is kept
// (else the later one), the other is given to the record in front of it (or to the index when it
// is first), and the index is rebuilt from the walk.
#include <cstdint>
#include <vector>

namespace dTools::layout {

struct entry {
  int32_t row;
  int32_t column;
  uint32_t position;
};

// A record that takes over the space behind it: its new total size, and its footer.
struct merge {
  uint32_t position;
  uint32_t total_size;
  int32_t row;
  int32_t column;
};

// Reads bytes of the file; bytes past the end read as zero.
class source {
 public:
  virtual ~source() = default;
  virtual void read(uint64_t offset, void* buffer, uint32_t n) = 0;
};

enum class state { clean, repaired, damaged };

struct result {
  state st = state::damaged;
  uint32_t count = 0;
  uint32_t index_allocation = 0;
  // End of the last record: the length of the contents.
  uint32_t logical_end = 0;
  // For a repaired file: what to write so that it holds together again.
  uint32_t new_index_allocation = 0;
  std::vector<entry> index;
  std::vector<merge> merges;
};

result scan(source& src, uint64_t length);

inline uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace dTools::layout
