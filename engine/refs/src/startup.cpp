/*
 * Brings up the reference tables from the persistent data manager. initialize_references remembers
 * the manager and sets up the section tables, then initialize_bible_info points one static
 * settings object at the manager and hands BibleInfo copies of three range tables. Only when that
 * succeeds are the Strong's numbers set up, through references_pdm. Failures come back as a TUEC
 * whose Code is not 0; a canon or Strong's table already in place is kept.
 */
#include "engine_refs/startup.h"

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "kvpdm/pdm.h"
#include "kvutil/blobarray.h"

std::string Tpdm_bible_settings::book_names(uint32_t book) {
  const char* names = pdm_->book_names(book);
  return names ? names : "";
}

void Tpdm_bible_settings::set_book_names(uint32_t book, const std::string& names) {
  pdm_->set_book_names(book, names.c_str());
}

std::string Tpdm_bible_settings::category_names() {
  const char* names = pdm_->category_names();
  return names ? names : "";
}

void Tpdm_bible_settings::set_category_names(const std::string& names) {
  pdm_->set_category_names(names.c_str());
}

uint32_t Tpdm_bible_settings::read_integer(bool application, uint32_t work, const char* name) {
  return pdm_->read_integer(application, work, name);
}

void Tpdm_bible_settings::write_integer(bool application, uint32_t work, const char* name,
                                        uint32_t value) {
  pdm_->write_integer(application, work, name, value);
}

uint32_t Tpdm_bible_settings::default_verse_format() { return pdm_->default_verse_format(); }

void Tpdm_bible_settings::begin_reads() {
  if (pdm_) pdm_->begin_settings_read();
}

void Tpdm_bible_settings::end_reads() {
  if (pdm_) pdm_->end_settings_read();
}

// Uses up the given table: it is destroyed on each path, and the caller owns the copy it gets
// back. An invalid table or a different count gives null, so 66 entries where 67 are asked for are
// refused.
Trangetbl_base* take_range_table(Trangetbl_base* table, uint32_t count) {
  if (!table) return nullptr;
  Trangetbl_base* copy =
      table->is_valid() && table->count() == count ? _copy_rangetbl(table) : nullptr;
  table->DestroySelf();
  return copy;
}

namespace {
Tpersistent_data_manager_base* engine_pdm = nullptr;
}  // namespace

Tpersistent_data_manager_base* references_pdm() { return engine_pdm; }

TUEC initialize_bible_info(Tpersistent_data_manager_base* pdm) {
  const TUEC damaged{FACILITY_PDM, PDM_DAMAGED_FILE};
  // The settings the Bible information reads through follow the current manager, also when the
  // canon is kept from an earlier start: the engine's globals built again (as a new load does)
  // free the manager the settings held.
  static Tpdm_bible_settings settings(nullptr);
  if (pdm) {
    engine_pdm = pdm;
    settings = Tpdm_bible_settings(pdm);
  }
  if (BibleInfo.is_initialized()) return TUEC{FACILITY_PDM, PDM_SUCCESS};
  if (!pdm) return damaged;
  try {
    TUEC error = pdm->get_last_error();
    if (error.Code != 0) return error;
    const uint32_t chapter_count = pdm->chapter_count();
    if ((error = pdm->get_last_error()).Code != 0) return error;
    Trangetbl_base* chapter_in_book = take_range_table(pdm->chapters_in_book(), 67);
    // Until BibleInfo.initialize takes the copies they belong to this function, so each early
    // return has to destroy those made so far.
    if ((error = pdm->get_last_error()).Code != 0) {
      if (chapter_in_book) chapter_in_book->DestroySelf();
      return error;
    }
    Trangetbl_base* verse_in_book = take_range_table(pdm->verses_in_book(), 67);
    if ((error = pdm->get_last_error()).Code != 0) {
      if (chapter_in_book) chapter_in_book->DestroySelf();
      if (verse_in_book) verse_in_book->DestroySelf();
      return error;
    }
    // One entry more than there are chapters: a chapter count of 10 asks for a table of 11.
    Trangetbl_base* verse_in_chapter = take_range_table(pdm->verses_in_chapter(), chapter_count + 1);
    error = pdm->get_last_error();
    // A refused table leaves a null copy without an error code, so nulls are tested too and
    // reported as damaged.
    if (error.Code != 0 || !chapter_in_book || !verse_in_book || !verse_in_chapter) {
      for (Trangetbl_base* table : {chapter_in_book, verse_in_book, verse_in_chapter})
        if (table) table->DestroySelf();
      return error.Code != 0 ? error : damaged;
    }
    // BibleInfo owns the tables from here, also when it refuses them.
    BibleInfo.initialize(chapter_count, chapter_in_book, verse_in_book, verse_in_chapter,
                         &settings);
  } catch (const Xlarkmoor&) {
    // A read that failed on the manager's side (damaged records) keeps the manager's pair.
    const TUEC error = pdm->get_last_error();
    // Code must not be 0 here, or the caller would take the failure for success; the all-ones pair
    // covers a manager without an error.
    return error.Code != 0 ? error : TUEC{0xFFFFFFFFu, 0xFFFFFFFFu};
  }
  return TUEC{FACILITY_PDM, PDM_SUCCESS};
}

TUEC initialize_references(Tpersistent_data_manager_base* pdm) {
  if (pdm) engine_pdm = pdm;
  Tsection::initialize_tables();
  // Also with the canon kept from an earlier start: its settings then follow the new manager.
  const TUEC bible = initialize_bible_info(pdm);
  if (bible.Code != 0) return bible;
  if (Tstrongs_number::is_initialized()) return TUEC{FACILITY_PDM, PDM_SUCCESS};
  if (!engine_pdm) return TUEC{FACILITY_PDM, PDM_DAMAGED_FILE};
  try {
    // base_initialize gets the manager from references_pdm, so engine_pdm must be set by now. It
    // only remembers the manager: the Strong's records are read and checked at first use, so
    // damaged ones do not show here.
    if (!Tstrongs_number::is_initialized()) Tstrongs_number().base_initialize();
  } catch (const Xlarkmoor&) {
    const TUEC error = engine_pdm->get_last_error();
    return error.Code != 0 ? error : TUEC{0xFFFFFFFFu, 0xFFFFFFFFu};
  }
  return TUEC{FACILITY_PDM, PDM_SUCCESS};
}
