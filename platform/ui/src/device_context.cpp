/*
 * Draws text, filled rectangles, lines and pictures on a paint device through a QPainter, in the
 * style of a Windows device context. The selected objects, the colours, the current position and
 * the painter live in one State, which the drawing calls read. Drawing calls get their painter
 * from painter(), which hands out the borrowed one or begins its own on first use. Text calls
 * measure and draw from the same realized font, cached until the selected font or the mapping's
 * font resolution changes.
 */
#include "platform/ui/device_context.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "gdi_object.h"
#include "platform/ui/gdi.h"

namespace platform::ui {

// A new context starts with the system font, white brush, black pen and black text on an opaque
// white background. The handles are not owned: the context deletes neither what is selected nor
// what was selected before.
struct DeviceContext::State {
  QPaintDevice* device = nullptr;
  QPainter* borrowed = nullptr;
  std::unique_ptr<QPainter> own;
  GdiHandle font = stock_system_font();
  GdiHandle brush = stock_object(WHITE_BRUSH);
  GdiHandle pen = stock_object(BLACK_PEN);
  uint32_t text_colour = 0x000000;
  uint32_t bk_colour = 0xFFFFFF;
  int32_t bk_mode = OPAQUE;
  Point position;
  // The selected font as this device measures it (made when first asked).
  mutable std::shared_ptr<const RealizedFont> realized;
  mutable GdiHandle realized_for = nullptr;
  // The resolution fonts are made at when the mapping's units are not the device's pixels (0:
  // the device's).
  int font_pixels_per_inch = 0;
};

namespace {

// The right and bottom edges lie outside the rectangle: left 2 and right 10 give a QRect 8 wide
// that covers columns 2 to 9.
QRect to_qrect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The toolkit brush of a brush object; Qt::NoBrush for the clear brush and anything else.
QBrush qbrush_of(GdiHandle brush) {
  if (!is_registered(brush, ObjectKind::brush)) return QBrush(Qt::NoBrush);
  const BrushInfo& b = brush->brush;
  switch (b.style) {
    case BS_SOLID: return QBrush(colour_of(b.colour));
    case BS_HATCHED: {
      static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      return QBrush(colour_of(b.colour), styles[std::clamp(b.hatch, 0, 5)]);
    }
    case BS_PATTERN: return QBrush(brush->pattern);
    default: return QBrush(Qt::NoBrush);
  }
}

}  // namespace

DeviceContext::DeviceContext(QPaintDevice* device) : state_(std::make_unique<State>()) { state_->device = device; }

DeviceContext::DeviceContext(QPainter* painter) : state_(std::make_unique<State>()) {
  state_->borrowed = painter;
  state_->device = painter ? painter->device() : nullptr;
}

DeviceContext::~DeviceContext() {
  // The painter must end before the device it draws on goes away, so the device has to outlive
  // this context.
  if (state_->own) state_->own->end();
}

QPainter* DeviceContext::painter() const {
  if (state_->borrowed) return state_->borrowed;
  if (!state_->device) return nullptr;
  if (!state_->own) {
    state_->own = std::make_unique<QPainter>();
    // Beginning can fail, for instance while another painter is active on the device. The failed
    // painter is dropped so that the next call tries again.
    if (!state_->own->begin(state_->device)) {
      state_->own.reset();
      return nullptr;
    }
  }
  return state_->own.get();
}

// Puts a live font, brush or pen into the slot of its kind and returns what was there, so the
// caller can select it back. A stale handle or a bitmap changes nothing and gives nullptr.
GdiHandle DeviceContext::select_object(GdiHandle handle) {
  GdiHandle* slot = nullptr;
  switch (object_kind(handle)) {
    case ObjectKind::font: slot = &state_->font; break;
    case ObjectKind::brush: slot = &state_->brush; break;
    case ObjectKind::pen: slot = &state_->pen; break;
    default: return nullptr;
  }
  GdiHandle previous = *slot;
  *slot = handle;
  return previous;
}

GdiHandle DeviceContext::selected_font() const { return state_->font; }
GdiHandle DeviceContext::selected_brush() const { return state_->brush; }
GdiHandle DeviceContext::selected_pen() const { return state_->pen; }

int DeviceContext::pixels_per_inch_x() const { return state_->device ? state_->device->logicalDpiX() : 96; }
int DeviceContext::pixels_per_inch_y() const { return state_->device ? state_->device->logicalDpiY() : 96; }
int DeviceContext::font_resolution() const {
  return state_->font_pixels_per_inch > 0 ? state_->font_pixels_per_inch : pixels_per_inch_y();
}
QPaintDevice* DeviceContext::device() const { return state_->device; }

namespace {

// The pointer returned belongs to the cache and lasts until the cache is refilled or reset. The
// resolution is not compared here, so whoever changes it must clear the cache, as
// set_isotropic_mapping does.
const RealizedFont* realized_of(int resolution, GdiHandle font, std::shared_ptr<const RealizedFont>& cache,
                                GdiHandle& cached_for) {
  // A handle deleted and made again at the same address is a new font: the cache is checked
  // against the registry on every use.
  if (cache && cached_for == font && is_registered(font, ObjectKind::font)) return cache.get();
  cache = realize_font(font, resolution);
  cached_for = cache ? font : nullptr;
  return cache.get();
}

}  // namespace

TextMetrics DeviceContext::text_metrics() const {
  const RealizedFont* f = realized_of(font_resolution(), state_->font, state_->realized, state_->realized_for);
  if (!f) return TextMetrics{16, 13, 3, 3, 0, 7, 14};
  return f->metrics;
}

const int32_t* DeviceContext::byte_widths() const {
  const RealizedFont* f = realized_of(font_resolution(), state_->font, state_->realized, state_->realized_for);
  return f ? f->widths : nullptr;
}

// Adds up the whole-pixel width of each byte, the same steps text_out takes, so measured and drawn
// text agree. A count of 0 succeeds with width 0 and the font's height.
bool DeviceContext::text_extent(const char* bytes, int32_t count, Size& size) const {
  const RealizedFont* f = realized_of(font_resolution(), state_->font, state_->realized, state_->realized_for);
  if (!f || count < 0 || (count > 0 && !bytes)) return false;
  int32_t width = 0;
  // The cast matters where char is signed: byte 0xE9 would otherwise index the table at -23.
  for (int32_t i = 0; i < count; ++i) width += f->widths[uint8_t(bytes[i])];
  size = {width, f->metrics.height};
  return true;
}

void DeviceContext::set_text_color(uint32_t colour) { state_->text_colour = colour & 0xFFFFFF; }
uint32_t DeviceContext::text_color() const { return state_->text_colour; }
void DeviceContext::set_bk_color(uint32_t colour) { state_->bk_colour = colour & 0xFFFFFF; }
uint32_t DeviceContext::bk_color() const { return state_->bk_colour; }
void DeviceContext::set_bk_mode(int32_t mode) {
  if (mode == TRANSPARENT || mode == OPAQUE) state_->bk_mode = mode;
}
int32_t DeviceContext::bk_mode() const { return state_->bk_mode; }

// Lays out all glyphs first, then draws the background and the glyph run. The y given is the top
// of the text cell, and the baseline lies the font's ascent below it. An empty text returns false
// and paints nothing.
bool DeviceContext::text_out(int32_t x, int32_t y, const char* bytes, int32_t count, const Rect* clip, bool reversed) {
  QPainter* p = painter();
  const RealizedFont* f = realized_of(font_resolution(), state_->font, state_->realized, state_->realized_for);
  if (!p || !f || count <= 0 || !bytes) return false;
  QVector<quint32> glyphs;
  QVector<QPointF> positions;
  const qreal baseline = y + f->metrics.ascent;
  qreal pen = x;
  // A mark is drawn where its letter ends: after the letter in reading order, so at the pen;
  // in a turned-around run before it, so it waits for the letter that follows.
  QVector<quint32> waiting;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t b = uint8_t(bytes[i]);
    const int32_t width = f->widths[b];
    qreal within = pen;
    for (int g = f->first[b]; g < f->first[b + 1]; ++g) {
      const RealizedFont::Glyph& glyph = f->glyphs[size_t(g)];
      if (glyph.mark && reversed) {
        waiting.append(glyph.index);
        continue;
      }
      glyphs.append(glyph.index);
      positions.append(QPointF(within, baseline));
      within += glyph.advance;
      if (!glyph.mark && !waiting.isEmpty()) {
        // Example: x is 100, a mark byte of width 0 comes first and a letter 9 wide follows. The
        // letter goes to 100 and the waiting mark to 100 + 9 = 109, the letter's end.
        for (quint32 mark : waiting) {
          glyphs.append(mark);
          positions.append(QPointF(pen + width, baseline));
        }
        waiting.clear();
      }
    }
    // Each byte moves the pen by its rounded width, not by the sum of its glyph advances, so that
    // the next byte starts on a whole pixel.
    pen += width;
  }
  p->save();
  if (clip) p->setClipRect(to_qrect(*clip), Qt::IntersectClip);
  if (state_->bk_mode == OPAQUE)
    p->fillRect(QRect(x, y, int(pen) - x, f->metrics.height), colour_of(state_->bk_colour));
  if (!glyphs.isEmpty()) {
    // The run is placed at its start: the font's underline and strike-out lines begin where the
    // run is drawn, so the glyphs' places are given from there.
    for (QPointF& at : positions) at.rx() -= x;
    QGlyphRun run;
    run.setRawFont(f->raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(f->underline);
    run.setStrikeOut(f->strike_out);
    p->setPen(colour_of(state_->text_colour));
    // The baseline is already in each glyph's position, so the run's own origin has y 0.
    p->drawGlyphRun(QPointF(x, 0), run);
  }
  p->restore();
  return true;
}

void DeviceContext::fill_rect(const Rect& rect, GdiHandle brush) {
  QPainter* p = painter();
  if (!p || rect.empty()) return;
  const QBrush b = qbrush_of(brush);
  if (b.style() == Qt::NoBrush) return;
  p->fillRect(to_qrect(rect), b);
}

void DeviceContext::pat_blt(const Rect& rect, uint32_t operation) {
  QPainter* p = painter();
  if (!p || rect.empty()) return;
  // Saving here keeps a raster operation set below from reaching later drawing.
  p->save();
  switch (operation) {
    case PATCOPY:
      p->fillRect(to_qrect(rect), qbrush_of(state_->brush));
      break;
    case PATINVERT:
      // Only the set pixels of the pattern invert: the brush's white parts are painted white
      // with the difference mode, which turns what lies beneath into its inverse.
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(to_qrect(rect), qbrush_of(state_->brush));
      break;
    case DSTINVERT:
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      // This mode ignores the source colour and flips what is there; black is only a filler for
      // the call.
      p->fillRect(to_qrect(rect), Qt::black);
      break;
    default:
      break;
  }
  p->restore();
}

void DeviceContext::invert_rect(const Rect& rect) { pat_blt(rect, DSTINVERT); }

void DeviceContext::move_to(int32_t x, int32_t y) { state_->position = {x, y}; }

void DeviceContext::line_to(int32_t x, int32_t y) {
  QPainter* p = painter();
  if (p) {
    GdiHandle pen = state_->pen;
    // A pen deleted while selected is not followed: the line is then black and of width 1.
    const bool live = is_registered(pen, ObjectKind::pen);
    p->save();
    p->setPen(QPen(colour_of(live ? pen->pen_colour : 0), live ? pen->pen_width : 1));
    p->drawLine(state_->position.x, state_->position.y, x, y);
    p->restore();
  }
  state_->position = {x, y};
}

void DeviceContext::draw_bitmap(GdiHandle bitmap, const Rect& destination) {
  QPainter* p = painter();
  if (!p || destination.empty() || !is_registered(bitmap, ObjectKind::bitmap)) return;
  p->drawImage(to_qrect(destination), bitmap->image);
}

void DeviceContext::set_isotropic_mapping(const Size& window, const Size& viewport, int window_pixels_per_inch) {
  QPainter* p = painter();
  if (!p || window.cx <= 0 || window.cy <= 0) return;
  // The smaller ratio serves both axes, which keeps shapes undistorted and the window inside the
  // viewport: a 200 by 100 window in a 400 by 300 viewport gives min(2, 3) = 2.
  const double scale = std::min(double(viewport.cx) / window.cx, double(viewport.cy) / window.cy);
  p->setWorldTransform(QTransform::fromScale(scale, scale));
  const int resolution = window_pixels_per_inch > 0 ? window_pixels_per_inch : 0;
  if (resolution != state_->font_pixels_per_inch) {
    // The selected font is made again at the new resolution when next used.
    state_->font_pixels_per_inch = resolution;
    state_->realized.reset();
    state_->realized_for = nullptr;
  }
}

Rect DeviceContext::clip_box() const {
  QPainter* p = painter();
  Rect whole{0, 0, state_->device ? state_->device->width() : 0, state_->device ? state_->device->height() : 0};
  if (p && p->worldMatrixEnabled() && !p->worldTransform().isIdentity()) {
    // The device's pixels in the logical units of the mapping.
    const QRect r = p->worldTransform().inverted().mapRect(QRect(0, 0, whole.right, whole.bottom));
    // QRect's right() is the last column inside, so the edge outside is taken as left plus width.
    whole = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  if (!p || !p->hasClipping()) return whole;
  const QRect r = p->clipBoundingRect().toAlignedRect();
  return intersect_rect(whole, Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

void DeviceContext::intersect_clip_rect(const Rect& rect) {
  QPainter* p = painter();
  // With no clip yet the rectangle becomes the clip; otherwise it narrows the one there. Nothing
  // here restores the old clip, so the new one stays for later drawing.
  if (p) p->setClipRect(to_qrect(rect), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

}  // namespace platform::ui
