/*
 * Serves one section of one work to callers of the api: it moves a position, finds embeddings,
 * attaches lists and renders the codes at a key. Reading and positioning go through _mi, rendering
 * through _r and embedding searches through npdb. Attaching or detaching a list changes what a
 * read yields, so those calls invalidate the cache before they touch the manager.
 */
#include "engine_navigate/section_iterator.h"

#include <string>

#include "engine_store/record_values.h"

Tsection_iterator::Tsection_iterator(const Treference_work& work, uint32_t section)
    : _mi(work, Tsection(section)), _r(work), rw(work), s(section), npdb(work.id(), section, 0, 0) {}

void Tsection_iterator::api_set_paragraph_key_synch(bool on) {
  // The interlinear works keep their own paragraph types.
  const std::string name = rw.short_name();
  if (name != "BHS (Interlinear)" && name != "UBS (Interlinear)" && name != "NA27 (Interlinear)")
    _r.set_forced_paragraph_name(on ? "Bible Text" : nullptr);
  _mi.set_paragraph_key_synch(on);
}

bool Tsection_iterator::api_attach_list(Tattachment_list_api* list) {
  // A list that is not a Tattachment_list casts to null and is refused before the cache or the
  // manager is touched.
  auto* attachment = dynamic_cast<Tattachment_list*>(list);
  if (!attachment) return false;
  _mi.invalidate_cache();
  _mi.manager().add(attachment);
  // Preparation follows the add so that the new list is already in the manager when it runs.
  _mi.manager().prepare();
  return true;
}

void Tsection_iterator::api_detach_list(Tattachment_list_api* list) {
  _mi.invalidate_cache();
  _mi.manager().remove(dynamic_cast<Tattachment_list*>(list));
}

void Tsection_iterator::api_detach_by_priority(uint32_t priority) {
  Tattachment_manager& manager = _mi.manager();
  // At most one list goes per call: the loop returns right after the removal, so it never
  // continues over indexes that have shifted. Further lists of the same priority need further
  // calls.
  for (uint32_t i = 0; i < manager.count(); ++i) {
    if (manager[i]->priority() == priority) {
      _mi.invalidate_cache();
      manager.remove(i);
      return;
    }
  }
}

int32_t Tsection_iterator::api_compare_keys(uint32_t key1, uint32_t key2) {
  return rw.compare_keys(s, key1, key2);
}

void Tsection_iterator::api_get_next_embedding(Titerator_position& p, uint32_t& offset,
                                               Ttag_type& type) {
  // The search works on copies, so a failed search leaves the caller's offset and type as they
  // were. A hit found at 4 is reported as offset 5, and the same value places p.index.
  uint32_t found = search_start(offset);
  uint32_t kind = type;
  if (!npdb.get_next_embedding(p.key, found, kind)) return;
  offset = found + 1;
  p.index = int32_t(_mi.set_key_offset(p.key, found + 1));
}

void Tsection_iterator::api_get_previous_embedding(Titerator_position& p, uint32_t& offset,
                                                   Ttag_type& type) {
  uint32_t found = search_start(offset);
  uint32_t kind = type;
  if (!npdb.get_previous_embedding(p.key, found, kind)) {
    // Here a failed search is reported through the type, while offset keeps its old value.
    type = TAG_INVALID;
    return;
  }
  offset = found + 1;
  p.index = int32_t(_mi.set_key_offset(p.key, found + 1));
}

bool Tsection_iterator::api_has_next_embedding(Titerator_position p, uint32_t offset,
                                               Ttag_type type) {
  if (s == SECTION_BIBLE_TEXT) return false;
  return npdb.has_next_embedding(p.key, search_start(offset), type);
}

bool Tsection_iterator::api_has_previous_embedding(Titerator_position p, uint32_t offset,
                                                   Ttag_type type) {
  if (s == SECTION_BIBLE_TEXT) return false;
  return npdb.has_previous_embedding(p.key, search_start(offset), type);
}

void Tsection_iterator::api_invalidate_cache() {
  _mi.invalidate_cache();
  npdb.invalidate_cache();
}

bool Tsection_iterator::api_move_to_first() {
  // When the first key cannot be taken as a position, a step forward looks for the next one; the
  // result is false only if both fail.
  return _mi.set_position(_mi.first()) || ++_mi;
}

bool Tsection_iterator::api_move_to_last() {
  return _mi.set_position(_mi.last()) || --_mi;
}

uint32_t Tsection_iterator::api_position_to_index(const Titerator_position* position) {
  return position ? _mi.position_to_index(*position) : NO_KEY;
}

void Tsection_iterator::read(std::vector<uint32_t>& codes, uint32_t& merged_start,
                             uint32_t& offset) {
  merged_start = 0;
  offset = 0;
  _mi.read(codes, merged_start, offset);
}

void Tsection_iterator::api_render(Trender_interface_api* ri, bool view_source) {
  std::vector<uint32_t> codes;
  uint32_t merged_start = 0;
  uint32_t offset = 0;
  read(codes, merged_start, offset);
  // Nothing is drawn for an empty read or a null interface, but the read has taken place by then.
  if (codes.empty() || !ri) return;
  Tscoped_array array(16);
  array.assign(codes);
  _r.render(ri, array.get(), view_source, merged_start, offset);
}

bool Tsection_iterator::api_render_tag(uint32_t key, Ttag tag, Trender_interface_api* ri) {
  // The result tells whether the tag is a popup, not whether anything was drawn: a popup without
  // codes, or without an interface to draw on, still gives true.
  if (tag.type != TAG_POPUP) return false;
  const std::vector<uint32_t>& codes = _mi.data(key);
  if (codes.empty() || !ri) return true;
  Tscoped_array array(16);
  array.assign(codes);
  _r.render_popup(ri, array.get(), tag.value, tag.offset);
  return true;
}
