#pragma once
// The values a client exchanges with a section iterator: a position (a key and the number of a
// paragraph in it), a range of positions and a range of keys. They pass by value across the
// engine library's boundary, so their layout is fixed: index first, then key.
#include <cstdint>

#include "rwapi/reference_work_api.h"

struct Titerator_position {
  int32_t index = 0;
  uint32_t key = NO_KEY;

  Titerator_position() = default;
  Titerator_position(uint32_t key_, int32_t index_) : index(index_), key(key_) {}
  void set(uint32_t key_, int32_t index_) {
    key = key_;
    index = index_;
  }
  bool operator==(const Titerator_position& o) const { return key == o.key && index == o.index; }
  bool operator!=(const Titerator_position& o) const { return !(*this == o); }
};

struct Titerator_range {
  Titerator_position first;
  Titerator_position last;

  Titerator_range() = default;
  Titerator_range(const Titerator_position& f, const Titerator_position& l) : first(f), last(l) {}
  void set(const Titerator_position& f, const Titerator_position& l) {
    first = f;
    last = l;
  }
};

struct Tkey_range {
  uint32_t first = NO_KEY;
  uint32_t last = NO_KEY;

  Tkey_range() = default;
  Tkey_range(uint32_t f, uint32_t l) : first(f), last(l) {}
  void set(uint32_t f, uint32_t l) {
    first = f;
    last = l;
  }
};
