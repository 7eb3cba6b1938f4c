#pragma once
// Drawing objects as the program holds them, in plain values: handles that name a font, a brush,
// a pen or a bitmap until they are deleted, the stock objects that are never deleted, and the
// rectangles, points and sizes of the drawing calls. The handles are the program's own (they wrap
// toolkit objects); a handle that was deleted, or never made, is known as such, so that a use or
// a deletion of it fails instead of touching freed memory.
//
// Colours are stored values: red in the low byte, then green and blue (platform/ui/windows.h).
#include <cstddef>
#include <cstdint>

#include "platform/ui/export.h"

namespace platform::ui {

struct GdiObject;
using GdiHandle = GdiObject*;

// A rectangle as the drawing calls take it: right and bottom lie just outside.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};
struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
struct Size {
  int32_t cx = 0, cy = 0;
  bool operator==(const Size&) const = default;
};

// The part both rectangles cover (empty when none); the smallest rectangle holding both (an
// empty one counts as nothing).
PLATFORM_UI_API Rect intersect_rect(const Rect& a, const Rect& b);
PLATFORM_UI_API Rect union_rect(const Rect& a, const Rect& b);

enum class ObjectKind { none, font, brush, pen, bitmap };
// The kind of a live object; none for anything else.
PLATFORM_UI_API ObjectKind object_kind(GdiHandle handle);
// Whether the handle names a live object (the stock objects included).
PLATFORM_UI_API bool is_live_object(GdiHandle handle);
// Deletes an object; false for a stock object and for a handle that is not a live object
// (nothing happens then).
PLATFORM_UI_API bool delete_object(GdiHandle handle);

// Stock objects, by their Windows numbers. Other numbers name none.
enum StockObject : int32_t {
  WHITE_BRUSH = 0,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  BLACK_PEN = 7,
  SYSTEM_FONT = 13,
};
// The stock object of the number; nullptr for a number that names none.
PLATFORM_UI_API GdiHandle stock_object(int32_t which);

// Brushes: solid, clear (the stock NULL_BRUSH), hatched, or a pattern of a bitmap's pixels.
enum BrushStyle : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3 };
enum HatchStyle : int32_t {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};
struct BrushInfo {
  uint32_t style = BS_SOLID;
  uint32_t colour = 0;
  int32_t hatch = 0;
};
PLATFORM_UI_API GdiHandle create_solid_brush(uint32_t colour);
// nullptr for an unknown hatch style.
PLATFORM_UI_API GdiHandle create_hatch_brush(int32_t hatch, uint32_t colour);
// The brush copies the bitmap's pixels; nullptr when the handle is no bitmap.
PLATFORM_UI_API GdiHandle create_pattern_brush(GdiHandle bitmap);
// The style and colour of a brush; false for anything else.
PLATFORM_UI_API bool brush_info(GdiHandle brush, BrushInfo& info);

// A solid pen of a width in pixels (at least 1).
PLATFORM_UI_API GdiHandle create_pen(int32_t width, uint32_t colour);

// Bitmaps: a block of pixels of a size (nullptr for a size below 1 or above 32767).
PLATFORM_UI_API GdiHandle create_bitmap(int32_t width, int32_t height, uint32_t fill);
// A picture read from the bytes of a file (BMP, PNG, JPEG, GIF); nullptr when the bytes are none.
PLATFORM_UI_API GdiHandle load_bitmap(const void* bytes, size_t size);
// The size of a bitmap; 0 by 0 for anything else.
PLATFORM_UI_API Size bitmap_size(GdiHandle bitmap);
// The colour of a pixel; 0xFFFFFFFF outside the bitmap or for anything but a bitmap.
PLATFORM_UI_API uint32_t bitmap_pixel(GdiHandle bitmap, int32_t x, int32_t y);
// Sets a pixel (nothing outside the bitmap).
PLATFORM_UI_API void set_bitmap_pixel(GdiHandle bitmap, int32_t x, int32_t y, uint32_t colour);
// Copies a bitmap into another at (x, y), clipped to it; the source's pixels of the transparent
// colour are left out (0xFFFFFFFF: none is).
PLATFORM_UI_API void copy_bitmap_into(GdiHandle target, int32_t x, int32_t y, GdiHandle source,
                                      uint32_t transparent = 0xFFFFFFFFu);
// Makes a bitmap the new size, keeping the pixels that still fit (the rest filled).
PLATFORM_UI_API void resize_bitmap(GdiHandle bitmap, int32_t width, int32_t height, uint32_t fill);
// A new bitmap of a part of another (clipped to it); nullptr when nothing is left.
PLATFORM_UI_API GdiHandle copy_bitmap(GdiHandle bitmap, const Rect& part);

// The measures of a font as the text calls use them, in pixels.
struct TextMetrics {
  int32_t height = 0;  // ascent + descent
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internal_leading = 0;
  int32_t external_leading = 0;
  int32_t ave_char_width = 0;
  int32_t max_char_width = 0;
};

// Raster operations of pat_blt.
enum RasterOperation : uint32_t {
  PATCOPY = 0x00F00021,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
};

// Background modes of text output.
enum BackgroundMode : int32_t { TRANSPARENT = 1, OPAQUE = 2 };

}  // namespace platform::ui
