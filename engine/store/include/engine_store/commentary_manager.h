#pragma once
// The commentary manager: which notes the user's commentaries and study-note works hold for a
// Bible passage, and whether a verse, its chapter or its book shows a note icon.
//
// A commentary work keeps its notes in three sections:
//   4   book notes, keyed by book key
//   5   chapter notes, keyed by chapter key
//   43  verse-range notes, keyed by range index; section 44 (keyed by verse key) holds the
//       indexes of the ranges that cover the verse, and general-data item 31 the ranges
//       themselves, one u32 per index (first verse key << 16 | last verse key)
// Notes are reported as generic references:
//   book or chapter note   section 4 or 5, the book or chapter key (no offset) at both ends
//   range as a passage     section 1, its first and last verse keys (no offset, or offset 0)
//   range as its key       section 43, the range index with offset 1 at both ends
//
// Two lists of work ids drive it: the participating works (their notes raise icons) and the
// search list (their notes are listed for a passage).
#include <cstdint>
#include <vector>

#include "engine_refs/generic_reference_list.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/verse_range.h"

class Tcommentary_manager {
 public:
  // As the first id of set_rw_search_list: the list is taken as it is.
  static constexpr uint32_t NO_FIRST_WORK = 0xFFFFFFFEu;

  // Reads the participating works from the preference "Commentary Participation".
  void initialize();

  // Keeps the ids, in order, of the works that are open.
  void set_participation_list(const std::vector<uint32_t>& ids);
  const std::vector<uint32_t>& participation_list() const { return rw_participation_list; }
  // The ids as given (first == NO_FIRST_WORK), or the first id followed by the ids not yet in
  // the list.
  void set_rw_search_list(const std::vector<uint32_t>& ids, uint32_t first);
  const std::vector<uint32_t>& search_list() const { return rw_search_list; }

  // The notes of every search-list work for the range, in search order.
  void get_note_list(Tverse_range& range, Tgeneric_reference_list& notes);
  // A whole book gives its book note, looked up or not. Otherwise, verse by verse, each range
  // note covering the verse (once per verse that lists it) followed by the verse's chapter note
  // when not yet listed; then the book note of the range's first verse.
  void refwork_get_note_list(uint32_t work, Tverse_range& range, Tgeneric_reference_list& notes);
  // The range notes alone (nothing for a whole book), as passages with offset 0 or as their keys.
  void get_verse_range_note_list(uint32_t work, Tverse_range& range,
                                 Tgeneric_reference_list& notes);
  void get_verse_range_note_key_list(uint32_t work, Tverse_range& range,
                                     Tgeneric_reference_list& notes);
  // The chapter notes of the chapters the range spans (nothing for a whole book).
  void get_chapter_note_list(uint32_t work, Tverse_range& range, Tgeneric_reference_list& notes);
  // The book notes of the books the range spans.
  void get_book_note_list(uint32_t work, Tverse_range& range, Tgeneric_reference_list& notes);
  // Appends the id of each search-list work that has a note of the kind (section 4, 5 or 43)
  // for the range.
  void refwork_list(Tverse_range& range, uint32_t section, std::vector<uint32_t>& ids);

  // Whether the work has a note of the kind for the first verse of some range of the list.
  bool has_note(uint32_t work, const Tbible_reference_list& list, uint32_t section);
  // Whether the work has range notes for the verse.
  bool has_note(uint32_t verse_key, uint32_t work);
  // Whether some participating work has a range, chapter or book note for the verse.
  bool has_note(uint32_t verse_key);
  bool show_verse_icon(uint32_t verse_key);
  bool show_chapter_icon(uint32_t verse_key);
  bool show_book_icon(uint32_t verse_key);
  // Whether the participating works hold two notes or more for the verse, of any kind.
  bool has_multiple_notes(uint32_t verse_key);

  // The section-43 key whose range holds the first or the last verse of the passage (found set),
  // else the key of the nearest range before or after it (found false); 0xFFFFFFFF for a work
  // without range notes.
  uint32_t find_nearest_key(uint32_t work, const char* range_text, bool& found);

 private:
  // Appends the range notes of the verses of the range, through `add` (work, range index, the
  // range's stored value).
  template <typename Add>
  void each_range_note(uint32_t work, Tverse_range& range, Add add, bool chapter_notes,
                       Tgeneric_reference_list& notes);

  std::vector<uint32_t> rw_participation_list;
  std::vector<uint32_t> rw_search_list;
};
