#pragma once
// A hashed index over the strings of a table, for lookups under the table's comparison rule
// (case-sensitive: the bytes as they are; case-free: ASCII a-z folded to A-Z): each string's
// bytes under the rule are kept in one buffer with the answer a lookup gives for it, and an
// open-addressed slot array leads from their hash to the string.
//
// The index answers as a binary search of the table under the rule does only when no two strings
// are equal under the rule and they rise in its order; build refuses any other table, whose
// lookups then keep searching the table itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvutil {

class Tstring_index {
 public:
  // The lookups a table answers by searching itself before it builds an index: a table asked
  // only a few times is not worth one.
  static constexpr uint32_t kLookupsBeforeIndex = 64;

  // Indexes count strings in the table's order (text_at(i) gives string i as a C string, valid
  // until the next call; value_at(i) the answer for it). False, leaving the index empty, when
  // the strings do not rise strictly under the rule.
  bool build(bool case_sensitive, uint32_t count,
             const std::function<const char*(uint32_t)>& text_at,
             const std::function<uint32_t(uint32_t)>& value_at);
  // Adds a string that no indexed string equals under the rule.
  void add(const char* text, uint32_t value);
  void clear();
  bool is_built() const { return !slots_.empty(); }
  // The answer for the string equal to text under the rule, or 0xFFFFFFFF.
  uint32_t find(const char* text) const;

 private:
  struct Tentry {
    uint32_t start;   // the string's bytes under the rule are keys_[start, start + length)
    uint32_t length;
    uint32_t value;   // the answer for it
  };
  struct Tslot {
    uint32_t hash;    // of the entry's bytes, so that most other entries are passed unread
    uint32_t entry;   // entry + 1; 0 for none
  };
  unsigned char key_byte(unsigned char c) const;
  // Appends text's bytes under the rule to keys_.
  void append_key(const char* text);
  uint32_t entry_hash(const Tentry& entry) const;
  void place(uint32_t entry, uint32_t hash);
  void grow();

  bool case_sensitive_ = false;
  std::string keys_;              // every string's bytes under the rule, one after another
  std::vector<Tentry> entries_;
  std::vector<Tslot> slots_;
};

}  // namespace kvutil
