/*
 * Connects Bible passages with the content of works in both directions: from a place in a work to
 * the passages it concerns, and from passages to the hits in a work. Sections keyed by verse are
 * answered by a direct lookup, commentary sections through Tcommentary_manager, and the rest by
 * searching the content embedded in the text. Context and hit queries share one searcher and the
 * work handle behind it, so point_at has to move both to the right work before each use.
 * is_bible_available builds a searcher of its own and leaves the shared one where it is.
 */
#include "engine_store/crossreference.h"

#include "engine_refs/reference_list.h"
#include "engine_refs/verse_range.h"
#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"

namespace {

constexpr int32_t CONTENT_HIT_LIMIT = 1024;

// The first verse key of each passage of the list.
std::vector<uint32_t> first_keys(Tbible_reference_list_base* ranges) {
  // A null list gives no keys, and null entries are skipped.
  std::vector<uint32_t> keys;
  for (int i = 0; ranges && i < ranges->count(); ++i) {
    const auto* range = static_cast<const Tverse_range*>((*ranges)[i]);
    if (range) keys.push_back(range->first_key());
  }
  return keys;
}

}  // namespace

bool is_bible_keyed_section(uint32_t section) {
  return section == SECTION_BIBLE_TEXT || section == SECTION_INTERLINEAR ||
         section == SECTION_TREASURY;
}

bool is_commentary_section(uint32_t section) {
  return section == SECTION_BOOK_COMMENTARY || section == SECTION_CHAPTER_COMMENTARY ||
         section == SECTION_VERSE_RANGE_COMMENTARY;
}

// The commentary manager is borrowed and may be null; the searcher is owned and released in the
// destructor.
Tcrossreference::Tcrossreference(Tcommentary_manager* commentaries)
    : _commentaries(commentaries), _embedded_content(create_embedded_content_default()) {
  if (_embedded_content) _embedded_content->set_uintconverter(UintConverter);
}

Tcrossreference::~Tcrossreference() {
  // Members are destroyed after this body, so the searcher goes while the work in _handle still
  // exists.
  if (_embedded_content) _embedded_content->DestroySelf();
}

void Tcrossreference::point_at(Tembedded_content_base* searcher,
                               std::unique_ptr<Treference_work>& handle, uint32_t work) {
  if (!searcher) return;
  // The converter is set by the engine's start-up, after the global objects are made.
  searcher->set_uintconverter(UintConverter);
  // The searcher already stands on this work, so its loaded state is kept.
  if (handle && handle->id() == work) return;
  // The searcher writes what it holds through the old handle before it takes the new one.
  auto fresh = std::make_unique<Treference_work>(work);
  searcher->reload(fresh.get());
  handle = std::move(fresh);
}

// Starts with the passage that the key itself stands for, then lets the searcher add what the text
// at the offset refers to. The returned list is newly made, possibly empty, and passes to the
// caller.
Tbible_reference_list_base* Tcrossreference::get_bible_context(uint32_t work, uint32_t section,
                                                               uint32_t key, uint32_t offset) {
  point_at(_embedded_content, _handle, work);
  auto* list = new Cbible_reference_list();
  const Treference_work w(work);
  if (is_bible_keyed_section(section)) {
    Tverse_range verse(key, key);
    list->append(&verse);
  } else if (section == SECTION_VERSE_RANGE_COMMENTARY && w.is_valid()) {
    Tverse_range_base* range = w.key_to_verse_range(key);
    if (range) {
      list->append(range);
      range->DestroySelf();
    }
  }
  if (_embedded_content)
    _embedded_content->get_bible_context(list, work, Tsection_id(section), key, offset);
  return list;
}

// Verse-keyed sections are tested at the first verse of each passage, while commentary sections
// use the whole passage. The caller receives the new hit list, which may be empty.
Tsection_hits_base* Tcrossreference::get_bible_hits(Tbible_reference_list_base* ranges,
                                                    uint32_t work, uint32_t section) {
  auto* hits = new Csection_hits();
  std::vector<uint32_t> keys;
  const Treference_work w(work);
  for (int i = 0; ranges && i < ranges->count(); ++i) {
    auto* range = static_cast<Tverse_range*>((*ranges)[i]);
    if (!range) continue;
    const uint32_t key = range->first_key();
    keys.push_back(key);
    if (is_bible_keyed_section(section)) {
      if (w.is_valid() && w.has_data(section, key))
        *hits += Tsection_hit(work, Tsection_id(section), key, 0, 0);
    } else if (is_commentary_section(section) && _commentaries) {
      Tgeneric_reference_list notes;
      if (section == SECTION_BOOK_COMMENTARY)
        _commentaries->get_book_note_list(work, *range, notes);
      else if (section == SECTION_CHAPTER_COMMENTARY)
        _commentaries->get_chapter_note_list(work, *range, notes);
      else
        _commentaries->get_verse_range_note_key_list(work, *range, notes);
      for (uint32_t n = 0; n < notes.count(); ++n) {
        const Tkey_offset& first = notes[n].first_value();
        // An offset that is negative when read as signed becomes 0, so 0xFFFFFFFF gives 0, while
        // the offset 1 of a verse-range note is kept.
        const uint32_t o = int32_t(first.offset) < 0 ? 0 : first.offset;
        hits->append(Tsection_hit(work, Tsection_id(section), first.key, o, o));
      }
    }
  }
  // Does nothing for the sections handled in the loop, so no hit is added twice.
  _add_bible_content(keys, work, section, hits);
  return hits;
}

void Tcrossreference::_add_bible_content(const std::vector<uint32_t>& keys, uint32_t work,
                                         uint32_t section, Tsection_hits_base* hits) {
  if (is_bible_keyed_section(section) || is_commentary_section(section) || !_embedded_content)
    return;
  point_at(_embedded_content, _handle, work);
  Cbible_reference_list verses;
  for (uint32_t key : keys) {
    Tverse_range verse(key, key);
    verses.append(&verse);
  }
  _embedded_content->search(&verses, Tsection_id(section), hits, CONTENT_HIT_LIMIT);
}

// works and sections are read in pairs, and surplus entries of the longer one are ignored. The
// first pair with any content for the passages ends the search.
bool Tcrossreference::is_bible_available(Tbible_reference_list_base* ranges,
                                         const std::vector<uint32_t>& works,
                                         const std::vector<uint32_t>& sections) {
  const std::vector<uint32_t> keys = first_keys(ranges);
  Tbible_reference_list list;
  for (int i = 0; ranges && i < ranges->count(); ++i) {
    const auto* range = static_cast<const Tverse_range*>((*ranges)[i]);
    if (range) list.append(*range);
  }
  // Declared before the searcher so that it is destroyed after it; the searcher starts on work 0
  // until point_at gives it a real one.
  std::unique_ptr<Treference_work> handle = std::make_unique<Treference_work>(0);
  Tembedded_content searcher(handle.get(), UintConverter, nullptr);
  for (size_t i = 0; i < works.size() && i < sections.size(); ++i) {
    const uint32_t w = works[i];
    const uint32_t s = sections[i];
    const Treference_work work(w);
    if (!work.is_valid()) continue;
    if (is_bible_keyed_section(s)) {
      for (uint32_t key : keys)
        if (work.has_data(s, key)) return true;
    } else if (is_commentary_section(s)) {
      if (_commentaries && _commentaries->has_note(w, list, s)) return true;
    } else if (s == SECTION_DICTIONARY_TEXT) {
      if (PathmarkQuestion->hidden_verse_available(w, SECTION_BIBLE_TEXT, keys, w, s)) return true;
    }
    // Reached by every kind of section whose direct test found nothing, so embedded content can
    // still make the pair count.
    point_at(&searcher, handle, w);
    // One hit settles the question, hence the limit of 1.
    Csection_hits found;
    if (searcher.search(ranges, Tsection_id(s), &found, 1) > 0) return true;
  }
  return false;
}
