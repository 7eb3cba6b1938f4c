#pragma once
// A hashed index over the strings of a table that no longer changes, for lookups under the
// case-free rule (ASCII a-z folded to A-Z, every other byte as it is): each string's folded bytes
// are kept in one buffer, and an open-addressed slot array leads from their hash to the string's
// position.
//
// The index answers as a binary search of the table under the case-free rule does only when no
// two strings are equal under that rule and they rise in its order; build refuses any other
// table, whose lookups then keep searching the table itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvutil {

class Tfolded_index {
 public:
  // Indexes count strings (text_at(i) gives string i as a C string, valid until the next call).
  // False, leaving the index empty, when the strings do not rise strictly under the rule.
  bool build(uint32_t count, const std::function<const char*(uint32_t)>& text_at);
  bool is_built() const { return !slots_.empty(); }
  // The position of the string equal to text under the case-free rule, or 0xFFFFFFFF.
  uint32_t find(const char* text) const;

 private:
  std::string folded_;             // every string's folded bytes, one after another
  std::vector<uint32_t> starts_;   // string i is folded_[starts_[i], starts_[i + 1])
  std::vector<uint32_t> slots_;    // position + 1 of the string hashed there; 0 for none
};

}  // namespace kvutil
