#pragma once
// The section iterator as a client holds it: made by the creator's section_iterator(work,
// section), stepped, rendered and ended with api_destroy. The operations keep their fixed order
// after the four of Tapi_base; a client compiled against this header calls only through the
// table, never a name of the engine library.
//
// Positions are paragraphs: a key and the number of a paragraph that begins in it (see
// mapping_iterator.h). Offsets of embeddings are one more than the index of the embedding's
// code in the key's stored codes, so they count like paragraph offsets (the key code at index
// 1); offset 0 stands for the start of the key.
#include <cstdint>

#include "engine_api/tag.h"
#include "engine_api/tapi.h"
#include "engine_navigate/iterator_position.h"
#include "section_ids/section_ids.h"

class Tattachment_list_api;
class Trender_interface_api;

class ENGINE_INTERFACE Tsection_iterator_api : public Tapi {
 public:
  virtual uint32_t api_get_key() = 0;
  virtual Tkey_range api_get_key_range() = 0;
  virtual bool api_get_paragraph_key_synch() = 0;
  virtual Titerator_position api_get_position() = 0;
  virtual Titerator_range api_get_range() = 0;
  virtual bool api_get_read_only() = 0;
  // Refused silently when the key has no position in the range.
  virtual void api_set_key(uint32_t key) = 0;
  virtual void api_set_key_range(Tkey_range range) = 0;
  // On: every key is one paragraph (and, but for the interlinear works, shows as "Bible Text").
  virtual void api_set_paragraph_key_synch(bool on) = 0;
  // Refused silently when invalid.
  virtual void api_set_position(Titerator_position position) = 0;
  virtual void api_set_range(Titerator_range range) = 0;
  virtual void api_set_read_only(bool flag) = 0;
  // The list's content is merged into the text from the next read on. The caller keeps the list
  // and detaches it before ending it. False for an object that is no attachment list.
  virtual bool api_attach_list(Tattachment_list_api* list) = 0;
  virtual int32_t api_compare_keys(uint32_t key1, uint32_t key2) = 0;
  // Deletes the current position's key from the work.
  virtual void api_delete() = 0;
  // Removes the list's first entry; nothing when it was never attached.
  virtual void api_detach_list(Tattachment_list_api* list) = 0;
  // Removes the first attached list of that priority; nothing when none.
  virtual void api_detach_by_priority(uint32_t priority) = 0;
  // The next embedding of the type in key p.key after the offset: offset and p.index are set to
  // it; nothing changes when there is none. The type is not changed.
  virtual void api_get_next_embedding(Titerator_position& p, uint32_t& offset, Ttag_type& type) = 0;
  // The previous embedding before the offset; when there is none, type becomes TAG_INVALID.
  virtual void api_get_previous_embedding(Titerator_position& p, uint32_t& offset,
                                          Ttag_type& type) = 0;
  // Whether there is one; always false in the Bible text.
  virtual bool api_has_next_embedding(Titerator_position p, uint32_t offset, Ttag_type type) = 0;
  virtual bool api_has_previous_embedding(Titerator_position p, uint32_t offset,
                                          Ttag_type type) = 0;
  virtual Titerator_position api_index_to_position(int32_t index) = 0;
  // For a work whose content changed underneath.
  virtual void api_invalidate_cache() = 0;
  virtual bool api_move_to_first() = 0;
  virtual bool api_move_to_last() = 0;
  virtual bool api_move_to_next() = 0;
  virtual bool api_move_to_prior() = 0;
  // Scroll indexes: keys of the range, or paragraphs of a single-key range.
  virtual uint32_t api_position_count() = 0;
  virtual uint32_t api_position_index() = 0;
  virtual uint32_t api_position_to_index(const Titerator_position* position) = 0;
  virtual Titerator_range api_paragraphs_range() = 0;
  // Renders the current paragraph; nothing for an invalid position.
  virtual void api_render(Trender_interface_api* ri, bool view_source) = 0;
  // Renders the popup that a TAG_POPUP tag of the key names; false for any other tag.
  virtual bool api_render_tag(uint32_t key, Ttag tag, Trender_interface_api* ri) = 0;
  virtual Tsection_id api_section() = 0;
  // Range and position become the paragraph of the key that holds the offset.
  virtual void api_set_search(uint32_t key, uint32_t offset) = 0;
};
