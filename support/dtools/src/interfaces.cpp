/*
 * Holds the common work of the views over bytes and integers, in memory or in a file: reading,
 * comparing, searching and shifting rows. The base searches see rows only through element, so they
 * serve both kinds of storage; the file form answers it from a one-row cache. The searches need
 * rows in ascending signed order, and they report either the first match or the place to insert.
 * Nothing here checks that order.
 */
#include "dTools/interfaces.h"

#include <cstring>

#include "platform/byte_order.h"

namespace dTools {

namespace {
int serial_counter = 0;
}

// Whatever the read does not deliver is set to zero, and no error is returned: with two bytes left
// in the file, a 4-byte read may give those two and two zeros. A null handle or failed read gives
// all zeros, so callers must check the values.
void read_at(file_handle file, uint64_t offset, void* buffer, uint32_t n) {
  size_t done = 0;
  if (file == nullptr || !file->read_at(offset, buffer, n, &done)) done = 0;
  if (done < n) std::memset(static_cast<uint8_t*>(buffer) + done, 0, n - done);
}

// Low byte first: bytes 01 02 00 00 give 513.
int32_t read_int(file_handle file, uint64_t offset) {
  uint8_t b[4];
  read_at(file, offset, b, 4);
  return static_cast<int32_t>(platform::get_le32(b));
}

blob_interface_base::blob_interface_base() : Serial_Number(serial_counter++) {}
// A copy takes a new number instead of its source's.
blob_interface_base::blob_interface_base(const blob_interface_base&) : Serial_Number(serial_counter++) {}

void blob_interface_base::print_contents(std::ostream& stream, uint32_t n) const {
  uint32_t count = size() < n ? size() : n;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t b = (*this)[i];
    // Bytes up to 32, the space included, print as dots.
    stream << (b <= 32 ? '.' : static_cast<char>(b));
  }
}

// Copies only the shorter of the two sizes, so neither view grows; memmove allows them to overlap.
blob_interface& blob_interface::copy(const blob_interface& other) {
  uint32_t n = size() < other.size() ? size() : other.size();
  if (n != 0) std::memmove(_first_valid, other._first_valid, n);
  return *this;
}

// Here _first_valid is a file offset, and each byte costs a read of its own.
uint8_t file_blob_interface::operator[](uint32_t i) const {
  uint8_t b = 0;
  read_at(file, _first_valid + i, &b, 1);
  return b;
}

bool int_vector_interface_base::EQ(const int_vector_interface_base& other) const {
  uint32_t n = count();
  if (n != other.count()) return false;
  for (uint32_t i = 0; i < n; ++i)
    if (element(i) != other.element(i)) return false;
  return true;
}

// Only the common length is compared: for (1,2) and (1,2,3), LT, GT and EQ are all false.
bool int_vector_interface_base::LT(const int_vector_interface_base& other) const {
  uint32_t n = count() < other.count() ? count() : other.count();
  for (uint32_t i = 0; i < n; ++i) {
    int32_t a = element(i), b = other.element(i);
    if (a != b) return a < b;
  }
  return false;
}

bool int_vector_interface_base::GT(const int_vector_interface_base& other) const {
  uint32_t n = count() < other.count() ? count() : other.count();
  for (uint32_t i = 0; i < n; ++i) {
    int32_t a = element(i), b = other.element(i);
    if (a != b) return a > b;
  }
  return false;
}

// Looks at the first column only. With 2, 5, 5, 9 there, 5 gives row 1 and true, 6 gives row 3 and
// false, and 10 gives row 4, one past the end.
bool int_array_interface_base::find_binary(uint32_t& i, int32_t value) const {
  i = 0;
  if (is_empty()) return false;
  // With larger values settled here, the loop always ends on a row that exists and can be read.
  if (element(last_row(), 0) < value) {
    i = rows();
    return false;
  }
  uint32_t low = 0, high = last_row();
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    if (element(mid, 0) < value)
      low = mid + 1;
    else
      high = mid;
  }
  i = low;
  if (element(i, 0) != value) return false;
  while (i > 0 && element(i - 1, 0) == value) --i;
  return true;
}

// A key that runs out while still equal is not greater, so a search by leading columns stops at
// the first row that shares them.
bool int_array_interface_base::key_greater_than_row(const int_vector_interface_base& key, uint32_t r,
                                                    uint32_t n) const {
  uint32_t m = n < columns() ? n : columns();
  if (key.count() < m) m = key.count();
  for (uint32_t j = 0; j < m; ++j) {
    int32_t a = key.element(j), b = element(r, j);
    if (a != b) return a > b;
  }
  return false;
}

// A key with more values than the row has columns never equals it.
bool int_array_interface_base::key_equals_row(const int_vector_interface_base& key, uint32_t r,
                                              uint32_t n) const {
  uint32_t m = n < columns() ? n : columns();
  if (key.count() != m) return false;
  for (uint32_t j = 0; j < m; ++j)
    if (key.element(j) != element(r, j)) return false;
  return true;
}

// The key may cover just the leading columns. An empty key is not found and leaves i at 0.
bool int_array_interface_base::find_binary(uint32_t& i, const int_vector_interface_base& key) const {
  i = 0;
  uint32_t n = key.count();
  if (is_empty() || n == 0) return false;
  if (n == 1) return find_binary(i, key.element(0));
  if (key_greater_than_row(key, last_row(), n)) {
    i = rows();
    return false;
  }
  uint32_t low = 0, high = last_row();
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    if (key_greater_than_row(key, mid, n))
      low = mid + 1;
    else
      high = mid;
  }
  i = low;
  if (!key_equals_row(key, i, n)) return false;
  while (i > 0 && key_equals_row(key, i - 1, n)) --i;
  return true;
}

bool int_array_interface_base::find_pair(uint32_t& i, int32_t a, int32_t b) const {
  int32_t key[2] = {a, b};
  return find_binary(i, int_vector_interface(key, 2));
}

// Must give the same answer as the base search, but reads each row through a pointer instead of
// calling element per value.
bool int_array_interface::find_pair(uint32_t& i, int32_t a, int32_t b) const {
  i = 0;
  if (is_empty() || _columns < 2) return int_array_interface_base::find_pair(i, a, b);
  // The first row not below (a, b), as find_binary gives it: the key's first row when the key is
  // there, its insertion point when not.
  uint32_t low = 0, high = _rows;
  // high starts one past the last row, so no first check is needed. For (1,3) among (1,1), (1,4),
  // (2,0) the range shrinks to 0..1, then to row 1: not found, insert there.
  while (low < high) {
    const uint32_t mid = low + (high - low) / 2;
    const int32_t* row = element_pointer(mid, 0);
    if (row[0] < a || (row[0] == a && row[1] < b))
      low = mid + 1;
    else
      high = mid;
  }
  i = low;
  // Every row is below the key, and there is no row to read at low.
  if (low == _rows) return false;
  const int32_t* row = element_pointer(low, 0);
  return row[0] == a && row[1] == b;
}

// A search that compares several columns of one row reads the file once. Rows wider than the
// cache, and columns outside the row, are read directly.
int32_t file_int_array_interface::element(uint32_t r, uint32_t c) const {
  if (_columns > CACHED_COLUMNS || c >= _columns) return read_int(file, element_pointer(r, c));
  // The cache is matched by row number alone; it does not notice a change in the file.
  if (r != _cached_row) {
    uint8_t raw[4 * CACHED_COLUMNS];
    read_at(file, element_pointer(r, 0), raw, 4 * _columns);
    for (uint32_t i = 0; i < _columns; ++i)
      _row_cache[i] = static_cast<int32_t>(platform::get_le32(raw + 4 * i));
    _cached_row = r;
  }
  return _row_cache[c];
}

// Opens a gap at r, whose old values stay until the caller stores new ones. The memory must
// already have room for one more row. With 5 rows and r = 2, rows 2 to 4 move to 3 to 5.
void int_array_interface::insert(uint32_t r) {
  uint32_t old_rows = _rows;
  ++_rows;
  if (r + 1 >= _rows) return;  // the new last row or beyond: nothing moves
  std::memmove(element_pointer(r + 1, 0), element_pointer(r, 0),
               static_cast<size_t>(old_rows - r) * _columns * sizeof(int32_t));
}

// Rows after r move up by one; an r past the end changes nothing. The old last row's bytes stay in
// memory beyond the count.
void int_array_interface::remove(uint32_t r) {
  if (r >= _rows) return;
  std::memmove(element_pointer(r, 0), element_pointer(r + 1, 0),
               static_cast<size_t>(_rows - r - 1) * _columns * sizeof(int32_t));
  --_rows;
}

}  // namespace dTools
