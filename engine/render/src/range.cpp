// The range-name table.
#include "engine_render/range.h"

#include "kvutil/uintconv.h"

// Keeps a process-wide table that maps range numbers to their names. The table is created when the
// library loads, filled by initialize and released by a static object at unload.
Iunsorted_string_table* Trange::_range_names = _create_unsrttbl(1, 1);

namespace {
// Releases the table when the library that holds it unloads (the engine is loaded and unloaded
// more than once in a process).
struct Range_names_release {
  // The check covers a table that could not be created. This object is defined after _range_names
  // in the same file, so the table pointer is already set when it is constructed.
  ~Range_names_release() {
    if (Iunsorted_string_table* table = Trange::range_names()) table->DestroySelf();
  }
} const range_names_release;
}  // namespace

Iunsorted_string_table* Trange::range_names() { return _range_names; }

// Fills the table with COUNT placeholder rows first, because replace addresses a row by its range
// number. Numbers without a name keep "*". A second call would append another COUNT rows, so it is
// meant to run once per table.
void Trange::initialize() {
  Iunsorted_string_table* table = _range_names;
  for (uint32_t i = 0; i < COUNT; ++i) table->add("*");
  struct Name {
    uint32_t id;
    const char* name;
  };
  static const Name names[] = {
      {COMMON, "COMMON"},
      {SHARED_WORDS, "SHARED_WORDS"},
      {LOCAL_WORDS, "LOCAL_WORDS"},
      {VERSE, "VERSE"},
      {CHAPTER, "CHAPTER"},
      {BOOK, "BOOK"},
      {VERSE_RANGE, "VERSE_RANGE"},
      {CONTROL, "CONTROL"},
      {TOPIC, "TOPIC"},
      {HELP, "HELP"},
      {STRONGS, "STRONGS"},
      {OUTLINE, "OUTLINE"},
      {MARKER, "MARKER"},
      {BITMAP, "BITMAP"},
      {PARAGRAPH_TYPE, "PARAGRAPH_TYPE"},
      {TEXT_TYPE, "TEXT_TYPE"},
      {PRIORITY, "PRIORITY"},
      {PARAMETER, "PARAMETER"},
      {VERSE_FORMAT, "VERSE_FORMAT"},
      {EMBEDDING_TYPE, "EMBEDDING_TYPE"},
      {ERROR_TEXT, "ERROR_TEXT"},
      {INFIX, "INFIX"},
      {PREFIX, "PREFIX"},
      {STANDALONE, "STANDALONE"},
      {SUFFIX, "SUFFIX"},
      {QUESTION_TEXT, "QUESTION_TEXT"},
      {HIDDEN_VERSE, "HIDDEN_VERSE"},
      {PHOTO, "PHOTO"},
      {REFERENCE_WORK, "REFERENCE_WORK"},
      {REFERENCE_WORK, "REFERENCE_WORK"},
      {LOCATION, "LOCATION"},
      {DATE_RANGE, "DATE_RANGE"},
      {LAUNCH, "LAUNCH"},
      {SYMBOL, "SYMBOL"},
      {NEW_ROW, "NEW_ROW"},
      {BEGIN_TABLE, "BEGIN_TABLE"},
      {END_TABLE, "END_TABLE"},
      {LOCAL_WORDS_EX, "LOCAL_WORDS_EX"},
      {37, "PAGE"},  // the converter's enumeration names no range between 36 and 46
      {INTERNAL_TEXT_TYPE, "INTERNAL_TEXT_TYPE"},
      {KEY, "KEY"},
      {INVALID, "INVALID"},
  };
  // Each name goes to the row of its id, so the order of the list above does not matter.
  for (const Name& n : names) table->replace(n.id, n.name);
}
