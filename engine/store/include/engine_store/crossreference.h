#pragma once
// Cross references between Bible passages and the places of reference works:
//   get_bible_context   the passages a place of a work speaks of
//   get_bible_hits      the places of a work and section that belong to passages
//   is_bible_available  whether any of a list of (work, section) pairs has something for them
// Bible-keyed sections (1, 15, 42) are answered from the work's keys (the first verse of each
// passage only), commentary sections (4, 5, 43) through the commentary manager, every other
// section through the embedded content of the work. Whether a dictionary text section (7) has
// something for passages is asked of the automatic cross references (Pathmark) first.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine_api/bible_reference_list.h"
#include "engine_refs/section_hits.h"
#include "engine_store/commentary_manager.h"
#include "engine_store/embedded_content.h"
#include "engine_store/reference_work.h"

class Tcrossreference {
 public:
  explicit Tcrossreference(Tcommentary_manager* commentaries);
  ~Tcrossreference();
  Tcrossreference(const Tcrossreference&) = delete;
  Tcrossreference& operator=(const Tcrossreference&) = delete;

  // A new list (the caller's): the verse of a Bible-keyed key, the range of a section-43 key,
  // and what the embedded content says of the place.
  Tbible_reference_list_base* get_bible_context(uint32_t work, uint32_t section, uint32_t key,
                                                uint32_t offset);
  // A new hit list (the caller's).
  Tsection_hits_base* get_bible_hits(Tbible_reference_list_base* ranges, uint32_t work,
                                     uint32_t section);
  // works[i] and sections[i] are pairs; works that are not open are skipped.
  bool is_bible_available(Tbible_reference_list_base* ranges, const std::vector<uint32_t>& works,
                          const std::vector<uint32_t>& sections);
  // The embedded-content hits (at most 1024) of the verses of the keys, for the sections that
  // are neither Bible-keyed nor commentary.
  void _add_bible_content(const std::vector<uint32_t>& keys, uint32_t work, uint32_t section,
                          Tsection_hits_base* hits);

 private:
  // Points the searcher at the work (reading its ranges when it is another work).
  static void point_at(Tembedded_content_base* searcher, std::unique_ptr<Treference_work>& handle,
                       uint32_t work);

  Tcommentary_manager* _commentaries;
  Tembedded_content_base* _embedded_content;
  std::unique_ptr<Treference_work> _handle;
};

bool is_bible_keyed_section(uint32_t section);
bool is_commentary_section(uint32_t section);
