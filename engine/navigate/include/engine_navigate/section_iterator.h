#pragma once
// The section iterator: the api object through which a client reads and shows one section of
// one reference work paragraph by paragraph (see section_iterator_api.h for what a client sees).
// It is a thin layer over one paragraph mapping iterator (positions, ranges, merged reads), one
// renderer (the client's render interface) and one embedding finder (verse, topic and Strong's
// links in one key's codes).
//
// The iterator starts with the section's whole range, at its first position, with
// synchronisation off, no attachment lists and no forced paragraph name. Attaching or detaching
// a list invalidates the mapping cache so that the next read merges anew. Nothing raises an
// error: invalid positions and ranges are refused without report, the moves answer false at the
// ends, rendering an invalid position renders nothing.
//
// While paragraph-key synchronisation is on, every key is one paragraph and the renderer begins
// every paragraph as "Bible Text", except in the three interlinear works, which keep their own
// paragraph types.
#include <cstdint>
#include <vector>

#include "engine_navigate/mapping_iterator.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_render/renderer.h"
#include "engine_store/next_previous_database.h"

class Tsection_iterator final : public Tsection_iterator_api {
 public:
  Tsection_iterator(const Treference_work& work, uint32_t section);
  Tsection_iterator(const Tsection_iterator&) = delete;
  Tsection_iterator& operator=(const Tsection_iterator&) = delete;

  uint32_t api_get_key() override { return _mi.position().key; }
  Tkey_range api_get_key_range() override { return {_mi.first().key, _mi.last().key}; }
  bool api_get_paragraph_key_synch() override { return _mi.paragraph_key_synch(); }
  Titerator_position api_get_position() override { return _mi.position(); }
  Titerator_range api_get_range() override { return _mi.range(); }
  bool api_get_read_only() override { return _mi.read_only(); }
  void api_set_key(uint32_t key) override { _mi.set_position(key); }
  void api_set_key_range(Tkey_range range) override { _mi.set_range(range); }
  void api_set_paragraph_key_synch(bool on) override;
  void api_set_position(Titerator_position position) override { _mi.set_position(position); }
  void api_set_range(Titerator_range range) override { _mi.set_range(range); }
  void api_set_read_only(bool flag) override { _mi.set_read_only(flag); }
  bool api_attach_list(Tattachment_list_api* list) override;
  int32_t api_compare_keys(uint32_t key1, uint32_t key2) override;
  void api_delete() override { _mi.delete_key(); }
  void api_detach_list(Tattachment_list_api* list) override;
  void api_detach_by_priority(uint32_t priority) override;
  void api_get_next_embedding(Titerator_position& p, uint32_t& offset, Ttag_type& type) override;
  void api_get_previous_embedding(Titerator_position& p, uint32_t& offset,
                                  Ttag_type& type) override;
  bool api_has_next_embedding(Titerator_position p, uint32_t offset, Ttag_type type) override;
  bool api_has_previous_embedding(Titerator_position p, uint32_t offset, Ttag_type type) override;
  Titerator_position api_index_to_position(int32_t index) override {
    return _mi.index_to_position(index);
  }
  void api_invalidate_cache() override;
  bool api_move_to_first() override;
  bool api_move_to_last() override;
  bool api_move_to_next() override { return ++_mi; }
  bool api_move_to_prior() override { return --_mi; }
  uint32_t api_position_count() override { return _mi.position_count(); }
  uint32_t api_position_index() override { return _mi.position_index(); }
  uint32_t api_position_to_index(const Titerator_position* position) override;
  Titerator_range api_paragraphs_range() override { return _mi.paragraphs_range(); }
  void api_render(Trender_interface_api* ri, bool view_source) override;
  bool api_render_tag(uint32_t key, Ttag tag, Trender_interface_api* ri) override;
  Tsection_id api_section() override { return Tsection_id(s); }
  void api_set_search(uint32_t key, uint32_t offset) override { _mi.set_search(key, offset); }

  // The current paragraph as the renderer takes it: its codes, the index of its first code in
  // the key's merged numbering and its offset in unmerged numbering. No codes for an invalid
  // position.
  void read(std::vector<uint32_t>& codes, uint32_t& merged_start, uint32_t& offset);
  // The paragraph type that every paragraph begins as; null when the coded types hold.
  const char* forced_paragraph_name() const { return _r._forced_paragraph_name; }
  Tmapping_iterator& mapping_iterator() { return _mi; }

 private:
  // The start of an embedding search: the code index before the client's offset.
  static uint32_t search_start(uint32_t offset) { return offset > 0 ? offset - 1 : 0; }

  Tmapping_iterator _mi;
  Trenderer _r;
  Treference_work rw;
  uint32_t s;
  Tnext_previous_database npdb;
};
