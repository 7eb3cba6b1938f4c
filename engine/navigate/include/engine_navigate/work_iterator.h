#pragma once
// Iterators over the keys of one section of one reference work.
//
// Treference_work_iterator walks the keys inside a key range in the work's key order and reads
// the current key's codes (variable-length codes of the record, turned back from the work's
// optimised form into the codes of the unsigned-integer converter).
//
// Tmerging_iterator also merges the attachments of its attachment manager into the codes it
// reads: each attachment goes in front of own code number `offset` of the key, enclosed in
// MERGE_START and MERGE_STOP (values 11 and 12 of the CONTROL range). Several attachments at one
// offset follow each other in the manager's order; an offset at or past the number of own codes
// puts the attachment at the end.
//
// Nothing raises an error: a key outside the range is refused (false, nothing changed),
// stepping past either end answers false and keeps the current key, and a key without a record
// reads as false and leaves the array as it was.
#include <cstdint>
#include <vector>

#include "engine_navigate/attachment_manager.h"
#include "engine_refs/sections.h"
#include "engine_store/reference_work.h"
#include "kvutil/numarray.h"

// Whether a record opens with the code: a paragraph-type code or the no-operation control. What
// belongs to a whole key (its KEY code in a mapping, a verse's number and chapter heading) goes
// behind such a code; in front of the record's first code otherwise, so that it never parts a
// word or text type from the codes that belong to it.
bool opens_record(uint32_t code);

class Treference_work_iterator {
 public:
  Treference_work_iterator(const Treference_work& work, const Tsection& section);
  virtual ~Treference_work_iterator() = default;
  Treference_work_iterator(const Treference_work_iterator&) = delete;
  Treference_work_iterator& operator=(const Treference_work_iterator&) = delete;

  // Binds the iterator to a work and section; the range becomes the section's physical keys.
  void initialize(const Treference_work& work, const Tsection& section);

  uint32_t key() const { return current_key; }
  uint32_t first() const { return first_key_in_range; }
  uint32_t last() const { return last_key_in_range; }
  void set_first(uint32_t key) { first_key_in_range = key; }
  void set_last(uint32_t key) { last_key_in_range = key; }
  // The section's first and last key in the work's key order.
  uint32_t first_key_in_section() const;
  uint32_t last_key_in_section() const;

  bool set_key(uint32_t key);
  bool operator++();
  bool operator--();
  bool key_is_in_range(uint32_t key, uint32_t first, uint32_t last) const;
  bool has_data() const;
  // The current key's codes (the array is emptied first); false, array untouched, without a
  // record.
  bool read(Tnumeric_array_base& codes);
  bool read(std::vector<uint32_t>& codes);
  void delete_key();
  bool read_only() const { return read_only_flag; }
  // A work that is itself read-only keeps the iterator read-only.
  void set_read_only(bool flag);
  uint32_t index_to_key(uint32_t index) const;
  uint32_t key_count() const;
  int32_t key_index() const;
  int32_t key_to_index(uint32_t key) const;
  const Tsection& section() const { return _section; }
  uint32_t section_id() const { return _section.id(); }
  const Treference_work& work() const { return refdb; }

 protected:
  Tsection _section;
  uint32_t current_key = NO_KEY;
  uint32_t first_key_in_range = NO_KEY;
  uint32_t last_key_in_range = NO_KEY;
  bool read_only_flag = true;
  Treference_work refdb;
};

class Tmerging_iterator : public Treference_work_iterator {
 public:
  Tmerging_iterator(const Treference_work& work, const Tsection& section);

  bool prepare(uint32_t section, uint32_t key);
  bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes);
  // The current key's codes with the attachments merged in.
  bool read(std::vector<uint32_t>& codes);
  bool read(Tnumeric_array_base& codes);
  Tattachment_manager& manager() { return _attachment_manager; }
  bool enabled() const { return _enabled; }
  void set_enabled(bool flag) { _enabled = flag; }

  uint32_t MERGE_START;
  uint32_t MERGE_STOP;

 protected:
  Tattachment_manager _attachment_manager;
  bool _enabled = true;
};
