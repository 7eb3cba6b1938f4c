/*
 * Reads a sparse blob array through its file handle, without mapping it, and refuses every change.
 * The constructor shows the index rows only after the layout scan finds the file clean. A lookup
 * then goes from index entry to get_record, which checks the record against its entry, and read
 * fetches the bytes into a buffer the object keeps.
 */
#include "dTools/file_spblbarr.h"

#include <cstring>
#include <iomanip>
#include <iostream>

#include "layout.h"
#include "sources.h"
#include "platform/byte_order.h"
#include "platform/errors.h"

namespace dTools {


// The file is opened for reading only, whatever writeable asks.
file_sparse_blob_array::file_sparse_blob_array(const char* name, bool writeable)
    : sparse_blob_array_base(name), _file(name, false) {
  _index.set_handle(_file.get_handle());
  // The index starts at byte 8 with three columns a row and no rows yet; an early return below
  // leaves it empty.
  _index.set(8, 0, 3);
  if (_recovery_error.Code != 0) {
    // The file is in the middle of a change that could not be undone.
    _last_error = _recovery_error;
    return;
  }
  // This form never writes; whoever asked for a writeable array learns that it has none.
  if (writeable) _last_error = TUEC{0, platform::ERR_NOT_ENOUGH_MEMORY};
  // The refusal to write is already set, so damage found below replaces it; on a clean file it
  // stays, though reads work.
  uint64_t length = _file.size();
  if (length == 0) return;  // an empty file reads as an empty array
  file_source src(_file.get_handle());
  layout::result res = layout::scan(src, length);
  if (res.st != layout::state::clean) {
    _last_error = TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA};
    return;
  }
  _index_allocation = res.index_allocation;
  _length = static_cast<uint32_t>(length);
  _index.set(8, res.count, 3);
}

file_sparse_blob_array::~file_sparse_blob_array() = default;

// Turning writing off is accepted, so a batch stop does no harm here.
void file_sparse_blob_array::enable_write(bool on) {
  if (on) throw dTools_error("not writeable", 0, dTools_error::invalid_operation);
}

// A record is an 8-byte header (total size, bytes used), the data, and an 8-byte footer (row,
// column). With total 24 and 5 bytes used, the data starts at pos + 8 and the footer at pos + 16.
// rec is filled only when every check holds.
bool file_sparse_blob_array::get_record(uint32_t n, record& rec) {
  uint32_t pos = entry_position(n);
  // pos > _length is tested before the subtraction, which would otherwise wrap round.
  if (pos < data_start() || pos > _length || _length - pos < sparse_blob_array::record_overhead) {
    _last_error = TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA};
    return false;
  }
  uint8_t h[8];
  read_at(_file.get_handle(), pos, h, 8);
  uint32_t total = platform::get_le32(h), used = platform::get_le32(h + 4);
  // total < 16 comes first so that total - 16 cannot wrap; it also refuses the zeros that read_at
  // gives for a failed read.
  if (total < 16 || total > _length - pos || used > total - 16) {
    _last_error = TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA};
    return false;
  }
  uint8_t f[8];
  read_at(_file.get_handle(), pos + total - 8, f, 8);
  // The footer must name the entry's own row and column, which catches an entry that points at
  // another record.
  if (static_cast<int32_t>(platform::get_le32(f)) != entry_row(n) ||
      static_cast<int32_t>(platform::get_le32(f + 4)) != entry_column(n)) {
    _last_error = TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA};
    return false;
  }
  rec = record{pos, total, used};
  return true;
}

// False means no such record or a damaged one; only damage sets the last error here.
bool file_sparse_blob_array::read(blob_interface& view, int32_t r, int32_t c) {
  uint32_t n = 0;
  if (!get_physical(n, r, c)) return false;
  record rec;
  if (!get_record(n, rec)) return false;
  // The one buffer is used again, so bytes from an earlier read are overwritten or moved.
  _buffer.resize(rec.bytes_used);
  read_at(_file.get_handle(), static_cast<uint64_t>(rec.position) + 8, _buffer.data(), rec.bytes_used);
  view.clone(blob_interface(_buffer.data(), rec.bytes_used));
  return true;
}

// Throws even when there is no such record, and db_delete_record lets that through.
void file_sparse_blob_array::remove(int32_t, int32_t) {
  throw dTools_error("not writeable", 0, dTools_error::invalid_operation);
}

blob_interface file_sparse_blob_array::resize(int32_t, int32_t, uint32_t) {
  throw dTools_error("not writeable", 0, dTools_error::invalid_operation);
}

void file_sparse_blob_array::write(int32_t, int32_t, const blob_interface&) {
  throw dTools_error("not writeable", 0, dTools_error::invalid_operation);
}

void file_sparse_blob_array::print_contents(std::ostream&) {
  std::ostream& out = std::cout;
  out << "COUNT...........: " << count() << "\n";
  out << "INDEX_ALLOCATION: " << _index_allocation << "\n";
  // Each entry takes 12 bytes: an allocation of 1200 with 40 entries leaves 720. The sum is signed
  // so that an overfull index prints 0.
  int64_t free_bytes = static_cast<int64_t>(_index_allocation) - int64_t{12} * count();
  out << "free bytes......: " << (free_bytes > 0 ? free_bytes : 0) << "\n";
  out << "total file size.: " << _length << "\n";
  // The entry of the record at the start of the data area, found by its footer.
  uint32_t first = 0;
  if (count() != 0 && _length - data_start() >= sparse_blob_array::record_overhead) {
    uint8_t h[4];
    read_at(_file.get_handle(), data_start(), h, 4);
    uint32_t total = platform::get_le32(h);
    // The total must fit the file before it is used to find the footer.
    if (total >= sparse_blob_array::record_overhead && total <= _length - data_start()) {
      uint8_t f[8];
      read_at(_file.get_handle(), static_cast<uint64_t>(data_start()) + total - 8, f, 8);
      if (!get_physical(first, static_cast<int32_t>(platform::get_le32(f)), static_cast<int32_t>(platform::get_le32(f + 4))))
        first = 0;
    }
  }
  out << "first physical..: " << first << "\n";
  out << "\n";
  uint32_t rows = entries();
  if (rows == 0) return;
  out << "Index  Row         Column      Position    Total Size  Bytes Used\n";
  out << "-----  ----------  ----------  ----------  ----------  ----------\n";
  for (uint32_t i = 0; i < rows; ++i) {
    // get_record leaves rec alone on failure, so a damaged record prints its position with sizes
    // of 0.
    record rec{entry_position(i), 0, 0};
    get_record(i, rec);
    out << std::setw(5) << i << std::setw(12) << entry_row(i) << std::setw(12) << entry_column(i)
        << std::setw(12) << rec.position << std::setw(12) << rec.total_size << std::setw(12)
        << rec.bytes_used << "\n";
  }
  out << "\n";
}

}  // namespace dTools
