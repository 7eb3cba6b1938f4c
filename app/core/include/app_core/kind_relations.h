#pragma once
// Which data kinds belong together, as the catalogue and the categories compare them. The relation
// is narrower than the families of the foundation's data kinds: a map includes its legend, a song
// its text, a photo its legend, and the commentary kind its book, chapter and verse commentary.
#include <cstdint>

namespace app_core {

// True when a equals b, or one of the two includes the other.
bool Kinds_Compatible(uint8_t a, uint8_t b);
// True when the kind is one of the convertible pairs: compatible, or one compatible with the
// commentary kind and the other the Bible, interlinear or treasury kind (their keys are verses).
bool Kinds_Convertible(uint8_t a, uint8_t b);
// Maps, map legends, photos, photo legends and the timeline.
bool Is_Picture_Kind(uint8_t kind);
// The picture kinds and the encyclopedia.
bool Is_Graphic_Kind(uint8_t kind);
// True when the kind (bit 7 ignored) is addressed by Bible references: the Bible, the commentary
// kinds, Englishman's, interlinear and treasury.
bool Is_Bible_Related_Kind(uint8_t kind);

}  // namespace app_core
