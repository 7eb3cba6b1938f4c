// The hashed index of a table's strings.
#include "strings/string_index.h"

#include <string_view>

#include "strings/text_rules.h"

namespace kvutil {
namespace {

// Maps strings to 32-bit answers through a hash table with linear probing. Building and adding
// copy each string's bytes, already folded for a case-free index, into one buffer; a lookup folds
// and hashes its text the same way, so both sides must go through key_byte. The slot count stays a
// power of two and at least twice the entry count, so a mask replaces the modulo and each probe
// run ends at an empty slot. Empty slots_ is the mark of an index that is not built.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// FNV-1a over the bytes under the rule, folded to 32 bits.
constexpr uint64_t kHashStart = 1469598103934665603ull;
constexpr uint64_t kHashPrime = 1099511628211ull;
inline uint64_t hash_step(uint64_t h, unsigned char c) { return (h ^ c) * kHashPrime; }
inline uint32_t hash_end(uint64_t h) { return static_cast<uint32_t>(h ^ (h >> 32)); }

}  // namespace

unsigned char Tstring_index::key_byte(unsigned char c) const {
  return case_sensitive_ ? c : fold_upper(c);
}

void Tstring_index::append_key(const char* text) {
  for (auto p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    keys_ += static_cast<char>(key_byte(*p));
}

bool Tstring_index::build(bool case_sensitive, uint32_t count,
                          const std::function<const char*(uint32_t)>& text_at,
                          const std::function<uint32_t(uint32_t)>& value_at) {
  clear();
  case_sensitive_ = case_sensitive;
  if (count == 0) return false;
  entries_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t start = keys_.size();
    append_key(text_at(i));
    // Entries hold 32-bit offsets, so building stops before one would be cut short. The entry is
    // not pushed, which leaves the count short and clears the index below.
    if (keys_.size() > 0xFFFFFFFFu) break;
    entries_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(keys_.size() - start),
                        value_at(i)});
    // Strictly rising: char_traits compares the bytes as unsigned, as the tables' rules do.
    if (i > 0) {
      const Tentry& a = entries_[i - 1];
      const Tentry& b = entries_[i];
      if (std::string_view(keys_.data() + a.start, a.length)
              .compare(std::string_view(keys_.data() + b.start, b.length)) >= 0)
        break;
    }
  }
  if (entries_.size() != count) {
    clear();
    return false;
  }
  // At most half the slots are filled: 9 strings need at least 18 slots, so 16 doubles to 32.
  size_t size = 16;
  while (size < static_cast<size_t>(count) * 2) size *= 2;
  slots_.assign(size, Tslot{0, 0});
  for (uint32_t e = 0; e < count; ++e) place(e, entry_hash(entries_[e]));
  return true;
}

void Tstring_index::add(const char* text, uint32_t value) {
  if (!is_built()) return;
  const size_t start = keys_.size();
  append_key(text);
  if (keys_.size() > 0xFFFFFFFFu) {
    clear();  // the lookups search the table again
    return;
  }
  entries_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(keys_.size() - start), value});
  // With 16 slots the ninth entry (18 > 16) makes them 32. Growing comes before place, so the new
  // entry is not yet in any slot and is placed just once.
  if (entries_.size() * 2 > slots_.size()) grow();
  place(static_cast<uint32_t>(entries_.size() - 1), entry_hash(entries_.back()));
}

void Tstring_index::clear() {
  keys_.clear();
  entries_.clear();
  slots_.clear();
}

uint32_t Tstring_index::entry_hash(const Tentry& entry) const {
  uint64_t h = kHashStart;
  for (uint32_t k = 0; k < entry.length; ++k)
    h = hash_step(h, static_cast<unsigned char>(keys_[entry.start + k]));
  return hash_end(h);
}

void Tstring_index::place(uint32_t entry, uint32_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t slot = hash & mask;
  while (slots_[slot].entry != 0) slot = (slot + 1) & mask;
  slots_[slot] = Tslot{hash, entry + 1};
}

void Tstring_index::grow() {
  std::vector<Tslot> old(slots_.size() * 2, Tslot{0, 0});
  // The mask changes with the size, so each entry needs a new position. The hash kept in the slot
  // saves reading the string's bytes again.
  old.swap(slots_);
  for (const Tslot& s : old)
    if (s.entry != 0) place(s.entry - 1, s.hash);
}

uint32_t Tstring_index::find(const char* text) const {
  // Without slots the mask below would wrap to all ones and the probe would read outside the
  // vector.
  if (slots_.empty()) return kNone;
  const auto* q = reinterpret_cast<const unsigned char*>(text ? text : "");
  uint64_t h = kHashStart;
  size_t n = 0;
  for (; q[n]; ++n) h = hash_step(h, key_byte(q[n]));
  const uint32_t hash = hash_end(h);
  const size_t mask = slots_.size() - 1;
  // Stopping at the first empty slot is right because single entries are never taken out; only
  // clear removes them, all at once.
  for (size_t slot = hash & mask; slots_[slot].entry != 0; slot = (slot + 1) & mask) {
    if (slots_[slot].hash != hash) continue;
    const Tentry& e = entries_[slots_[slot].entry - 1];
    if (e.length != n) continue;
    const char* stored = keys_.data() + e.start;
    size_t k = 0;
    while (k < n && static_cast<unsigned char>(stored[k]) == key_byte(q[k])) ++k;
    if (k == n) return e.value;
  }
  return kNone;
}

}  // namespace kvutil
