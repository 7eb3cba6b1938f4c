#pragma once
// Helpers that name keys of the fixture canon and read reference lists back for the tests.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "kvutil/blob.h"

namespace refs_test {

using Keys = std::pair<uint32_t, uint32_t>;

inline uint32_t V(uint32_t b, uint32_t c, uint32_t v) { return BibleInfo.verse(c, v, b); }
// Last verse of a chapter.
inline uint32_t CE(uint32_t b, uint32_t c) {
  return BibleInfo.last_verse_of_chapter(BibleInfo.chapter(c, b));
}
inline Keys VV(uint32_t b, uint32_t c, uint32_t v) { return {V(b, c, v), V(b, c, v)}; }
inline Keys R(uint32_t b, uint32_t c1, uint32_t v1, uint32_t c2, uint32_t v2) {
  return {V(b, c1, v1), V(b, c2, v2)};
}
inline Keys C(uint32_t b, uint32_t c) { return {V(b, c, 1), CE(b, c)}; }
inline Keys CC(uint32_t b, uint32_t c1, uint32_t c2) { return {V(b, c1, 1), CE(b, c2)}; }
inline Keys B(uint32_t b) {
  return {BibleInfo.first_verse_of_book(b), BibleInfo.last_verse_of_book(b)};
}
inline Keys X(uint32_t b1, uint32_t c1, uint32_t v1, uint32_t b2, uint32_t c2, uint32_t v2) {
  return {V(b1, c1, v1), V(b2, c2, v2)};
}

inline std::vector<Keys> keys_of(const Tbible_reference_list& list) {
  std::vector<Keys> keys;
  for (int i = 0; i < list.count(); ++i)
    keys.push_back({list.at(i)->first_key(), list.at(i)->last_key()});
  return keys;
}

inline std::string describe(const std::vector<Keys>& keys) {
  std::string text;
  for (const Keys& k : keys) {
    Tverse_range r(k.first, k.second);
    text += "[" + r.as_text(0) + "]";
  }
  return text;
}

// A growable blob of the utility library, released at the end of the scope.
struct Blob {
  Blob() : blob(_create_blob(0, 64)) {}
  ~Blob() { blob->DestroySelf(); }
  Tblob_base* operator->() { return blob; }
  Tblob_base* get() { return blob; }
  std::vector<uint8_t> bytes() const {
    return std::vector<uint8_t>(blob->get_buffer(), blob->get_buffer() + blob->size());
  }
  Tblob_base* blob;
};

// Fills the Strong's-number table with the given texts in their logical order, stored as the
// table keeps them: in bytewise order, each with its logical position.
inline void set_strongs_names(const std::vector<std::string>& logical) {
  std::vector<std::string> sorted = logical;
  std::sort(sorted.begin(), sorted.end());
  std::string text;
  std::vector<uint32_t> order;
  for (const std::string& s : sorted) {
    text += '\xB7' + s;
    order.push_back(uint32_t(std::find(logical.begin(), logical.end(), s) - logical.begin()));
  }
  Tstrongs_number::initialize(text, order.data(), order.size());
}

}  // namespace refs_test
