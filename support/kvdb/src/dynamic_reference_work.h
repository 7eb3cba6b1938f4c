#pragma once
// The records of one dynamic reference-work file, kept in a sparse blob array with
// row = section and column = key.
#include <cstdint>
#include <memory>
#include <string>

#include "dTools/spblbarr.h"
#include "kvutil/uec.h"

namespace kvdb {

class Tdynamic_reference_work {
 public:
  // Opens (creating when missing) the file as a sparse blob array that grows in steps of 4096
  // bytes; with write_flag, writing stays enabled until the work is destroyed. status() tells
  // whether the array could be used: {26, 0}, else {26, 1}.
  Tdynamic_reference_work(const char* file_name, bool write_flag);
  virtual ~Tdynamic_reference_work();

  virtual void enable_writing();
  virtual void disable_writing();
  // Removes the record; a missing record is no error. False when the file could not be changed.
  virtual bool remove(int32_t row, int32_t column);
  virtual bool read_only();
  // Stores the flag and writes it as the one-byte record (10, 19).
  virtual bool set_read_only(bool value);
  // Copies min(length, record size) bytes (nothing for a negative length); false when the
  // record is missing.
  virtual bool read(int32_t row, int32_t column, void* buffer, int32_t length);
  // Length 0 removes the record; any other length replaces or adds it. False when it could not
  // be stored.
  virtual bool write(int32_t row, int32_t column, const void* data, int32_t length);
  // The record's size in bytes; -1 when it is missing.
  virtual int32_t size(int32_t row, int32_t column);
  // 0 when (row, 0) exists, else the first column after 0; -1 when none.
  virtual int32_t first_key(int32_t row);
  virtual int32_t next_key(int32_t row, int32_t column);
  // The next column of the row after column; -1 when none.
  virtual int32_t find_next(int32_t row, int32_t column);
  virtual int32_t previous_key(int32_t row, int32_t column);
  // The previous column of the row before column; -1 when none or when column is 0.
  virtual int32_t find_previous(int32_t row, int32_t column);
  virtual int32_t last_key(int32_t row);
  // The row's last column; -1 when the row has no records.
  virtual int32_t find_last(int32_t row);

  TUEC status() const { return _status; }
  bool has_array() const { return _array != nullptr; }
  const std::string& file_name() const { return _file_name; }

 private:
  std::unique_ptr<dTools::sparse_blob_array> _array;
  bool _read_only = false;
  bool _modified = false;
  bool _write_enabled = false;
  TUEC _status{26, 0};
  std::string _file_name;
};

}  // namespace kvdb
