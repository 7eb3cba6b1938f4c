/*
 * Describes the sections of the engine: the name of each id and the way its contents are stored.
 * initialize_tables() spreads the rows of kSections over a names table, where the position is the
 * id, and several sets of ids. The queries read those shared tables and not the rows, so they
 * depend on that call having been made. A Tsection supplies an id to these lookups and can step
 * from one used id to the next. A static object releases the tables when the library unloads.
 */
#include "engine_refs/sections.h"

#include <cstring>
#include <string>

#include "engine_refs/text.h"

namespace {

// One row per used section. The kind is not stored anywhere as such: it decides which sets the id
// joins, and Tsection::kind() works it out again from them.
struct SectionRow {
  Tsection_id id;
  const char* name;
  Tsection_type kind;
};

// The section table in the engine's order; id 64 is not a used section.
const SectionRow kSections[] = {
    {SECTION_BIBLE_FOOTNOTES, "BIBLE_FOOTNOTES", TEXT},
    {SECTION_BIBLE_TEXT, "BIBLE_TEXT", TEXT},
    {SECTION_BITMAP_NAMES, "BITMAP_NAMES", CASE_INSENSITIVE},
    {SECTION_BITMAPS, "BITMAPS", BINARY},
    {SECTION_BOOK_COMMENTARY, "BOOK_COMMENTARY", TEXT},
    {SECTION_CHAPTER_COMMENTARY, "CHAPTER_COMMENTARY", TEXT},
    {SECTION_DICTIONARY_ENTRIES, "DICTIONARY_ENTRIES", CASE_INSENSITIVE},
    {SECTION_DICTIONARY_TEXT, "DICTIONARY_TEXT", TEXT},
    {SECTION_ENGLISHMANS, "ENGLISHMANS", TEXT},
    {SECTION_ERROR_TEXT, "ERROR_TEXT", CASE_INSENSITIVE},
    {SECTION_GENERAL_DATA, "GENERAL_DATA", BINARY},
    {SECTION_GENERAL_TEXT, "GENERAL_TEXT", TEXT},
    {SECTION_HELP_NAMES, "HELP_NAMES", CASE_INSENSITIVE},
    {SECTION_HELP_TEXT, "HELP_TEXT", TEXT},
    {SECTION_INSTALL_INFORMATION, "INSTALL_INFORMATION", BINARY},
    {SECTION_INTERLINEAR, "INTERLINEAR", BINARY},
    {SECTION_LOCAL_WORDS, "LOCAL_WORDS", CASE_SENSITIVE},
    {SECTION_MAP_DATA, "MAP_DATA", TEXT},
    {SECTION_MAP_NAMES, "MAP_NAMES", CI_UNSORTED},
    {SECTION_MAP_TEXT, "MAP_TEXT", TEXT},
    {SECTION_MARKER_NAMES, "MARKER_NAMES", CASE_INSENSITIVE},
    {SECTION_OUTLINE_NODES, "OUTLINE_NODES", BINARY},
    {SECTION_OUTLINE_TEXT, "OUTLINE_TEXT", TEXT},
    {SECTION_OUTLINE_TITLES, "OUTLINE_TITLES", CASE_INSENSITIVE},
    {SECTION_OUTLINE_XREFS, "OUTLINE_XREFS", CASE_INSENSITIVE},
    {SECTION_PARAGRAPH_TYPE_NAMES, "PARAGRAPH_TYPE_NAMES", CASE_INSENSITIVE},
    {SECTION_PARAGRAPH_TYPES, "PARAGRAPH_TYPES", BINARY},
    {SECTION_PHOTO_DATA, "PHOTO_DATA", TEXT},
    {SECTION_PHOTO_NAMES, "PHOTO_NAMES", CI_UNSORTED},
    {SECTION_PHOTO_TEXT, "PHOTO_TEXT", TEXT},
    {SECTION_REFERENCE_WORKS, "REFERENCE_WORKS", CASE_INSENSITIVE},
    {SECTION_STRING_TABLE_SUPPORT, "STRING_TABLE_SUPPORT", BINARY},
    {SECTION_STRONGS_TEXT, "STRONGS_TEXT", TEXT},
    {SECTION_TEXT_TYPE_NAMES, "TEXT_TYPE_NAMES", CASE_INSENSITIVE},
    {SECTION_TEXT_TYPES, "TEXT_TYPES", BINARY},
    {SECTION_TOKEN_FREQUENCY, "TOKEN_FREQUENCY", BINARY},
    {SECTION_TOKENS, "TOKENS", BINARY},
    {SECTION_TOPIC_EQUALITY, "TOPIC_EQUALITY", TEXT},
    {SECTION_TOPIC_INCLUDES, "TOPIC_INCLUDES", TEXT},
    {SECTION_TOPIC_LIST, "TOPIC_LIST", TEXT},
    {SECTION_TOPIC_NAMES, "TOPIC_NAMES", CASE_INSENSITIVE},
    {SECTION_TOPIC_TEXT, "TOPIC_TEXT", TEXT},
    {SECTION_TREASURY, "TREASURY", TEXT},
    {SECTION_VERSE_RANGE_COMMENTARY, "VERSE_RANGE_COMMENTARY", TEXT},
    {SECTION_VERSE_RANGE_LOOKUP, "VERSE_RANGE_LOOKUP", BINARY},
    {SECTION_QUESTION_TEXT, "QUESTION_TEXT", CASE_INSENSITIVE},
    {SECTION_KAR_CONTENTS, "KAR_CONTENTS", BINARY},
    {SECTION_EMBEDDED_CONTENT, "EMBEDDED_CONTENT", TEXT},
    {SECTION_KAR_OUTLINE_TITLES, "KAR_OUTLINE_TITLES", CASE_INSENSITIVE},
    {SECTION_KAR_OUTLINE_NODES, "KAR_OUTLINE_NODES", BINARY},
    {SECTION_LOCATIONS, "LOCATIONS", CASE_INSENSITIVE},
    {SECTION_TIMELINE_DATA, "TIMELINE_DATA", TEXT},
    {SECTION_TIMELINE_NAMES, "TIMELINE_NAMES", CI_UNSORTED},
    {SECTION_MAP_SCALE, "MAP_SCALE", BINARY},
    {SECTION_LAUNCH_PROGRAM_NAMES, "LAUNCH_PROGRAM_NAMES", CASE_INSENSITIVE},
    {SECTION_SYMBOL_NAMES, "SYMBOL_NAMES", CI_UNSORTED},
    {SECTION_SYMBOLS, "SYMBOLS", BINARY},
    {SECTION_LOCAL_WORDS_EX, "LOCAL_WORDS_EX", CASE_SENSITIVE},
    {SECTION_METRICS, "SECTION_METRICS", BINARY},
    {SECTION_BITMAP_FILE_NAMES, "BITMAP_FILE_NAMES", CI_UNSORTED},
    {SECTION_ANSWERS, "ANSWERS", TEXT},
    {SECTION_FOOTNOTE_TEXT, "FOOTNOTE_TEXT", TEXT},
    {SECTION_FOOTNOTE_SET_NAMES, "FOOTNOTE_SET_NAMES", CI_UNSORTED},
    {SECTION_FOOTNOTE_SET_TABLE, "FOOTNOTE_SET_TABLE", BINARY},
    {SECTION_GENEALOGY_NAMES, "GENEALOGY_NAMES", CI_UNSORTED},
    {SECTION_HARMONY, "HARMONY", BINARY},
    {SECTION_MACRO_NAMES, "MACRO_NAMES", CI_UNSORTED},
    {SECTION_MACRO_SOURCE, "MACRO_SOURCE", BINARY},
    {SECTION_PAGES, "PAGES", CASE_SENSITIVE},
    {SECTION_REMARKS, "REMARKS", CASE_SENSITIVE},
    {SECTION_SCRIPT_CODE, "SCRIPT_CODE", BINARY},
    {SECTION_SCRIPT_NAMES, "SCRIPT_NAMES", CI_UNSORTED},
    {SECTION_SCRIPT_SOURCE, "SCRIPT_SOURCE", BINARY},
    {SECTION_SONG_MUSIC, "SONG_MUSIC", BINARY},
    {SECTION_SONG_NAMES, "SONG_NAMES", CI_UNSORTED},
    {SECTION_SONG_NOTATION, "SONG_NOTATION", BINARY},
    {SECTION_SONG_TEXT, "SONG_TEXT", TEXT},
    {SECTION_VOLUME_NAMES, "SECTION_VOLUME_NAMES", CI_UNSORTED},
    {SECTION_VOLUMES, "SECTION_VOLUMES", BINARY},
    {SECTION_MEDIA, "SECTION_MEDIA", BINARY},
    {SECTION_MEDIA_NAMES, "SECTION_MEDIA_NAMES", CI_UNSORTED},
    {SECTION_TARGET_NAMES, "TARGET_NAMES", CI_UNSORTED},
    {SECTION_INDIRECTION_NAMES, "INDIRECTION_NAMES", CI_UNSORTED},
    {SECTION_INDIRECT, "INDIRECT", BINARY},
    {SECTION_HTML, "HTML", BINARY},
    {SECTION_HTML_NAMES, "HTML_NAMES", CI_UNSORTED},
    {SECTION_ADDITIONAL_NAMES, "ADDITIONAL_NAMES", CI_UNSORTED},
    {SECTION_ADDITIONAL_TEXT, "ADDITIONAL_TEXT", TEXT},
};

// A null set counts as empty, so a query on a set that could not be created answers false.
bool member(Tuintset_base* set, uint32_t id) { return set && set->contains(id); }

// Releases the engine-wide tables when the library unloads.
struct TablesRelease {
  ~TablesRelease() {
    // The pointers are tested because a table that could not be created is null.
    if (Tsection::_names) Tsection::_names->DestroySelf();
    for (Tuintset_base* set : {Tsection::_used, Tsection::_binary, Tsection::_string_table,
                               Tsection::_text, Tsection::_case_sensitive,
                               Tsection::_unsorted_table})
      if (set) set->DestroySelf();
  }
};

}  // namespace

// The pointers are const but the tables behind them are not: they are created here, when the
// library loads, and filled later by initialize_tables().
Iunsorted_string_table* const Tsection::_names = _create_unsrttbl(1, 1);
Tuintset_base* const Tsection::_used = _create_uintset_default();
Tuintset_base* const Tsection::_binary = _create_uintset_default();
Tuintset_base* const Tsection::_string_table = _create_uintset_default();
Tuintset_base* const Tsection::_text = _create_uintset_default();
Tuintset_base* const Tsection::_case_sensitive = _create_uintset_default();
Tuintset_base* const Tsection::_unsorted_table = _create_uintset_default();

namespace {
// Defined after the tables because statics of one file are initialized in order: once this object
// exists, so do they. It does its work in its destructor.
const TablesRelease tables_release;
}  // namespace

// Empties the tables before filling them, so a repeated call gives the same result and no doubled
// names.
void Tsection::initialize_tables() {
  _names->remove_all();
  for (Tuintset_base* set : {_used, _binary, _string_table, _text, _case_sensitive,
                             _unsorted_table})
    set->clear();
  // Gives each id below SECTION_COUNT a slot, so that a name can be placed at the position equal
  // to its id whatever the order of the rows. An id without a row keeps the "*".
  for (uint32_t i = 0; i < SECTION_COUNT; ++i) _names->add("*");
  for (const SectionRow& row : kSections) {
    _names->replace(row.id, row.name);
    *_used += row.id;
    // Sensitivity and sorting are recorded apart from the storage form below, so one id can be in
    // several sets. LOCAL_WORDS joins the used, case-sensitive and string-table sets; MAP_NAMES
    // joins the used, unsorted and string-table sets.
    if (row.kind == CASE_SENSITIVE || row.kind == CS_UNSORTED) *_case_sensitive += row.id;
    if (row.kind == CS_UNSORTED || row.kind == CI_UNSORTED) *_unsorted_table += row.id;
    // What is neither binary nor text is a string table, so the kinds that differ only in case and
    // sorting share one set.
    if (row.kind == BINARY)
      *_binary += row.id;
    else if (row.kind == TEXT)
      *_text += row.id;
    else
      *_string_table += row.id;
  }
}

// Reverses the sorting into sets. MAP_NAMES is in neither the binary nor the text set, is not
// case-sensitive and is unsorted, which gives CI_UNSORTED. An id that is in no set comes out as
// CASE_INSENSITIVE, so use is_valid() to tell whether it is a section at all.
Tsection_type Tsection::kind(uint32_t id) {
  if (member(_binary, id)) return BINARY;
  if (member(_text, id)) return TEXT;
  const bool cs = member(_case_sensitive, id);
  if (member(_unsorted_table, id)) return cs ? CS_UNSORTED : CI_UNSORTED;
  return cs ? CASE_SENSITIVE : CASE_INSENSITIVE;
}

// Takes over whatever id() returns for the name, which for null is 0xFFFFFFFF.
Tsection_api_base& Tsection::operator=(const char* name) {
  _id = Tsection_id(id(name));
  return *this;
}

Tsection_api_base& Tsection::operator=(const Tsection_api_base& other) {
  _id = Tsection_id(other.id());
  return *this;
}

// Accepts any number; is_valid() tells whether it is a used section.
Tsection_api_base& Tsection::operator=(uint32_t id) {
  _id = Tsection_id(id);
  return *this;
}

// Moves to the next used id and passes over gaps such as 64. After the last section it stops one
// past SECTION_LAST and stays there, which lets a loop end on that value.
Tsection_api_base& Tsection::operator++() {
  // Signed, so that the position before the first section is -1 and a step up from it starts at 0.
  int32_t id = int32_t(_id);
  if (id > int32_t(SECTION_LAST)) return *this;
  do {
    ++id;
  } while (id <= int32_t(SECTION_LAST) && !is_valid(uint32_t(id)));
  _id = Tsection_id(uint32_t(id));
  return *this;
}

// The mirror of ++: moves down to the previous used id and stops at -1, held as 0xFFFFFFFF.
// Further steps down leave it there.
Tsection_api_base& Tsection::operator--() {
  int32_t id = int32_t(_id);
  if (id < 0) return *this;
  do {
    --id;
  } while (id >= 0 && !is_valid(uint32_t(id)));
  _id = Tsection_id(uint32_t(id));
  return *this;
}

const char* Tsection::as_string() const {
  // One buffer serves all Tsection objects: the next call, even on another object, replaces the
  // text, so copy it if it must last.
  static std::string buffer;
  buffer = as_string(_id);
  return buffer.c_str();
}

// Writes into the caller's buffer, so later calls do not disturb the result.
void Tsection::as_string(char* buffer, uint32_t size) const { as_string(_id, buffer, size); }

// The names table holds no entry beyond id 88; those ids have the empty name text.
static const char* name_of(uint32_t id) {
  // An id inside the table but without a row gives its "*", not the empty text.
  return id < Tsection::_names->count() ? (*Tsection::_names)[id] : "";
}

const char* Tsection::as_string(uint32_t id) const {
  // Separate from the buffer of the overload without an id, but that overload calls this one. A
  // pointer returned here therefore lasts only until either of them runs again.
  static std::string buffer;
  buffer = name_of(id);
  return buffer.c_str();
}

void Tsection::as_string(uint32_t id, char* buffer, uint32_t size) const {
  refs_text::copy_bounded(name_of(id), buffer, size);
}

// The position of a name in the table is its section id, so a search by name gives the id
// directly. Null gives 0xFFFFFFFF.
uint32_t Tsection::id(const char* name) const {
  if (!name) return 0xFFFFFFFFu;
  return _names->index(name);
}

bool Tsection::is_binary(uint32_t id) const { return member(_binary, id); }
bool Tsection::is_case_sensitive(uint32_t id) const { return member(_case_sensitive, id); }
// The one query here that is true for ids outside its set: binary, text and unknown ids also count
// as sortable.
bool Tsection::can_sort(uint32_t id) const { return !member(_unsorted_table, id); }
bool Tsection::is_string_table(uint32_t id) const { return member(_string_table, id); }
bool Tsection::is_text(uint32_t id) const { return member(_text, id); }
// Only ids with a row in kSections are in the used set. ++ and -- rely on this to skip the gaps.
bool Tsection::is_valid(uint32_t id) const { return member(_used, id); }

Tsection_api_base* _create_section_default() { return new (std::nothrow) Tsection(); }
Tsection_api_base* _create_section_uint(uint32_t id) { return new (std::nothrow) Tsection(id); }
Tsection_api_base* _create_section_id(Tsection_id id) { return new (std::nothrow) Tsection(id); }
Tsection_api_base* _create_section_pchar(const char* name) {
  Tsection* section = new (std::nothrow) Tsection();
  // Assigned after construction, because the allocation may have returned null.
  if (section) *section = name;
  return section;
}
// Copies by id alone. A null source gives the first section.
Tsection_api_base* _copy_section(const Tsection_api_base* other) {
  return new (std::nothrow) Tsection(other ? other->id() : uint32_t(SECTION_FIRST));
}
