#include "app_display/glyph.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/utility_numbers.h"
#include "platform/ui/drawing.h"

namespace display {

namespace {

struct Tsheet {
  platform::ui::GdiHandle bitmap = nullptr;
  int32_t next_x = 0, row_top = 0, lowest = 0;
};

Tsheet& sheet() {
  static Tsheet s;
  if (!s.bitmap) s.bitmap = platform::ui::create_bitmap(1024, 244, 0xC0C0C0);
  return s;
}

}  // namespace

platform::ui::GdiHandle Glyph_Sheet() { return sheet().bitmap; }

void Reset_Glyph_Sheet() {
  Tsheet& s = sheet();
  platform::ui::delete_object(s.bitmap);
  s = Tsheet{};
}

TGlyph::TGlyph() : serial_(foundation::utility::Next_Serial_Number()) {}

foundation::TEmancipated_Object* TGlyph::Attach() {
  if (!counter_) counter_ = new foundation::TEmancipated_Object;
  return counter_->Attach("TGlyph");
}

void TGlyph::Detach() {
  if (!counter_) throw std::logic_error("TGlyph.Detach of a glyph that was never attached");
  counter_->Detach(this, "TGlyph");
}

void TGlyph::Set_Bitmap(platform::ui::GdiHandle bitmap) {
  Tsheet& s = sheet();
  // The old cell: space at the end of the current row is taken back; other holes are not.
  if (x_ >= 0 && y_ == s.row_top && x_ + width_ >= s.next_x) s.next_x = x_;
  x_ = -1;
  if (!bitmap) return;
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  if (size.cx == 0 || size.cy == 0) {
    platform::ui::delete_object(bitmap);
    return;
  }
  width_ = size.cx;
  height_ = size.cy;
  x_ = s.next_x;
  s.next_x += width_;
  if (s.next_x > 1024) {
    x_ = 0;
    s.next_x = width_;
    s.row_top = s.lowest;
  }
  y_ = s.row_top;
  s.lowest = std::max(s.lowest, y_ + height_);
  const platform::ui::Size sheet_size = platform::ui::bitmap_size(s.bitmap);
  if (sheet_size.cx < s.next_x || sheet_size.cy < s.lowest)
    platform::ui::resize_bitmap(s.bitmap, std::max(sheet_size.cx, s.next_x), std::max(sheet_size.cy, s.lowest), 0xC0C0C0);
  // The bottom-left pixel's colour is the transparent one; the cell shows the background there.
  platform::ui::GdiHandle cell = platform::ui::create_bitmap(width_, height_, Background);
  platform::ui::copy_bitmap_into(cell, 0, 0, bitmap, platform::ui::bitmap_pixel(bitmap, 0, height_ - 1));
  platform::ui::copy_bitmap_into(s.bitmap, x_, y_, cell);
  platform::ui::delete_object(cell);
  platform::ui::delete_object(bitmap);
}

platform::ui::GdiHandle TGlyph::Get_Bitmap() const {
  if (x_ < 0) return nullptr;
  return platform::ui::copy_bitmap(sheet().bitmap, {x_, y_, x_ + width_, y_ + height_});
}

void TGlyph::Set_Num_Glyphs(int32_t n) {
  images_ = std::max(n, 2);
  if (n != 1 || x_ < 0) return;
  // The disabled look beside the glyph: its shape in the button-highlight colour one pixel down
  // and right, then in the button-shadow colour in place, on the background.
  platform::ui::GdiHandle glyph = Get_Bitmap();
  const int32_t w = width_, h = height_;
  platform::ui::GdiHandle both = platform::ui::create_bitmap(2 * w, h, Background);
  platform::ui::copy_bitmap_into(both, 0, 0, glyph);
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        if (platform::ui::bitmap_pixel(glyph, x, y) == Background) continue;
        const int32_t dx = pass == 0 ? 1 : 0;
        platform::ui::set_bitmap_pixel(both, w + x + dx, y + dx, pass == 0 ? 0xFFFFFF : 0x808080);
      }
  platform::ui::delete_object(glyph);
  Set_Bitmap(both);
  images_ = 2;
}

void TGlyph::Draw(platform::ui::DeviceContext& dc, int32_t image, int32_t x, int32_t y, int32_t width,
                  int32_t height) const {
  if (x_ < 0 || images_ <= 0) return;
  const int32_t slice = width_ / images_;
  const int32_t k = std::clamp(image, 1, images_) - 1;
  platform::ui::GdiHandle part = platform::ui::copy_bitmap(sheet().bitmap, {x_ + k * slice, y_, x_ + (k + 1) * slice, y_ + height_});
  if (!part) return;
  if (Stretch)
    dc.draw_bitmap(part, {x, y, x + width, y + height});
  else
    dc.draw_bitmap(part, {x, y, x + slice, y + height_});
  platform::ui::delete_object(part);
}

}  // namespace display
