#include <QBuffer>
#include <algorithm>
#include <unordered_set>

#include "gdi_object.h"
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
  std::mutex lock;
  std::unordered_set<GdiHandle> live;
  GdiObject* system_font = stock_of(ObjectKind::font);
  GdiObject* white_brush = stock_of(ObjectKind::brush);
  GdiObject* black_brush = stock_of(ObjectKind::brush);
  GdiObject* null_brush = stock_of(ObjectKind::brush);
  GdiObject* black_pen = stock_of(ObjectKind::pen);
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
  return r.live.count(handle) != 0 && handle->kind == kind;
}

QColor colour_of(uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

Rect intersect_rect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return r.empty() ? Rect{} : r;
}

Rect union_rect(const Rect& a, const Rect& b) {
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
  object->pen_width = std::max(width, 1);
  object->pen_colour = colour & 0xFFFFFF;
  return registered(object);
}

GdiHandle create_bitmap(int32_t width, int32_t height, uint32_t fill) {
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return nullptr;
  auto* object = new GdiObject;
  object->kind = ObjectKind::bitmap;
  object->image = QImage(width, height, QImage::Format_RGB32);
  object->image.fill(colour_of(fill));
  return registered(object);
}

GdiHandle load_bitmap(const void* bytes, size_t size) {
  if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(bytes), int(size)) || image.isNull()) return nullptr;
  auto* object = new GdiObject;
  object->kind = ObjectKind::bitmap;
  object->image = image.convertToFormat(QImage::Format_ARGB32);
  return registered(object);
}

Size bitmap_size(GdiHandle bitmap) {
  if (!is_registered(bitmap, ObjectKind::bitmap)) return {};
  return {bitmap->image.width(), bitmap->image.height()};
}

uint32_t bitmap_pixel(GdiHandle bitmap, int32_t x, int32_t y) {
  if (!is_registered(bitmap, ObjectKind::bitmap) || !bitmap->image.valid(x, y)) return 0xFFFFFFFFu;
  const QColor c = bitmap->image.pixelColor(x, y);
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

void set_bitmap_pixel(GdiHandle bitmap, int32_t x, int32_t y, uint32_t colour) {
  if (is_registered(bitmap, ObjectKind::bitmap) && bitmap->image.valid(x, y)) bitmap->image.setPixelColor(x, y, colour_of(colour));
}

namespace {

// Copies one picture into another at (x, y), clipped to it, leaving out the pixels of the
// transparent colour (0xFFFFFFFF: none), as a copy pixel by pixel through their colours does.
void copy_pixels(QImage& to, int32_t x, int32_t y, const QImage& from, uint32_t transparent) {
  const QColor clear = colour_of(transparent);
  const auto words = [](const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
  };
  if (words(from) && words(to)) {
    // Both hold one unpremultiplied word a pixel: the words are copied a row at a time, the
    // alpha of an opaque target set.
    const int32_t first_x = std::max(0, -x), last_x = std::min(from.width(), to.width() - x);
    const int32_t first_y = std::max(0, -y), last_y = std::min(from.height(), to.height() - y);
    const QRgb opaque = to.format() == QImage::Format_RGB32 ? 0xFF000000u : 0;
    const QRgb clear_rgb = clear.rgb() & 0xFFFFFFu;
    for (int32_t sy = first_y; sy < last_y; ++sy) {
      auto* row = reinterpret_cast<QRgb*>(to.scanLine(y + sy)) + x;  // detaches the target first
      const auto* pixels = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
      for (int32_t sx = first_x; sx < last_x; ++sx) {
        const QRgb p = pixels[sx];
        if (transparent != 0xFFFFFFFFu && (p & 0xFFFFFFu) == clear_rgb) continue;
        row[sx] = p | opaque;
      }
    }
    return;
  }
  for (int32_t sy = 0; sy < from.height(); ++sy)
    for (int32_t sx = 0; sx < from.width(); ++sx) {
      if (!to.valid(x + sx, y + sy)) continue;
      const QColor c = from.pixelColor(sx, sy);
      if (transparent != 0xFFFFFFFFu && c.rgb() == clear.rgb()) continue;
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
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(colour_of(fill));
  copy_pixels(resized, 0, 0, bitmap->image, 0xFFFFFFFFu);
  bitmap->image = resized;
}

GdiHandle copy_bitmap(GdiHandle bitmap, const Rect& part) {
  if (!is_registered(bitmap, ObjectKind::bitmap)) return nullptr;
  const Rect whole{0, 0, bitmap->image.width(), bitmap->image.height()};
  const Rect kept = intersect_rect(whole, part);
  if (kept.empty()) return nullptr;
  auto* object = new GdiObject;
  object->kind = ObjectKind::bitmap;
  object->image = bitmap->image.copy(kept.left, kept.top, kept.width(), kept.height());
  return registered(object);
}

}  // namespace platform::ui
