// Data kinds, their families and their section maps.
#include "foundation/data_kinds.h"

#include "foundation/lists.h"
#include "foundation/text_filter.h"

namespace foundation {
namespace {

// The kind's number is the index, so the order here must follow the values of TData_Kind. A name
// left out at the end would compile, but leave a null pointer that Find_Data_Kind would pass to
// Upper_Text.
const char* const kind_names[DATA_KIND_COUNT] = {
    "DK_Unknown",          "DK_Additional_Text", "DK_Additional_Names", "DK_Bible",
    "DK_Bitmap",           "DK_Book",            "DK_Commentary",       "DK_Commentary_Book",
    "DK_Commentary_Chapter", "DK_Commentary_Verse", "DK_Dictionary",    "DK_Encyclopedia",
    "DK_Englishmans",      "DK_Footnote",        "DK_Genealogy",        "DK_Help",
    "DK_Interlinear",      "DK_Lexicon",         "DK_Launch",           "DK_Location",
    "DK_Macro",            "DK_Map",             "DK_Map_Legend",       "DK_Photo",
    "DK_Photo_Legend",     "DK_Script",          "DK_Script_Source",    "DK_Song",
    "DK_Song_Music",       "DK_Song_Notation",   "DK_Song_Text",        "DK_Timeline",
    "DK_Treasury",         "DK_HTML",            "DK_Concordance",      "DK_Study_Note",
    "DK_Syntax_Notes",     "DK_Embedding"};

constexpr int FAMILY_COUNT = 6;
// All null until the first call of family_lists; the lists are owned here and never freed.
TInteger_List* families[FAMILY_COUNT] = {};

// The family lists, built once; the function form makes them available to early callers too.
TInteger_List** family_lists() {
  // The first slot speaks for the whole table: once it is set, the lists count as built. It is set
  // before the other families are filled, so the first call must finish before another thread
  // asks.
  if (!families[0]) {
    // A kind may stand in one row only, because Data_Kinds_Match consults just the first row that
    // holds its first argument. The number of rows must agree with FAMILY_COUNT.
    static const std::initializer_list<int32_t> members[FAMILY_COUNT] = {
        {DK_Commentary, DK_Commentary_Book, DK_Commentary_Chapter, DK_Commentary_Verse},
        {DK_Map, DK_Map_Legend},
        {DK_Photo, DK_Photo_Legend},
        {DK_Script, DK_Script_Source},
        {DK_Song, DK_Song_Music, DK_Song_Notation, DK_Song_Text},
        {DK_Additional_Text, DK_Additional_Names}};
    for (int i = 0; i < FAMILY_COUNT; ++i) {
      families[i] = new TInteger_List();
      for (int32_t kind : members[i]) families[i]->Add(kind);
    }
  }
  return families;
}

}  // namespace

// Bit 7 is masked off before the lookup, so 0x83 gives the same name as 3, "DK_Bible". A number
// past the table gives an empty text, not null, and the pointer stays valid for the whole run.
const char* Data_Kind_Name(uint8_t kind) {
  kind &= 0x7F;
  return kind < DATA_KIND_COUNT ? kind_names[kind] : "";
}

// Compares in upper case against each full name, prefix included: "dk_bible" finds DK_Bible, but
// "bible" finds nothing. An unknown name and "DK_Unknown" itself give the same answer, so callers
// cannot tell them apart.
TData_Kind Find_Data_Kind(std::string_view name) {
  const std::string upper = Upper_Text(name);
  for (int i = 0; i < DATA_KIND_COUNT; ++i)
    if (Upper_Text(kind_names[i]) == upper) return static_cast<TData_Kind>(i);
  return DK_Unknown;
}

bool Data_Kinds_Match(uint8_t a, uint8_t b) {
  // Needed for kinds that belong to no family, such as DK_Bible: they match themselves alone.
  if (a == b) return true;
  TInteger_List** lists = family_lists();
  for (int i = 0; i < FAMILY_COUNT; ++i)
    if (lists[i]->Index_Of(a) >= 0) return lists[i]->Index_Of(b) >= 0;
  return false;
}

// Gives the one section that stands for a kind, with bit 7 masked off first. Kinds without a case,
// such as DK_Song, DK_Genealogy and DK_Concordance, give INVALID_SECTION, so callers must test for
// it.
TSection_Id Data_Kind_Section(uint8_t kind) {
  switch (kind & 0x7F) {
    case DK_Additional_Text: return SECTION_ADDITIONAL_TEXT;
    case DK_Additional_Names: return SECTION_ADDITIONAL_NAMES;
    case DK_Bible: return SECTION_BIBLE_TEXT;
    case DK_Bitmap: return SECTION_BITMAPS;
    case DK_Book: return SECTION_OUTLINE_TEXT;
    case DK_Commentary:
    case DK_Commentary_Verse:
    // Three kinds share this section, so the way back loses the difference: DK_Study_Note leads
    // here, and Section_Data_Kind then answers DK_Commentary_Verse.
    case DK_Study_Note: return SECTION_VERSE_RANGE_COMMENTARY;
    case DK_Commentary_Book: return SECTION_BOOK_COMMENTARY;
    case DK_Commentary_Chapter: return SECTION_CHAPTER_COMMENTARY;
    case DK_Dictionary: return SECTION_DICTIONARY_TEXT;
    case DK_Encyclopedia: return SECTION_TOPIC_TEXT;
    case DK_Englishmans: return SECTION_ENGLISHMANS;
    case DK_Footnote: return SECTION_FOOTNOTE_TEXT;
    case DK_Help: return SECTION_HELP_TEXT;
    case DK_Interlinear: return SECTION_INTERLINEAR;
    case DK_Lexicon: return SECTION_STRONGS_TEXT;
    case DK_Launch: return SECTION_LAUNCH_PROGRAM_NAMES;
    case DK_Location: return SECTION_LOCATIONS;
    case DK_Macro: return SECTION_MACRO_SOURCE;
    case DK_Map: return SECTION_MAP_DATA;
    case DK_Map_Legend: return SECTION_MAP_TEXT;
    case DK_Photo: return SECTION_PHOTO_DATA;
    case DK_Photo_Legend: return SECTION_PHOTO_TEXT;
    case DK_Script: return SECTION_SCRIPT_CODE;
    case DK_Script_Source: return SECTION_SCRIPT_SOURCE;
    case DK_Song_Music: return SECTION_SONG_MUSIC;
    case DK_Song_Notation: return SECTION_SONG_NOTATION;
    case DK_Song_Text: return SECTION_SONG_TEXT;
    case DK_Timeline: return SECTION_TIMELINE_DATA;
    case DK_Treasury: return SECTION_TREASURY;
    case DK_HTML: return SECTION_HTML;
    case DK_Embedding: return SECTION_EMBEDDED_CONTENT;
    default: return INVALID_SECTION;
  }
}

// Not an exact inverse of Data_Kind_Section: the name and table sections lead to the kind they
// serve as well, so several sections may give one kind. A section without a case gives DK_Unknown.
TData_Kind Section_Data_Kind(uint32_t section) {
  switch (section) {
    case SECTION_BIBLE_TEXT: return DK_Bible;
    case SECTION_BITMAP_NAMES:
    case SECTION_BITMAPS: return DK_Bitmap;
    case SECTION_BOOK_COMMENTARY: return DK_Commentary_Book;
    case SECTION_CHAPTER_COMMENTARY: return DK_Commentary_Chapter;
    case SECTION_VERSE_RANGE_COMMENTARY: return DK_Commentary_Verse;
    case SECTION_DICTIONARY_ENTRIES:
    case SECTION_DICTIONARY_TEXT: return DK_Dictionary;
    case SECTION_ENGLISHMANS: return DK_Englishmans;
    case SECTION_HELP_NAMES:
    case SECTION_HELP_TEXT: return DK_Help;
    case SECTION_INTERLINEAR: return DK_Interlinear;
    case SECTION_MAP_DATA:
    case SECTION_MAP_NAMES: return DK_Map;
    case SECTION_MAP_TEXT: return DK_Map_Legend;
    // All four outline sections mean a book, while Data_Kind_Section names only
    // SECTION_OUTLINE_TEXT for DK_Book.
    case SECTION_OUTLINE_NODES:
    case SECTION_OUTLINE_TEXT:
    case SECTION_OUTLINE_TITLES:
    case SECTION_OUTLINE_XREFS: return DK_Book;
    case SECTION_PHOTO_DATA:
    case SECTION_PHOTO_NAMES: return DK_Photo;
    case SECTION_PHOTO_TEXT: return DK_Photo_Legend;
    case SECTION_STRONGS_TEXT: return DK_Lexicon;
    case SECTION_TOPIC_NAMES:
    case SECTION_TOPIC_TEXT: return DK_Encyclopedia;
    case SECTION_TREASURY: return DK_Treasury;
    case SECTION_EMBEDDED_CONTENT: return DK_Embedding;
    case SECTION_LOCATIONS: return DK_Location;
    case SECTION_TIMELINE_DATA:
    case SECTION_TIMELINE_NAMES: return DK_Timeline;
    case SECTION_LAUNCH_PROGRAM_NAMES: return DK_Launch;
    case SECTION_FOOTNOTE_TEXT:
    case SECTION_FOOTNOTE_SET_NAMES:
    case SECTION_FOOTNOTE_SET_TABLE: return DK_Footnote;
    case SECTION_MACRO_NAMES:
    case SECTION_MACRO_SOURCE: return DK_Macro;
    case SECTION_SCRIPT_CODE:
    case SECTION_SCRIPT_NAMES: return DK_Script;
    case SECTION_SCRIPT_SOURCE: return DK_Script_Source;
    case SECTION_SONG_MUSIC: return DK_Song_Music;
    case SECTION_SONG_NOTATION: return DK_Song_Notation;
    case SECTION_SONG_NAMES:
    case SECTION_SONG_TEXT: return DK_Song_Text;
    case SECTION_HTML:
    case SECTION_HTML_NAMES: return DK_HTML;
    default: return DK_Unknown;
  }
}

// Builds the lists while the units start, so that later calls only read them.
void Data_Kinds_Initialize_Unit() { family_lists(); }

// Since the table stays filled, a start after a stop finds the lists built and adds no kind twice.
void Data_Kinds_Finalize_Unit() {
  // The family lists stay for the whole run (callers may still ask during shut-down).
}

}  // namespace foundation
