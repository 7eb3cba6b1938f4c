#pragma once
// A word with its case form: whether it is all lower case, all upper case or capitalised, and
// conversions between these forms, for the word itself and for texts passed in. Only the ASCII
// letters a-z and A-Z take part; every other byte is left as it is.
#include <cstdint>
#include "kvutil/api.h"

enum Tword_mode : int32_t { AS_IS = 0, INIT_CAP = 1, LOWER = 2, UPPER = 3 };

class KVUTIL_INTERFACE Tword_base {
 public:
  virtual Tword_base* as(Tword_mode mode) = 0;
  virtual Tword_base* as_init_cap() = 0;
  virtual Tword_base* as_lower() = 0;
  virtual Tword_base* as_upper() = 0;
  virtual void DestroySelf() = 0;
  virtual bool is(Tword_mode mode) const = 0;
  // Empty: true; first byte a-z: false; otherwise no A-Z byte after the first.
  virtual bool is_init_cap() const = 0;
  virtual bool is_lower() const = 0;
  virtual bool is_upper() const = 0;
  virtual void make(Tword_mode mode) = 0;
  virtual void make_init_cap() = 0;
  virtual void make_lower() = 0;
  virtual void make_upper() = 0;
  // LOWER, else INIT_CAP, else UPPER, else AS_IS, tested in that order.
  virtual Tword_mode mode() const = 0;
  // Removes leading and trailing bytes below 33 (blanks and control bytes).
  virtual void trim() = 0;
  virtual void wb_trim(char* text) const = 0;
  virtual Tword_mode wb_mode(const char* text) const = 0;
  virtual void wb_make(char* text, Tword_mode mode) const = 0;
  // The word's text, valid until the word changes.
  virtual const char* wb_to_charptr() const = 0;

 protected:
  Tword_base() = default;
  ~Tword_base() = default;
};

VELDARO_EXPORT Tword_base* _create_word_default();
VELDARO_EXPORT Tword_base* _create_word_charptr(const char* text);
