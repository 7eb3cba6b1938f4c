#pragma once
// The api wrappers of the engine-wide reference services: the Bible cross references, the
// commentary manager and Pathmark. They hold nothing of their own: each operation goes to the
// engine's one CrossReference, CommentaryManager or Pathmark service, which outlive every wrapper.
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach):
//
// Tcross_reference_api
//   4 get_bible_context (work, section, key, tag, last)  a new Tbible_reference_list_api of the
//                        passages the place speaks of; of the tag only the offset is used, and
//                        the last argument not at all
//   5 get_bible_hits (list, work, section)  a new Tsection_hits_api; for a list that is not null
//                        its held list becomes the places of the work and section that belong to
//                        the list's passages
//   6 is_bible_available (list, works, sections)  false for a null list; else whether any
//                        (work, section) pair of the two array objects has something for them
//
// Tcommentary_manager_api (verse ranges pass as text; note lists are generic reference lists that
// the manager fills; arrays of work ids pass as unsigned-integer array objects)
//   4 get_note_list (range, notes)
//   5 refwork_get_note_list (work, range, notes)
//   6 get_verse_range_note_list (work, range, notes)
//   7 get_chapter_note_list (work, range, notes)
//   8 get_book_note_list (work, range, notes)
//   9 has_multiple_notes (verse key)
//  10 refwork_list (range, section, ids)  appends to the array the search-list works that have
//                        notes of that section for the range
//  11 get_participation_list (ids)   the object holds a new copy of the participating works
//  12 set_participation_list (ids)   the open works among the ids become the participating works
//  13 get_rw_search_list (ids)       the object holds a new copy of the search list
//  14 set_rw_search_list (ids, first)  the search list: the ids as given, or first followed by
//                        the others
//  15 find_nearest_key (work, range, found out)  the range-note key nearest to the passage
//
// Tpathmarker_api (arrays of work ids, section ids and keys pass as unsigned-integer array
// objects; a hit list is a Tsection_hits_api whose held list receives the hits; each search stops
// at `maximum` hits and answers true when it reached it)
//   4 is_available_for_extracted_topics (works, sections, text)  whether the topics found in the
//                        text are named in any (work, section) pair of the two arrays
//   5 is_available_for_extracted_topics_in_reference_work (work, section, text)  the same for one
//   6 search_reference_work_for_extracted_topics (work, section, text, hits, maximum)  appends
//                        the places of the work and section that name the text's topics
//   7 is_pathmarker_available_for_type (work, section, keys, works, sections)  whether the keys
//                        of the work and section are referred to in any (work, section) pair
//   8 search_reference_work (work, section, source work, source section, keys, hits, maximum)
//                        appends the places of the work and section that refer to the keys of
//                        the source; a null hit list only counts towards the maximum
//
// CommentaryManagerApi is the one commentary-manager wrapper, which belongs to the engine: its
// api_destroy, api_attach and api_detach do nothing.
#include <cstdint>

#include "engine_api/list_api.h"
#include "engine_refs/generic_reference_list.h"
#include "engine_render/render_interface.h"
#include "kvutil/intset.h"

class ENGINE_INTERFACE Tcross_reference_api : public Tapi {
 public:
  virtual Tbible_reference_list_api* get_bible_context(uint32_t work, uint32_t section,
                                                       uint32_t key, Ttag tag, uint32_t last);
  virtual Tsection_hits_api* get_bible_hits(Tbible_reference_list_api* list, uint32_t work,
                                            uint32_t section);
  virtual bool is_bible_available(Tbible_reference_list_api* list, Tuint_array_api_base* works,
                                  Tuint_array_api_base* sections);
};

class ENGINE_INTERFACE Tcommentary_manager_api : public Tapi {
 public:
  virtual void get_note_list(const char* range, Tgeneric_reference_list_api* notes);
  virtual void refwork_get_note_list(uint32_t work, const char* range,
                                     Tgeneric_reference_list_api* notes);
  virtual void get_verse_range_note_list(uint32_t work, const char* range,
                                         Tgeneric_reference_list_api* notes);
  virtual void get_chapter_note_list(uint32_t work, const char* range,
                                     Tgeneric_reference_list_api* notes);
  virtual void get_book_note_list(uint32_t work, const char* range,
                                  Tgeneric_reference_list_api* notes);
  virtual bool has_multiple_notes(uint32_t verse_key);
  virtual void refwork_list(const char* range, uint32_t section, Tuint_array_api_base* ids);
  virtual void get_participation_list(Tuint_array_api_base* ids);
  virtual void set_participation_list(Tuint_array_api_base* ids);
  virtual void get_rw_search_list(Tuint_array_api_base* ids);
  virtual void set_rw_search_list(Tuint_array_api_base* ids, uint32_t first);
  virtual uint32_t find_nearest_key(uint32_t work, const char* range, bool* found);
};

class ENGINE_INTERFACE Tpathmarker_api : public Tapi {
 public:
  virtual bool is_available_for_extracted_topics(Tuint_array_api_base* works,
                                                 Tuint_array_api_base* sections, const char* text);
  virtual bool is_available_for_extracted_topics_in_reference_work(uint32_t work,
                                                                   uint32_t section,
                                                                   const char* text);
  virtual bool search_reference_work_for_extracted_topics(uint32_t work, uint32_t section,
                                                          const char* text,
                                                          Tsection_hits_api* hits,
                                                          uint32_t maximum);
  virtual bool is_pathmarker_available_for_type(uint32_t work, uint32_t section,
                                                Tuint_array_api_base* keys,
                                                Tuint_array_api_base* works,
                                                Tuint_array_api_base* sections);
  virtual bool search_reference_work(uint32_t work, uint32_t section, uint32_t source,
                                     uint32_t source_section, Tuint_array_api_base* keys,
                                     Tsection_hits_api* hits, uint32_t maximum);
};

// The engine's own commentary-manager wrapper: never ended by a client.
class ENGINE_INTERFACE Tengine_commentary_manager_api final : public Tcommentary_manager_api {
 public:
  void api_destroy() override {}
  void api_attach() override {}
  void api_detach() override {}
};

extern Tengine_commentary_manager_api& CommentaryManagerApi;
