#include <charconv>

#include "app_core/bible_info.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/key_conversion.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/reference_texts.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

// The table of names that holds the kind's keys; 0 for a kind without one.
uint32_t Name_Section(uint8_t kind) {
  switch (kind) {
    case foundation::DK_Dictionary: return SECTION_DICTIONARY_ENTRIES;
    case foundation::DK_Encyclopedia: return SECTION_TOPIC_NAMES;
    case foundation::DK_Map:
    case foundation::DK_Map_Legend: return SECTION_MAP_NAMES;
    case foundation::DK_Photo:
    case foundation::DK_Photo_Legend: return SECTION_PHOTO_NAMES;
    case foundation::DK_Timeline: return SECTION_TIMELINE_NAMES;
    case foundation::DK_Song:
    case foundation::DK_Song_Text: return SECTION_SONG_NAMES;
    default: return 0;
  }
}

}  // namespace

int32_t Parse_Reference_For_Kind(const std::string& text, int32_t work, uint8_t kind) {
  using namespace foundation;
  if (work < 0) {
    switch (kind) {
      case DK_Bible:
      case DK_Commentary:
      case DK_Commentary_Book:
      case DK_Commentary_Chapter:
      case DK_Interlinear:
      case DK_Treasury: {
        TBible_Info& bible = Bible_Info();
        if (!bible.Is_Valid_Verse_Range(text)) return -1;
        return int32_t(bible.Parse_Reference(text));
      }
      case DK_Englishmans:
      case DK_Lexicon: return Strongs_Number_Key(text);
      default: return -1;
    }
  }
  if (work >= Reference_Work_Count()) return -1;
  if (kind == DK_Commentary_Verse) return Commentary_Key_For_Text(work, text);
  int32_t number = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, number);
  if (!text.empty() && error == std::errc() && at == end) return number;
  if (Is_Bible_Related_Kind(kind)) {
    TBible_Info& bible = Bible_Info();
    if (!bible.Is_Valid_Verse_Range(text)) return -1;
    return int32_t(bible.Parse_Reference(text));
  }
  if (kind == DK_Lexicon) return Strongs_Number_Key(text);
  // A book's key is read from its outline path, the other kinds' from their tables of names.
  if (kind == DK_Book) return Reference_Work_List().Get_Item(work)->Key_Of_Text(text, kind);
  const uint32_t section = Name_Section(kind);
  if (section == 0) return -1;
  return Reference_Work_List().Get_Item(work)->Name_Index(section, text);
}

}  // namespace app_core
