#include "engine_navigate/section_iterator.h"

#include <string>

Tsection_iterator::Tsection_iterator(const Treference_work& work, uint32_t section)
    : _mi(work, Tsection(section)), rw(work), s(section) {}

void Tsection_iterator::api_set_paragraph_key_synch(bool on) {
  // The interlinear works keep their own paragraph types.
  const std::string name = rw.short_name();
  if (name != "BHS (Interlinear)" && name != "UBS (Interlinear)" && name != "NA27 (Interlinear)")
    _forced_paragraph_name = on ? "Bible Text" : nullptr;
  _mi.set_paragraph_key_synch(on);
}

bool Tsection_iterator::api_attach_list(Tattachment_list_api* list) {
  auto* attachment = dynamic_cast<Tattachment_list*>(list);
  if (!attachment) return false;
  _mi.invalidate_cache();
  _mi.manager().add(attachment);
  _mi.manager().prepare();
  return true;
}

void Tsection_iterator::api_detach_list(Tattachment_list_api* list) {
  _mi.invalidate_cache();
  _mi.manager().remove(dynamic_cast<Tattachment_list*>(list));
}

void Tsection_iterator::api_detach_by_priority(uint32_t priority) {
  Tattachment_manager& manager = _mi.manager();
  for (uint32_t i = 0; i < manager.count(); ++i) {
    if (manager[i]->priority() == priority) {
      _mi.invalidate_cache();
      manager.remove(i);
      return;
    }
  }
}

int32_t Tsection_iterator::api_compare_keys(uint32_t key1, uint32_t key2) const {
  return rw.compare_keys(s, key1, key2);
}

bool Tsection_iterator::api_move_to_first() {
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
