#pragma once
// A fixed-size array of bits numbered from 1, with whole-array logic, shifts and run searches.
#include <cstdint>
#include "kvutil/api.h"

class KVUTIL_INTERFACE Tbitarray_base {
 public:
  virtual Tbitarray_base& operator=(const Tbitarray_base& other) = 0;
  virtual bool operator[](uint32_t k) = 0;
  virtual bool operator==(Tbitarray_base& other) = 0;
  virtual bool operator!=(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& operator+=(uint32_t k) = 0;
  virtual Tbitarray_base& operator-=(uint32_t k) = 0;
  // The binary forms that return an array return a new one that the caller destroys.
  virtual Tbitarray_base* operator&(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& operator&=(Tbitarray_base& other) = 0;
  virtual Tbitarray_base* operator|(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& operator|=(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& invert() = 0;
  virtual Tbitarray_base* operator^(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& operator^=(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& nand(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& nor(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& xnor(Tbitarray_base& other) = 0;
  virtual Tbitarray_base& operator<<=(uint32_t n) = 0;
  virtual Tbitarray_base& operator>>=(uint32_t n) = 0;
  virtual void clear(uint32_t k) = 0;
  // Consecutive bits equal to value from bit b (1 to 32) of word w onwards.
  virtual uint32_t run_length(bool value, uint32_t w, uint32_t b) = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t find_first(bool value, uint32_t& run) = 0;
  virtual uint32_t find_first_clear(uint32_t& run) = 0;
  virtual uint32_t find_first_set(uint32_t& run) = 0;
  virtual bool contains(uint32_t k) = 0;
  virtual uint32_t* get_buffer() = 0;
  virtual uint32_t size() = 0;
  virtual uint32_t word_count() = 0;
  virtual bool is_clear(uint32_t k) = 0;
  virtual bool is_set(uint32_t k) = 0;
  virtual uint32_t count() = 0;
  virtual void set(uint32_t k) = 0;
  virtual void toggle(uint32_t k) = 0;

 protected:
  Tbitarray_base() = default;
  Tbitarray_base(const Tbitarray_base&) = default;
  ~Tbitarray_base() = default;
};

// An array of size bits, all clear.
VELDARO_EXPORT Tbitarray_base* _create_bitarray(uint32_t size);
