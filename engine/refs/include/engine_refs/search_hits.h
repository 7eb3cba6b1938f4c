#pragma once
// Search hits: one place by key and positions together with the code found there, and a flat
// list of such hits (four values per hit, in field order).
#include <cstddef>
#include <cstdint>

#include "kvutil/numarray.h"

struct Tsearch_hit {
  Tsearch_hit() = default;
  Tsearch_hit(uint32_t k, uint32_t o, uint32_t e, uint32_t v) : key(k), offset(o), end(e), value(v) {}
  void set(uint32_t k, uint32_t o, uint32_t e, uint32_t v) {
    key = k;
    offset = o;
    end = e;
    value = v;
  }

  // Lexicographic over (key, offset, end, value), unsigned.
  bool operator<(const Tsearch_hit& b) const;
  bool operator>(const Tsearch_hit& b) const { return b < *this; }
  bool operator==(const Tsearch_hit& b) const {
    return key == b.key && offset == b.offset && end == b.end && value == b.value;
  }
  bool operator!=(const Tsearch_hit& b) const { return !(*this == b); }
  bool operator<=(const Tsearch_hit& b) const { return *this < b || *this == b; }
  bool operator>=(const Tsearch_hit& b) const { return *this > b || *this == b; }

  uint32_t key = 0xFFFFFFFFu;
  uint32_t offset = 0xFFFFFFFFu;
  uint32_t end = 0xFFFFFFFFu;
  uint32_t value = 0xFFFFFFFFu;
};

class Tsearch_hit_list {
 public:
  Tsearch_hit_list();
  Tsearch_hit_list(const Tsearch_hit_list& other);
  Tsearch_hit_list& operator=(const Tsearch_hit_list& other);
  ~Tsearch_hit_list();

  uint32_t count() const { return hit_list->count() / 4; }
  // Hit i; a default hit for an index beyond the list.
  Tsearch_hit operator[](uint32_t i) const;
  void append(const Tsearch_hit& hit);
  void append(const Tsearch_hit_list& list);
  Tsearch_hit_list& operator+=(const Tsearch_hit& hit) {
    append(hit);
    return *this;
  }
  Tsearch_hit_list& operator+=(const Tsearch_hit_list& list) {
    append(list);
    return *this;
  }
  // Inserts before hit i (appends when i is beyond the list).
  void insert(uint32_t i, const Tsearch_hit& hit);
  // Removes hit i (nothing when i is beyond the list).
  void remove(uint32_t i);
  void clear() { hit_list->reset(); }
  // Inserts before the first listed hit that is not less than the new one.
  void add_sorted(const Tsearch_hit& hit);
  // Ascending; equal hits end in the reverse of their former order.
  void sort();
  // Element-wise comparison of the two arrays.
  bool operator==(const Tsearch_hit_list& other) const;
  bool operator!=(const Tsearch_hit_list& other) const { return !(*this == other); }

  // The hits' values, owned by the list.
  Tnumeric_array_base* values() const { return hit_list; }

 private:
  // Four values per hit in field order; made with count 0 and allocation 40.
  Tnumeric_array_base* hit_list;
};
