#pragma once
// The integer object: numbers as digits, digits with thousands separators, English cardinal and
// ordinal words, reciprocals and Roman numerals, and numbers read back from text. Every text
// result lives in a buffer of the library that the next call of the same operation reuses.
#include <cstdint>
#include "kvutil/api.h"

class KVUTIL_INTERFACE Tinteger_base {
 public:
  virtual void DestroySelf() = 0;
  virtual Tinteger_base& operator=(const Tinteger_base& other) = 0;
  virtual const char* ib_as_Pchar(uint32_t n) = 0;
  virtual const char* ib_full_cardinal(uint32_t n) = 0;
  virtual const char* ib_full_ordinal(uint32_t n) = 0;
  virtual const char* ib_full_reciprocal(uint32_t n) = 0;
  virtual const char* ib_roman_numeral(uint32_t n) = 0;
  virtual const char* ib_short_cardinal(uint32_t n) = 0;
  virtual const char* ib_short_ordinal(uint32_t n) = 0;
  virtual const char* ib_short_reciprocal(uint32_t n) = 0;
  // The number written in the text; 0xFFFFFFFF when it is not a number.
  virtual uint32_t ib_value(const char* text) = 0;
  virtual const char* ib_with_commas(uint32_t n) = 0;

 protected:
  Tinteger_base() = default;
  Tinteger_base(const Tinteger_base&) = default;
  ~Tinteger_base() = default;
};

VELDARO_EXPORT Tinteger_base* _create_integer_default(uint32_t value);
VELDARO_EXPORT Tinteger_base* _create_integer_Pchar(const char* text);
VELDARO_EXPORT Tinteger_base* _copy_integer(Tinteger_base* integer);
