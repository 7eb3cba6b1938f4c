#pragma once
// The string array: strings kept back to back in one blob, each with its NUL terminator, behind a
// leading NUL, and their start offsets in a uint array (one more entry holds the end). Its stored
// image is that blob byte for byte: 00, then every string and 00 ('ab', 'c' -> 00 61 62 00 63 00).
//
// Separated text is a text whose first byte is the separator and precedes every string
// (',ab,c'); loading accepts it as well as the stored image.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/uec.h"

class KVUTIL_INTERFACE Tstrarray_base {
 public:
  // String i inside the storage, valid until the array changes; an index at or beyond count
  // gives an empty text.
  virtual const char* operator[](uint32_t i) const = 0;
  virtual Tstrarray_base& operator=(const char* text) = 0;
  virtual Tstrarray_base& operator=(const Tstrarray_base& other) = 0;
  virtual Tstrarray_base& operator+=(const char* text) = 0;
  virtual Tstrarray_base& operator+=(const Tstrarray_base& other) = 0;
  // Separated text with the separator (leading one included), in a buffer shared by all arrays
  // and valid until the next as_string of any of them.
  virtual const char* as_string(char separator) const = 0;
  virtual uint32_t count() const = 0;
  virtual void DestroySelf() = 0;
  // Binary search of a sorted array: pos = first string not less than text; true when equal.
  virtual bool find_binary(const char* text, uint32_t& pos, bool case_sensitive) = 0;
  virtual bool has_data() const = 0;
  virtual bool has_index(uint32_t i) const = 0;
  // First string equal to text, or 0xFFFFFFFF.
  virtual uint32_t index(const char* text, bool case_sensitive) const = 0;
  // Inserts before string i; appends when i >= count.
  virtual TUEC insert(uint32_t i, const char* text) = 0;
  virtual bool is_empty() const = 0;
  virtual uint32_t last_index() const = 0;
  virtual uint32_t length(uint32_t i) const = 0;
  // Replaces the contents by a stored image or separated text.
  virtual void load(const Tblob_base* image) = 0;
  // Removes every string equal to text (case-sensitive).
  virtual TUEC remove(const char* text) = 0;
  virtual TUEC remove(uint32_t i) = 0;
  virtual TUEC remove_all() = 0;
  // Rebuilds the array as strings order[0], order[1], ...
  virtual void reorder(const Tnumeric_array_base*& order) = 0;
  virtual TUEC replace(uint32_t i, const char* text) = 0;
  // Length of string i + 1.
  virtual uint32_t size(uint32_t i) const = 0;
  virtual void sort(bool case_sensitive) = 0;
  // A new array of the indices in the order of their strings; the caller destroys it.
  virtual Tnumeric_array_base* sort_order(bool case_sensitive) = 0;
  // Writes the stored image into out (nothing for an empty array).
  virtual void store(Tblob_base*& out) const = 0;
  virtual Tblob_base* get_strings() const = 0;
  virtual Tnumeric_array_base* get_offset() const = 0;

 protected:
  Tstrarray_base() = default;
  Tstrarray_base(const Tstrarray_base&) = default;
  ~Tstrarray_base() = default;
};

// A new empty array whose blob grows in units of allocation bytes.
VELDARO_EXPORT Tstrarray_base* _create_strarray(uint32_t allocation);
VELDARO_EXPORT Tstrarray_base* _copy_strarray(const Tstrarray_base* source);
