#pragma once
// Data kinds: the sorts of content that the program shows in its windows, their families and
// the two maps between data kinds and the engine's section ids.
#include <cstdint>
#include <string_view>

#include "foundation/export.h"
#include "section_ids/section_ids.h"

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
using TSection_Id = ::Tsection_id;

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
