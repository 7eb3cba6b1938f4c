#include "dTools/spblbarr.h"

#include <atomic>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <vector>

#include "layout.h"
#include "platform/errors.h"

namespace dTools {

namespace {
// Keeps the compiler from reordering the stores around it: each change is written so that the
// file holds together (or can be repaired) after any prefix of its stores.
inline void ordered() { std::atomic_signal_fence(std::memory_order_seq_cst); }

class view_source : public layout::source {
 public:
  view_source(const uint8_t* base, uint64_t size) : _base(base), _size(size) {}
  void read(uint64_t offset, void* buffer, uint32_t n) override {
    uint32_t done = 0;
    if (offset < _size) {
      uint64_t avail = _size - offset;
      done = static_cast<uint32_t>(avail < n ? avail : n);
      std::memcpy(buffer, _base + offset, done);
    }
    if (done < n) std::memset(static_cast<uint8_t*>(buffer) + done, 0, n - done);
  }

 private:
  const uint8_t* _base;
  uint64_t _size;
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Lookups shared by both forms of the array.

bool sparse_blob_array_base::get_physical(uint32_t& n, int32_t r, int32_t c) const {
  n = 0;
  if (entries() == 0) return false;
  int32_t key[2] = {r, c};
  return index_table().find_binary(n, int_vector_interface(key, 2));
}

bool sparse_blob_array_base::get_physical_first(uint32_t& n, int32_t r) const {
  n = 0;
  if (entries() == 0 || r < entry_row(0)) return false;
  if (entry_row(0) == r) return true;
  return index_table().find_binary(n, r);
}

bool sparse_blob_array_base::get_physical_last(uint32_t& n, int32_t r) const {
  n = 0;
  uint32_t rows = entries();
  if (rows == 0) return false;
  int32_t last_row = entry_row(rows - 1);
  if (last_row == r) {
    n = rows - 1;
    return true;
  }
  if (last_row < r) return false;
  uint32_t after = 0;
  index_table().find_binary(after, r + 1);  // r < last_row, so r + 1 does not overflow
  if (after == 0) return false;
  n = after - 1;
  return entry_row(n) == r;
}

uint32_t sparse_blob_array_base::count(int32_t r) {
  uint32_t first = 0, last = 0;
  if (!get_physical_first(first, r) || !get_physical_last(last, r)) return 0;
  return last - first + 1;
}

uint32_t sparse_blob_array_base::count(int32_t r, int32_t c1, int32_t c2) {
  uint32_t rows = entries();
  if (c2 < c1 || rows == 0 || r < entry_row(0) || r > entry_row(rows - 1)) return 0;
  uint32_t first = 0, last = 0;
  get_physical(first, r, c1);
  if (first >= rows || entry_row(first) != r) return 0;
  bool found_last = get_physical(last, r, c2);
  int64_t result = static_cast<int64_t>(last) - (found_last ? 0 : 1) - first + 1;
  return result > 0 ? static_cast<uint32_t>(result) : 0;
}

bool sparse_blob_array_base::find_next(int32_t& column, int32_t r, int32_t c, uint32_t n) {
  uint32_t i = 0;
  bool found = get_physical(i, r, c);
  if (n == 0) {
    if (found) column = c;
    return found;
  }
  int64_t entry = static_cast<int64_t>(i) + n - (found ? 0 : 1);
  if (entry < 0 || entry >= entries() || entry_row(static_cast<uint32_t>(entry)) != r) return false;
  column = entry_column(static_cast<uint32_t>(entry));
  return true;
}

bool sparse_blob_array_base::find_previous(int32_t& column, int32_t r, int32_t c, uint32_t n) {
  uint32_t i = 0;
  bool found = get_physical(i, r, c);
  if (n == 0) {
    if (found) column = c;
    return found;
  }
  int64_t entry = static_cast<int64_t>(i) - n;
  if (entry < 0 || entry >= entries() || entry_row(static_cast<uint32_t>(entry)) != r) return false;
  column = entry_column(static_cast<uint32_t>(entry));
  return true;
}

bool sparse_blob_array_base::get_first(int32_t& column, int32_t r) {
  uint32_t n = 0;
  if (!get_physical_first(n, r)) return false;
  column = entry_column(n);
  return true;
}

bool sparse_blob_array_base::get_last(int32_t& column, int32_t r) {
  uint32_t n = 0;
  if (!get_physical_last(n, r)) return false;
  column = entry_column(n);
  return true;
}

bool sparse_blob_array_base::has_data() { return entries() != 0; }
bool sparse_blob_array_base::is_empty() { return entries() == 0; }

bool sparse_blob_array_base::has_element(int32_t r, int32_t c) {
  uint32_t n = 0;
  return get_physical(n, r, c);
}

bool sparse_blob_array_base::has_row(int32_t r) {
  uint32_t rows = entries();
  if (rows == 0) return false;
  uint32_t n = 0;
  if (get_physical(n, r, 0)) return true;
  if (n < rows && entry_row(n) == r) return true;
  return n > 0 && entry_row(n - 1) == r;
}

// ---------------------------------------------------------------------------------------------
// The mapped array.

class sparse_blob_array::write_level {
 public:
  explicit write_level(sparse_blob_array& a) : _a(a) { _a.enable_write(true); }
  ~write_level() { _a.enable_write(false); }
  write_level(const write_level&) = delete;
  write_level& operator=(const write_level&) = delete;

 private:
  sparse_blob_array& _a;
};

sparse_blob_array::sparse_blob_array(const char* name, bool writeable, uint32_t allocation)
    : _data(name, writeable, allocation) {
  _index.set(nullptr, 0, 3);
  _last_error = _data.get_file_error();
  if (_last_error.Code != 0) {
    _open_error = _last_error;
    _data.keep_length_on_close();
    return;
  }
  if (writeable && _data.size() <= file_header_size) {
    write_level level(*this);
    if (_data.size(file_header_size) == 0 && _data.size() != file_header_size) {
      _last_error = _open_error = _data.get_last_error();
      _data.keep_length_on_close();
      return;
    }
    if (view() != nullptr) {
      wr(0, 0);
      wr(4, 0);
    }
  }
  _last_error = _data.get_last_error();
  if (_last_error.Code != 0 || view() == nullptr) {
    if (_last_error.Code != 0) _open_error = _last_error;
    _data.keep_length_on_close();
    return;
  }
  if (!validate_on_open()) {
    _data.keep_length_on_close();
    _usable = false;
    _index_in_memory = false;
    _index_copy.clear();
    _last_error = _open_error = TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA};
    reset();
    return;
  }
  _usable = true;
  reset();
}

sparse_blob_array::~sparse_blob_array() = default;

uint32_t sparse_blob_array::rd(uint32_t offset) const {
  return layout::le32(view() + offset);
}

void sparse_blob_array::wr(uint32_t offset, uint32_t value) {
  uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  std::memcpy(view() + offset, b, 4);
}

uint32_t sparse_blob_array::count() const {
  if (_index_in_memory) return static_cast<uint32_t>(_index_copy.size() / 3);
  return _usable && view() != nullptr ? rd(0) : 0;
}

uint32_t sparse_blob_array::index_allocation() const {
  return _usable && view() != nullptr ? rd(4) : 0;
}

void sparse_blob_array::reset() {
  if (_index_in_memory) {
    _index.set(_index_copy.data(), static_cast<uint32_t>(_index_copy.size() / 3), 3);
  } else if (_usable && view() != nullptr) {
    _index.set(reinterpret_cast<int32_t*>(view() + index_base), rd(0), 3);
  } else {
    _index.set(nullptr, 0, 3);
  }
}

void sparse_blob_array::fail(TUEC error) { _last_error = error; }

bool sparse_blob_array::validate_on_open() {
  view_source src(view(), _data.size());
  layout::result res = layout::scan(src, _data.size());
  if (res.st == layout::state::damaged) return false;

  if (res.st == layout::state::repaired) {
    if (!_data.writeable()) {
      // Read-only: the rebuilt index lives in memory.
      _index_copy.clear();
      _index_copy.reserve(res.index.size() * 3);
      for (const layout::entry& e : res.index) {
        _index_copy.push_back(e.row);
        _index_copy.push_back(e.column);
        _index_copy.push_back(static_cast<int32_t>(e.position));
      }
      _index_in_memory = true;
    } else {
      write_level level(*this);
      if (view() == nullptr) return false;
      _usable = true;
      for (const layout::merge& m : res.merges) {
        wr(m.position + m.total_size - 8, static_cast<uint32_t>(m.row));
        wr(m.position + m.total_size - 4, static_cast<uint32_t>(m.column));
        ordered();
        wr(m.position, m.total_size);
        ordered();
      }
      if (res.new_index_allocation != res.index_allocation) {
        wr(4, res.new_index_allocation);
        ordered();
      }
      for (size_t i = 0; i < res.index.size(); ++i) {
        uint32_t at = index_base + static_cast<uint32_t>(i) * index_element_size;
        wr(at, static_cast<uint32_t>(res.index[i].row));
        wr(at + 4, static_cast<uint32_t>(res.index[i].column));
        wr(at + 8, res.index[i].position);
      }
      ordered();
      wr(0, static_cast<uint32_t>(res.index.size()));
      ordered();
      _data.size(res.logical_end);
      mark_end(res.logical_end);
      return true;
    }
  }
  // A file longer than its contents was not closed by its writer; what follows the contents is
  // not part of the array.
  if (res.logical_end < _data.size()) {
    if (_data.writeable()) {
      write_level level(*this);
      if (view() == nullptr) return false;
      _usable = true;
      mark_end(res.logical_end);
    }
    _data.size(res.logical_end);
  }
  return true;
}

bool sparse_blob_array::get_record(uint32_t n, record& rec) {
  if (n >= entries() || view() == nullptr) {
    fail_invalid();
    return false;
  }
  uint32_t len = _data.size();
  uint32_t pos = entry_position(n);
  if (pos < data_start() || pos > len || len - pos < record_overhead) {
    fail_invalid();
    return false;
  }
  uint32_t total = rd(pos);
  uint32_t used = rd(pos + 4);
  if (total < record_overhead || total > len - pos || used > total - record_overhead ||
      static_cast<int32_t>(rd(pos + total - 8)) != entry_row(n) ||
      static_cast<int32_t>(rd(pos + total - 4)) != entry_column(n)) {
    fail_invalid();
    return false;
  }
  rec = record{pos, total, used};
  return true;
}

bool sparse_blob_array::first_physical(uint32_t& n) {
  uint32_t pos = data_start();
  uint32_t len = _data.size();
  if (pos > len || len - pos < record_overhead) {
    fail_invalid();
    return false;
  }
  uint32_t total = rd(pos);
  if (total < record_overhead || total > len - pos) {
    fail_invalid();
    return false;
  }
  if (!get_physical(n, static_cast<int32_t>(rd(pos + total - 8)), static_cast<int32_t>(rd(pos + total - 4))) ||
      entry_position(n) != pos) {
    fail_invalid();
    return false;
  }
  return true;
}

bool sparse_blob_array::previous(uint32_t pos, uint32_t& n, record& rec) {
  if (pos < data_start() + record_overhead) {
    fail_invalid();
    return false;
  }
  int32_t r = static_cast<int32_t>(rd(pos - 8));
  int32_t c = static_cast<int32_t>(rd(pos - 4));
  if (!get_physical(n, r, c) || !get_record(n, rec) || rec.position + rec.total_size != pos) {
    fail_invalid();
    return false;
  }
  return true;
}

bool sparse_blob_array::next(uint32_t pos, uint32_t& n) {
  uint32_t len = _data.size();
  uint32_t at = pos + rd(pos);
  if (at >= len || len - at < record_overhead) {
    fail_invalid();
    return false;
  }
  uint32_t total = rd(at);
  if (total < record_overhead || total > len - at) {
    fail_invalid();
    return false;
  }
  record rec;
  if (!get_physical(n, static_cast<int32_t>(rd(at + total - 8)), static_cast<int32_t>(rd(at + total - 4))) ||
      !get_record(n, rec) || rec.position != at) {
    fail_invalid();
    return false;
  }
  return true;
}

uint32_t sparse_blob_array::grow(uint32_t n) {
  uint32_t old = _data.size();
  if (static_cast<uint64_t>(old) + n > UINT32_MAX) {
    fail(TUEC{0, platform::ERR_DISK_FULL});
    return 0;
  }
  if (_data.size(old + n) == 0 || view() == nullptr) {
    fail(_data.get_last_error().Code != 0 ? _data.get_last_error() : TUEC{0, 1});
    reset();
    return 0;
  }
  reset();
  return old;
}

void sparse_blob_array::mark_end(uint32_t end) {
  uint32_t physical = _data.physical();
  for (uint32_t i = end; i < physical && i < end + 4; ++i) view()[i] = 0;
}

uint32_t sparse_blob_array::append_record(int32_t r, int32_t c, const uint8_t* data, uint32_t size,
                                          uint32_t copy_from) {
  if (size > UINT32_MAX - record_overhead) {
    fail(TUEC{0, platform::ERR_DISK_FULL});
    return 0;
  }
  uint32_t total = size + record_overhead;
  uint32_t pos = grow(total);
  if (pos == 0) return 0;
  wr(pos + 4, size);
  if (size != 0) {
    if (data != nullptr)
      std::memcpy(view() + pos + record_header_size, data, size);
    else if (copy_from != 0)
      std::memcpy(view() + pos + record_header_size, view() + copy_from, size);
  }
  wr(pos + total - 8, static_cast<uint32_t>(r));
  wr(pos + total - 4, static_cast<uint32_t>(c));
  mark_end(pos + total);
  ordered();
  wr(pos, total);  // the record now belongs to the file
  ordered();
  return pos;
}

bool sparse_blob_array::move_to_end(uint32_t n) {
  record rec;
  if (!get_record(n, rec)) return false;
  int32_t r = entry_row(n), c = entry_column(n);
  bool first = rec.position == data_start();
  uint32_t prev_n = 0;
  record prev{};
  if (!first && !previous(rec.position, prev_n, prev)) return false;

  uint32_t pos = append_record(r, c, nullptr, rec.bytes_used, rec.position + record_header_size);
  if (pos == 0) return false;
  *_index.element_pointer(n, 2) = static_cast<int32_t>(pos);
  ordered();
  // Give the old place away.
  if (first) {
    wr(4, index_allocation() + rec.total_size);
  } else {
    uint32_t end = rec.position + rec.total_size;
    wr(end - 8, static_cast<uint32_t>(entry_row(prev_n)));
    wr(end - 4, static_cast<uint32_t>(entry_column(prev_n)));
    ordered();
    wr(prev.position, prev.total_size + rec.total_size);
  }
  ordered();
  return true;
}

bool sparse_blob_array::expand_index() {
  if (count() == 0) {
    uint32_t old = grow(index_element_size);
    if (old == 0) return false;
    mark_end(old + index_element_size);
    ordered();
    wr(4, index_allocation() + index_element_size);
    ordered();
    return true;
  }
  uint32_t n = 0;
  return first_physical(n) && move_to_end(n);
}

uint32_t sparse_blob_array::place(int32_t r, int32_t c, uint32_t size, const uint8_t* data) {
  if (view() == nullptr) {
    fail(_data.get_file_error().Code != 0 ? _data.get_file_error() : TUEC{0, 1});
    return 0;
  }
  uint32_t n = 0;
  if (get_physical(n, r, c)) {
    record rec;
    if (!get_record(n, rec)) return 0;
    if (rec.total_size - record_overhead < size) {
      if (rec.position + rec.total_size == _data.size()) {
        // The last record grows into new space at the end of the file.
        uint32_t more = size - (rec.total_size - record_overhead);
        if (grow(more) == 0) return 0;
        uint32_t total = rec.total_size + more;
        wr(rec.position + total - 8, static_cast<uint32_t>(r));
        wr(rec.position + total - 4, static_cast<uint32_t>(c));
        mark_end(rec.position + total);
        ordered();
        wr(rec.position, total);
        ordered();
      } else {
        // The records behind it move to the end, and it takes their space.
        while (rd(rec.position) - record_overhead < size) {
          uint32_t behind = 0;
          if (!next(rec.position, behind) || !move_to_end(behind)) return 0;
        }
      }
    }
    if (data != nullptr && size != 0) std::memmove(view() + rec.position + record_header_size, data, size);
    ordered();
    wr(rec.position + 4, size);
    ordered();
    return rec.position;
  }

  while (index_free_size() < index_element_size)
    if (!expand_index()) return 0;
  uint32_t pos = append_record(r, c, data, size, 0);
  if (pos == 0) return 0;
  // Only now that the record is in the file does the index name it.
  _index.insert(n);
  int32_t* e = _index.element_pointer(n, 0);
  e[0] = r;
  e[1] = c;
  e[2] = static_cast<int32_t>(pos);
  ordered();
  wr(0, _index.rows());
  ordered();
  return pos;
}

void sparse_blob_array::enable_write(bool on) {
  _data.enable_write(on);
  reset();
}

bool sparse_blob_array::read(blob_interface& view_out, int32_t r, int32_t c) {
  uint32_t n = 0;
  if (!get_physical(n, r, c)) return false;
  record rec;
  if (!get_record(n, rec)) return false;
  view_out = blob_interface(view() + rec.position + record_header_size, rec.bytes_used);
  return true;
}

void sparse_blob_array::remove(int32_t r, int32_t c) {
  uint32_t n = 0;
  if (!get_physical(n, r, c)) return;
  write_level level(*this);
  if (view() == nullptr) {
    fail(_data.get_file_error().Code != 0 ? _data.get_file_error() : TUEC{0, 1});
    return;
  }
  record rec;
  if (!get_record(n, rec)) return;
  if (rec.position + rec.total_size == _data.size()) {
    // The last record: the file ends in front of it.
    ordered();
    wr(rec.position, 0);
    ordered();
    _data.size(rec.position);
  } else if (rec.position == data_start()) {
    // The first record: the index takes its space.
    wr(4, index_allocation() + rec.total_size);
    ordered();
  } else {
    // Any other: the record in front of it takes its space.
    uint32_t prev_n = 0;
    record prev;
    if (!previous(rec.position, prev_n, prev)) return;
    uint32_t end = rec.position + rec.total_size;
    wr(end - 8, static_cast<uint32_t>(entry_row(prev_n)));
    wr(end - 4, static_cast<uint32_t>(entry_column(prev_n)));
    ordered();
    wr(prev.position, prev.total_size + rec.total_size);
    ordered();
  }
  _index.remove(n);
  ordered();
  wr(0, _index.rows());
  ordered();
  if (_index.rows() == 0) {
    // Back to the bare header.
    mark_end(file_header_size);
    ordered();
    wr(4, 0);
    ordered();
    _data.size(file_header_size);
    reset();
  }
}

blob_interface sparse_blob_array::resize(int32_t r, int32_t c, uint32_t size) {
  if (size == 0) {
    remove(r, c);
    return blob_interface();
  }
  if (!_usable) {
    if (!_data.writeable()) _data.enable_write(true);  // throws "not writeable"
    fail(_open_error);
    return blob_interface();
  }
  uint32_t pos = 0;
  {
    write_level level(*this);
    pos = place(r, c, size, nullptr);
  }
  if (pos == 0 || !_data.in_write_mode()) return blob_interface();
  return blob_interface(view() + pos + record_header_size, size);
}

void sparse_blob_array::write(int32_t r, int32_t c, const blob_interface& v) {
  _last_error = TUEC{0, 0};
  uint32_t size = v.size();
  if (size == 0) {
    remove(r, c);
    return;
  }
  if (!_usable) {
    if (!_data.writeable()) _data.enable_write(true);  // throws "not writeable"
    fail(_open_error);
    return;
  }
  // Bytes taken from this array's own views would move when the file grows.
  const uint8_t* data = v.base();
  std::vector<uint8_t> copy;
  if (_data.holds(data)) {
    copy.assign(data, data + size);
    data = copy.data();
  }
  write_level level(*this);
  place(r, c, size, data);
}

void sparse_blob_array::print_contents(std::ostream& stream) {
  std::ostream& out = std::cout;
  uint32_t first = 0;
  if (count() != 0 && !_index_in_memory) first_physical(first);
  out << "COUNT...........: " << count() << "\n";
  out << "INDEX_ALLOCATION: " << index_allocation() << "\n";
  int64_t free_bytes = static_cast<int64_t>(index_allocation()) - int64_t{index_element_size} * count();
  out << "free bytes......: " << (free_bytes > 0 ? free_bytes : 0) << "\n";
  out << "total file size.: " << _data.size() << "\n";
  out << "first physical..: " << first << "\n";
  out << "\n";
  uint32_t rows = entries();
  if (rows == 0) return;
  out << "Index  Row         Column      Position    Total Size  Bytes Used  Contents\n";
  out << "-----  ----------  ----------  ----------  ----------  ----------  --------\n";
  for (uint32_t i = 0; i < rows; ++i) {
    record rec{entry_position(i), 0, 0};
    bool ok = get_record(i, rec);
    out << std::setw(5) << i << std::setw(12) << entry_row(i) << std::setw(12) << entry_column(i)
        << std::setw(12) << rec.position << std::setw(12) << rec.total_size << std::setw(12)
        << rec.bytes_used << "  ";
    out.flush();
    if (ok) blob_interface(view() + rec.position + record_header_size, rec.bytes_used).print_contents(stream, 50);
    stream.flush();
    out << "\n";
  }
  out << "\n";
}

}  // namespace dTools
