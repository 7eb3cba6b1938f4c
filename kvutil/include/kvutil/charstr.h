#pragma once
// A view of a range of bytes in memory with a read cursor at its start. Parsers take numbers,
// lines, delimited fields and punctuation off the front; searches, comparisons, trimming and case
// changes work on the range in place. The view never owns the bytes it shows (except the copy
// made by _create_pchar_string, which belongs to the object).
//
// Search results are addresses inside the range: forward searches give first_invalid when nothing
// is found, backward searches for a byte give first_valid - 1, backward searches for a text give
// first_invalid. Case operations and case-free comparisons fold ASCII letters only.
#include <cstdint>
#include "kvutil/api.h"

class Tnumeric_array_base;

class KVUTIL_INTERFACE Tpchar_base {
 public:
  virtual Tpchar_base& operator=(const Tpchar_base& other) = 0;
  virtual unsigned char* operator--() = 0;
  virtual unsigned char* operator--(int) = 0;
  virtual unsigned char* operator++() = 0;
  virtual unsigned char* operator++(int) = 0;
  virtual bool operator==(const Tpchar_base& other) const = 0;
  virtual bool operator!=(const Tpchar_base& other) const = 0;
  virtual bool operator<(const Tpchar_base& other) const = 0;
  virtual bool operator<=(const Tpchar_base& other) const = 0;
  virtual bool operator>(const Tpchar_base& other) const = 0;
  virtual bool operator>=(const Tpchar_base& other) const = 0;
  // The address first_valid + i (not checked).
  virtual unsigned char* operator[](uint32_t i) const = 0;
  // n < 0 grows the range to the left, otherwise to the right.
  virtual void append(int32_t n) = 0;
  virtual int32_t compare(const Tpchar_base& other) const = 0;
  // Copies the range's bytes to out's first byte, no more than out's size; no terminator.
  virtual void copy_to(Tpchar_base& out) const = 0;
  virtual uint32_t count_leading(char c) const = 0;
  virtual uint32_t count_leading(char c, uint32_t n) const = 0;
  virtual uint32_t count_trailing(char c) const = 0;
  virtual uint32_t count_trailing(char c, uint32_t n) const = 0;
  virtual void DestroySelf() = 0;
  virtual unsigned char* first(char c) const = 0;
  virtual unsigned char* first(const Tpchar_base& other) const = 0;
  virtual unsigned char* first_not(char c) const = 0;
  virtual bool has_address(const void* p) const = 0;
  virtual bool has_data() const = 0;
  virtual bool has_index(uint32_t i) const = 0;
  virtual int32_t i_compare(const Tpchar_base& other) const = 0;
  virtual unsigned char* i_first(char c) const = 0;
  virtual unsigned char* i_first(const Tpchar_base& other) const = 0;
  virtual unsigned char* i_last(char c) const = 0;
  virtual unsigned char* i_last(const Tpchar_base& other) const = 0;
  virtual uint32_t index(const void* p) const = 0;
  virtual bool is_empty() const = 0;
  virtual unsigned char* last() const = 0;
  virtual unsigned char* last(char c) const = 0;
  virtual unsigned char* last(const Tpchar_base& other) const = 0;
  virtual unsigned char* last_not(char c) const = 0;
  virtual uint32_t line_count() const = 0;
  virtual void make_lower() = 0;
  virtual void make_upper() = 0;
  virtual void read_count(uint32_t n, Tpchar_base& out) = 0;
  virtual void read_line(Tpchar_base& out) = 0;
  virtual bool read_number(uint32_t& value) = 0;
  virtual bool read_number(uint32_t& value, uint32_t& digits) = 0;
  virtual bool read_real_number(uint32_t& value, const uint32_t& decimals) = 0;
  virtual void read_numbers(Tnumeric_array_base& values) = 0;
  virtual void read_punctuation(Tpchar_base& lead, Tpchar_base& trail) = 0;
  virtual void read_to_address(const void* p, Tpchar_base& out) = 0;
  virtual void read_to_delimiter(char c, Tpchar_base& out) = 0;
  // n > 0 drops n bytes at the start, n <= 0 drops -n bytes at the end.
  virtual void remove(int32_t n) = 0;
  virtual void set(const Tpchar_base*& other) = 0;
  // The range over the text without its terminator.
  virtual void set(const char* text) = 0;
  virtual void set(void* p, uint32_t n) = 0;
  virtual void set(void* p, void* q) = 0;
  virtual uint32_t size() const = 0;
  // Every byte b becomes table[b] (a 256-byte table).
  virtual void translate(const void* table) = 0;
  virtual void trim(char c) = 0;
  virtual void trim_leading(char c) = 0;
  virtual void trim_leading(char c, uint32_t n) = 0;
  virtual void trim_trailing(char c) = 0;
  virtual void trim_trailing(char c, uint32_t n) = 0;
  virtual unsigned char* get_first_valid() const = 0;
  virtual unsigned char* get_first_invalid() const = 0;
  virtual void set_first_valid(void* p) = 0;
  virtual void set_first_invalid(void* p) = 0;
  // The range as a terminated text held by the object until its next to_string.
  virtual char* to_string() = 0;

 protected:
  Tpchar_base() = default;
  Tpchar_base(const Tpchar_base&) = default;
  ~Tpchar_base() = default;
};

// An empty range (both bounds null).
VELDARO_EXPORT Tpchar_base* _create_pchar_default();
// A range over the object's own copy of the text, terminator included (size = length + 1).
VELDARO_EXPORT Tpchar_base* _create_pchar_string(const char* text);
// A range over the caller's n bytes at p, not copied.
VELDARO_EXPORT Tpchar_base* _create_pchar_void(void* p, uint32_t n);
