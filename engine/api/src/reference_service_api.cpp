// The api wrappers of the cross references and the commentary manager.
#include "engine_api/reference_service_api.h"

#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_search/pathmark.h"
#include "engine_store/commentary_manager.h"
#include "engine_store/crossreference.h"
#include "engine_store/engine_globals.h"

namespace {

// The reference is formed without a check, so notes must not be null and must really be a
// Tgeneric_reference_list. This holds for each note list method of the commentary manager api.
Tgeneric_reference_list& engine_notes(Tgeneric_reference_list_api* notes) {
  return *static_cast<Tgeneric_reference_list*>(notes);
}

// The engine's manager; an engine whose globals are gone has none.
Tcommentary_manager& manager() {
  // Checked on each call and not once at start, because the global pointer may be empty at one
  // time and set at another. Callers get an exception instead of a null dereference.
  if (!CommentaryManager) throw Xinvalid_operation("The commentary manager is not available");
  return *CommentaryManager;
}

// Works like manager(): the global is looked up anew for each call, and its absence becomes an
// Xinvalid_operation.
Tcrossreference& cross_references() {
  if (!CrossReference) throw Xinvalid_operation("The cross references are not available");
  return *CrossReference;
}

// The (work, section) pairs of two arrays, pair by pair as far as both reach.
std::vector<Tpathmarker::Ttarget> targets_of(Tuint_array_api_base* works,
                                             Tuint_array_api_base* sections) {
  const std::vector<uint32_t> ids = numbers_of(works);
  const std::vector<uint32_t> section_ids = numbers_of(sections);
  std::vector<Tpathmarker::Ttarget> targets;
  // The shorter array decides: works 10, 11, 12 with sections 1, 2 give the pairs (10, 1) and (11,
  // 2), and work 12 is dropped without an error. Order and duplicates are kept.
  for (size_t i = 0; i < ids.size() && i < section_ids.size(); ++i)
    targets.push_back({ids[i], Tsection_id(section_ids[i])});
  return targets;
}

// A std::string must not be built from a null pointer, so a null text counts as an empty one.
std::string text_of(const char* text) { return text ? text : ""; }

// The engine's hit list held by a hit-list wrapper.
Tsection_hits& engine_hits(Tsection_hits_api* hits) {
  // Neither pointer is checked: hits must not be null, and the list it holds must be a
  // Csection_hits. The result is the wrapper's own list, so what a search adds to it is visible to
  // the caller.
  return static_cast<Csection_hits*>(hits->hits())->hits();
}

}  // namespace

// ---- Pathmark ----

bool Tpathmarker_api::is_available_for_extracted_topics(Tuint_array_api_base* works,
                                                        Tuint_array_api_base* sections,
                                                        const char* text) {
  return Pathmarker().is_available(targets_of(works, sections), text_of(text));
}

bool Tpathmarker_api::is_available_for_extracted_topics_in_reference_work(uint32_t work,
                                                                          uint32_t section,
                                                                          const char* text) {
  return Pathmarker().is_available(work, Tsection_id(section), text_of(text));
}

bool Tpathmarker_api::search_reference_work_for_extracted_topics(uint32_t work, uint32_t section,
                                                                 const char* text,
                                                                 Tsection_hits_api* hits,
                                                                 uint32_t maximum) {
  // A hit list is required here, unlike in search_reference_work, which accepts null. The check
  // has to come before engine_hits, which dereferences the pointer.
  if (!hits) throw Xinvalid_operation("No hit list was given.");
  return Pathmarker().fetch(work, Tsection_id(section), text_of(text), engine_hits(hits), maximum);
}

bool Tpathmarker_api::is_pathmarker_available_for_type(uint32_t work, uint32_t section,
                                                       Tuint_array_api_base* keys,
                                                       Tuint_array_api_base* works,
                                                       Tuint_array_api_base* sections) {
  return Pathmarker().is_available(work, Tsection_id(section), numbers_of(keys),
                                   targets_of(works, sections));
}

bool Tpathmarker_api::search_reference_work(uint32_t work, uint32_t section, uint32_t source,
                                            uint32_t source_section, Tuint_array_api_base* keys,
                                            Tsection_hits_api* hits, uint32_t maximum) {
  // Takes the hits when the caller passes no list, so that just the returned flag matters; it is
  // discarded on return. Both branches of the conditional below are objects of the same type, so
  // fetch gets a reference to the chosen list and not a copy.
  Tsection_hits none;
  return Pathmarker().fetch(work, Tsection_id(section), source, Tsection_id(source_section),
                            numbers_of(keys), hits ? engine_hits(hits) : none, maximum);
}

// ---- cross references ----

Tbible_reference_list_api* Tcross_reference_api::get_bible_context(uint32_t work, uint32_t section,
                                                                   uint32_t key, Ttag tag,
                                                                   uint32_t) {
  // The new wrapper takes over the list from the engine and belongs to the caller. Should the
  // engine return null, the wrapper's constructor puts a default list in its place. Of the tag
  // just the offset is used, and the last parameter is ignored.
  return new Tbible_reference_list_api(
      cross_references().get_bible_context(work, section, key, tag.offset));
}

Tsection_hits_api* Tcross_reference_api::get_bible_hits(Tbible_reference_list_api* list,
                                                        uint32_t work, uint32_t section) {
  // The result is created first, so the caller gets a hit list object even when no list was given
  // or nothing was found.
  auto* hits = new Tsection_hits_api();
  if (!list) return hits;
  Tsection_hits_base* found = nullptr;
  try {
    found = cross_references().get_bible_hits(list->list(), work, section);
  } catch (...) {
    // The wrapper has no other owner yet, so it is released here before the exception goes on to
    // the caller.
    hits->api_destroy();
    throw;
  }
  if (found) {
    // The wrapper already owns the default list from its constructor. That one is destroyed before
    // the pointer is overwritten, and the wrapper's destructor later destroys the found list. The
    // assignment works because hits() returns a reference to the pointer itself.
    hits->hits()->DestroySelf();
    hits->hits() = found;
  }
  return hits;
}

bool Tcross_reference_api::is_bible_available(Tbible_reference_list_api* list,
                                              Tuint_array_api_base* works,
                                              Tuint_array_api_base* sections) {
  // Without a list there is nothing to look for, so the answer is false and the engine is not
  // asked; a missing cross reference object then goes unnoticed.
  if (!list) return false;
  return cross_references().is_bible_available(list->list(), numbers_of(works),
                                               numbers_of(sections));
}

// ---- the commentary manager ----

namespace {

using Tnote_query = void (Tcommentary_manager::*)(uint32_t, Tverse_range&,
                                                  Tgeneric_reference_list&);

// One of the manager's note lists of a work for the passage.
void note_list(Tnote_query query, uint32_t work, const char* range,
               Tgeneric_reference_list_api* notes) {
  // A null range is read as an empty text. The passage is a named local because the manager's
  // queries take it by non-const reference, to which a temporary cannot be bound.
  Tverse_range passage(range ? range : "");
  (manager().*query)(work, passage, engine_notes(notes));
}

}  // namespace

void Tcommentary_manager_api::get_note_list(const char* range, Tgeneric_reference_list_api* notes) {
  Tverse_range passage(range ? range : "");
  // This query takes no work, so it does not fit the Tnote_query signature and cannot go through
  // note_list.
  manager().get_note_list(passage, engine_notes(notes));
}

void Tcommentary_manager_api::refwork_get_note_list(uint32_t work, const char* range,
                                                    Tgeneric_reference_list_api* notes) {
  // The four queries limited to one work differ just in the manager's method, which is passed as a
  // member pointer; note_list does the conversion and the call for them.
  note_list(&Tcommentary_manager::refwork_get_note_list, work, range, notes);
}

void Tcommentary_manager_api::get_verse_range_note_list(uint32_t work, const char* range,
                                                        Tgeneric_reference_list_api* notes) {
  note_list(&Tcommentary_manager::get_verse_range_note_list, work, range, notes);
}

void Tcommentary_manager_api::get_chapter_note_list(uint32_t work, const char* range,
                                                    Tgeneric_reference_list_api* notes) {
  note_list(&Tcommentary_manager::get_chapter_note_list, work, range, notes);
}

void Tcommentary_manager_api::get_book_note_list(uint32_t work, const char* range,
                                                 Tgeneric_reference_list_api* notes) {
  note_list(&Tcommentary_manager::get_book_note_list, work, range, notes);
}

bool Tcommentary_manager_api::has_multiple_notes(uint32_t verse_key) {
  return manager().has_multiple_notes(verse_key);
}

void Tcommentary_manager_api::refwork_list(const char* range, uint32_t section,
                                           Tuint_array_api_base* ids) {
  Tverse_range passage(range ? range : "");
  std::vector<uint32_t> found;
  manager().refwork_list(passage, section, found);
  // The ids are added behind whatever the array already holds; it is not cleared first. Without an
  // array the query still runs, but its result is dropped.
  if (ids && ids->array())
    for (uint32_t id : found) ids->array()->append(id);
}

void Tcommentary_manager_api::get_participation_list(Tuint_array_api_base* ids) {
  // The manager is asked before anything is written, so if it is not available the exception
  // leaves ids as it was.
  hold_numbers(ids, manager().participation_list());
}

void Tcommentary_manager_api::set_participation_list(Tuint_array_api_base* ids) {
  manager().set_participation_list(numbers_of(ids));
}

void Tcommentary_manager_api::get_rw_search_list(Tuint_array_api_base* ids) {
  hold_numbers(ids, manager().search_list());
}

void Tcommentary_manager_api::set_rw_search_list(Tuint_array_api_base* ids, uint32_t first) {
  manager().set_rw_search_list(numbers_of(ids), first);
}

uint32_t Tcommentary_manager_api::find_nearest_key(uint32_t work, const char* range, bool* found) {
  // The engine needs a real bool to write to, while the caller's found pointer may be null; the
  // local bridges the two.
  bool was_found = false;
  const uint32_t key = manager().find_nearest_key(work, range ? range : "", was_found);
  if (found) *found = was_found;
  return key;
}

namespace {
// Local to this file; other code reaches it through the reference defined below, which is bound to
// this one object for the whole run.
Tengine_commentary_manager_api commentary_manager_api;
}  // namespace

Tengine_commentary_manager_api& CommentaryManagerApi = commentary_manager_api;
