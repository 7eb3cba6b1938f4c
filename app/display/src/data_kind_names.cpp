/*
 * Translates data kind numbers to their names and back through a single switch, which serves both
 * directions.
 */
#include "app_display/data_kind_names.h"

namespace display {

namespace {

const char* name_of(int32_t kind) {
  switch (kind) {
    case 0: return "DK_Unknown";
    case 3: return "DK_Bible";
    case 4: return "DK_Bitmap";
    case 5: return "DK_Book";
    case 6: return "DK_Commentary";
    case 7: return "DK_Commentary_Book";
    case 8: return "DK_Commentary_Chapter";
    case 9: return "DK_Commentary_Verse";
    case 10: return "DK_Dictionary";
    case 11: return "DK_Encyclopedia";
    case 12: return "DK_Englishmans";
    case 13: return "DK_Footnote";
    case 14: return "DK_Genealogy";
    case 15: return "DK_Help";
    case 16: return "DK_Interlinear";
    case 17: return "DK_Lexicon";
    case 18: return "DK_Launch";
    case 19: return "DK_Location";
    case 20: return "DK_Macro";
    case 21: return "DK_Map";
    case 22: return "DK_Map_Legend";
    case 23: return "DK_Photo";
    case 24: return "DK_Photo_Legend";
    case 25: return "DK_Script";
    case 26: return "DK_Script_Source";
    case 27: return "DK_Song";
    case 28: return "DK_Song_Music";
    case 29: return "DK_Song_Notation";
    case 30: return "DK_Song_Text";
    case 31: return "DK_Timeline";
    case 32: return "DK_Treasury";
    default: return "* unknown *";
  }
}

}  // namespace

// The bit 0x80 and those above it are ignored: 131 is 0x83, which leaves 3 and gives "DK_Bible".
std::string Data_Kind_Name(int32_t kind) { return name_of(kind & 0x7F); }

int32_t Data_Kind_Of_Name(const std::string& name) {
  // The match is exact, including case. A name not found gives 0, the same as "DK_Unknown".
  // Numbers without a name share "* unknown *", so that text yields 1, the first of them.
  for (int32_t kind = 0; kind <= 37; ++kind)
    if (name == name_of(kind)) return kind;
  return 0;
}

}  // namespace display
