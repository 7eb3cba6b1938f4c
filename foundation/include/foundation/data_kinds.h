#pragma once
// Data kinds: the sorts of content that the program shows in its windows, their families and
// the two maps between data kinds and the engine's section ids.
#include <cstdint>
#include <string_view>
#include "foundation/export.h"

namespace foundation {

enum TData_Kind : uint8_t {
  DK_Unknown = 0,
  DK_Additional_Text = 1,
  DK_Additional_Names = 2,
  DK_Bible = 3,
  DK_Bitmap = 4,
  DK_Book = 5,
  DK_Commentary = 6,
  DK_Commentary_Book = 7,
  DK_Commentary_Chapter = 8,
  DK_Commentary_Verse = 9,
  DK_Dictionary = 10,
  DK_Encyclopedia = 11,
  DK_Englishmans = 12,
  DK_Footnote = 13,
  DK_Genealogy = 14,
  DK_Help = 15,
  DK_Interlinear = 16,
  DK_Lexicon = 17,
  DK_Launch = 18,
  DK_Location = 19,
  DK_Macro = 20,
  DK_Map = 21,
  DK_Map_Legend = 22,
  DK_Photo = 23,
  DK_Photo_Legend = 24,
  DK_Script = 25,
  DK_Script_Source = 26,
  DK_Song = 27,
  DK_Song_Music = 28,
  DK_Song_Notation = 29,
  DK_Song_Text = 30,
  DK_Timeline = 31,
  DK_Treasury = 32,
  DK_HTML = 33,
  DK_Concordance = 34,
  DK_Study_Note = 35,
  DK_Syntax_Notes = 36,
  DK_Embedding = 37,
};
inline constexpr int DATA_KIND_COUNT = 38;

// The engine's section ids, as the program addresses content.
enum TSection_Id : uint32_t {
  SECTION_BIBLE_FOOTNOTES = 0,
  SECTION_BIBLE_TEXT = 1,
  SECTION_BITMAP_NAMES = 2,
  SECTION_BITMAPS = 3,
  SECTION_BOOK_COMMENTARY = 4,
  SECTION_CHAPTER_COMMENTARY = 5,
  SECTION_DICTIONARY_ENTRIES = 6,
  SECTION_DICTIONARY_TEXT = 7,
  SECTION_ENGLISHMANS = 8,
  SECTION_ERROR_TEXT = 9,
  SECTION_GENERAL_DATA = 10,
  SECTION_GENERAL_TEXT = 11,
  SECTION_HELP_NAMES = 12,
  SECTION_HELP_TEXT = 13,
  SECTION_INSTALL_INFORMATION = 14,
  SECTION_INTERLINEAR = 15,
  SECTION_LOCAL_WORDS = 16,
  SECTION_MAP_DATA = 17,
  SECTION_MAP_NAMES = 18,
  SECTION_MAP_TEXT = 19,
  SECTION_MARKER_NAMES = 20,
  SECTION_OUTLINE_NODES = 21,
  SECTION_OUTLINE_TEXT = 22,
  SECTION_OUTLINE_TITLES = 23,
  SECTION_OUTLINE_XREFS = 24,
  SECTION_PARAGRAPH_TYPE_NAMES = 25,
  SECTION_PARAGRAPH_TYPES = 26,
  SECTION_PHOTO_DATA = 27,
  SECTION_PHOTO_NAMES = 28,
  SECTION_PHOTO_TEXT = 29,
  SECTION_REFERENCE_WORKS = 30,
  SECTION_STRING_TABLE_SUPPORT = 31,
  SECTION_STRONGS_TEXT = 32,
  SECTION_TEXT_TYPE_NAMES = 33,
  SECTION_TEXT_TYPES = 34,
  SECTION_TOKEN_FREQUENCY = 35,
  SECTION_TOKENS = 36,
  SECTION_TOPIC_EQUALITY = 37,
  SECTION_TOPIC_INCLUDES = 38,
  SECTION_TOPIC_LIST = 39,
  SECTION_TOPIC_NAMES = 40,
  SECTION_TOPIC_TEXT = 41,
  SECTION_TREASURY = 42,
  SECTION_VERSE_RANGE_COMMENTARY = 43,
  SECTION_VERSE_RANGE_LOOKUP = 44,
  SECTION_QUESTION_TEXT = 45,
  SECTION_KAR_CONTENTS = 46,
  SECTION_EMBEDDED_CONTENT = 47,
  SECTION_KAR_OUTLINE_TITLES = 48,
  SECTION_KAR_OUTLINE_NODES = 49,
  SECTION_LOCATIONS = 50,
  SECTION_TIMELINE_DATA = 51,
  SECTION_TIMELINE_NAMES = 52,
  SECTION_MAP_SCALE = 53,
  SECTION_LAUNCH_PROGRAM_NAMES = 54,
  SECTION_SYMBOL_NAMES = 55,
  SECTION_SYMBOLS = 56,
  SECTION_LOCAL_WORDS_EX = 57,
  SECTION_METRICS = 58,
  SECTION_BITMAP_FILE_NAMES = 59,
  SECTION_ANSWERS = 60,
  SECTION_FOOTNOTE_TEXT = 61,
  SECTION_FOOTNOTE_SET_NAMES = 62,
  SECTION_FOOTNOTE_SET_TABLE = 63,
  SECTION_GENEALOGY_DATA = 64,
  SECTION_GENEALOGY_NAMES = 65,
  SECTION_HARMONY = 66,
  SECTION_MACRO_NAMES = 67,
  SECTION_MACRO_SOURCE = 68,
  SECTION_PAGES = 69,
  SECTION_REMARKS = 70,
  SECTION_SCRIPT_CODE = 71,
  SECTION_SCRIPT_NAMES = 72,
  SECTION_SCRIPT_SOURCE = 73,
  SECTION_SONG_MUSIC = 74,
  SECTION_SONG_NAMES = 75,
  SECTION_SONG_NOTATION = 76,
  SECTION_SONG_TEXT = 77,
  SECTION_VOLUME_NAMES = 78,
  SECTION_VOLUMES = 79,
  SECTION_MEDIA = 80,
  SECTION_MEDIA_NAMES = 81,
  SECTION_TARGET_NAMES = 82,
  SECTION_INDIRECTION_NAMES = 83,
  SECTION_INDIRECT = 84,
  SECTION_HTML = 85,
  SECTION_HTML_NAMES = 86,
  SECTION_ADDITIONAL_NAMES = 87,
  SECTION_ADDITIONAL_TEXT = 88,
  INVALID_SECTION = 90,
};

// The name of a data kind ("DK_Bible"); "" outside 0 .. 37 (bit 7 ignored).
FOUNDATION_API const char* Data_Kind_Name(uint8_t kind);
// The kind whose name equals the text in upper case ("dk_bible" -> DK_Bible); DK_Unknown when
// none. The "DK_" prefix is part of the name.
FOUNDATION_API TData_Kind Find_Data_Kind(std::string_view name);
// True when the kinds are equal or the first family holding a also holds b.
FOUNDATION_API bool Data_Kinds_Match(uint8_t a, uint8_t b);
// The section that holds a kind's content (bit 7 of the kind ignored); INVALID_SECTION for none.
FOUNDATION_API TSection_Id Data_Kind_Section(uint8_t kind);
// The kind of a section's content; DK_Unknown for none.
FOUNDATION_API TData_Kind Section_Data_Kind(uint32_t section);

// Builds the family lists (run in the foundation's unit order).
FOUNDATION_API void Data_Kinds_Initialize_Unit();
FOUNDATION_API void Data_Kinds_Finalize_Unit();

}  // namespace foundation
