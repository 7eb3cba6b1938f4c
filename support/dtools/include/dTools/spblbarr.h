#pragma once
// The sparse blob array: a file of variable-length records addressed by (row, column), two
// signed 32-bit integers, with a sorted index at the front of the file.
//
// File layout (all integers 32-bit little-endian, offsets from the start of the file):
//   0   count             number of records and of index entries
//   4   index_allocation  bytes reserved for the index (at least 12 x count)
//   8   index             count entries (row, column, position), sorted by (row, column)
//       data area         from 8 + index_allocation to the end: records laid end to end
// A record: total_size (header, data, free space and footer), bytes_used, the data, free space,
// and a footer holding the record's row and column. The footer of each record sits right in front
// of the next record's header, so the records can be walked in both directions.
//
// Two implementations share the format: sparse_blob_array reads and writes a mapped view of the
// file; file_sparse_blob_array (file_spblbarr.h) reads the file with positioned reads when it
// cannot be mapped.
//
// Opening checks the whole file: every position, size and footer must fit the file and agree
// with the index. A file that does not hold together is not used (its error pair is {30, 13});
// one left behind by a process that died while writing is brought back to the last state that
// holds together (each change is written in an order that always leaves one).
#include <cstdint>
#include <ostream>
#include <vector>

#include "dTools/fileblob.h"
#include "dTools/interfaces.h"
#include "kvutil/uec.h"

namespace dTools {

class sparse_blob_array_base {
 public:
  virtual ~sparse_blob_array_base() = default;

  // Records in row r.
  virtual uint32_t count(int32_t r);
  // Records of row r whose column lies in c1..c2.
  virtual uint32_t count(int32_t r, int32_t c1, int32_t c2);
  // Enters or leaves one level of write mode; calls must be balanced.
  virtual void enable_write(bool on) = 0;
  // n = 0: true when (r, c) exists. n > 0: the n-th column of row r after c.
  virtual bool find_next(int32_t& column, int32_t r, int32_t c, uint32_t n);
  // The n-th column of row r before c.
  virtual bool find_previous(int32_t& column, int32_t r, int32_t c, uint32_t n);
  virtual bool get_first(int32_t& column, int32_t r);
  virtual bool get_last(int32_t& column, int32_t r);
  virtual bool has_data();
  virtual bool has_element(int32_t r, int32_t c);
  virtual bool has_row(int32_t r);
  virtual bool is_empty();
  // A dump for debugging: the table to standard output, record contents to the stream.
  virtual void print_contents(std::ostream& stream) = 0;
  // Sets the view to the record's bytes; false (view unchanged) when the record is missing.
  virtual bool read(blob_interface& view, int32_t r, int32_t c) = 0;
  virtual void remove(int32_t r, int32_t c) = 0;
  // Makes the record hold size bytes and returns a view of them; size 0 removes the record.
  virtual blob_interface resize(int32_t r, int32_t c, uint32_t size) = 0;
  virtual void set_allocation(uint32_t n) = 0;
  // Stores the view's bytes as the record (r, c); an empty view removes it.
  virtual void write(int32_t r, int32_t c, const blob_interface& view) = 0;
  virtual TUEC get_last_error() = 0;

  static constexpr uint32_t file_header_size = 8;
  static constexpr uint32_t index_element_size = 12;
  static constexpr uint32_t record_header_size = 8;
  static constexpr uint32_t record_footer_size = 8;
  static constexpr uint32_t record_overhead = 16;
  static constexpr uint32_t index_base = 8;

 protected:
  // The index as a table of (row, column, position) rows.
  virtual const int_array_interface_base& index_table() const = 0;

  int32_t entry_row(uint32_t n) const { return index_table().element(n, 0); }
  int32_t entry_column(uint32_t n) const { return index_table().element(n, 1); }
  uint32_t entry_position(uint32_t n) const { return static_cast<uint32_t>(index_table().element(n, 2)); }
  uint32_t entries() const { return index_table().rows(); }

  // n: the entry of (r, c), or its insertion point.
  bool get_physical(uint32_t& n, int32_t r, int32_t c) const;
  bool get_physical_first(uint32_t& n, int32_t r) const;
  bool get_physical_last(uint32_t& n, int32_t r) const;
};

class sparse_blob_array : public sparse_blob_array_base {
 public:
  // Opens the file (dTools_error "CreateFile" when it cannot be opened). A writeable file of at
  // most 8 bytes becomes an empty array.
  sparse_blob_array(const char* name, bool writeable, uint32_t allocation);
  // Cuts the file to its contents and closes it.
  ~sparse_blob_array() override;

  using sparse_blob_array_base::count;
  void enable_write(bool on) override;
  void print_contents(std::ostream& stream) override;
  bool read(blob_interface& view, int32_t r, int32_t c) override;
  void remove(int32_t r, int32_t c) override;
  // The view is valid while the caller holds a write level; without one the record is still
  // resized but no view is returned.
  blob_interface resize(int32_t r, int32_t c, uint32_t size) override;
  void set_allocation(uint32_t n) override { _data.allocation(n); }
  void write(int32_t r, int32_t c, const blob_interface& view) override;
  TUEC get_last_error() override { return _last_error; }

  // The two header words, and the logical length of the file.
  uint32_t count() const;
  uint32_t index_allocation() const;
  uint32_t file_length() const { return _data.size(); }

 protected:
  const int_array_interface_base& index_table() const override { return _index; }

 private:
  struct record {
    uint32_t position, total_size, bytes_used;
  };
  class write_level;

  uint8_t* view() const { return _data.base(); }
  uint32_t rd(uint32_t offset) const;
  void wr(uint32_t offset, uint32_t value);
  uint32_t data_start() const { return file_header_size + index_allocation(); }
  uint32_t index_free_size() const { return index_allocation() - index_element_size * count(); }
  // Re-lays the index over the current view.
  void reset();
  bool validate_on_open();
  void fail(TUEC error);
  void fail_invalid() { fail(TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA}); }

  // The record of entry n, checked against the file; false (error set) when it does not fit.
  bool get_record(uint32_t n, record& rec);
  bool first_physical(uint32_t& n);
  // Entry and record of the record physically in front of / behind the one at pos.
  bool previous(uint32_t pos, uint32_t& n, record& rec);
  bool next(uint32_t pos, uint32_t& n);
  // Makes the file n bytes longer; the old length (where the new bytes begin) or 0.
  uint32_t grow(uint32_t n);
  // Zeroes the word at the logical end when the file is longer, so that a walk of the records
  // stops there.
  void mark_end(uint32_t end);
  // Appends a record whose data comes from data, or from offset copy_from of the file (0: none);
  // its position or 0.
  uint32_t append_record(int32_t r, int32_t c, const uint8_t* data, uint32_t size, uint32_t copy_from);
  bool move_to_end(uint32_t n);
  bool expand_index();
  // Gives (r, c) room for size bytes (filled from data when given); the record's position or 0.
  uint32_t place(int32_t r, int32_t c, uint32_t size, const uint8_t* data);

  file_blob _data;
  int_array_interface _index;
  TUEC _last_error{0, 0};
  // Why the array could not be used, when it cannot.
  TUEC _open_error{0, 1};
  bool _usable = false;
  // The index rebuilt in memory, for a file opened for reading whose index needed repair.
  std::vector<int32_t> _index_copy;
  bool _index_in_memory = false;
};

}  // namespace dTools
