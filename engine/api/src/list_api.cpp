// The api wrappers of Bible reference lists and section-hit lists.
#include "engine_api/list_api.h"

#include <memory>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"

namespace {

// The creators report failure with a null pointer; this turns it into an exception inside the
// initializer list, so a wrapper that finishes construction holds a list.
template <class T>
T* made(T* object) {
  if (!object) throw Xfatal("Out of memory");
  return object;
}

}  // namespace

// ---- Bible reference lists ----

Tbible_reference_list_api::Tbible_reference_list_api()
    : _list(made(_create_bblrefli_default())) {}

// A null list is replaced by a new default one. Either way the wrapper owns the list from here on,
// since its destructor destroys it; the caller must not destroy a list it has passed in.
Tbible_reference_list_api::Tbible_reference_list_api(Tbible_reference_list_base* list)
    : _list(list ? list : made(_create_bblrefli_default())) {}

Tbible_reference_list_api::~Tbible_reference_list_api() {
  if (_list) _list->DestroySelf();
  _list = nullptr;
}

// The cast is unchecked: _list must point at a Cbible_reference_list, whose pBblrefli is the list
// that indexing and appending work on.
Tbible_reference_list& Tbible_reference_list_api::engine_list() const {
  return *static_cast<Cbible_reference_list*>(_list)->pBblrefli;
}

uint32_t Tbible_reference_list_api::get_first_key(uint32_t index) {
  // With 3 entries the valid indexes are 0 to 2; index 3 gives NO_VERSE and the engine list is not
  // touched.
  if (index >= count()) return NO_VERSE;
  return static_cast<Tverse_range*>(engine_list()[int(index)])->first_key();
}

uint32_t Tbible_reference_list_api::get_last_key(uint32_t index) {
  if (index >= count()) return NO_VERSE;
  return static_cast<Tverse_range*>(engine_list()[int(index)])->last_key();
}

const char* Tbible_reference_list_api::get_as_string(uint32_t style) {
  return _text.keep(_list->as_string(style));
}

uint32_t Tbible_reference_list_api::get_index_at_offset(uint32_t offset) {
  return engine_list().index(STYLE_DEFAULT, offset);
}

void Tbible_reference_list_api::add(uint32_t verse_key) { engine_list().append(Tbible_verse(verse_key)); }

uint32_t Tbible_reference_list_api::count() { return uint32_t(_list->count()); }

// ---- section hits ----

Tsection_hits_api::Tsection_hits_api() : _hits(made(_create_sectionhits_default())) {}

Tsection_hits_api::Tsection_hits_api(uint32_t reference_work, uint32_t section)
    : _hits(made(_create_sectionhits_uint(reference_work, section))) {}

Tsection_hits_api::~Tsection_hits_api() {
  if (_hits) _hits->DestroySelf();
  _hits = nullptr;
}

const char* Tsection_hits_api::as_string(uint32_t index, uint32_t style) {
  // The indexing operator hands over a hit that must be deleted, so it is held here until its text
  // has been passed to keep; a null hit gives an empty text.
  std::unique_ptr<Tsection_hit_base> hit((*_hits)[index]);
  return _string.keep(hit ? hit->as_string(style) : "");
}

void Tsection_hits_api::clear() { _hits->clear(); }
uint32_t Tsection_hits_api::count() { return _hits->count(); }
bool Tsection_hits_api::has_data() { return _hits->has_data(); }
bool Tsection_hits_api::is_empty() { return _hits->is_empty(); }
uint32_t Tsection_hits_api::get_reference_work() { return _hits->reference_work(); }
void Tsection_hits_api::set_reference_work(uint32_t id) { _hits->set(id); }
uint32_t Tsection_hits_api::get_section() { return _hits->section(); }
// The cast picks the overload: set with a plain number changes the reference work, set with a
// Tsection_id changes the section.
void Tsection_hits_api::set_section(uint32_t section) { _hits->set(static_cast<Tsection_id>(section)); }
// The hit passes to the caller, who has to delete it, as as_string does with the result of the
// same operator.
Tsection_hit_base* Tsection_hits_api::get_hit(uint32_t index) { return (*_hits)[index]; }

void Tsection_hits_api::set_hit(uint32_t index, const Tsection_hit_base*) {
  std::unique_ptr<Tsection_hit_base> looked_up((*_hits)[index]);
}

void Tsection_hits_api::append(const Tsection_hit_base* hit) {
  if (hit) *_hits += *hit;
}

void Tsection_hits_api::combine(Tsection_hits_base* hits) {
  if (hits && !hits->is_empty()) *_hits += *hits;
}
