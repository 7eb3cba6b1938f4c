#pragma once
// Range tables (the 32-bit number line cut into numbered ranges laid end to end) and blob
// arrays (stored images of many blobs behind a range table of their offsets), each over memory
// or over an open file.
//
// Blob array image, all fields little-endian unsigned 32-bit:
//   0      n, the number of ranges (number of blobs + 1)
//   4      v[0] .. v[n-2]: data offsets where blobs 1 .. n-1 begin; v[n-2] is the data's end
//   4n     the blobs' bytes, one after another
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/blob.h"
#include "kvutil/debug.h"
#include "kvutil/filepointer.h"
#include "kvutil/uec.h"

// Error codes of facility 23.
enum : uint32_t {
  RANGETBL_SUCCESS = 0,
  RANGETBL_BAD_RANGE = 1,
  RANGETBL_INVALID = 2,
};

class KVUTIL_INTERFACE Trangetbl_base {
 public:
  virtual uint32_t count() = 0;
  virtual uint32_t first(uint32_t r) = 0;
  virtual bool is_valid() = 0;
  virtual bool is_valid(uint32_t r) = 0;
  virtual uint32_t last() = 0;
  virtual uint32_t last(uint32_t r) = 0;
  virtual uint32_t length(uint32_t r) = 0;
  virtual uint32_t range(uint32_t x) = 0;
  virtual uint32_t range_binary(uint32_t x) = 0;
  virtual uint32_t range_guess(uint32_t x) = 0;
  virtual uint32_t range_linear(uint32_t x, uint32_t start) = 0;
  virtual TUEC set_first(uint32_t r, uint32_t value) = 0;
  virtual TUEC set_last(uint32_t r, uint32_t value) = 0;
  virtual TUEC set_length(uint32_t r, uint32_t length) = 0;
  virtual const char* version() = 0;
  virtual void DestroySelf() = 0;
  virtual TDebug_Interface* debug_interface() = 0;
  virtual int32_t test() = 0;

 protected:
  Trangetbl_base() = default;
  ~Trangetbl_base() = default;
};

// Where a blob lies: its address (memory form) or its byte offset in the file (file form).
using Tblob_location = uintptr_t;

class KVUTIL_INTERFACE Tblobarray_base {
 public:
  virtual uint32_t blob_count() = 0;
  // The whole data area.
  virtual TUEC get(Tblob_base& out) = 0;
  // Blob i; an empty blob gives an empty owned blob that can grow.
  virtual TUEC get(uint32_t i, Tblob_base& out) = 0;
  // Blobs first to last as one run of bytes.
  virtual TUEC get(uint32_t first, uint32_t last, Tblob_base& out) = 0;
  // The blob that holds a data position, and the position's offset inside it.
  virtual TUEC get(Tblob_location position, uint32_t& index, uint32_t& offset) = 0;
  virtual bool blob_has_index(uint32_t i) = 0;
  virtual uint32_t blob_last_index() = 0;
  virtual Tblob_location pointer(uint32_t i) = 0;
  virtual uint32_t size(uint32_t i) = 0;
  virtual void DestroySelf() = 0;

 protected:
  Tblobarray_base() = default;
  ~Tblobarray_base() = default;
};

// A table of count ranges over the caller's count-1 values (borrowed, valid), or over its own
// zeroed values when values is null (valid after its first successful set). Null when count < 2.
VELDARO_EXPORT Trangetbl_base* _create_rangetbl(uint32_t count, uint32_t* values);
VELDARO_EXPORT Trangetbl_base* _copy_rangetbl(Trangetbl_base* table);
// A table of count ranges whose values are read from the file at offset. Null when count < 2.
VELDARO_EXPORT Trangetbl_base* _create_file_rangetbl(Ifile_pointer* file, uint32_t count,
                                                     uint32_t offset);
VELDARO_EXPORT Trangetbl_base* _copy_file_rangetbl(Trangetbl_base* table);

// A blob array over an image in memory, which must outlive it. Null when the image is refused.
VELDARO_EXPORT Tblobarray_base* _create_blobarray(const void* image);
// The same over an image of known size: an image whose header or offsets reach past `size`
// is refused (null).
VELDARO_EXPORT Tblobarray_base* _create_blobarray_sized(const void* image, uint32_t size);
VELDARO_EXPORT Tblobarray_base* _copy_blobarray(Tblobarray_base* array);
// A blob array over the image at byte offset of the open file. Null when the image is refused.
VELDARO_EXPORT Tblobarray_base* _create_file_blobarray(Ifile_pointer* file, uint32_t offset);
VELDARO_EXPORT Tblobarray_base* _copy_file_blobarray(Tblobarray_base* array);
