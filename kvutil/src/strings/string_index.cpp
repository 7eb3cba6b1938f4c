// The hashed index of a table's strings.
#include "strings/string_index.h"

#include <string_view>

#include "strings/text_rules.h"

namespace kvutil {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

// FNV-1a over the bytes under the rule.
constexpr uint64_t kHashStart = 1469598103934665603ull;
constexpr uint64_t kHashPrime = 1099511628211ull;
inline uint64_t hash_step(uint64_t h, unsigned char c) { return (h ^ c) * kHashPrime; }

}  // namespace

unsigned char Tstring_index::key_byte(unsigned char c) const {
  return case_sensitive_ ? c : fold_upper(c);
}

bool Tstring_index::build(bool case_sensitive, uint32_t count,
                          const std::function<const char*(uint32_t)>& text_at,
                          const std::function<uint32_t(uint32_t)>& value_at) {
  clear();
  case_sensitive_ = case_sensitive;
  if (count == 0) return false;
  starts_.reserve(static_cast<size_t>(count) + 1);
  values_.reserve(count);
  starts_.push_back(0);
  for (uint32_t i = 0; i < count; ++i) {
    const char* s = text_at(i);
    for (auto p = reinterpret_cast<const unsigned char*>(s ? s : ""); *p; ++p)
      keys_ += static_cast<char>(key_byte(*p));
    if (keys_.size() > 0xFFFFFFFFu) break;
    starts_.push_back(static_cast<uint32_t>(keys_.size()));
    values_.push_back(value_at(i));
    // Strictly rising: char_traits compares the bytes as unsigned, as the tables' rules do.
    if (i > 0) {
      const std::string_view before(keys_.data() + starts_[i - 1], starts_[i] - starts_[i - 1]);
      const std::string_view here(keys_.data() + starts_[i], starts_[i + 1] - starts_[i]);
      if (before.compare(here) >= 0) break;
    }
  }
  if (values_.size() != count || starts_.size() != static_cast<size_t>(count) + 1) {
    clear();
    return false;
  }
  size_t size = 16;
  while (size < static_cast<size_t>(count) * 2) size *= 2;
  slots_.assign(size, 0);
  for (uint32_t e = 0; e < count; ++e) place(e, entry_hash(e));
  return true;
}

void Tstring_index::add(const char* text, uint32_t value) {
  if (!is_built()) return;
  for (auto p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    keys_ += static_cast<char>(key_byte(*p));
  if (keys_.size() > 0xFFFFFFFFu) {
    clear();  // the lookups search the table again
    return;
  }
  const auto entry = static_cast<uint32_t>(values_.size());
  starts_.push_back(static_cast<uint32_t>(keys_.size()));
  values_.push_back(value);
  if (static_cast<size_t>(values_.size()) * 2 > slots_.size())
    grow();
  else
    place(entry, entry_hash(entry));
}

void Tstring_index::clear() {
  keys_.clear();
  starts_.clear();
  values_.clear();
  slots_.clear();
}

uint32_t Tstring_index::entry_hash(uint32_t entry) const {
  uint64_t h = kHashStart;
  for (uint32_t k = starts_[entry]; k < starts_[entry + 1]; ++k)
    h = hash_step(h, static_cast<unsigned char>(keys_[k]));
  return static_cast<uint32_t>(h);
}

void Tstring_index::place(uint32_t entry, uint64_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t slot = hash & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  slots_[slot] = entry + 1;
}

void Tstring_index::grow() {
  slots_.assign(slots_.size() * 2, 0);
  for (uint32_t e = 0; e < values_.size(); ++e) place(e, entry_hash(e));
}

uint32_t Tstring_index::find(const char* text) const {
  if (slots_.empty()) return kNone;
  const auto* q = reinterpret_cast<const unsigned char*>(text ? text : "");
  uint64_t h = kHashStart;
  size_t n = 0;
  for (; q[n]; ++n) h = hash_step(h, key_byte(q[n]));
  const size_t mask = slots_.size() - 1;
  for (size_t slot = static_cast<uint32_t>(h) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const uint32_t e = slots_[slot] - 1;
    if (starts_[e + 1] - starts_[e] != n) continue;
    const char* stored = keys_.data() + starts_[e];
    size_t k = 0;
    while (k < n && static_cast<unsigned char>(stored[k]) == key_byte(q[k])) ++k;
    if (k == n) return values_[e];
  }
  return kNone;
}

}  // namespace kvutil
