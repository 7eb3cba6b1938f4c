#include "app_display/placeholder.h"

#include "platform/ui/drawing.h"

namespace display {

TPlaceholder::TPlaceholder(platform::ui::GdiHandle bitmap, foundation::TXBitmap* real, int32_t references)
    : foundation::TXBitmap(bitmap), real_(real), references_(real ? references : 0) {}

TPlaceholder::~TPlaceholder() {
  for (foundation::TXBitmap* real = Release_Real(); real && references_ > 0; --references_) real->Detach();
}

foundation::TXBitmap* TPlaceholder::Release_Real() {
  foundation::TXBitmap* real = real_;
  real_ = nullptr;
  return real;
}

namespace {

// The built-in pictures are drawn, not read from files: a framed square with a cross, a
// checkerboard of single pixels and a pencil.
platform::ui::GdiHandle draw(int32_t size, bool (*black)(int32_t x, int32_t y, int32_t size)) {
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(size, size, 0xFFFFFF);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      if (black(x, y, size)) platform::ui::set_bitmap_pixel(bitmap, x, y, 0x000000);
  return bitmap;
}

}  // namespace

platform::ui::GdiHandle Load_Resource_Bitmap(const std::string& name) {
  if (name == "GENERIC_ACTIVE_BITMAP")
    return draw(32, [](int32_t x, int32_t y, int32_t size) {
      const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      return frame || x == y || x == size - 1 - y;
    });
  if (name == "DITHER") return draw(8, [](int32_t x, int32_t y, int32_t) { return (x + y) % 2 == 0; });
  // A pencil lying from the lower left to the upper right: a band three pixels wide with its point.
  if (name == "PENCIL")
    return draw(16, [](int32_t x, int32_t y, int32_t size) {
      const int32_t across = x + y - (size - 1);
      return across >= -1 && across <= 1 && x >= 2 && y >= 1;
    });
  return nullptr;
}

}  // namespace display
