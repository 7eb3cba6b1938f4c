/*
 * Keeps search hits in one flat array of 32-bit numbers, four to a hit in the order key, offset,
 * end, value. Hit i therefore starts at element 4 * i, and the methods turn hit indexes into
 * element indexes before they touch the array.
 */
#include "engine_refs/search_hits.h"

#include <new>

// Compares key first and uses each later field only to break a tie in those before it.
bool Tsearch_hit::operator<(const Tsearch_hit& b) const {
  if (key != b.key) return key < b.key;
  if (offset != b.offset) return offset < b.offset;
  if (end != b.end) return end < b.end;
  return value < b.value;
}

namespace {

Tnumeric_array_base* new_hit_array() {
  Tnumeric_array_base* array = _create_uintarray(0, 40);
  // Throwing here lets the other methods use hit_list without a null check.
  if (!array) throw std::bad_alloc();
  return array;
}

}  // namespace

Tsearch_hit_list::Tsearch_hit_list() : hit_list(new_hit_array()) {}

Tsearch_hit_list::Tsearch_hit_list(const Tsearch_hit_list& other) : hit_list(new_hit_array()) {
  hit_list->append(other.hit_list->to_pUint(), other.hit_list->count());
}

Tsearch_hit_list& Tsearch_hit_list::operator=(const Tsearch_hit_list& other) {
  if (this != &other) {
    hit_list->reset();
    hit_list->append(other.hit_list->to_pUint(), other.hit_list->count());
  }
  return *this;
}

Tsearch_hit_list::~Tsearch_hit_list() { hit_list->DestroySelf(); }

bool Tsearch_hit_list::operator==(const Tsearch_hit_list& other) const {
  const uint32_t n = hit_list->count();
  if (n != other.hit_list->count()) return false;
  for (uint32_t i = 0; i < n; ++i)
    if ((*hit_list)[i] != (*other.hit_list)[i]) return false;
  return true;
}

Tsearch_hit Tsearch_hit_list::operator[](uint32_t i) const {
  // An index past the end gives a default hit instead of an error.
  if (i >= count()) return Tsearch_hit();
  const uint32_t* v = hit_list->pointer(i * 4);
  return Tsearch_hit(v[0], v[1], v[2], v[3]);
}

void Tsearch_hit_list::append(const Tsearch_hit& hit) {
  const uint32_t v[4] = {hit.key, hit.offset, hit.end, hit.value};
  hit_list->append(v, 4);
}

void Tsearch_hit_list::append(const Tsearch_hit_list& list) {
  const Tsearch_hit_list other(list);  // the list may be this one
  hit_list->append(other.hit_list->to_pUint(), other.hit_list->count());
}

// An index at or past the end appends.
void Tsearch_hit_list::insert(uint32_t i, const Tsearch_hit& hit) {
  const uint32_t v[4] = {hit.key, hit.offset, hit.end, hit.value};
  if (i >= count())
    hit_list->append(v, 4);
  else
    hit_list->insert(v, 4, i * 4);
}

void Tsearch_hit_list::remove(uint32_t i) {
  if (i >= count()) return;
  hit_list->remove(i * 4, 4);
}

// Puts the hit before the first one that is not smaller, so the list must already be in order: 5
// added to 3, 5, 8 goes in front of the old 5.
void Tsearch_hit_list::add_sorted(const Tsearch_hit& hit) {
  for (uint32_t i = 0; i < count(); ++i)
    if (hit <= (*this)[i]) {
      insert(i, hit);
      return;
    }
  append(hit);
}

// An insertion sort from a copy. Its cost grows with the square of the count, and input already in
// order takes the most comparisons.
void Tsearch_hit_list::sort() {
  const Tsearch_hit_list copy(*this);
  clear();
  for (uint32_t i = 0; i < copy.count(); ++i) add_sorted(copy[i]);
}
