#include "app_core/window_kinds.h"

#include "foundation/data_kinds.h"

namespace app_core {

const char* Window_Kind_Name(int32_t kind) {
  static const char* const names[WINDOW_KIND_COUNT] = {
      "Unknown", "Bible",   "Book",    "Commentary",       "CrossReference", "Dictionary",
      "Encyclopedia", "Interlinear", "Maps", "Photos", "Strongs", "Strongs_Enhanced",
      "Concordance", "Englishmans", "Timeline", "Song", "Max"};
  return kind >= 0 && kind < WINDOW_KIND_COUNT ? names[kind] : nullptr;
}

int32_t Window_Kind_Of_Data_Kind(uint8_t data_kind) {
  using namespace foundation;
  switch (data_kind & 0x7F) {
    case DK_Bible: return 1;
    case DK_Book: return 2;
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse:
    case DK_Study_Note: return 3;
    case DK_Dictionary: return 5;
    case DK_Encyclopedia: return 6;
    case DK_Englishmans: return 13;
    case DK_Interlinear: return 7;
    case DK_Lexicon: return 11;
    case DK_Map:
    case DK_Map_Legend: return 8;
    case DK_Photo:
    case DK_Photo_Legend: return 9;
    case DK_Song_Music:
    case DK_Song_Notation:
    case DK_Song_Text: return 15;
    case DK_Timeline: return 14;
    case DK_Treasury: return 4;
    case DK_Concordance: return 12;
    default: return 0;
  }
}

}  // namespace app_core
