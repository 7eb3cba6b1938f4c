#pragma once
// Compiled text: the stored form of every record of a text section (Bible text, commentary,
// dictionary, topic, help and the other text sections).
//
// A record is a code array: each code one variable-length unsigned integer of the kvutil stream
// (kvutil/stream.h: values 0-149 take 1 byte, up to 26517 2 bytes, larger values 3, 4 or 5), one
// after the other, with no count and no terminator; the record's length delimits it. An empty code
// array is stored as an empty record.
//
// A code is (range, index) folded into one number by the unsigned-integer converter
// (kvutil/uintconv.h): the 51 ranges lie end to end in id order, and code = first code of the
// range + index. SHARED_WORDS is as long as the engine's shared-word table, so every code above it
// depends on that table: a record is read with the table it was written with, and the table never
// changes once works are compiled with it.
//
// Common values: a work keeps up to 150 full codes, its most frequent. Before a code array is
// stored, each code equal to one of them is replaced by its position (0 to 149, one byte each);
// after reading, each code below the number of common values goes back to the common value. A
// code left in the COMMON range after that is no item: readers skip it.
//
// What follows each code, and what the controls (range CONTROL) are, is listed below; the
// meaning and first code of each range are in doc/formats/compiled_text.md. Worked example: with
// the frozen 12613 shared words and no common values, the shared word 6176 ("John") followed by
// PARAMETER 1 (capitalised) is the codes 6326 and 846555, stored as AE 20 FE 83 0B 45.
#include <cstdint>

#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/uintconv.h"

// Ranges without a name in the converter's enumeration.
enum : uint32_t {
  RANGE_PAGE = 37,
  RANGE_MACRO = 38,
  RANGE_SCRIPT = 39,
  RANGE_FOOTNOTE = 40,
  RANGE_SONG = 41,
  RANGE_LINK = 42,
  RANGE_TARGET = 43,
  RANGE_GOTO_PAGE = 44,
  RANGE_MEDIA = 45,
};

// The number of common values a work can have, and the width of the COMMON range.
constexpr uint32_t COMMON_VALUE_COUNT = 150;

// Control numbers (range CONTROL). 0 to 7 are items of the text; 8 to 39 markers for the
// renderer. Following codes: rectangle 4 PARAMETER codes and any number of TOPIC codes; scale 2
// PARAMETER; characters PREFIX codes and one closing SUFFIX; phrase 2 PARAMETER; search flags,
// chapter, annotation, content begin and end, begin cell 1 PARAMETER each.
enum Tcontrol : uint32_t {
  CONTROL_NOP = 0,
  CONTROL_RECTANGLE = 1,
  CONTROL_SCALE = 2,
  CONTROL_CHARACTERS = 3,
  CONTROL_ADDITIONAL = 4,
  CONTROL_GENERAL = 5,
  CONTROL_PHRASE = 6,
  CONTROL_MARK = 7,
  CONTROL_SEARCH_FLAG = 8,
  CONTROL_SEARCH_FLAG_END = 9,
  CONTROL_CHAPTER = 10,
  CONTROL_MERGE_START = 11,
  CONTROL_MERGE_STOP = 12,
  CONTROL_ANNOTATION = 13,
  CONTROL_TAB = 14,
  CONTROL_NEW_LINE = 15,
  CONTROL_BEGIN_POPUP_LIST = 16,
  CONTROL_END_POPUP_LIST = 17,
  CONTROL_BEGIN_HIDDEN = 18,
  CONTROL_END_HIDDEN = 19,
  CONTROL_BEGIN_HYPERTEXT = 20,
  CONTROL_END_HYPERTEXT = 21,
  CONTROL_CONTENT_BEGIN = 22,
  CONTROL_CONTENT_END = 23,
  CONTROL_BEGIN_CELL = 24,
  CONTROL_END_CELL = 25,
  CONTROL_BEGIN_AUTOTAG_DISABLE = 26,
  CONTROL_END_AUTOTAG_DISABLE = 27,
  CONTROL_NEW_ROW = 28,
  CONTROL_BEGIN_TABLE = 29,
  CONTROL_END_TABLE = 30,
  CONTROL_HORIZONTAL_LINE = 31,
  CONTROL_BEGIN_LESSON = 32,
  CONTROL_ENGLISH = 33,
  CONTROL_GREEK = 34,
  CONTROL_HEBREW = 35,
  CONTROL_TRANSLITERATED_GREEK = 36,
  CONTROL_TRANSLITERATED_HEBREW = 37,
  CONTROL_TRANSLITERATED_SEMITIC = 38,
  CONTROL_TRANSLITERATED = 39,
};

// VERSE_FORMAT values: how the next Bible reference is shown.
enum : uint32_t { VERSE_FORMAT_VERSE_ONLY = 31, VERSE_FORMAT_CHAPTER_VERSE = 32 };

// The code array of a stored record: every code up to the record's end (the array is emptied
// first). A last code cut short by the record's end reads with its missing bytes as 0.
void read_code_array(Tblob_base* record, Tnumeric_array_base& codes);
// The stored record of a code array (the blob is emptied first).
void write_code_array(const Tnumeric_array_base& codes, Tblob_base* record);
