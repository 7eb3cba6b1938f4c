#include "engine_refs/search_hits.h"

bool Tsearch_hit::operator<(const Tsearch_hit& b) const {
  if (key != b.key) return key < b.key;
  if (offset != b.offset) return offset < b.offset;
  if (end != b.end) return end < b.end;
  return value < b.value;
}

Tsearch_hit Tsearch_hit_list::operator[](uint32_t i) const {
  if (i >= count()) return Tsearch_hit();
  const uint32_t* v = &hit_list[size_t(i) * 4];
  return Tsearch_hit(v[0], v[1], v[2], v[3]);
}

void Tsearch_hit_list::append(const Tsearch_hit& hit) {
  hit_list.insert(hit_list.end(), {hit.key, hit.offset, hit.end, hit.value});
}

void Tsearch_hit_list::append(const Tsearch_hit_list& list) {
  const std::vector<uint32_t> other = list.hit_list;  // the list may be this one
  hit_list.insert(hit_list.end(), other.begin(), other.end());
}

void Tsearch_hit_list::insert(uint32_t i, const Tsearch_hit& hit) {
  const size_t at = i < count() ? size_t(i) * 4 : hit_list.size();
  hit_list.insert(hit_list.begin() + ptrdiff_t(at), {hit.key, hit.offset, hit.end, hit.value});
}

void Tsearch_hit_list::remove(uint32_t i) {
  if (i >= count()) return;
  const auto at = hit_list.begin() + ptrdiff_t(size_t(i) * 4);
  hit_list.erase(at, at + 4);
}

void Tsearch_hit_list::add_sorted(const Tsearch_hit& hit) {
  for (uint32_t i = 0; i < count(); ++i)
    if (hit <= (*this)[i]) {
      insert(i, hit);
      return;
    }
  append(hit);
}

void Tsearch_hit_list::sort() {
  const Tsearch_hit_list copy(*this);
  clear();
  for (uint32_t i = 0; i < copy.count(); ++i) add_sorted(copy[i]);
}
