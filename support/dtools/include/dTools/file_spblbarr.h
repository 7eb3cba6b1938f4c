#pragma once
// The sparse blob array read through positioned file reads: the fall-back for a file that
// cannot be mapped within the address-space budget. It answers the reading operations of the
// mapped array with the same results and does not change the file.
#include <cstdint>
#include <ostream>
#include <vector>

#include "dTools/file.h"
#include "dTools/interfaces.h"
#include "dTools/spblbarr.h"

namespace dTools {

class file_sparse_blob_array : public sparse_blob_array_base {
 public:
  // Opens the file for reading only (dTools_error "CreateFile" when it cannot be opened).
  file_sparse_blob_array(const char* name, bool writeable);
  ~file_sparse_blob_array() override;

  using sparse_blob_array_base::count;
  // Entering write mode throws "not writeable".
  void enable_write(bool on) override;
  // The table, without contents, to standard output; the stream is not used.
  void print_contents(std::ostream& stream) override;
  // Reads the record into a buffer of the array; the view stays valid until the next read.
  bool read(blob_interface& view, int32_t r, int32_t c) override;
  // The changing operations throw "not writeable".
  void remove(int32_t r, int32_t c) override;
  blob_interface resize(int32_t r, int32_t c, uint32_t size) override;
  void set_allocation(uint32_t) override {}
  void write(int32_t r, int32_t c, const blob_interface& view) override;

  uint32_t count() const { return entries(); }
  uint32_t index_allocation() const { return _index_allocation; }
  uint32_t file_length() const { return _length; }

 protected:
  const int_array_interface_base& index_table() const override { return _index; }

 private:
  struct record {
    uint32_t position, total_size, bytes_used;
  };
  bool get_record(uint32_t n, record& rec);
  uint32_t data_start() const { return 8 + _index_allocation; }

  file _file;
  file_int_array_interface _index;
  uint32_t _index_allocation = 0;
  uint32_t _length = 0;
  std::vector<uint8_t> _buffer;
};

}  // namespace dTools
