/*
 * Keeps the records of a reference work in memory, in a map ordered by section and then key, so
 * that tests need no database file. Reads, writes, counts and key walks all work on that map, and
 * the order is what lets a walk find a neighbouring key with one bound search. String tables are
 * held apart from the records, one per section, made on first use and owned by this object.
 * Changes made through write() and delete_key() are counted, while put() fills in records without
 * counting.
 */
#include "testsupport/memory_work.h"

#include <cstring>

#include "kvutil/hashtable.h"

Tmemory_reference_work::Tmemory_reference_work(std::string file_name) {
  _file_name = std::move(file_name);
}

Tmemory_reference_work::~Tmemory_reference_work() {
  for (Tstrtable_base*& table : str_tbl_array)
    if (table) table->DestroySelf();
}

void Tmemory_reference_work::put(uint32_t section, uint32_t key, const std::string& bytes) {
  _records[{section, key}] = bytes;
  if (section == SECTION_GENERAL_DATA) range_table_changed = true;
}

// The size plus one takes in the closing NUL, so "FIX" is stored as four bytes.
void Tmemory_reference_work::put_text(uint32_t section, uint32_t key, const std::string& text) {
  put(section, key, std::string(text.c_str(), text.size() + 1));
}

// A missing record and an empty one both give an empty string.
std::string Tmemory_reference_work::get(uint32_t section, uint32_t key) const {
  auto it = _records.find({section, key});
  return it == _records.end() ? std::string() : it->second;
}

// The table stays owned by this object, so callers must not destroy it. A section out of range
// gives null.
Tstrtable_base* Tmemory_reference_work::string_table(uint32_t section) {
  if (section >= SECTION_COUNT) return nullptr;
  if (!str_tbl_array[section])
    str_tbl_array[section] = _create_dystrtbl(is_case_sensitive_section(section) ? 1 : 0);
  return str_tbl_array[section];
}

bool Tmemory_reference_work::read(uint32_t section, uint32_t key, Tblob_base* blob) {
  auto it = _records.find({section, key});
  if (it == _records.end() || it->second.empty()) {
    // Emptying the blob keeps a caller from seeing the bytes of an earlier read after a failed
    // one.
    blob->resize(0);
    return false;
  }
  if (blob->resize(uint32_t(it->second.size())).Code != 0) return false;
  std::memcpy(blob->pointer(0), it->second.data(), it->second.size());
  return true;
}

bool Tmemory_reference_work::read(uint32_t section, uint32_t key, void* buffer, uint32_t size) {
  auto it = _records.find({section, key});
  if (it == _records.end() || it->second.empty()) return false;
  // Copies no more than the buffer holds or the record has. A shorter record still returns true
  // and leaves the rest of the buffer as it was.
  std::memcpy(buffer, it->second.data(), std::min<size_t>(size, it->second.size()));
  return true;
}

bool Tmemory_reference_work::write(uint32_t section, uint32_t key, Tblob_base* blob) {
  if (!blob || !blob->has_data()) return false;
  return write(section, key, blob->pointer(0), blob->size());
}

bool Tmemory_reference_work::write(uint32_t section, uint32_t key, const void* data,
                                   uint32_t size) {
  ++_changes;
  put(section, key, std::string(static_cast<const char*>(data), size));
  return true;
}

bool Tmemory_reference_work::delete_key(uint32_t section, uint32_t key) {
  ++_changes;
  // Deleting a key that has no record is no error: it still counts as a change and returns true.
  _records.erase({section, key});
  if (section == SECTION_GENERAL_DATA) range_table_changed = true;
  return true;
}

bool Tmemory_reference_work::set_read_only(bool flag) {
  _read_only = flag;
  return true;
}

uint32_t Tmemory_reference_work::data_size(uint32_t section, uint32_t key) {
  if (is_string_table_section(section)) {
    Tstrtable_base* table = string_table(section);
    // Strings are measured with their closing NUL, to match what put_text() stores for plain
    // records.
    return table->has_index(key) ? uint32_t(std::strlen((*table)[key]) + 1) : 0;
  }
  auto it = _records.find({section, key});
  return it == _records.end() ? 0 : uint32_t(it->second.size());
}

uint32_t Tmemory_reference_work::next_key(uint32_t section, uint32_t key) {
  return section == SECTION_VERSE_RANGE_COMMENTARY ? verse_range_next_key(key)
                                                   : next_physical_key(section, key);
}

uint32_t Tmemory_reference_work::next_physical_key(uint32_t section, uint32_t key) {
  if (key == NO_KEY) return NO_KEY;
  // The search is strictly after the key, which need not exist itself. With keys 2 and 5, both 2
  // and 3 lead to 5, and 5 leads to NO_KEY, since the next record belongs to another section or is
  // the end.
  auto it = _records.upper_bound({section, key});
  return it != _records.end() && it->first.first == section ? it->first.second : NO_KEY;
}

uint32_t Tmemory_reference_work::prior_key(uint32_t section, uint32_t key) {
  return section == SECTION_VERSE_RANGE_COMMENTARY ? verse_range_prior_key(key)
                                                   : prior_physical_key(section, key);
}

uint32_t Tmemory_reference_work::prior_physical_key(uint32_t section, uint32_t key) {
  auto it = _records.lower_bound({section, key});
  // Nothing lies before the first record, and stepping back from begin() would be undefined.
  if (it == _records.begin()) return NO_KEY;
  --it;
  return it->first.first == section ? it->first.second : NO_KEY;
}

uint32_t Tmemory_reference_work::index_to_key(uint32_t section, uint32_t index,
                                              uint32_t base_key) {
  // Index 0 is the first key at or after base_key. With keys 2, 5 and 9 and base 3, index 0 gives
  // 5, index 1 gives 9 and index 2 gives NO_KEY.
  uint32_t key = has_data(section, base_key) ? base_key : next_key(section, base_key);
  for (uint32_t i = 0; i < index && key != NO_KEY; ++i) key = next_key(section, key);
  return key;
}

// Both ends are included, and a first key above the last gives 0.
uint32_t Tmemory_reference_work::key_count(uint32_t section, uint32_t first, uint32_t last) {
  uint32_t n = 0;
  for (auto it = _records.lower_bound({section, first});
       it != _records.end() && it->first.first == section && it->first.second <= last; ++it)
    ++n;
  return n;
}

int32_t Tmemory_reference_work::key_to_index(uint32_t section, uint32_t key, uint32_t base_key) {
  if (!has_data(section, key)) return -1;
  // The key counts itself, hence the minus one: with keys 2, 5 and 9, key 9 from base 3 has index
  // 1. A key below the base counts 0 and so gives -1, as a key without data does.
  return int32_t(key_count(section, base_key, key)) - 1;
}

uint32_t Tmemory_reference_work::last_key(uint32_t section) {
  // The backward search excludes its starting key, so it begins at the mark past the last key.
  return prior_key(section, PAST_LAST_KEY);
}

uint32_t Tmemory_reference_work::last_physical_key(uint32_t section) {
  return prior_physical_key(section, PAST_LAST_KEY);
}
