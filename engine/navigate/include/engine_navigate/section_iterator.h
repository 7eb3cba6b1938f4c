#pragma once
// The section iterator: the object through which a client reads one section of one reference
// work paragraph by paragraph. It keeps a key range and a current paragraph position, moves
// through the paragraphs, attaches and detaches attachment lists whose content is merged into
// the text, and converts positions to scroll indexes. It is a thin layer over one paragraph
// mapping iterator.
//
// The iterator starts with the section's whole range, at its first position, with
// synchronisation off and no attachment lists. Attaching or detaching a list invalidates the
// mapping cache so that the next read merges anew. Nothing raises an error: invalid positions
// and ranges are refused without report and the moves answer false at the ends.
//
// Rendering goes through the renderer, which hands each paragraph that `read` gives to the
// client's render interface; while paragraph-key synchronisation is on, the renderer begins
// every paragraph as the type that forced_paragraph_name names.
#include <cstdint>
#include <vector>

#include "engine_navigate/mapping_iterator.h"

class Tsection_iterator {
 public:
  Tsection_iterator(const Treference_work& work, uint32_t section);
  Tsection_iterator(const Tsection_iterator&) = delete;
  Tsection_iterator& operator=(const Tsection_iterator&) = delete;

  uint32_t api_get_key() const { return _mi.position().key; }
  Tkey_range api_get_key_range() const { return {_mi.first().key, _mi.last().key}; }
  bool api_get_paragraph_key_synch() const { return _mi.paragraph_key_synch(); }
  Titerator_position api_get_position() const { return _mi.position(); }
  Titerator_range api_get_range() const { return _mi.range(); }
  bool api_get_read_only() const { return _mi.read_only(); }
  void api_set_key(uint32_t key) { _mi.set_position(key); }
  void api_set_key_range(Tkey_range range) { _mi.set_range(range); }
  void api_set_paragraph_key_synch(bool on);
  void api_set_position(Titerator_position position) { _mi.set_position(position); }
  void api_set_range(Titerator_range range) { _mi.set_range(range); }
  void api_set_read_only(bool flag) { _mi.set_read_only(flag); }
  // Adds the list to the attachment manager and lets it ask which lists have content for the
  // work and section; false for an object that is no attachment list.
  bool api_attach_list(Tattachment_list_api* list);
  int32_t api_compare_keys(uint32_t key1, uint32_t key2) const;
  void api_delete() { _mi.delete_key(); }
  void api_detach_list(Tattachment_list_api* list);
  // Removes the first attached list (in attach order) of that priority; nothing when none.
  void api_detach_by_priority(uint32_t priority);
  Titerator_position api_index_to_position(int32_t index) { return _mi.index_to_position(index); }
  void api_invalidate_cache() { _mi.invalidate_cache(); }
  bool api_move_to_first();
  bool api_move_to_last();
  bool api_move_to_next() { return ++_mi; }
  bool api_move_to_prior() { return --_mi; }
  uint32_t api_position_count() { return _mi.position_count(); }
  uint32_t api_position_index() { return _mi.position_index(); }
  uint32_t api_position_to_index(const Titerator_position* position);
  Titerator_range api_paragraphs_range() { return _mi.paragraphs_range(); }
  uint32_t api_section() const { return s; }
  void api_set_search(uint32_t key, uint32_t offset) { _mi.set_search(key, offset); }

  // The current paragraph as the renderer takes it: its codes, the index of its first code in
  // the key's merged numbering and its offset in unmerged numbering. No codes for an invalid
  // position.
  void read(std::vector<uint32_t>& codes, uint32_t& merged_start, uint32_t& offset);
  // The codes that a popup of the key is rendered from.
  const std::vector<uint32_t>& popup_codes(uint32_t key) { return _mi.data(key); }
  // The paragraph type that every paragraph begins as; null when the coded types hold.
  const char* forced_paragraph_name() const { return _forced_paragraph_name; }
  Tmapping_iterator& mapping_iterator() { return _mi; }

 private:
  Tmapping_iterator _mi;
  Treference_work rw;
  uint32_t s;
  const char* _forced_paragraph_name = nullptr;
};
