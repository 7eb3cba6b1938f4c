#include "app_core/kind_relations.h"

#include "foundation/data_kinds.h"

namespace app_core {

namespace {

using namespace foundation;

bool includes(uint8_t a, uint8_t b) {
  switch (a) {
    case DK_Map: return b == DK_Map_Legend;
    case DK_Song: return b == DK_Song_Text;
    case DK_Photo: return b == DK_Photo_Legend;
    case DK_Commentary: return b == DK_Commentary_Book || b == DK_Commentary_Chapter || b == DK_Commentary_Verse;
    default: return false;
  }
}

}  // namespace

bool Kinds_Compatible(uint8_t a, uint8_t b) { return a == b || includes(a, b) || includes(b, a); }

bool Kinds_Convertible(uint8_t a, uint8_t b) {
  if (Kinds_Compatible(a, b)) return true;
  auto verse_keyed = [](uint8_t k) { return k == DK_Bible || k == DK_Interlinear || k == DK_Treasury; };
  return (Kinds_Compatible(a, DK_Commentary) && verse_keyed(b)) || (Kinds_Compatible(b, DK_Commentary) && verse_keyed(a));
}

bool Is_Picture_Kind(uint8_t kind) { return (kind >= DK_Map && kind <= DK_Photo_Legend) || kind == DK_Timeline; }

bool Is_Graphic_Kind(uint8_t kind) { return Is_Picture_Kind(kind) || kind == DK_Encyclopedia; }

bool Is_Bible_Related_Kind(uint8_t kind) {
  switch (kind & 0x7F) {
    case DK_Bible:
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse:
    case DK_Englishmans:
    case DK_Interlinear:
    case DK_Treasury: return true;
    default: return false;
  }
}

}  // namespace app_core
