/*
 * Keeps a run of bytes in a malloc block that it owns or in a buffer borrowed from a caller. Edits
 * that change the length go through grow or resize, which adjust the logical size within the
 * physical one or obtain a larger block in multiples of the allocation unit. Operations that
 * return a status also store it as the last error. Lifetime is counted: AddReference adds a
 * holder, and DestroySelf deletes the object when no more than one is left.
 */
#pragma once
// The concrete blob behind Tblob_base.
#include <cstdint>
#include "kvutil/blob.h"

namespace kvutil {

class Tblob final : public Tblob_base {
 public:
  Tblob(uint32_t size, uint32_t allocation);
  Tblob(const Tblob& source);
  ~Tblob();

  uint8_t& operator[](uint32_t index) override;
  Tblob_base& operator=(const Tblob_base& other) override;
  Tblob& operator=(const Tblob& other);
  Tblob_base& operator+=(const Tblob_base& other) override;
  operator void*() override;
  uint32_t AddReference() override;
  TUEC append(const void* data, uint32_t length) override;
  bool can_grow() const override;
  TUEC clear() override;
  TUEC clear(uint32_t index, uint32_t length) override;
  TUEC copy(void* destination) const override;
  TUEC copy(uint32_t index, uint32_t length, void* destination) const override;
  TUEC fill(uint8_t value) override;
  TUEC fill(uint32_t index, uint32_t length, uint8_t value) override;
  uint32_t get_allocation() const override;
  uint8_t* get_buffer() const override;
  bool get_owns_buffer() const override;
  TUEC grow(uint32_t new_size) override;
  bool has_address(const void* pointer) const override;
  bool has_data() const override;
  bool has_index(uint32_t index) const override;
  bool has_index(uint32_t index, uint32_t length) const override;
  uint32_t index(const void* pointer) const override;
  TUEC insert(const void* data, uint32_t length, uint32_t index) override;
  uint32_t last_index() const override;
  TUEC make_index(uint32_t index, uint32_t length) override;
  uint8_t* pointer(uint32_t index) const override;
  TUEC put(const void* data, uint32_t length, uint32_t index) override;
  TUEC remove(uint32_t index, uint32_t length) override;
  void reset() override;
  TUEC resize(uint32_t new_size) override;
  TUEC set(uint32_t size, uint32_t allocation) override;
  TUEC set(void* buffer, uint32_t size, uint32_t allocation) override;
  uint32_t set_allocation(uint32_t unit) override;
  bool set_owns_buffer(bool flag) override;
  TUEC shrink(uint32_t new_size) override;
  uint32_t size() const override;
  TUEC take_ownership() override;
  const char* version() const override;
  TUEC get_last_error() override;
  uint32_t DestroySelf() override;
  TDebug_Interface* debug_interface() override;
  int32_t test() override;

  // Inserts the other blob's bytes at index.
  TUEC insert(const Tblob_base& other, uint32_t index);

  uint32_t physical_size() const { return physical_size_; }
  // The last error without resetting it.
  TUEC peek_last_error() const { return last_error_; }

 private:
  TUEC result(uint32_t code) const;
  void free_owned();
  // True when the range (index, length) lies inside the logical data.
  bool range_inside(uint32_t index, uint32_t length) const;

  // Capacity is rounded up to a multiple of this by resize; 0 forbids growth beyond the physical
  // size.
  uint32_t allocation_unit_ = 0;
  uint8_t* buffer_ = nullptr;
  // Bytes in use; never more than physical_size_.
  uint32_t logical_size_ = 0;
  // Decides whether buffer_ is freed with the blob. A borrowed buffer must be left to its lender.
  bool owns_buffer_ = true;
  // Bytes available at buffer_. It need not be a multiple of the unit, for example after
  // borrowing.
  uint32_t physical_size_ = 0;
  mutable TUEC last_error_{FACILITY_BLOB, 0};
  // Starts at 0; _create_blob and _copy_blob add the first reference.
  uint32_t references_ = 0;
  uint32_t serial_ = 0;
};

}  // namespace kvutil
