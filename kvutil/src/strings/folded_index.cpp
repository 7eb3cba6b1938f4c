// The hashed case-free index of an unchanging table.
#include "strings/folded_index.h"

#include <cstring>
#include <string_view>

#include "strings/text_rules.h"

namespace kvutil {
namespace {

// Folds the strings into one buffer with their start offsets, then enters each position in a slot
// array at the place its hash points to. A lookup folds and hashes the query in the same way,
// walks the slots from there and confirms a candidate by length and bytes. A filled slot array is
// what marks the index as built; before that, lookups find nothing.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// FNV-1a over the folded bytes.
constexpr uint64_t kHashStart = 1469598103934665603ull;
constexpr uint64_t kHashPrime = 1099511628211ull;
inline uint64_t hash_step(uint64_t h, unsigned char folded) { return (h ^ folded) * kHashPrime; }

}  // namespace

bool Tfolded_index::build(uint32_t count, const std::function<const char*(uint32_t)>& text_at) {
  folded_.clear();
  starts_.clear();
  slots_.clear();
  if (count == 0) return false;
  starts_.reserve(static_cast<size_t>(count) + 1);
  starts_.push_back(0);
  for (uint32_t i = 0; i < count; ++i) {
    const char* s = text_at(i);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s ? s : ""); *p; ++p)
      folded_ += static_cast<char>(fold_upper(*p));
    // Offsets are kept in 32 bits. Leaving before the push makes starts_ too short, which the size
    // test below turns into a refusal.
    if (folded_.size() > 0xFFFFFFFFu) break;
    starts_.push_back(static_cast<uint32_t>(folded_.size()));
    // Strictly rising: char_traits compares the bytes as unsigned, as the table's rule does.
    if (i > 0) {
      const std::string_view before(folded_.data() + starts_[i - 1], starts_[i] - starts_[i - 1]);
      const std::string_view here(folded_.data() + starts_[i], starts_[i + 1] - starts_[i]);
      if (before.compare(here) >= 0) break;
    }
  }
  if (starts_.size() != static_cast<size_t>(count) + 1) {
    folded_.clear();
    starts_.clear();
    return false;
  }
  // A power of two lets the mask replace a division, and at least half of the slots stay empty, so
  // a probe always meets a 0 and ends. A count of 9 gives 32 slots.
  size_t size = 16;
  while (size < static_cast<size_t>(count) * 2) size *= 2;
  slots_.assign(size, 0);
  const size_t mask = size - 1;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t h = kHashStart;
    for (uint32_t k = starts_[i]; k < starts_[i + 1]; ++k)
      h = hash_step(h, static_cast<unsigned char>(folded_[k]));
    size_t slot = h & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = i + 1;
  }
  return true;
}

uint32_t Tfolded_index::find(const char* text) const {
  if (slots_.empty()) return kNone;
  const auto* q = reinterpret_cast<const unsigned char*>(text ? text : "");
  uint64_t h = kHashStart;
  size_t n = 0;
  for (; q[n]; ++n) h = hash_step(h, fold_upper(q[n]));
  const size_t mask = slots_.size() - 1;
  // Follows the same path as the insertion in build: collisions were placed in the next slots, so
  // the first empty one proves the text absent.
  for (size_t slot = h & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const uint32_t i = slots_[slot] - 1;
    if (starts_[i + 1] - starts_[i] != n) continue;
    const char* stored = folded_.data() + starts_[i];
    size_t k = 0;
    while (k < n && static_cast<unsigned char>(stored[k]) == fold_upper(q[k])) ++k;
    if (k == n) return i;
  }
  return kNone;
}

}  // namespace kvutil
