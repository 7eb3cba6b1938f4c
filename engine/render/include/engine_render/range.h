#pragma once
// The names of the code ranges of compiled text, by range id (the numbering of the unsigned-
// integer converter's ranges). The renderer dispatches on the same ids.
#include <cstdint>

#include "kvutil/strtable.h"

class Trange {
 public:
  explicit Trange(uint32_t id = 0) : _id(id) {}
  uint32_t id() const { return _id; }

  // The table of names: made when the library loads (unsorted, case-sensitive, allowing
  // duplicates) and never null afterwards.
  static Iunsorted_string_table* range_names();
  // Appends the placeholder "*" 51 times (ids 0 to 50), then names the ranges that have names.
  // Called once at engine start-up; a second call appends another 51 placeholders.
  static void initialize();

 private:
  uint32_t _id;
  static Iunsorted_string_table* _range_names;
};
