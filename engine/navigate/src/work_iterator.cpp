/*
 * Steps through the keys of one section and reads the codes at the current key, on request with
 * attachments woven in. The base iterator keeps a key range and moves current_key only to keys
 * that pass the range check. The merging iterator prepares its attachment manager for the current
 * key, then fetches runs until none is left and places each between the record's own codes,
 * enclosed in start and stop codes.
 */
#include "engine_navigate/work_iterator.h"

#include <algorithm>

#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/static_reference_work.h"
#include "kvutil/stream.h"
#include "kvutil/uintconv.h"

Treference_work_iterator::Treference_work_iterator(const Treference_work& work,
                                                   const Tsection& section)
    : refdb(work) {
  initialize(work, section);
}

void Treference_work_iterator::initialize(const Treference_work& work, const Tsection& section) {
  if (refdb.id() != work.id()) refdb = work;
  _section = section;
  // The range starts as all physical keys of the section. current_key is not touched here, so a
  // caller that switches sections has to set a key itself.
  first_key_in_range = refdb.first_physical_key(_section.id());
  last_key_in_range = refdb.last_physical_key(_section.id());
  read_only_flag = refdb.read_only();
}

uint32_t Treference_work_iterator::first_key_in_section() const {
  return refdb.first_key(_section.id());
}

uint32_t Treference_work_iterator::last_key_in_section() const {
  return refdb.last_key(_section.id());
}

bool Treference_work_iterator::key_is_in_range(uint32_t key, uint32_t first,
                                               uint32_t last) const {
  // NO_KEY is turned away first, so a step that finds no further key counts as out of range.
  return key != NO_KEY && refdb.key_is_in_range(_section.id(), key, first, last);
}

bool Treference_work_iterator::set_key(uint32_t key) {
  if (!key_is_in_range(key, first_key_in_range, last_key_in_range)) return false;
  current_key = key;
  return true;
}

bool Treference_work_iterator::operator++() {
  const uint32_t key = refdb.next_key(_section.id(), current_key);
  // A failed step leaves current_key where it was, so the iterator stays on its last good key.
  if (!key_is_in_range(key, first_key_in_range, last_key_in_range)) return false;
  current_key = key;
  return true;
}

bool Treference_work_iterator::operator--() {
  const uint32_t key = refdb.prior_key(_section.id(), current_key);
  if (!key_is_in_range(key, first_key_in_range, last_key_in_range)) return false;
  current_key = key;
  return true;
}

bool Treference_work_iterator::has_data() const {
  return refdb.has_data(_section.id(), current_key);
}

bool Treference_work_iterator::read(Tnumeric_array_base& codes) {
  if (!read_stored_codes(refdb, _section.id(), current_key, codes)) return false;
  // Callers get the deoptimized codes, so positions in what they read can differ from positions in
  // the stored record.
  refdb.deoptimize(&codes);
  return true;
}

bool Treference_work_iterator::read(std::vector<uint32_t>& codes) {
  Tscoped_array array;
  if (!read(*array.get())) return false;
  codes = array.values();
  return true;
}

void Treference_work_iterator::delete_key() { refdb.delete_key(_section.id(), current_key); }

void Treference_work_iterator::set_read_only(bool flag) {
  // Clearing the flag cannot make a read-only work writable.
  read_only_flag = flag || refdb.read_only();
}

uint32_t Treference_work_iterator::index_to_key(uint32_t index) const {
  return refdb.index_to_key(_section.id(), index, first_key_in_range);
}

uint32_t Treference_work_iterator::key_count() const {
  return refdb.key_count(_section.id(), first_key_in_range, last_key_in_range);
}

int32_t Treference_work_iterator::key_index() const {
  // Indexes are relative to first_key_in_range, as in index_to_key, so the two only match while
  // the range is unchanged.
  return refdb.key_to_index(_section.id(), current_key, first_key_in_range);
}

int32_t Treference_work_iterator::key_to_index(uint32_t key) const {
  return refdb.key_to_index(_section.id(), key, first_key_in_range);
}

bool opens_record(uint32_t code) {
  return UintConverter->range(code) == PARAGRAPH_TYPE || code == UintConverter->encoded(CONTROL, 0);
}

Tmerging_iterator::Tmerging_iterator(const Treference_work& work, const Tsection& section)
    : Treference_work_iterator(work, section),
      MERGE_START(UintConverter->encoded(CONTROL, 11)),
      MERGE_STOP(UintConverter->encoded(CONTROL, 12)),
      _attachment_manager(work, section.id()) {}

bool Tmerging_iterator::prepare(uint32_t section, uint32_t key) {
  return _enabled && _attachment_manager.prepare(section, key);
}

bool Tmerging_iterator::fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) {
  return _enabled && _attachment_manager.fetch(section, offset, codes);
}

bool Tmerging_iterator::read(std::vector<uint32_t>& codes) {
  const uint32_t s = section_id();
  // With merging disabled or nothing attached to this key, the record is read unmerged.
  if (!prepare(s, current_key)) return Treference_work_iterator::read(codes);
  std::vector<uint32_t> own;
  const bool found = Treference_work_iterator::read(own);
  codes.clear();
  // m counts the own codes already copied. For own codes A B C and a run X at offset 1, the output
  // is A, start, X, stop, B C.
  size_t m = 0;
  uint32_t t = 0;
  uint32_t o = 0;
  std::vector<uint32_t> attached;
  while (fetch(t, o, attached)) {
    // Runs for other sections are still fetched, which keeps the loop moving, but they are
    // dropped.
    if (t != s) continue;
    // An offset past the own codes puts the attachment at the end.
    const size_t at = std::min<size_t>(o, own.size());
    // An offset at or below m copies nothing and never goes back: the run lands at the current end
    // of the output, behind any run already placed there.
    if (m < at) {
      codes.insert(codes.end(), own.begin() + m, own.begin() + at);
      m = at;
    }
    codes.push_back(MERGE_START);
    codes.insert(codes.end(), attached.begin(), attached.end());
    codes.push_back(MERGE_STOP);
  }
  codes.insert(codes.end(), own.begin() + m, own.end());
  // The result speaks only of the record itself. It can be false while codes holds attached runs,
  // since these are merged even when the key has no record.
  return found;
}

bool Tmerging_iterator::read(Tnumeric_array_base& codes) {
  std::vector<uint32_t> merged;
  const bool found = read(merged);
  // The array is assigned when there is a record or merged output; with neither it keeps its
  // earlier content, and the false result has to be checked.
  if (found || !merged.empty()) assign_values(&codes, merged);
  return found;
}
