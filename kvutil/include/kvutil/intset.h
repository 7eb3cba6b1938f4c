#pragma once
// Integer sets (bitmaps of members kept in a blob), arrays of sets, integer pairs (two 16-bit
// halves in one 32-bit number), array lists (sparse lists of owned uint arrays) and the uint
// array api object.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/apibase.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"

class KVUTIL_INTERFACE Tuintset_base {
 public:
  virtual void clear() = 0;
  virtual bool contains(uint32_t v) = 0;
  virtual uint32_t count() = 0;
  virtual void DestroySelf() = 0;
  // The smallest member >= from.
  virtual bool find_first(uint32_t& v, uint32_t from) = 0;
  // The largest member <= from.
  virtual bool find_last(uint32_t& v, uint32_t from) = 0;
  virtual void get(Tnumeric_array_base& members) = 0;
  virtual bool has_data() = 0;
  virtual bool is_empty() = 0;
  virtual void set(uint32_t v, bool flag) = 0;
  virtual void toggle(uint32_t v) = 0;
  // The bitmap itself, owned by the set.
  virtual Tblob_base* get_buffer() = 0;
  virtual bool operator==(Tuintset_base& other) = 0;
  virtual bool operator!=(Tuintset_base& other) = 0;
  virtual void operator=(uint32_t v) = 0;
  virtual void operator=(Tuintset_base& other) = 0;
  virtual void operator=(Tnumeric_array_base& values) = 0;
  virtual void operator+=(uint32_t v) = 0;
  virtual void operator+=(Tnumeric_array_base& values) = 0;
  virtual void operator+=(Tuintset_base& other) = 0;
  virtual void operator-=(uint32_t v) = 0;
  virtual void operator-=(Tnumeric_array_base& values) = 0;
  virtual void operator-=(Tuintset_base& other) = 0;
  virtual void operator&=(Tnumeric_array_base& values) = 0;
  virtual void operator&=(Tuintset_base& other) = 0;

 protected:
  Tuintset_base() = default;
  ~Tuintset_base() = default;
};

class KVUTIL_INTERFACE Tuintpair_base {
 public:
  virtual void DestroySelf() = 0;
  virtual uint32_t upb_high(uint32_t v) = 0;
  virtual uint32_t upb_low(uint32_t v) = 0;
  virtual uint32_t upb_packed(uint32_t high, uint32_t low) = 0;
  virtual void upb_set(uint32_t& value, uint32_t high, uint32_t low) = 0;
  virtual void upb_unpack(uint32_t v, uint32_t& high, uint32_t& low) = 0;

 protected:
  Tuintpair_base() = default;
  ~Tuintpair_base() = default;
};

class KVUTIL_INTERFACE Iuint_array_list {
 public:
  using Entry = Tnumeric_array_base*;
  virtual void clear() = 0;
  virtual void DestroySelf() = 0;
  virtual bool has_index(uint32_t i) = 0;
  // Stores the array at i (the list owns it from then on).
  virtual Entry& insert(uint32_t i, Tnumeric_array_base* array) = 0;
  virtual bool is_empty() = 0;
  virtual uint32_t last_index() = 0;
  virtual void make_index(uint32_t i) = 0;
  virtual void remove(uint32_t i) = 0;
  // Entry i (null when empty); i must be below the entry count.
  virtual Entry& operator[](uint32_t i) = 0;

 protected:
  Iuint_array_list() = default;
  ~Iuint_array_list() = default;
};

class KVUTIL_INTERFACE Tuint_array_api_base : public Tapi_base {
 public:
  virtual void append(uint32_t value) = 0;
  virtual void append_array(Tuint_array_api_base* other) = 0;
  virtual void append_buffer(const uint32_t* values, uint32_t n) = 0;
  virtual uint32_t get_count() = 0;
  virtual void set_count(uint32_t n) = 0;
  virtual uint32_t get_element(uint32_t i) = 0;
  virtual void set_element(uint32_t i, uint32_t value) = 0;
  virtual bool has_index(uint32_t i) = 0;
  virtual uint32_t* pointer(uint32_t i) = 0;
  virtual void reset() = 0;
  virtual Tnumeric_array_base*& array() = 0;
};

VELDARO_EXPORT Tuintset_base* _create_uintset_default();
VELDARO_EXPORT Tuintset_base* _create_uintset_uint(uint32_t v);
VELDARO_EXPORT Tuintset_base* _create_uintset_ua(Tnumeric_array_base* values);
VELDARO_EXPORT Tuintset_base* _copy_uintset(Tuintset_base* set);
// count new empty sets followed by a null pointer.
VELDARO_EXPORT Tuintset_base** _create_uintset_array(uint32_t count);
VELDARO_EXPORT Tuintset_base* _get_uintset(Tuintset_base** sets, uint32_t i);
// Destroys every set up to the null pointer and frees the array; returns null.
VELDARO_EXPORT Tuintset_base** _delete_uintset_array(Tuintset_base** sets);
VELDARO_EXPORT Tuintpair_base* _create_uintpair(uint32_t value);
VELDARO_EXPORT Iuint_array_list* _create_uint_array_list();
VELDARO_EXPORT Iuint_array_list* _copy_uint_array_list(Iuint_array_list* list);
VELDARO_EXPORT Tuint_array_api_base* _create_ua_api(uint32_t count, uint32_t allocation);
