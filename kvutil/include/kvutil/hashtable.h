#pragma once
// Hashed string tables keep two orders of the same strings: the logical order in which they were
// added or stored, by which callers number them, and the physical order, sorted under the
// table's case flag, in which they are searched. Two permutations tie the orders together (there
// is no hash function). The dynamic reference table also tells whether its count changed since a
// baseline.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/strtable.h"

class KVUTIL_INTERFACE Ihashed_string_table : public Tstrtable_base {
 public:
  using Tstrtable_base::operator=;
  using Tstrtable_base::operator==;
  using Tstrtable_base::operator!=;
  using Tstrtable_base::set_sorted;
  using Tstrtable_base::sort;

  // Replaces the contents by separated text; its order becomes the logical order.
  virtual Ihashed_string_table& operator=(const char* text) = 0;
  virtual Ihashed_string_table& operator+=(const char* text) = 0;
  virtual Ihashed_string_table& operator+=(const Tstrtable_base& other) = 0;
  // Same strings in the same logical order, byte for byte.
  virtual bool operator==(const Ihashed_string_table& other) const = 0;
  virtual bool operator!=(const Ihashed_string_table& other) const = 0;
  // text: the strings in physical order as separated text with 0xB7 (held by the library);
  // order: a new copy of the physical-to-logical map, owned by the caller.
  virtual void get_sorted(char*& text, Tnumeric_array_base*& order) = 0;
  // Replaces the contents by a stored string-array image; its order becomes the logical order.
  virtual void load(const Tblob_base* image) = 0;
  virtual uint32_t logical(uint32_t physical) const = 0;
  virtual uint32_t physical(uint32_t logical) const = 0;
  // Replaces the contents by separated text already in physical order (logical = physical).
  virtual void set_sorted(char*& text) = 0;
  // The same with the physical-to-logical map read from order (count values). A map that is not
  // a permutation of the indices leaves logical = physical.
  virtual void set_sorted(char*& text, const uint32_t* order) = 0;
  // As above; with owns true the table frees order (allocated with malloc) when done.
  virtual void set_sorted(char*& text, const uint32_t* order, bool owns) = 0;
  // Orders a list of logical indices by their strings and drops repeats.
  virtual void sort(Tnumeric_array_base*& keys) = 0;

 protected:
  Ihashed_string_table() = default;
  ~Ihashed_string_table() = default;
};

class KVUTIL_INTERFACE Idynamic_reference_string_table : public Ihashed_string_table {
 public:
  // The count differs from the count at the last reset.
  virtual bool has_changed() const = 0;
  virtual void reset() = 0;

 protected:
  Idynamic_reference_string_table() = default;
  ~Idynamic_reference_string_table() = default;
};

VELDARO_EXPORT Ihashed_string_table* _create_hashstrt(int case_sensitive);
VELDARO_EXPORT Ihashed_string_table* _copy_hashstrt(const Ihashed_string_table* source);
VELDARO_EXPORT Idynamic_reference_string_table* _create_dystrtbl(int case_sensitive);
