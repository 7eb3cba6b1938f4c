#pragma once
// The pixels of a window as the program paints them: an image the size of the window that keeps
// what was painted, and the area that waits to be painted again (what was invalidated). Painting
// draws only that area; scrolling moves pixels that are already right instead of painting them
// again, so that a view moved by a few lines paints only the band that came into sight. The
// window shows the image as it is.
#include <QImage>
#include <QRegion>
#include <memory>

#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"
#include "platform/ui/export.h"

namespace platform::ui {

class PLATFORM_UI_API PixelSurface {
 public:
  PixelSurface() = default;

  // A new size keeps the pixels that still fit; the whole surface waits to be painted.
  void resize(int32_t width, int32_t height);
  int32_t width() const { return image_.width(); }
  int32_t height() const { return image_.height(); }

  // Adds the rectangle (clipped to the surface) to the area that waits to be painted.
  void invalidate(const Rect& rect);
  void invalidate_all();
  // The smallest rectangle holding the area that waits to be painted; false when none does.
  bool update_rect(Rect& rect) const;
  // Moves the pixels inside the area by dx, dy (positive: right, down); what waits to be
  // painted there moves with them. The band uncovered is left as it was for the caller to
  // invalidate.
  void scroll(int32_t dx, int32_t dy, const Rect& area);

  // A device context over the surface, clipped to the area that waits to be painted, which is
  // then cleared; painted receives its bounding rectangle. nullptr when nothing waits.
  std::unique_ptr<DeviceContext> begin_paint(Rect& painted);

  const QImage& image() const { return image_; }

 private:
  QImage image_;
  QRegion pending_;
};

}  // namespace platform::ui
