// The api wrapper of the treasury.
#include "engine_api/treasury_interface_api.h"

namespace {

// Builds a new reference, which append(), insert() and replace() hand over to ti through the
// unique_ptr. The two keys become verses in the order given.
std::unique_ptr<Ttreasury_interface::Treference> reference_of(const Tmarked_verse_range& range) {
  return std::make_unique<Ttreasury_interface::Treference>(
      Tverse_range(Tbible_verse(range.first), Tbible_verse(range.last)), range.marked);
}

}  // namespace

Ttreasury_interface_api::Ttreasury_interface_api(uint32_t treasury)
    : ti(Treference_work(treasury)) {}

// Phrase numbers from the client go through ti.map_index() before they reach ti, here and in every
// other method with a phrase argument. A new method must do the same, or its numbers would not
// mean the same phrases.
void Ttreasury_interface_api::append(uint32_t phrase, const Tmarked_verse_range& range) {
  ti.append(ti.map_index(phrase), reference_of(range));
}

uint32_t Ttreasury_interface_api::bible_version() { return ti.bible_version().id(); }

void Ttreasury_interface_api::get_reference(uint32_t phrase, uint32_t index,
                                            Tmarked_verse_range& range) {
  // r is only borrowed for this call; its three values are copied into the caller's range.
  const Ttreasury_interface::Treference& r = ti.reference(ti.map_index(phrase), index);
  range.marked = r.marked();
  range.last = r.last_key();
  range.first = r.first_key();
}

void Ttreasury_interface_api::get_phrase(uint32_t phrase, uint32_t& index, uint32_t& count) {
  ti.get_phrase(ti.map_index(phrase), index, count);
}

void Ttreasury_interface_api::insert(uint32_t phrase, uint32_t index,
                                     const Tmarked_verse_range& range) {
  ti.insert(ti.map_index(phrase), index, reference_of(range));
}

bool Ttreasury_interface_api::is_writable() { return ti.is_writable(); }
bool Ttreasury_interface_api::is_modified() { return ti.is_modified(); }
uint32_t Ttreasury_interface_api::phrase_count() { return ti.phrase_count(); }

const char* Ttreasury_interface_api::phrase_text(uint32_t phrase) {
  // _text supplies the returned pointer, so the text is tied to this object and not to the value
  // ti returns.
  return _text.keep(ti.phrase_text(ti.map_index(phrase)));
}

uint32_t Ttreasury_interface_api::reference_count(uint32_t phrase) {
  return ti.reference_count(ti.map_index(phrase));
}

void Ttreasury_interface_api::remove(uint32_t phrase, uint32_t index, uint32_t count) {
  ti.remove(ti.map_index(phrase), index, count);
}

void Ttreasury_interface_api::replace(uint32_t phrase, uint32_t index,
                                      const Tmarked_verse_range& range) {
  ti.replace(ti.map_index(phrase), index, reference_of(range));
}

bool Ttreasury_interface_api::set_verse(uint32_t verse_key) {
  return ti.set_verse(Tbible_verse(verse_key));
}

uint32_t Ttreasury_interface_api::verse() { return ti.verse().key; }

// None of the editing methods here calls this; the client has to ask for it.
void Ttreasury_interface_api::write() { ti.write(); }
