/*
 * Creates, registers and deletes the fonts, brushes, pens and bitmaps behind the handles, and
 * copies pixels between bitmaps. Creation fills in a new object and passes it through
 * registered(), which puts it into the locked set of live handles; other calls look there before
 * they follow a handle. Copying clips the source to the target, then picks a row loop made for the
 * two pixel layouts or falls back to the toolkit's colour calls. Stock objects are live from the
 * start and refuse deletion.
 */
#include <QBuffer>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "gdi_object.h"
#include "platform/ui/bitmap_depth.h"
#include "platform/ui/gdi.h"

namespace platform::ui {

namespace {

GdiObject* stock_of(ObjectKind kind) {
  auto* object = new GdiObject;
  object->kind = kind;
  object->stock = true;
  return object;
}

// The live objects, so that a stale handle is recognised instead of followed, and the stock
// objects, made once and never deleted.
struct Tregistry {
  // Guards the set and is not recursive: code that holds it must not call is_registered(),
  // object_kind() or registered().
  std::mutex lock;
  std::unordered_set<GdiHandle> live;
  GdiObject* system_font = stock_of(ObjectKind::font);
  GdiObject* white_brush = stock_of(ObjectKind::brush);
  GdiObject* black_brush = stock_of(ObjectKind::brush);
  GdiObject* null_brush = stock_of(ObjectKind::brush);
  GdiObject* black_pen = stock_of(ObjectKind::pen);
  // The font and the pen need no filling in: a new GdiObject already has a default QFont and a
  // black pen of width 1.
  Tregistry() {
    white_brush->brush = {BS_SOLID, 0xFFFFFF, 0};
    black_brush->brush = {BS_SOLID, 0x000000, 0};
    null_brush->brush = {BS_NULL, 0, 0};
    for (GdiObject* o : {system_font, white_brush, black_brush, null_brush, black_pen}) live.insert(o);
  }
};

Tregistry& registry() {
  // Never destroyed: handles may be deleted by objects that end after the registry would.
  static Tregistry* instance = new Tregistry;
  return *instance;
}

GdiHandle registered(GdiObject* object) {
  Tregistry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.live.insert(object);
  return object;
}

}  // namespace

bool is_registered(GdiHandle handle, ObjectKind kind) {
  Tregistry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  // The set is searched by address alone, so a stale or null handle is turned down before its kind
  // is read.
  return r.live.count(handle) != 0 && handle->kind == kind;
}

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
QColor colour_of(uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

Rect intersect_rect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would give crossed edges; the result is then a default Rect
  // instead.
  return r.empty() ? Rect{} : r;
}

Rect union_rect(const Rect& a, const Rect& b) {
  // An empty rectangle adds nothing, so that its position does not stretch the union.
  if (a.empty()) return b.empty() ? Rect{} : b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

ObjectKind object_kind(GdiHandle handle) {
  Tregistry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.live.count(handle) ? handle->kind : ObjectKind::none;
}

bool is_live_object(GdiHandle handle) { return object_kind(handle) != ObjectKind::none; }

bool delete_object(GdiHandle handle) {
  Tregistry& r = registry();
  {
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.live.count(handle) == 0 || handle->stock) return false;
    // Erasing under the lock lets only one of two callers go on to the delete; the second finds
    // the handle gone and gets false.
    r.live.erase(handle);
  }
  delete handle;
  return true;
}

GdiHandle stock_object(int32_t which) {
  Tregistry& r = registry();
  switch (which) {
    case WHITE_BRUSH: return r.white_brush;
    case BLACK_BRUSH: return r.black_brush;
    case NULL_BRUSH: return r.null_brush;
    case BLACK_PEN: return r.black_pen;
    case SYSTEM_FONT: return r.system_font;
    default: return nullptr;
  }
}

GdiHandle stock_system_font() { return registry().system_font; }

GdiHandle create_font(const QFont& font) {
  auto* object = new GdiObject;
  object->kind = ObjectKind::font;
  object->font = font;
  return registered(object);
}

QFont font_of(GdiHandle handle) {
  if (!is_registered(handle, ObjectKind::font)) return QFont();
  return handle->font;
}

GdiHandle create_solid_brush(uint32_t colour) {
  auto* object = new GdiObject;
  object->kind = ObjectKind::brush;
  object->brush = {BS_SOLID, colour & 0xFFFFFF, 0};
  return registered(object);
}

GdiHandle create_hatch_brush(int32_t hatch, uint32_t colour) {
  // The kept value later serves as an index into the device context's hatch styles.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto* object = new GdiObject;
  object->kind = ObjectKind::brush;
  object->brush = {BS_HATCHED, colour & 0xFFFFFF, hatch};
  return registered(object);
}

GdiHandle create_pattern_brush(GdiHandle bitmap) {
  if (!is_registered(bitmap, ObjectKind::bitmap)) return nullptr;
  auto* object = new GdiObject;
  object->kind = ObjectKind::brush;
  object->brush = {BS_PATTERN, 0, 0};
  // The brush has its own copy of the picture, so the bitmap may be changed or deleted afterwards.
  object->pattern = bitmap->image.copy();
  return registered(object);
}

bool brush_info(GdiHandle brush, BrushInfo& info) {
  if (!is_registered(brush, ObjectKind::brush)) return false;
  info = brush->brush;
  return true;
}

GdiHandle create_pen(int32_t width, uint32_t colour) {
  auto* object = new GdiObject;
  object->kind = ObjectKind::pen;
  // A width of 0 becomes 1: the toolkit would draw 0 as a line that does not grow with the scale.
  object->pen_width = std::max(width, 1);
  object->pen_colour = colour & 0xFFFFFF;
  return registered(object);
}

GdiHandle create_bitmap(int32_t width, int32_t height, uint32_t fill) {
  return create_bitmap_of_depth(width, height, fill, 32);
}

GdiHandle create_bitmap_of_depth(int32_t width, int32_t height, uint32_t fill, int32_t bits) {
  if (width < 1 || height < 1 || width > 32767 || height > 32767 || (bits != 24 && bits != 32)) return nullptr;
  auto* object = new GdiObject;
  object->kind = ObjectKind::bitmap;
  object->image = QImage(width, height, bits == 24 ? QImage::Format_RGB888 : QImage::Format_RGB32);
  object->image.fill(colour_of(fill));
  return registered(object);
}

GdiHandle load_bitmap(const void* bytes, size_t size) {
  // The size is passed on as an int, so anything larger than an int holds is refused.
  if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(bytes), int(size)) || image.isNull()) return nullptr;
  auto* object = new GdiObject;
  object->kind = ObjectKind::bitmap;
  // One format for every loaded picture lets the row copies below read it as words, and ARGB32
  // keeps its alpha.
  object->image = image.convertToFormat(QImage::Format_ARGB32);
  return registered(object);
}

Size bitmap_size(GdiHandle bitmap) {
  if (!is_registered(bitmap, ObjectKind::bitmap)) return {};
  return {bitmap->image.width(), bitmap->image.height()};
}

int32_t bitmap_bits(GdiHandle bitmap) {
  if (!is_registered(bitmap, ObjectKind::bitmap)) return 0;
  return bitmap->image.format() == QImage::Format_RGB888 ? 24 : 32;
}

uint32_t bitmap_pixel(GdiHandle bitmap, int32_t x, int32_t y) {
  // Colours use 24 bits, so 0xFFFFFFFF cannot be mistaken for a pixel, not even a white one
  // (0xFFFFFF).
  if (!is_registered(bitmap, ObjectKind::bitmap) || !bitmap->image.valid(x, y)) return 0xFFFFFFFFu;
  const QColor c = bitmap->image.pixelColor(x, y);
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

void set_bitmap_pixel(GdiHandle bitmap, int32_t x, int32_t y, uint32_t colour) {
  if (is_registered(bitmap, ObjectKind::bitmap) && bitmap->image.valid(x, y)) bitmap->image.setPixelColor(x, y, colour_of(colour));
}

namespace {

// How a picture holds its pixels: one unpremultiplied word a pixel, three bytes (red, green, blue)
// a pixel, or some other way that only the toolkit's colour calls read.
enum class Tlayout { words, bytes, other };

Tlayout layout_of(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: return Tlayout::words;
    case QImage::Format_RGB888: return Tlayout::bytes;
    default: return Tlayout::other;
  }
}

// The part of a source at (x, y) that falls inside a target: source columns [first_x, last_x),
// rows [first_y, last_y) (empty when first >= last).
struct Tclip {
  int32_t first_x, last_x, first_y, last_y;
};

// Example: a source 10 wide put at x = -2 in a target 5 wide gives first_x 2 and last_x min(10, 5
// + 2) = 7, so columns 2 to 6 land on 0 to 4.
Tclip clip_of(const QImage& to, int32_t x, int32_t y, const QImage& from) {
  return {std::max(0, -x), std::min(from.width(), to.width() - x), std::max(0, -y),
          std::min(from.height(), to.height() - y)};
}

template <Tlayout From>
QRgb read_pixel(const uchar* row, int32_t x) {
  if constexpr (From == Tlayout::words) return reinterpret_cast<const QRgb*>(row)[x];
  else return qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
}

template <Tlayout To>
void write_pixel(uchar* row, int32_t x, QRgb p) {
  if constexpr (To == Tlayout::words) {
    reinterpret_cast<QRgb*>(row)[x] = p;
  } else {
    uchar* at = row + 3 * x;
    at[0] = uchar(qRed(p));
    at[1] = uchar(qGreen(p));
    at[2] = uchar(qBlue(p));
  }
}

// Copies the clipped rows a pixel at a time, straight from the one layout into the other: the
// colour of each pixel as it stands (not weighted by its alpha), the alpha of a target without
// one set opaque, the pixels of the transparent colour (when keyed) left out.
template <Tlayout From, Tlayout To>
void copy_rows(QImage& to, int32_t x, int32_t y, const QImage& from, const Tclip& clip, bool keyed, QRgb clear_rgb) {
  // ORed into each pixel: for an ARGB32 target it adds nothing and the source's alpha passes; for
  // RGB32 it sets the alpha byte to 0xFF.
  const QRgb opaque = to.format() == QImage::Format_ARGB32 ? 0 : 0xFF000000u;
  const size_t pixel_bytes = From == Tlayout::words ? 4 : 3;
  for (int32_t sy = clip.first_y; sy < clip.last_y; ++sy) {
    uchar* row = to.scanLine(y + sy);  // detaches the target first
    const uchar* pixels = from.constScanLine(sy);
    // Words go across unchanged only when the target takes alpha as it is or the source has none
    // to lose; an ARGB32 row into RGB32 must take the loop below.
    if (From == To && !keyed && (From == Tlayout::bytes || opaque == 0 || from.format() == QImage::Format_RGB32)) {
      // The same layout, nothing left out and no alpha to change: the row's bytes as they are.
      std::memcpy(row + pixel_bytes * size_t(x + clip.first_x), pixels + pixel_bytes * size_t(clip.first_x),
                  pixel_bytes * size_t(clip.last_x - clip.first_x));
      continue;
    }
    for (int32_t sx = clip.first_x; sx < clip.last_x; ++sx) {
      const QRgb p = read_pixel<From>(pixels, sx);
      // The key is compared without alpha, so a pixel of that colour is left out however
      // transparent it is.
      if (keyed && (p & 0xFFFFFFu) == clear_rgb) continue;
      write_pixel<To>(row, x + sx, p | opaque);
    }
  }
}

// Copies one picture into another at (x, y), clipped to it, leaving out the pixels of the
// transparent colour (0xFFFFFFFF: none), as a copy pixel by pixel through their colours does.
void copy_pixels(QImage& to, int32_t x, int32_t y, const QImage& from, uint32_t transparent) {
  const Tclip clip = clip_of(to, x, y, from);
  // A source wholly outside the target has an empty clip and ends here; a negative count would
  // otherwise reach memcpy as a huge size.
  if (clip.first_x >= clip.last_x || clip.first_y >= clip.last_y) return;
  // White as a key is 0x00FFFFFF, apart from 0xFFFFFFFF for none. The key is then turned from the
  // stored order, red lowest, into QRgb with red highest: 0x0000FF becomes 0xFF0000.
  const bool keyed = transparent != 0xFFFFFFFFu;
  const QRgb clear_rgb = colour_of(transparent).rgb() & 0xFFFFFFu;
  const Tlayout in = layout_of(from), out = layout_of(to);
  if (in == Tlayout::words && out == Tlayout::words)
    return copy_rows<Tlayout::words, Tlayout::words>(to, x, y, from, clip, keyed, clear_rgb);
  if (in == Tlayout::words && out == Tlayout::bytes)
    return copy_rows<Tlayout::words, Tlayout::bytes>(to, x, y, from, clip, keyed, clear_rgb);
  if (in == Tlayout::bytes && out == Tlayout::words)
    return copy_rows<Tlayout::bytes, Tlayout::words>(to, x, y, from, clip, keyed, clear_rgb);
  if (in == Tlayout::bytes && out == Tlayout::bytes)
    return copy_rows<Tlayout::bytes, Tlayout::bytes>(to, x, y, from, clip, keyed, clear_rgb);
  // Slower, but it serves the remaining formats, as the toolkit converts each colour.
  for (int32_t sy = clip.first_y; sy < clip.last_y; ++sy)
    for (int32_t sx = clip.first_x; sx < clip.last_x; ++sx) {
      const QColor c = from.pixelColor(sx, sy);
      if (keyed && (c.rgb() & 0xFFFFFFu) == clear_rgb) continue;
      to.setPixelColor(x + sx, y + sy, c);
    }
}

}  // namespace

void copy_bitmap_into(GdiHandle target, int32_t x, int32_t y, GdiHandle source, uint32_t transparent) {
  if (!is_registered(target, ObjectKind::bitmap) || !is_registered(source, ObjectKind::bitmap)) return;
  copy_pixels(target->image, x, y, source->image, transparent);
}

void resize_bitmap(GdiHandle bitmap, int32_t width, int32_t height, uint32_t fill) {
  if (!is_registered(bitmap, ObjectKind::bitmap) || width < 1 || height < 1) return;
  // The fill shows where the new size goes beyond the old picture; a smaller size cuts off the
  // right and bottom. The old picture stays in place until the copy is done.
  QImage resized(width, height, bitmap->image.format());
  resized.fill(colour_of(fill));
  copy_pixels(resized, 0, 0, bitmap->image, 0xFFFFFFFFu);
  bitmap->image = resized;
}

// A depth of 0 keeps the picture's own format.
GdiHandle copy_bitmap(GdiHandle bitmap, const Rect& part) { return copy_bitmap_at_depth(bitmap, part, 0); }

GdiHandle copy_bitmap_at_depth(GdiHandle bitmap, const Rect& part, int32_t bits) {
  if (!is_registered(bitmap, ObjectKind::bitmap) || (bits != 0 && bits != 24 && bits != 32)) return nullptr;
  const QImage& image = bitmap->image;
  const Rect kept = intersect_rect({0, 0, image.width(), image.height()}, part);
  if (kept.empty()) return nullptr;
  QImage::Format format = image.format();
  if (bits == 24) format = QImage::Format_RGB888;
  // A picture already in words keeps its format, so ARGB32 does not lose its alpha.
  if (bits == 32 && layout_of(image) != Tlayout::words) format = QImage::Format_RGB32;
  auto* object = new GdiObject;
  object->kind = ObjectKind::bitmap;
  if (format == image.format()) {
    object->image = image.copy(kept.left, kept.top, kept.width(), kept.height());
  } else if (layout_of(image) == Tlayout::bytes && format == QImage::Format_RGB32) {
    // Widening bytes to words has no alpha to weigh: the toolkit's own conversion of the part,
    // read in place, is the quickest (parts are drawn from often).
    const QImage in_place(image.constScanLine(kept.top) + 3 * size_t(kept.left), kept.width(), kept.height(),
                          image.bytesPerLine(), image.format());
    // in_place only borrows the source's rows, stepping by the full row length to pass over the
    // columns beside the part. The conversion to another format gives the object pixels of its
    // own.
    object->image = in_place.convertToFormat(format);
  } else {
    object->image = QImage(kept.width(), kept.height(), format);
    // The negative offset brings the part's corner to 0, 0: with kept.left 30, source column 30
    // lands on column 0.
    copy_pixels(object->image, -kept.left, -kept.top, image, 0xFFFFFFFFu);
  }
  return registered(object);
}

}  // namespace platform::ui
