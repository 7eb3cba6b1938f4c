#pragma once
// Small text helpers: case-free wildcard patterns, counting replacements, comparing two counts
// within a fraction.
#include <cstdint>
#include "kvutil/api.h"

class KVUTIL_INTERFACE Tgenutils_base {
 public:
  virtual void DestroySelf() = 0;
  // Every ASCII letter becomes the class "[Xx]"; other bytes pass unchanged ('ab*' -> '[Aa][Bb]*').
  // The result is held in a buffer of the library until the next call on any object.
  virtual const char* any_case_pattern(const char* pattern) = 0;
  // Number of bytes equal to find in text (each of which a replacement would change).
  virtual int32_t replace_count(const char* text, char find, char replace) = 0;
  // a x fraction > |a - b|, the difference taken as a 32-bit signed number.
  virtual bool within_fraction(uint32_t a, int32_t b, float fraction) = 0;

 protected:
  Tgenutils_base() = default;
  ~Tgenutils_base() = default;
};

VELDARO_EXPORT Tgenutils_base* _create_genutils();
