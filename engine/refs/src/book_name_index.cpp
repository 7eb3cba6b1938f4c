/*
 * Finds which book a piece of text names, through two open-addressing hash tables: one for names
 * matched without regard to ASCII case, one for case-sensitive beginnings of each book's first
 * name. rebuild() sizes both tables and fills them book by book, and lookups then go through
 * find(). Both tables keep their key bytes in one shared string and point into it by offset, so
 * they have to be rebuilt together.
 */
#include "engine_refs/book_name_index.h"

namespace {

// The name tables' case-free comparison folds the ASCII letters a-z only.
inline unsigned char fold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// FNV-1a over the bytes, folded when asked.
inline uint32_t hash_of(std::string_view text, bool folded) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    const unsigned char b = folded ? fold(static_cast<unsigned char>(c)) : c;
    h = (h ^ b) * 16777619u;
  }
  return h;
}

}  // namespace

// The slot count is a power of two so that a mask can stand in for a modulo, and at least twice
// the keys, so that a probe in find() or add() meets a free slot and stops. For 20 keys it doubles
// from 16 to 32 to 64.
void Tbook_name_index::reserve(Table& table, size_t keys) {
  size_t slots = 16;
  while (slots < keys * 2) slots *= 2;
  table.slots.assign(slots, Entry());
  table.longest = 0;
}

void Tbook_name_index::add(Table& table, std::string_view key, uint32_t book) {
  const bool folded = &table == &names_;
  if (find(table, key, folded) != NONE) return;
  std::string stored(key);
  if (folded)
    for (char& c : stored) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
  Entry entry;
  // The bytes are already folded here, so this equals the hash find() computes from unfolded text.
  entry.hash = hash_of(stored, false);
  entry.offset = static_cast<uint32_t>(keys_.size());
  entry.length = static_cast<uint32_t>(stored.size());
  entry.book = book;
  keys_ += stored;
  const size_t mask = table.slots.size() - 1;
  size_t at = entry.hash & mask;
  while (table.slots[at].book != NONE) at = (at + 1) & mask;
  table.slots[at] = entry;
  if (stored.size() > table.longest) table.longest = stored.size();
}

void Tbook_name_index::rebuild(const Iunsorted_string_table* const* tables, uint32_t books) {
  keys_.clear();
  size_t name_count = 0;
  size_t beginning_count = 0;
  for (uint32_t b = 0; b < books; ++b) {
    if (!tables[b]) continue;
    name_count += tables[b]->count();
    if (tables[b]->count() != 0) {
      const char* full = (*tables[b])[0];
      // An upper bound: a name of 7 letters yields beginnings of 2 to 6 letters, which is 5 keys,
      // but counts as 7.
      beginning_count += full ? std::string_view(full).size() : 0;
    }
  }
  reserve(names_, name_count);
  reserve(beginnings_, beginning_count);
  // Books in key order, so that the first book to add a key keeps it.
  for (uint32_t b = 0; b < books; ++b) {
    const Iunsorted_string_table* table = tables[b];
    if (!table) continue;
    for (uint32_t i = 0; i < table->count(); ++i) {
      const char* name = (*table)[i];
      if (name && *name) add(names_, name, b);
    }
    if (table->count() == 0) continue;
    const char* full_name = (*table)[0];
    const std::string_view full = full_name ? full_name : "";
    for (size_t length = 2; length < full.size(); ++length)
      add(beginnings_, full.substr(0, length), b);
  }
}

uint32_t Tbook_name_index::find(const Table& table, std::string_view text, bool fold_text) const {
  // Text longer than the longest stored key cannot match, so it is turned away before hashing.
  if (text.empty() || text.size() > table.longest || table.slots.empty()) return NONE;
  const uint32_t hash = hash_of(text, fold_text);
  const size_t mask = table.slots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Entry& entry = table.slots[at];
    if (entry.book == NONE) return NONE;
    if (entry.hash != hash || entry.length != text.size()) continue;
    const char* key = keys_.data() + entry.offset;
    size_t i = 0;
    if (fold_text) {
      while (i < text.size() && fold(static_cast<unsigned char>(text[i])) ==
                                    static_cast<unsigned char>(key[i]))
        ++i;
    } else {
      while (i < text.size() && text[i] == key[i]) ++i;
    }
    if (i == text.size()) return entry.book;
  }
}

uint32_t Tbook_name_index::by_name(std::string_view text) const {
  return find(names_, text, true);
}

uint32_t Tbook_name_index::by_beginning(std::string_view text) const {
  return find(beginnings_, text, false);
}
