#pragma once
// Bitmaps of a chosen depth: one word a pixel (32 bits, what create_bitmap makes) or three bytes
// a pixel (24 bits: no alpha, a quarter less memory for a large bitmap that is kept). Every
// bitmap call takes either; resize_bitmap keeps a bitmap's depth.
#include <cstdint>

#include "platform/ui/drawing.h"

namespace platform::ui {

// A bitmap of a size and depth (24 or 32), filled; nullptr for a size below 1 or above 32767 or
// any other depth.
PLATFORM_UI_API GdiHandle create_bitmap_of_depth(int32_t width, int32_t height, uint32_t fill, int32_t bits);
// The bits a pixel of a bitmap takes (24 or 32); 0 for anything but a bitmap.
PLATFORM_UI_API int32_t bitmap_bits(GdiHandle bitmap);
// A new bitmap of a part of another (clipped to it), as copy_bitmap makes, at a depth: 0 keeps the
// bitmap's own pixels; 32 gives one word a pixel (a 24-bit bitmap's part is widened, a 32-bit
// one's kept as it is); 24 gives three bytes a pixel. nullptr when nothing is left or for any
// other depth.
PLATFORM_UI_API GdiHandle copy_bitmap_at_depth(GdiHandle bitmap, const Rect& part, int32_t bits);

}  // namespace platform::ui
