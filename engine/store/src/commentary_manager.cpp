/*
 * Finds which notes of which commentary works belong to a verse or passage, and feeds both note
 * lists and the icons beside verses. Notes come at three levels: the book, the chapter, and a
 * range of verses reached through a lookup record kept per verse. The manager holds two lists of
 * works: the participation list answers the yes-or-no questions about a single verse, and the
 * search list drives get_note_list and refwork_list. The other queries are given the work by the
 * caller. Note lists are appended to and not cleared, so results of several calls can be gathered
 * in one.
 */
#include "engine_store/commentary_manager.h"

#include <algorithm>
#include <memory>

#include "engine_refs/bible_info.h"
#include "engine_refs/key_offset.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "kvutil/numarray.h"

namespace {

// The u32 words of a record; empty when the work has none.
std::vector<uint32_t> record_words(const Treference_work& work, uint32_t section, uint32_t key) {
  // The size is asked first, so a missing record gives an empty vector without a read. A failed
  // read gives the same result, and callers cannot tell the two apart.
  if (work.data_size(section, key) == 0) return {};
  Tscoped_blob blob;
  if (!work.read(section, key, blob.get())) return {};
  return words_of(blob.data(), blob.size());
}

bool has_record(uint32_t work, uint32_t section, uint32_t key) {
  const Treference_work w(work);
  return w.is_valid() && w.has_data(section, key);
}

// A note of one key of a section (book, chapter) or one stretch of Bible text.
Tgeneric_reference note(uint32_t work, uint32_t section, const Tkey_offset& first,
                        const Tkey_offset& last) {
  return Tgeneric_reference(work, section, first, last);
}

// Tests that the verse's lookup record is not empty; the indexes inside it are checked later, by
// each_range_note.
bool has_verse_notes(uint32_t work, uint32_t verse) {
  const Treference_work w(work);
  return w.is_valid() && w.data_size(SECTION_VERSE_RANGE_LOOKUP, verse) != 0;
}

bool has_chapter_note(uint32_t work, uint32_t verse) {
  return has_record(work, SECTION_CHAPTER_COMMENTARY, BibleInfo.chapter_of_verse(verse));
}

bool has_book_note(uint32_t work, uint32_t verse) {
  return has_record(work, SECTION_BOOK_COMMENTARY, BibleInfo.book_of_verse(verse));
}

}  // namespace

void Tcommentary_manager::initialize() {
  // Without the preferences store the participation list stays as it was.
  if (!PersistentDataManager) return;
  Tnumeric_array_base* list = nullptr;
  PersistentDataManager->get_reference_preferences("Commentary Participation", list);
  std::vector<uint32_t> ids;
  if (list) {
    // The ids are copied out before the list is released, since it is not used after DestroySelf.
    for (uint32_t i = 0; i < list->count(); ++i) ids.push_back((*list)[i]);
    list->DestroySelf();
  }
  set_participation_list(ids);
}

// Works that do not open are dropped here. The order of ids is kept, and so are repeats.
void Tcommentary_manager::set_participation_list(const std::vector<uint32_t>& ids) {
  rw_participation_list.clear();
  for (uint32_t id : ids)
    if (Treference_work(id).is_valid()) rw_participation_list.push_back(id);
}

// With a first work, that work leads and repeats are dropped: first = 7 with ids 3, 7, 3, 9 gives
// 7, 3, 9. With NO_FIRST_WORK the ids are taken exactly as given.
void Tcommentary_manager::set_rw_search_list(const std::vector<uint32_t>& ids, uint32_t first) {
  if (first == NO_FIRST_WORK) {
    rw_search_list = ids;
    return;
  }
  rw_search_list.assign(1, first);
  for (uint32_t id : ids)
    if (std::find(rw_search_list.begin(), rw_search_list.end(), id) == rw_search_list.end())
      rw_search_list.push_back(id);
}

void Tcommentary_manager::get_note_list(Tverse_range& range, Tgeneric_reference_list& notes) {
  for (uint32_t work : rw_search_list) refwork_get_note_list(work, range, notes);
}

// Walks the range verse by verse. Each verse's lookup record holds indexes into the work's range
// table, and add receives the index together with the packed passage stored there, so that each
// caller can choose which of the two its notes refer to. A passage named by the records of two
// verses is handed to add twice.
template <typename Add>
void Tcommentary_manager::each_range_note(uint32_t work, Tverse_range& range, Add add,
                                          bool chapter_notes, Tgeneric_reference_list& notes) {
  const Treference_work w(work);
  if (!w.is_valid() || !range.is_valid()) return;
  const std::vector<uint32_t> table = record_words(w, SECTION_GENERAL_DATA, GD_RANGE_TABLE);
  const uint32_t first = range.first_key();
  const uint32_t count = range.count();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t verse = first + i;
    const std::vector<uint32_t> indexes = record_words(w, SECTION_VERSE_RANGE_LOOKUP, verse);
    // The chapter step below is reached only from verses that have a lookup record.
    if (indexes.empty()) continue;
    for (uint32_t index : indexes)
      // An index beyond the range table belongs to a damaged work: it names no passage.
      if (index < table.size() && w.has_data(SECTION_VERSE_RANGE_COMMENTARY, index))
        add(index, table[index]);
    if (!chapter_notes) continue;
    const uint32_t chapter = BibleInfo.chapter_of_verse(verse);
    if (!w.has_data(SECTION_CHAPTER_COMMENTARY, chapter)) continue;
    const Tgeneric_reference chapter_note =
        note(work, SECTION_CHAPTER_COMMENTARY, Tkey_offset(chapter), Tkey_offset(chapter));
    // Verses of one chapter all lead to the same chapter note, so it is looked up in notes first
    // and appended once.
    if (notes.index(chapter_note) == Tgeneric_reference_list::NOT_FOUND) notes.append(chapter_note);
  }
}

void Tcommentary_manager::refwork_get_note_list(uint32_t work, Tverse_range& range,
                                                Tgeneric_reference_list& notes) {
  if (!range.is_valid()) return;
  const uint32_t book = BibleInfo.book_of_verse(range.first_key());
  const Tgeneric_reference book_note =
      note(work, SECTION_BOOK_COMMENTARY, Tkey_offset(book), Tkey_offset(book));
  // A range that is a whole book gets the book note alone; its verses are not walked.
  if (range.is_book()) {
    notes.append(book_note);
    return;
  }
  // Passage and chapter notes go in first and the book note last, so the list runs from the
  // particular to the general.
  each_range_note(
      work, range,
      [&](uint32_t, uint32_t stored) {
        // The table word holds a whole passage in packed form. The note then refers to the Bible
        // text from its first to its last verse, not to the commentary record.
        Tverse_range passage;
        passage.load_value(stored);
        notes.append(note(work, SECTION_BIBLE_TEXT, Tkey_offset(passage.first_key()),
                          Tkey_offset(passage.last_key())));
      },
      true, notes);
  if (has_record(work, SECTION_BOOK_COMMENTARY, book)) notes.append(book_note);
}

void Tcommentary_manager::get_verse_range_note_list(uint32_t work, Tverse_range& range,
                                                    Tgeneric_reference_list& notes) {
  // A whole-book range yields nothing here; get_book_note_list serves that case.
  if (!range.is_valid() || range.is_book()) return;
  each_range_note(
      work, range,
      [&](uint32_t, uint32_t stored) {
        Tverse_range passage;
        passage.load_value(stored);
        notes.append(note(work, SECTION_BIBLE_TEXT, Tkey_offset(passage.first_key(), 0),
                          Tkey_offset(passage.last_key(), 0)));
      },
      false, notes);
}

// Walks the same notes as get_verse_range_note_list but refers to the commentary record itself:
// the index serves as its key, with offset 1. Tcrossreference turns these keys into hits.
void Tcommentary_manager::get_verse_range_note_key_list(uint32_t work, Tverse_range& range,
                                                        Tgeneric_reference_list& notes) {
  if (!range.is_valid() || range.is_book()) return;
  each_range_note(
      work, range,
      [&](uint32_t index, uint32_t) {
        notes.append(note(work, SECTION_VERSE_RANGE_COMMENTARY, Tkey_offset(index, 1),
                          Tkey_offset(index, 1)));
      },
      false, notes);
}

void Tcommentary_manager::get_chapter_note_list(uint32_t work, Tverse_range& range,
                                                Tgeneric_reference_list& notes) {
  if (!range.is_valid() || range.is_book()) return;
  // Chapters are stepped through by number, so each chapter the range touches is tested once,
  // however many of its verses are in the range.
  const uint32_t last = BibleInfo.chapter_of_verse(range.last_key());
  for (uint32_t chapter = BibleInfo.chapter_of_verse(range.first_key()); chapter <= last;
       ++chapter)
    if (has_record(work, SECTION_CHAPTER_COMMENTARY, chapter))
      notes.append(
          note(work, SECTION_CHAPTER_COMMENTARY, Tkey_offset(chapter), Tkey_offset(chapter)));
}

void Tcommentary_manager::get_book_note_list(uint32_t work, Tverse_range& range,
                                             Tgeneric_reference_list& notes) {
  // Whole-book ranges are accepted here, unlike in the chapter and verse-range lists.
  if (!range.is_valid()) return;
  const uint32_t last = BibleInfo.book_of_verse(range.last_key());
  for (uint32_t book = BibleInfo.book_of_verse(range.first_key()); book <= last; ++book)
    if (has_record(work, SECTION_BOOK_COMMENTARY, book))
      notes.append(note(work, SECTION_BOOK_COMMENTARY, Tkey_offset(book), Tkey_offset(book)));
}

// Appends the works of the search list that have a note of the given level in the range. The break
// at the first verse that qualifies keeps a work from being added again for later verses.
void Tcommentary_manager::refwork_list(Tverse_range& range, uint32_t section,
                                       std::vector<uint32_t>& ids) {
  if (!range.is_valid()) return;
  const uint32_t first = range.first_key();
  const uint32_t count = range.count();
  for (uint32_t work : rw_search_list) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t verse = first + i;
      bool qualifies = false;
      // A section that is none of the three commentary levels ends the call at the first verse,
      // before anything has been added to ids.
      if (section == SECTION_BOOK_COMMENTARY)
        qualifies = has_book_note(work, first);
      else if (section == SECTION_CHAPTER_COMMENTARY)
        qualifies = has_chapter_note(work, verse);
      else if (section == SECTION_VERSE_RANGE_COMMENTARY)
        qualifies = has_verse_notes(work, verse);
      else
        return;
      if (qualifies) {
        ids.push_back(work);
        break;
      }
    }
  }
}

bool Tcommentary_manager::has_note(uint32_t work, const Tbible_reference_list& list,
                                   uint32_t section) {
  if (!list.is_valid()) return false;
  for (int i = 0; i < list.count(); ++i) {
    // Each reference is judged by its first verse alone.
    const uint32_t verse = list.at(i)->first_key();
    if ((section == SECTION_BOOK_COMMENTARY && has_book_note(work, verse)) ||
        (section == SECTION_CHAPTER_COMMENTARY && has_chapter_note(work, verse)) ||
        (section == SECTION_VERSE_RANGE_COMMENTARY && has_verse_notes(work, verse)))
      return true;
  }
  return false;
}

bool Tcommentary_manager::has_note(uint32_t verse_key, uint32_t work) {
  return has_verse_notes(work, verse_key);
}

bool Tcommentary_manager::has_note(uint32_t verse_key) {
  for (uint32_t work : rw_participation_list)
    if (has_verse_notes(work, verse_key) || has_chapter_note(work, verse_key) ||
        has_book_note(work, verse_key))
      return true;
  return false;
}

bool Tcommentary_manager::show_verse_icon(uint32_t verse_key) {
  return std::any_of(rw_participation_list.begin(), rw_participation_list.end(),
                     [&](uint32_t work) { return has_verse_notes(work, verse_key); });
}

bool Tcommentary_manager::show_chapter_icon(uint32_t verse_key) {
  return std::any_of(rw_participation_list.begin(), rw_participation_list.end(),
                     [&](uint32_t work) { return has_chapter_note(work, verse_key); });
}

bool Tcommentary_manager::show_book_icon(uint32_t verse_key) {
  return std::any_of(rw_participation_list.begin(), rw_participation_list.end(),
                     [&](uint32_t work) { return has_book_note(work, verse_key); });
}

// Counts levels of note, not passages: several passages on the verse in one work count as one,
// while a passage note and a chapter note make two. Counting stops once two are reached.
bool Tcommentary_manager::has_multiple_notes(uint32_t verse_key) {
  uint32_t notes = 0;
  for (size_t i = 0; i < rw_participation_list.size() && notes < 2; ++i) {
    const uint32_t work = rw_participation_list[i];
    notes += uint32_t(has_verse_notes(work, verse_key)) +
             uint32_t(has_chapter_note(work, verse_key)) + uint32_t(has_book_note(work, verse_key));
  }
  return notes >= 2;
}

// Returns the key of the range that meets the passage, or else of the last range starting at or
// before it; if all start later, the first range. It relies on the section's ranges being in order
// of their start. found is not written when the work does not open or has no ranges, so read it
// only when a key comes back.
uint32_t Tcommentary_manager::find_nearest_key(uint32_t work, const char* range_text,
                                               bool& found) {
  const Treference_work w(work);
  if (!w.is_valid()) return NO_KEY;
  const uint32_t base = w.first_key(SECTION_VERSE_RANGE_COMMENTARY);
  const uint32_t n =
      w.key_count(SECTION_VERSE_RANGE_COMMENTARY, base, w.last_key(SECTION_VERSE_RANGE_COMMENTARY));
  if (n == 0) return NO_KEY;
  const Tverse_range passage(range_text ? range_text : "");
  const uint32_t a = passage.first_key();
  const uint32_t b = passage.last_key();
  found = false;

  // The range at a position in range order; false when the position names no key.
  auto range_at = [&](uint32_t position, uint32_t& key, uint32_t& first, uint32_t& last) {
    key = w.index_to_key(SECTION_VERSE_RANGE_COMMENTARY, position, base);
    if (key == NO_KEY) return false;
    // The deleter releases the range through DestroySelf on leaving the lambda, after both keys
    // have been copied out.
    std::unique_ptr<Tverse_range_base, void (*)(Tverse_range_base*)> range(
        w.key_to_verse_range(key), [](Tverse_range_base* r) { r->DestroySelf(); });
    const auto* own = static_cast<const Tverse_range*>(range.get());
    first = own->first_key();
    last = own->last_key();
    return true;
  };
  // True when either end of the passage lies in the range: 10 to 20 is met by passage 18 to 25
  // through its start and by 5 to 12 through its end.
  auto holds = [&](uint32_t first, uint32_t last) {
    return (first <= a && a <= last) || (first <= b && b <= last);
  };

  // lo and hi bound the positions still open, p is the one being probed, and f tells that only hi
  // is left above p.
  uint32_t lo = 0, hi = n - 1, p = (n - 1) / 2, result = 0;
  bool f = false;
  // A search over ranges in order ends after about 2 log2(n) probes; a work whose ranges are
  // out of order must not keep it going for ever.
  for (uint32_t probes = 0;; ++probes) {
    uint32_t key, first, last;
    if (!range_at(p, key, first, last)) return NO_KEY;
    if (holds(first, last)) {
      found = true;
      return key;
    }
    // Positions have 32 bits, so log2(n) is at most 32; past the limit the current position is
    // taken.
    if (probes > 2 * 32 + 4) {
      result = p;
      break;
    }
    // This range starts after the passage, so the search goes down. Once lo is the direct
    // neighbour below p, there is nothing left between them and lo is the answer.
    if (first > a) {
      if (p == 0) {
        result = 0;
        break;
      }
      const uint32_t q = (lo + p) / 2;
      hi = p;
      if (p - 1 <= q && q == lo) {
        result = p - 1;
        break;
      }
      p = q;
    } else {
      const uint32_t q = (p + hi) / 2;
      if (q == n - 1) {
        result = n - 1;
        break;
      }
      if (f) {
        lo = p;
        p = hi;
      } else {
        // Halving rounds down, so p would never reach hi by itself. When p stands just below hi, f
        // makes the next round step onto hi. With n = 4 and a passage after all ranges, p runs 1,
        // 2, 2, 3 and the result is 3.
        if (hi - 1 <= q && q == p) f = true;
        lo = p;
        p = q;
      }
    }
  }
  // The chosen position may not have been probed, as when the search closes in on position 0, so
  // its range is read and tested here.
  uint32_t key, first, last;
  if (!range_at(result, key, first, last)) return NO_KEY;
  found = holds(first, last);
  return key;
}
