/*
 * Translates between window kind numbers, their names and data kinds. A window kind is its
 * position in one table, which serves the name lookups and the step from window kind to data kind.
 * The way back from a data kind is a separate switch with the positions written out, so a change
 * to the table's order must be made there too. Unmatched input gives an empty name or 0.
 */
#include "app_core/window_kinds.h"

#include "foundation/data_kinds.h"

namespace app_core {

namespace {

struct Twindow_kind {
  const char* name;
  uint8_t kind;  // the data kind of the kind's window template
};

constexpr Twindow_kind window_kinds[WINDOW_KIND_COUNT] = {
    {"Unknown", 0},          {"Bible", foundation::DK_Bible},
    {"Book", foundation::DK_Book},       {"Commentary", foundation::DK_Commentary},
    {"CrossReference", foundation::DK_Treasury}, {"Dictionary", foundation::DK_Dictionary},
    {"Encyclopedia", foundation::DK_Encyclopedia}, {"Interlinear", foundation::DK_Interlinear},
    {"Maps", foundation::DK_Map},        {"Photos", foundation::DK_Photo},
    {"Strongs", foundation::DK_Lexicon}, {"Strongs_Enhanced", foundation::DK_Lexicon},
    {"Concordance", 0},      {"Englishmans", 0},
    {"Timeline", foundation::DK_Timeline}, {"Song", foundation::DK_Song_Text},
    {"Max", 0},
};

// Folds only a to z, so other bytes must match exactly. Both strings must end together: "strongs"
// equals "Strongs" but not "Strongs_Enhanced".
bool same_letters(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 'a' + 'A') : a[i];
    const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 'a' + 'A') : b[i];
    if (x != y) return false;
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

std::string Window_Kind_Name(int32_t kind) {
  return kind >= 0 && kind < WINDOW_KIND_COUNT ? window_kinds[kind].name : "";
}

// 0 is the answer both for "Unknown" and for a name that is not in the table.
int32_t Window_Kind_Of_Name(const std::string& name) {
  for (int32_t i = 0; i < WINDOW_KIND_COUNT; ++i)
    if (same_letters(name, window_kinds[i].name)) return i;
  return 0;
}

uint8_t Window_Kind_Data_Kind(int32_t kind) {
  // The top bit of the low byte is dropped, so 0x81 is looked up as 1, the Bible row.
  const int32_t index = kind & 0x7F;
  return index < WINDOW_KIND_COUNT ? window_kinds[index].kind : 0;
}

// Not an exact inverse of the table: DK_Lexicon stands in rows 10 and 11 but gives 11, and 12 and
// 13 are reached although their rows hold 0.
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
