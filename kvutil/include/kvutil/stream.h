#pragma once
// Streams of unsigned 32-bit values in the variable-length byte code of stored text.
//
// Code of a value v (multi-byte fields little-endian):
//   0 .. 149               1 byte   v
//   150 .. 26517           2 bytes  ((v-150) >> 8) + 150, low byte of (v-150)
//   26518 .. 92053         3 bytes  253, (v-26518) as 16 bits
//   92054 .. 16869269      4 bytes  254, ((v-92054) >> 8) as 16 bits, low byte of (v-92054)
//   16869270 .. 0xFFFFFFFF 5 bytes  255, v as 32 bits
//
// An output stream appends to the end of a blob it borrows; an input stream reads from a cursor
// inside a blob it borrows and never reads past the blob's logical end.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/blob.h"

class Tnumeric_array_base;

class KVUTIL_INTERFACE Tinstrm_base {
 public:
  // True while the cursor lies inside the blob's data.
  virtual bool to_bool() = 0;
  // Reads every value from the cursor to the end of the data into the array.
  virtual Tinstrm_base& operator>>(Tnumeric_array_base& values) = 0;
  virtual Tinstrm_base& operator>>(uint32_t& value) = 0;
  virtual uint32_t advance() = 0;
  virtual void DestroySelf() = 0;
  // Forward searches: on success the cursor stands at the start of the matching code.
  virtual bool find(uint32_t value) = 0;
  virtual bool find(uint32_t low, uint32_t high) = 0;
  virtual bool find(Tnumeric_array_base& values) = 0;
  virtual uint32_t position() = 0;
  virtual void set_position(uint32_t offset) = 0;
  virtual void set_position(const uint8_t* address) = 0;

 protected:
  Tinstrm_base() = default;
  ~Tinstrm_base() = default;
};

class KVUTIL_INTERFACE Toutstrm_base {
 public:
  virtual Toutstrm_base& operator<<(Tnumeric_array_base& values) = 0;
  virtual Toutstrm_base& operator<<(uint32_t value) = 0;
  virtual void DestroySelf() = 0;

 protected:
  Toutstrm_base() = default;
  ~Toutstrm_base() = default;
};

VELDARO_EXPORT Tinstrm_base* _create_instrm(Tblob_base* blob, uint32_t offset);
VELDARO_EXPORT Toutstrm_base* _create_outstrm(Tblob_base* blob);
