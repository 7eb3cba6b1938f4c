#pragma once
// Views over bytes and over tables of signed 32-bit integers, in memory or in a file.
//
// Views and tables own nothing: they describe memory or a file region that belongs to someone
// else and stay valid until that owner remaps, resizes or closes it. They check no bounds; their
// callers keep inside the regions they set. The file forms read each value with a positioned
// read; a read that fails or reaches past the end of the file gives zero bytes.
#include <cstdint>
#include <ostream>

#include "platform/files.h"

namespace dTools {

using file_handle = platform::File*;

// Reads n bytes at offset; missing bytes (failed or short read) are zero.
void read_at(file_handle file, uint64_t offset, void* buffer, uint32_t n);
int32_t read_int(file_handle file, uint64_t offset);

// ---------------------------------------------------------------------------------------------
// Byte views.

class blob_interface_base {
 public:
  virtual ~blob_interface_base() = default;
  virtual bool has_data() const = 0;
  virtual uint8_t operator[](uint32_t i) const = 0;
  virtual uint32_t size() const = 0;
  // Writes the first min(n, size) bytes, a byte of value 32 or below as '.', any other as itself.
  void print_contents(std::ostream& stream, uint32_t n) const;
  int serial_number() const { return Serial_Number; }

 protected:
  blob_interface_base();
  blob_interface_base(const blob_interface_base&);
  blob_interface_base& operator=(const blob_interface_base&) { return *this; }
  int Serial_Number;
};

class blob_interface : public blob_interface_base {
 public:
  blob_interface() = default;
  blob_interface(uint8_t* first, uint32_t length) : _first_valid(first), _first_invalid(first + length) {}
  blob_interface(const blob_interface& other)
      : blob_interface_base(other), _first_valid(other._first_valid), _first_invalid(other._first_invalid) {}
  blob_interface& operator=(const blob_interface& other) {
    _first_valid = other._first_valid;
    _first_invalid = other._first_invalid;
    return *this;
  }

  uint8_t* base() const { return _first_valid; }
  bool has_data() const override { return _first_valid < _first_invalid; }
  uint8_t operator[](uint32_t i) const override { return _first_valid[i]; }
  uint32_t size() const override {
    return has_data() ? static_cast<uint32_t>(_first_invalid - _first_valid) : 0;
  }
  // Copies the first min(size, other's size) bytes of the other view into this view's bytes.
  blob_interface& copy(const blob_interface& other);
  // Describes the other view's bytes (nothing is copied).
  blob_interface& clone(const blob_interface& other) { return *this = other; }

 private:
  uint8_t* _first_valid = nullptr;
  uint8_t* _first_invalid = nullptr;
};

class file_blob_interface : public blob_interface_base {
 public:
  file_blob_interface() = default;
  file_blob_interface(file_handle f, uint64_t offset, uint32_t length)
      : _first_valid(offset), _first_invalid(offset + length), file(f) {}
  file_blob_interface(const file_blob_interface& other)
      : blob_interface_base(other),
        _first_valid(other._first_valid),
        _first_invalid(other._first_invalid),
        file(other.file) {}
  file_blob_interface& operator=(const file_blob_interface& other) {
    _first_valid = other._first_valid;
    _first_invalid = other._first_invalid;
    file = other.file;
    return *this;
  }

  uint64_t base() const { return _first_valid; }
  bool has_data() const override { return _first_valid < _first_invalid; }
  uint8_t operator[](uint32_t i) const override;
  uint32_t size() const override {
    return has_data() ? static_cast<uint32_t>(_first_invalid - _first_valid) : 0;
  }
  // The bytes of a file view are not written through it.
  file_blob_interface& copy(const file_blob_interface&) { return *this; }
  file_blob_interface& clone(const file_blob_interface& other) { return *this = other; }

 private:
  uint64_t _first_valid = 0;
  uint64_t _first_invalid = 0;
  file_handle file = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Rows of integers.

class int_vector_interface_base {
 public:
  virtual ~int_vector_interface_base() = default;
  virtual uint32_t count() const = 0;
  virtual int32_t element(uint32_t i) const = 0;
  bool is_empty() const { return count() == 0; }
  int32_t operator[](uint32_t i) const { return element(i); }
  // Equal counts and equal integers.
  bool EQ(const int_vector_interface_base& other) const;
  bool NE(const int_vector_interface_base& other) const { return !EQ(other); }
  // At the first of the common positions where the rows differ: whether this integer is the
  // smaller (greater); false when they do not differ there.
  bool LT(const int_vector_interface_base& other) const;
  bool GT(const int_vector_interface_base& other) const;
};

class int_vector_interface : public int_vector_interface_base {
 public:
  int_vector_interface() = default;
  int_vector_interface(const int32_t* first, uint32_t n) : _first_valid(first), _first_invalid(first + n) {}
  uint32_t count() const override {
    return _first_valid < _first_invalid ? static_cast<uint32_t>(_first_invalid - _first_valid) : 0;
  }
  int32_t element(uint32_t i) const override { return _first_valid[i]; }

 private:
  const int32_t* _first_valid = nullptr;
  const int32_t* _first_invalid = nullptr;
};

class file_int_vector_interface : public int_vector_interface_base {
 public:
  file_int_vector_interface() = default;
  file_int_vector_interface(file_handle f, uint64_t offset, uint32_t n)
      : _first_valid(offset), _first_invalid(offset + 4ull * n), file(f) {}
  uint32_t count() const override {
    return _first_valid < _first_invalid ? static_cast<uint32_t>((_first_invalid - _first_valid) / 4) : 0;
  }
  int32_t element(uint32_t i) const override { return read_int(file, _first_valid + 4ull * i); }

 private:
  uint64_t _first_valid = 0;
  uint64_t _first_invalid = 0;
  file_handle file = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Row-major tables of integers.

class int_array_interface_base {
 public:
  virtual ~int_array_interface_base() = default;
  virtual uint32_t columns() const = 0;
  virtual uint32_t rows() const = 0;
  virtual int32_t element(uint32_t r, uint32_t c) const = 0;
  virtual bool is_empty() const = 0;
  // Adds one row at r; rows r to the old last row move one row up and row r keeps its old
  // contents. The storage must already have room.
  virtual void insert(uint32_t r) = 0;
  // Removes row r when it exists; the rows behind it move one row down.
  virtual void remove(uint32_t r) = 0;

  bool has_row(int32_t r) const { return r >= 0 && static_cast<uint32_t>(r) < rows(); }
  uint32_t last_row() const { return rows() - 1; }
  uint32_t last_column() const { return columns() - 1; }
  int32_t last_element() const { return element(last_row(), last_column()); }
  // First-column search: true with i the first row holding value; else false with i the row
  // where it would be inserted.
  bool find_binary(uint32_t& i, int32_t value) const;
  // Search on the first key.count() columns, compared as rows.
  bool find_binary(uint32_t& i, const int_vector_interface_base& key) const;
  // The same search on the first two columns, for the key (a, b); the table needs two columns.
  virtual bool find_pair(uint32_t& i, int32_t a, int32_t b) const;

 private:
  // Compares the first n integers of row r with the key: -1, 0 or 1 as the row is smaller,
  // equal or greater, in the sense of the row comparisons.
  bool key_greater_than_row(const int_vector_interface_base& key, uint32_t r, uint32_t n) const;
  bool key_equals_row(const int_vector_interface_base& key, uint32_t r, uint32_t n) const;
};

class int_array_interface : public int_array_interface_base {
 public:
  int_array_interface() = default;
  void set(int32_t* base, uint32_t rows, uint32_t columns) {
    _base = base;
    _rows = rows;
    _columns = columns;
  }
  uint32_t columns() const override { return _columns; }
  uint32_t rows() const override { return _rows; }
  int32_t element(uint32_t r, uint32_t c) const override { return *element_pointer(r, c); }
  bool is_empty() const override { return _rows == 0 || _columns == 0 || _base == nullptr; }
  void insert(uint32_t r) override;
  void remove(uint32_t r) override;
  int32_t* element_pointer(uint32_t r, uint32_t c) const {
    return _base + (static_cast<uint64_t>(r) * _columns + c);
  }
  int32_t* last_element_pointer() const { return element_pointer(last_row(), last_column()); }
  int_vector_interface row(uint32_t r, uint32_t n) const {
    return int_vector_interface(element_pointer(r, 0), n < _columns ? n : _columns);
  }
  // Over the table's memory directly (a sparse blob array looks up a record this way on every
  // read and write).
  bool find_pair(uint32_t& i, int32_t a, int32_t b) const override;

 private:
  int32_t* _base = nullptr;
  uint32_t _columns = 0;
  uint32_t _rows = 0;
};

class file_int_array_interface : public int_array_interface_base {
 public:
  file_int_array_interface() = default;
  void set(uint64_t base, uint32_t rows, uint32_t columns) {
    _base = base;
    _rows = rows;
    _columns = columns;
    _cached_row = UINT32_MAX;
  }
  void set_handle(file_handle f) {
    file = f;
    _cached_row = UINT32_MAX;
  }
  uint32_t columns() const override { return _columns; }
  uint32_t rows() const override { return _rows; }
  // Each row is read whole by one positioned read; consecutive reads of one row share it.
  int32_t element(uint32_t r, uint32_t c) const override;
  bool is_empty() const override { return _rows == 0 || _columns == 0; }
  // The file form is only read.
  void insert(uint32_t) override {}
  void remove(uint32_t) override {}
  uint64_t element_pointer(uint32_t r, uint32_t c) const {
    return _base + 4 * (static_cast<uint64_t>(r) * _columns + c);
  }
  uint64_t last_element_pointer() const { return element_pointer(last_row(), last_column()); }
  file_int_vector_interface row(uint32_t r, uint32_t n) const {
    return file_int_vector_interface(file, element_pointer(r, 0), n < _columns ? n : _columns);
  }

 private:
  uint64_t _base = 0;
  uint32_t _columns = 0;
  uint32_t _rows = 0;
  file_handle file = nullptr;
  static constexpr uint32_t CACHED_COLUMNS = 4;
  mutable uint32_t _cached_row = UINT32_MAX;
  mutable int32_t _row_cache[CACHED_COLUMNS] = {0, 0, 0, 0};
};

}  // namespace dTools
