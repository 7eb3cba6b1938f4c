/*
 * Keeps a window's pixels in an image, together with the region still waiting to be painted.
 * Invalidation adds to that region, scrolling moves pixels and region alike, and begin_paint hands
 * out a context clipped to the region and empties it. A surface without area is a null image, on
 * which nothing can be pending.
 */
#include "platform/ui/pixel_surface.h"

#include <QPainter>

namespace platform::ui {

namespace {

QRect to_qrect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// A device context that owns the painter it draws with (clipped before the context sees it).
class SurfaceContext : public DeviceContext {
 public:
  // The base is initialised before painter_, so get() reads the pointer before the move empties
  // it.
  explicit SurfaceContext(std::unique_ptr<QPainter> painter) : DeviceContext(painter.get()), painter_(std::move(painter)) {}
  ~SurfaceContext() { painter_->end(); }

 private:
  std::unique_ptr<QPainter> painter_;
};

}  // namespace

void PixelSurface::resize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == image_.width() && height == image_.height()) return;
  // A QImage with a zero side is null and cannot be painted on, hence at least 1 by 1 here; the
  // null image is chosen at the end.
  QImage resized(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  resized.fill(Qt::white);
  // The surface measures as the screen does: 96 pixels per inch.
  resized.setDotsPerMeterX(3780);
  resized.setDotsPerMeterY(3780);
  if (!image_.isNull()) {
    QPainter p(&resized);
    p.drawImage(0, 0, image_);
  }
  image_ = width > 0 && height > 0 ? resized : QImage();
  pending_ = QRegion();
  invalidate_all();
}

void PixelSurface::invalidate(const Rect& rect) {
  if (rect.empty() || image_.isNull()) return;
  pending_ += to_qrect(rect).intersected(image_.rect());
}

void PixelSurface::invalidate_all() {
  if (!image_.isNull()) pending_ = QRegion(image_.rect());
}

bool PixelSurface::update_rect(Rect& rect) const {
  if (pending_.isEmpty()) return false;
  const QRect r = pending_.boundingRect();
  // QRect::right() is left + width - 1, so the exclusive edge is computed: left 10, width 5 gives
  // 15, not 14.
  rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return true;
}

void PixelSurface::scroll(int32_t dx, int32_t dy, const Rect& area) {
  if (image_.isNull()) return;
  const QRect moved = to_qrect(area).intersected(image_.rect());
  if (moved.isEmpty() || (dx == 0 && dy == 0)) return;
  const QImage before = image_.copy(moved);
  {
    QPainter p(&image_);
    p.setClipRect(moved);
    p.drawImage(moved.topLeft() + QPoint(dx, dy), before);
  }
  const QRegion inside = pending_.intersected(moved);
  // With rows 0 to 100 scrolled by dy -10, pending rows 5 to 20 become 0 to 10: what leaves the
  // area is dropped.
  pending_ = pending_.subtracted(moved) + inside.translated(dx, dy).intersected(moved);
}

std::unique_ptr<DeviceContext> PixelSurface::begin_paint(Rect& painted) {
  if (pending_.isEmpty() || image_.isNull()) return nullptr;
  const QRect r = pending_.boundingRect();
  painted = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  auto painter = std::make_unique<QPainter>(&image_);
  painter->setClipRegion(pending_);
  pending_ = QRegion();
  return std::make_unique<SurfaceContext>(std::move(painter));
}

}  // namespace platform::ui
