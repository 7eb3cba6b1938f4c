#pragma once
// Checking a sparse blob array file as a whole.
//
// The records are walked from the start of the data area, each by its total size, and must end
// exactly at the end of the file: every record fits the file, has at least its header and footer
// and holds its data within itself. The file holds together when the index lists exactly the
// walked records, sorted, each at its position under the row and column of its footer.
//
// Nothing here repairs: a file that a writer left in the middle of a change is put right by the
// change journal before it is checked (the journal undoes the change's stores to the records and
// then makes the index anew from the records), so whatever does not hold together is damage, and
// a zero size word in the middle of the data (a page of zeros) is one.
#include <cstdint>
#include <vector>

namespace dTools::layout {

// Reads bytes of the file; bytes past the end read as zero.
class source {
 public:
  virtual ~source() = default;
  virtual void read(uint64_t offset, void* buffer, uint32_t n) = 0;
  // The n bytes at offset where they lie in memory as they are, else nullptr (then read them).
  virtual const uint8_t* in_place(uint64_t /*offset*/, uint64_t /*n*/) { return nullptr; }
};

enum class state { clean, damaged };

struct result {
  state st = state::damaged;
  uint32_t count = 0;
  uint32_t index_allocation = 0;
};

result scan(source& src, uint64_t length);

// The header and the index alone, for a reader that only looks records up and checks each record
// as it reads it: the index fits its allocation and the file, its entries ascend strictly by row
// and column, and each names a position inside the data area with room for a record's header
// and footer. The records themselves are not read.
result scan_index(source& src, uint64_t length);

// The header alone: the index fits its allocation and the allocation the file. For a file whose
// index an earlier scan_index found sound and that has not changed since.
result scan_header(source& src, uint64_t length);

// The index of a file whose records tile its data area, made from the records themselves: their
// (row, column, position) sorted by row and column, as the index bytes. False when the records
// do not tile the data area, two of them share a row and column, or the index has no room.
bool index_from_records(source& src, uint64_t length, std::vector<uint8_t>& index, uint32_t& count);

}  // namespace dTools::layout
