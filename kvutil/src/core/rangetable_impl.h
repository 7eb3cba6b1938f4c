#pragma once
// Range tables: the lookups shared by the memory and the file form, which differ only in where
// the boundary values come from.
#include <cstdint>
#include <stdexcept>

#include "kvutil/blobarray.h"

namespace kvutil {

class Trange_table_core : public Trangetbl_base {
 public:
  uint32_t count() override { return last_ + 1; }
  uint32_t first(uint32_t r) override;
  bool is_valid() override { return valid_; }
  bool is_valid(uint32_t r) override { return r <= last_; }
  uint32_t last() override { return last_; }
  uint32_t last(uint32_t r) override;
  uint32_t length(uint32_t r) override;
  uint32_t range(uint32_t x) override { return range_binary(x); }
  uint32_t range_binary(uint32_t x) override;
  uint32_t range_guess(uint32_t x) override;
  uint32_t range_linear(uint32_t x, uint32_t start) override;
  const char* version() override { return nullptr; }
  TDebug_Interface* debug_interface() override { return nullptr; }
  int32_t test() override { return 0; }

  TUEC last_error() const { return last_error_; }

 protected:
  explicit Trange_table_core(uint32_t last) : last_(last) {}
  ~Trange_table_core() = default;
  // Boundary value v[i], 0 <= i <= last_ - 1.
  virtual uint32_t value(uint32_t i) = 0;
  // Records the code; a non-zero code is also written to the start-up log.
  TUEC report(uint32_t code);
  virtual const char* log_prefix() const = 0;

  uint32_t last_;
  bool valid_ = false;
  TUEC last_error_{FACILITY_RANGE_TABLE, 0};
};

// Over values in memory: the table's own (zeroed) or a caller's array that it borrows.
class Trange_table final : public Trange_table_core {
 public:
  // Throws std::invalid_argument for fewer than 2 ranges, std::bad_alloc without memory.
  Trange_table(uint32_t count, const void* values);
  Trange_table(const Trange_table& other);
  ~Trange_table();

  TUEC set_first(uint32_t r, uint32_t value) override;
  TUEC set_last(uint32_t r, uint32_t value) override;
  TUEC set_length(uint32_t r, uint32_t length) override;
  void DestroySelf() override { delete this; }

 protected:
  uint32_t value(uint32_t i) override;
  const char* log_prefix() const override { return "Trange_table error: "; }

 private:
  void store(uint32_t i, uint32_t v);
  uint8_t* values_;
  bool owns_values_;
};

// Over values read from a file at a byte offset, one at a time.
class Tfile_range_table final : public Trange_table_core {
 public:
  Tfile_range_table(Ifile_pointer* file, uint32_t count, uint64_t offset);
  Tfile_range_table(const Tfile_range_table& other) = default;

  TUEC set_first(uint32_t, uint32_t) override { return report(RANGETBL_BAD_RANGE); }
  TUEC set_last(uint32_t, uint32_t) override { return report(RANGETBL_BAD_RANGE); }
  TUEC set_length(uint32_t, uint32_t) override { return report(RANGETBL_INVALID); }
  void DestroySelf() override { delete this; }

  Ifile_pointer* file() const { return file_; }
  uint64_t offset() const { return offset_; }

 protected:
  uint32_t value(uint32_t i) override;
  const char* log_prefix() const override { return "Tfile_range_table error: "; }

 private:
  Ifile_pointer* file_;
  uint64_t offset_;
};

// Reads a little-endian 32-bit field.
inline uint32_t load32(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// Reads a little-endian 32-bit field of a file; false when the file is shorter.
bool read32(Ifile_pointer* file, uint64_t offset, uint32_t& value);

}  // namespace kvutil
