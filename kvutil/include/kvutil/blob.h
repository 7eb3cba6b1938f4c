#pragma once
// The blob: a growable byte buffer with a logical size, a physical size that grows in steps of an
// allocation unit, and a buffer that it either owns or borrows. Failing operations return an error
// pair of facility 18 and keep it as the blob's last error.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/debug.h"
#include "kvutil/uec.h"

// Error codes of facility 18.
enum : uint32_t {
  BLOB_SUCCESS = 0,
  BLOB_OVERWRITING_ITSELF = 1,
  BLOB_INVALID_INDEX = 2,
  BLOB_CANNOT_GROW = 3,
  BLOB_MEMORY_FAILURE = 4,
};

class KVUTIL_INTERFACE Tblob_base {
 public:
  virtual uint8_t& operator[](uint32_t index) = 0;
  virtual Tblob_base& operator=(const Tblob_base& other) = 0;
  virtual Tblob_base& operator+=(const Tblob_base& other) = 0;
  virtual operator void*() = 0;
  virtual uint32_t AddReference() = 0;
  virtual TUEC append(const void* data, uint32_t length) = 0;
  virtual bool can_grow() const = 0;
  virtual TUEC clear() = 0;
  virtual TUEC clear(uint32_t index, uint32_t length) = 0;
  virtual TUEC copy(void* destination) const = 0;
  virtual TUEC copy(uint32_t index, uint32_t length, void* destination) const = 0;
  virtual TUEC fill(uint8_t value) = 0;
  virtual TUEC fill(uint32_t index, uint32_t length, uint8_t value) = 0;
  virtual uint32_t get_allocation() const = 0;
  virtual uint8_t* get_buffer() const = 0;
  virtual bool get_owns_buffer() const = 0;
  virtual TUEC grow(uint32_t new_size) = 0;
  virtual bool has_address(const void* pointer) const = 0;
  virtual bool has_data() const = 0;
  virtual bool has_index(uint32_t index) const = 0;
  virtual bool has_index(uint32_t index, uint32_t length) const = 0;
  virtual uint32_t index(const void* pointer) const = 0;
  virtual TUEC insert(const void* data, uint32_t length, uint32_t index) = 0;
  virtual uint32_t last_index() const = 0;
  virtual TUEC make_index(uint32_t index, uint32_t length) = 0;
  virtual uint8_t* pointer(uint32_t index) const = 0;
  virtual TUEC put(const void* data, uint32_t length, uint32_t index) = 0;
  virtual TUEC remove(uint32_t index, uint32_t length) = 0;
  virtual void reset() = 0;
  virtual TUEC resize(uint32_t new_size) = 0;
  virtual TUEC set(uint32_t size, uint32_t allocation) = 0;
  virtual TUEC set(void* buffer, uint32_t size, uint32_t allocation) = 0;
  virtual uint32_t set_allocation(uint32_t unit) = 0;
  virtual bool set_owns_buffer(bool flag) = 0;
  virtual TUEC shrink(uint32_t new_size) = 0;
  virtual uint32_t size() const = 0;
  virtual TUEC take_ownership() = 0;
  virtual const char* version() const = 0;
  virtual TUEC get_last_error() = 0;
  virtual uint32_t DestroySelf() = 0;
  virtual TDebug_Interface* debug_interface() = 0;
  virtual int32_t test() = 0;

 protected:
  Tblob_base() = default;
  Tblob_base(const Tblob_base&) = default;
  ~Tblob_base() = default;
};

// Makes a blob of `size` bytes (contents undefined) growing in steps of `allocation`, holding one
// reference.
VELDARO_EXPORT Tblob_base* _create_blob(uint32_t size, uint32_t allocation);
// A new blob with the source's allocation unit, size and bytes in a buffer of its own.
VELDARO_EXPORT Tblob_base* _copy_blob(const Tblob_base* source);
