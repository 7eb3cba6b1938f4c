#pragma once
// The uint array: a growable array of unsigned 32-bit numbers with ordered-array and numeric
// operations. Three interface layers, each extending the previous one; every array handed out
// implements all three. Arguments that are arrays must be arrays made by this library.
#include <cstdint>
#include "kvutil/api.h"

namespace kvutil {
template <class T>
class Tnumeric_array;
}

class Tnumeric_array_base;

class KVUTIL_INTERFACE Tarray_base {
 public:
  virtual uint32_t& operator[](uint32_t i) = 0;
  virtual uint32_t* to_pUint() = 0;
  virtual uint32_t append(uint32_t value) = 0;
  virtual void append(const uint32_t* values, uint32_t n) = 0;
  virtual bool can_grow() = 0;
  virtual void copy(uint32_t* destination) = 0;
  virtual void copy(uint32_t i, uint32_t n, uint32_t* destination) = 0;
  virtual uint32_t count() = 0;
  virtual void DestroySelf() = 0;
  virtual void fill(uint32_t value) = 0;
  virtual void fill(uint32_t i, uint32_t n, uint32_t value) = 0;
  virtual void grow(uint32_t n) = 0;
  virtual void grow(uint32_t n, uint32_t value) = 0;
  virtual bool has_address(const uint32_t* pointer) = 0;
  virtual bool has_data() = 0;
  virtual bool has_index(uint32_t i) = 0;
  virtual bool has_index(uint32_t i, uint32_t n) = 0;
  virtual uint32_t index(const uint32_t* pointer) = 0;
  virtual void insert(uint32_t value, uint32_t i) = 0;
  virtual void insert(Tarray_base& array, uint32_t i) = 0;
  virtual void insert(const uint32_t* values, uint32_t n, uint32_t i) = 0;
  virtual bool is_empty() = 0;
  virtual uint32_t last_index() = 0;
  virtual void make_index(uint32_t i, uint32_t n) = 0;
  virtual uint32_t* pointer(uint32_t i) = 0;
  virtual void put(Tarray_base& array, uint32_t i) = 0;
  virtual void put(const uint32_t* values, uint32_t n, uint32_t i) = 0;
  virtual void remove(uint32_t i, uint32_t n) = 0;
  virtual void reset() = 0;
  virtual void resize(uint32_t n) = 0;
  virtual void set(uint32_t n, uint32_t allocation) = 0;
  virtual void set(uint32_t* values, uint32_t n, uint32_t allocation) = 0;
  virtual uint32_t set_allocation(uint32_t unit) = 0;
  virtual void shrink(uint32_t n) = 0;
  virtual uint32_t size() = 0;
  virtual void take_ownership() = 0;
  virtual kvutil::Tnumeric_array<unsigned int>* get_array() = 0;

 protected:
  Tarray_base() = default;
  ~Tarray_base() = default;
};

class KVUTIL_INTERFACE Tmagnitude_array_base : public Tarray_base {
 public:
  using Tarray_base::index;
  virtual bool operator==(Tmagnitude_array_base& array) = 0;
  virtual void operator+=(uint32_t value) = 0;
  virtual void operator+=(Tmagnitude_array_base& array) = 0;
  virtual void add_no_duplicates(uint32_t value) = 0;
  virtual void add_no_duplicates(Tmagnitude_array_base& array) = 0;
  virtual uint32_t count_numbers(uint32_t value) = 0;
  virtual void find(uint32_t value, Tnumeric_array_base& indices, uint32_t start) = 0;
  virtual void find(uint32_t low, uint32_t high, Tnumeric_array_base& indices, uint32_t start) = 0;
  // Lower-bound lookups: index = first position whose element is >= value; true when it equals.
  virtual bool find_binary(uint32_t value, uint32_t& index) = 0;
  virtual bool find_guess(uint32_t value, uint32_t& index) = 0;
  virtual bool find_linear(uint32_t value, uint32_t& index, uint32_t start) = 0;
  virtual bool includes(uint32_t value) = 0;
  virtual uint32_t index(uint32_t value, uint32_t start) = 0;
  virtual bool is_sorted() = 0;
  virtual void reorder(Tmagnitude_array_base& order) = 0;
  virtual void sort() = 0;
  // A new array of the indices in ascending order of their values; the caller destroys it.
  virtual Tnumeric_array_base* sort_order() = 0;

 protected:
  Tmagnitude_array_base() = default;
  ~Tmagnitude_array_base() = default;
};

class KVUTIL_INTERFACE Tnumeric_array_base : public Tmagnitude_array_base {
 public:
  using Tmagnitude_array_base::operator+=;
  using Tmagnitude_array_base::operator==;
  virtual void operator=(Tnumeric_array_base& array) = 0;
  virtual void operator+=(Tnumeric_array_base& array) = 0;
  virtual void clear() = 0;
  virtual void clear(uint32_t i, uint32_t n) = 0;
  virtual void cumulate() = 0;
  virtual void decumulate() = 0;
  virtual void modify(uint32_t delta, uint32_t start) = 0;

 protected:
  Tnumeric_array_base() = default;
  ~Tnumeric_array_base() = default;
};

// count elements (contents undefined), capacity max(count, allocation).
VELDARO_EXPORT Tnumeric_array_base* _create_uintarray(uint32_t count, uint32_t allocation);
// An array over the caller's count values; with owns true the array frees them (malloc'd) itself.
VELDARO_EXPORT Tnumeric_array_base* _create_uintarray_pUint(uint32_t* values, uint32_t count,
                                                           uint32_t allocation, bool owns);
// A copy with its own buffer of exactly count elements and allocation unit 16.
VELDARO_EXPORT Tnumeric_array_base* _copy_uintarray(Tnumeric_array_base* array);
