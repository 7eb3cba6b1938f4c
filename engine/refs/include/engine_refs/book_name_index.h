#pragma once
// The index through which a book text finds its Bible book.
//
// Reading a book text checks every name of every book without regard to case, the books in key
// order, and then every beginning of two or more characters of each book's full name as it is
// written. The index answers both questions at once: one table holds every name folded to upper
// case (ASCII letters only, as the name tables compare), the other every proper beginning of
// every full name; each entry keeps the lowest book key that has it, so a lookup gives the book
// that the scan in key order would give. It is made from the name tables whenever they are
// loaded or changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kvutil/strtable.h"

class Tbook_name_index {
 public:
  static constexpr uint32_t NONE = 0xFFFFFFFFu;

  // Makes the index anew from the name tables of the books, indexed by book key; index 0 of a
  // table is the book's full name. A null table counts as a book without names.
  void rebuild(const Iunsorted_string_table* const* tables, uint32_t books);
  // The lowest book key of which some name equals the text without regard to case, or NONE.
  uint32_t by_name(std::string_view text) const;
  // The lowest book key whose full name is longer than the text and begins with it, byte for
  // byte, or NONE.
  uint32_t by_beginning(std::string_view text) const;

 private:
  struct Entry {
    uint32_t hash = 0;
    uint32_t offset = 0;  // of the key in keys_
    uint32_t length = 0;
    uint32_t book = NONE;
  };
  // One open-addressing table of keys (linear probing, a power-of-two number of slots, at most
  // half of them used).
  struct Table {
    std::vector<Entry> slots;
    size_t longest = 0;
  };

  // Adds a key unless it is there already (an earlier book keeps it).
  void add(Table& table, std::string_view key, uint32_t book);
  uint32_t find(const Table& table, std::string_view text, bool fold) const;
  static void reserve(Table& table, size_t keys);

  std::string keys_;
  Table names_;
  Table beginnings_;
};
