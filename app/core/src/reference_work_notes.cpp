// The catalogue entry's questions about notes and verses: the engine's commentary manager for
// the work's notes, the Bible information service for books and their verses.
#include <stdexcept>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"
#include "engine_api/reference_service_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/generic_reference_list.h"
#include "foundation/data_kinds.h"
#include "rwapi/reference_work_api.h"

namespace app_core {

namespace {

using namespace foundation;

Tcommentary_manager_api& commentary_manager() {
  Tcommentary_manager_api* manager = Get_Engine().commentary_manager();
  if (!manager) throw ENo_Engine();
  return *manager;
}

Tgeneric_reference_list_api* new_note_list() {
  Tgeneric_reference_list_api* notes = Get_Engine().generic_reference_list();
  if (!notes) throw EApi("The engine could not make a reference list");
  return notes;
}

// The book of a Bible key, as the service's number; 0xFFFFFFFF for no verse.
uint32_t book_of(uint32_t key, uint32_t& chapter) {
  // The key is first turned into reference text, and the service then reads book and chapter back
  // from that text. An empty text skips the service and leaves the chapter at 0.
  const std::string text = Bible_Reference_Text(key, 0);
  uint32_t first_book = NO_KEY, last_book = 0, first_chapter = 0, last_chapter = 0, first_verse = 0, last_verse = 0;
  if (!text.empty())
    Bible_Info().Bible_Range_Information(text, first_book, last_book, first_chapter, last_chapter, first_verse,
                                         last_verse);
  chapter = first_chapter;
  return text.empty() ? NO_KEY : first_book;
}

}  // namespace

// The caller owns the returned list and must release it with Destroy_Engine_Object. The list may
// be empty, but it is not null, because failing to make one throws.
Tgeneric_reference_list_api* TReference_Work_Info::Commentary_Notes(const std::string& reference) const {
  Tgeneric_reference_list_api* notes = new_note_list();
  try {
    // The manager is fetched inside the try block, so that the new list is also released when
    // there is no engine manager.
    commentary_manager().refwork_get_note_list(uint32_t(engine_index_), reference.c_str(), notes);
  } catch (...) {
    Destroy_Engine_Object(notes);
    throw;
  }
  return notes;
}

bool TReference_Work_Info::Has_Note(int32_t key, uint8_t kind) const {
  // The kind is checked before the key, so a wrong kind throws even when the key is -1.
  if (kind != DK_Commentary_Book && kind != DK_Commentary_Chapter && kind != DK_Commentary_Verse)
    throw std::invalid_argument("Invalid data kind passed to TReference_Work_Info.Has_Note");
  if (key == -1) return false;
  uint32_t chapter = 0;
  const uint32_t book = book_of(uint32_t(key), chapter);
  if (book == NO_KEY) return false;
  const std::string book_text = Bible_Book_Text(book);
  Tgeneric_reference_list_api* notes = new_note_list();
  bool found = false;
  try {
    Tcommentary_manager_api& manager = commentary_manager();
    const uint32_t work = uint32_t(engine_index_);
    // Each kind asks with a different width of reference. For a verse in chapter 3 of a book whose
    // text is "Genesis", the book query sends "Genesis", the chapter query "Genesis 3", and the
    // verse query the full reference text of the key.
    if (kind == DK_Commentary_Book)
      manager.get_book_note_list(work, book_text.c_str(), notes);
    else if (kind == DK_Commentary_Chapter)
      manager.get_chapter_note_list(work, (book_text + " " + std::to_string(chapter)).c_str(), notes);
    else
      manager.get_verse_range_note_list(work, Bible_Reference_Text(uint32_t(key)).c_str(), notes);
    // Only the count matters here, so the list is released on both the normal and the failing path
    // and does not leave this method.
    found = notes->api_count() > 0;
  } catch (...) {
    Destroy_Engine_Object(notes);
    throw;
  }
  Destroy_Engine_Object(notes);
  return found;
}

// On success key holds a verse the work has, unchanged if it was there already; on failure key is
// left as it came. The search stays inside the book of the key.
bool TReference_Work_Info::Find_Nearest_Verse(uint32_t& key) const {
  if (Has_Data(DK_Bible, key)) return true;
  uint32_t chapter = 0;
  const uint32_t book = book_of(key, chapter);
  if (book == NO_KEY || !Has_Kind(DK_Bible)) return false;
  const std::string book_text = Bible_Book_Text(book, 0);
  const uint32_t first = Bible_Info().First_Verse_In_Book(book_text), last = Bible_Info().Last_Verse_In_Book(book_text);
  const uint32_t prior = Prior_Key(DK_Bible, key);
  // The earlier verse wins whenever it lies in the same book, even if a later one is closer: with
  // key 100, a prior key of 92 and a next key of 101, the result is 92 if the book starts at 92 or
  // before. The two special key values mean that there is no usable neighbour.
  if (prior != NO_KEY && prior != PAST_LAST_KEY && prior >= first && prior < key) {
    key = prior;
    return true;
  }
  const uint32_t next = Next_Key(DK_Bible, key);
  // Reached only when nothing earlier in the book will do; the upper bound keeps the result from
  // running into the following book.
  if (next != NO_KEY && next != PAST_LAST_KEY && next > key && next <= last) {
    key = next;
    return true;
  }
  return false;
}

bool TReference_Work_Info::Has_Verse_Data(uint8_t kind, uint32_t key) const {
  switch (kind) {
    case DK_Bible:
    case DK_Interlinear:
    case DK_Treasury: {
      if (Has_Data(kind, key)) return true;
      // The search writes its result into this copy, as only the yes or no is wanted. It looks for
      // Bible data whichever of the three kinds was asked about.
      uint32_t nearest = key;
      return Find_Nearest_Verse(nearest);
    }
    case DK_Commentary_Verse: {
      // An empty list is still a list, so the answer comes from its count, and the list belongs to
      // this method and must be released.
      Tgeneric_reference_list_api* notes = Commentary_Notes(Bible_Reference_Text(key));
      const bool any = notes->api_count() > 0;
      Destroy_Engine_Object(notes);
      return any;
    }
    default: return false;
  }
}

}  // namespace app_core
