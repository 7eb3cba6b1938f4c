#pragma once
// Small routines of the library's debug build.
#include <cstdint>
#include <string>

#include "app_display/make_long.h"
#include "app_display/object_types.h"
#include "engine_navigate/iterator_position.h"

namespace lmeddis {

// 0 "ALIGN_Default", 1 "ALIGN_Left", 2 "ALIGN_Right", 3 "ALIGN_Center", 4 "ALIGN_Full"; any other
// value an empty text.
std::string Alignment_Name(int32_t alignment);
// The low 16 bits of high above the low 16 bits of low (a paragraph and an offset).
using display::Make_Long;
// True for the kinds that take room in a line: OT_False_Visible, OT_Bitmap, OT_Block,
// OT_Control and OT_Text.
bool Is_Content_Object(int32_t kind);
// A section iterator's position as "(" key "," paragraph index ")", the key as a signed number.
std::string Position_Text(const Titerator_position& position);

}  // namespace lmeddis
