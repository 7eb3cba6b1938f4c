#include "app_display/glyph.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "foundation/utility_numbers.h"
#include "platform/ui/bitmap_depth.h"
#include "platform/ui/drawing.h"

namespace display {

namespace {

// A glyph packed for Shared_Glyph: what it was asked with, and the sum of its first cell's pixels
// (a quick test before the pixels are compared).
struct Tshared {
  TGlyph* Glyph;
  int32_t Width, Height, Images;
  uint32_t Background;
  uint64_t Sum;
};

// The rows of pixels the sheet keeps at a time: its pixels reach only as far down as its cells
// do, in steps of this many rows.
constexpr int32_t KEPT_ROWS = 32;

struct Tsheet {
  // The pixels of the sheet's upper part: rows below the lowest cell are never drawn from. They
  // are kept three bytes a pixel (the sheet has no alpha); what is copied out of it is one word a
  // pixel, as the glyphs' users take them.
  platform::ui::GdiHandle bitmap = nullptr;
  int32_t width = 1024, height = 244;
  int32_t next_x = 0, row_top = 0, lowest = 0;
  std::vector<Tshared> shared;
};

Tsheet& sheet() {
  static Tsheet s;
  if (!s.bitmap) s.bitmap = platform::ui::create_bitmap_of_depth(s.width, KEPT_ROWS, 0xC0C0C0, 24);
  return s;
}

}  // namespace

platform::ui::GdiHandle Glyph_Sheet() { return sheet().bitmap; }

void Reset_Glyph_Sheet() {
  Tsheet& s = sheet();
  const std::vector<Tshared> shared = std::move(s.shared);
  s.shared.clear();
  for (const Tshared& entry : shared) entry.Glyph->Detach();
  platform::ui::delete_object(s.bitmap);
  s = Tsheet{};
}

namespace {

// The cell a bitmap is packed into: its transparent colour (the bottom-left pixel's) shows the
// background.
platform::ui::GdiHandle packed_cell(platform::ui::GdiHandle bitmap, const platform::ui::Size& size, uint32_t background) {
  platform::ui::GdiHandle cell = platform::ui::create_bitmap(size.cx, size.cy, background);
  platform::ui::copy_bitmap_into(cell, 0, 0, bitmap, platform::ui::bitmap_pixel(bitmap, 0, size.cy - 1));
  return cell;
}

uint64_t pixel_sum(platform::ui::GdiHandle cell, const platform::ui::Size& size) {
  uint64_t sum = 0;
  for (int32_t y = 0; y < size.cy; ++y)
    for (int32_t x = 0; x < size.cx; ++x) sum = sum * 31 + platform::ui::bitmap_pixel(cell, x, y);
  return sum;
}

// Whether the glyph's first cell in the sheet holds the cell's pixels.
bool holds(const TGlyph& glyph, platform::ui::GdiHandle cell, const platform::ui::Size& size) {
  platform::ui::GdiHandle sheet_bitmap = Glyph_Sheet();
  for (int32_t y = 0; y < size.cy; ++y)
    for (int32_t x = 0; x < size.cx; ++x)
      if (platform::ui::bitmap_pixel(cell, x, y) != platform::ui::bitmap_pixel(sheet_bitmap, glyph.X() + x, glyph.Y() + y))
        return false;
  return true;
}

}  // namespace

TGlyph* Shared_Glyph(platform::ui::GdiHandle bitmap, uint32_t background, int32_t images) {
  auto* glyph = new TGlyph;
  glyph->Background = background;
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  if (size.cx <= 0 || size.cy <= 0) {
    glyph->Set_Bitmap(bitmap);
    glyph->Set_Num_Glyphs(images);
    return glyph;
  }
  platform::ui::GdiHandle cell = packed_cell(bitmap, size, background);
  const uint64_t sum = pixel_sum(cell, size);
  Tsheet& s = sheet();
  for (const Tshared& entry : s.shared)
    if (entry.Width == size.cx && entry.Height == size.cy && entry.Images == images && entry.Background == background &&
        entry.Sum == sum && holds(*entry.Glyph, cell, size)) {
      platform::ui::delete_object(cell);
      platform::ui::delete_object(bitmap);
      delete glyph;
      return entry.Glyph;
    }
  platform::ui::delete_object(cell);
  glyph->Set_Bitmap(bitmap);
  glyph->Set_Num_Glyphs(images);
  glyph->Attach();
  s.shared.push_back({glyph, size.cx, size.cy, images, background, sum});
  return glyph;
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
  s.width = std::max(s.width, s.next_x);
  s.height = std::max(s.height, s.lowest);
  const platform::ui::Size kept = platform::ui::bitmap_size(s.bitmap);
  if (kept.cx < s.width || kept.cy < s.lowest) {
    const int32_t rows = std::min(s.height, (s.lowest + KEPT_ROWS - 1) / KEPT_ROWS * KEPT_ROWS);
    platform::ui::resize_bitmap(s.bitmap, s.width, std::max(kept.cy, rows), 0xC0C0C0);
  }
  platform::ui::GdiHandle cell = packed_cell(bitmap, size, Background);
  platform::ui::copy_bitmap_into(s.bitmap, x_, y_, cell);
  platform::ui::delete_object(cell);
  platform::ui::delete_object(bitmap);
}

platform::ui::GdiHandle TGlyph::Get_Bitmap() const {
  if (x_ < 0) return nullptr;
  return platform::ui::copy_bitmap_at_depth(sheet().bitmap, {x_, y_, x_ + width_, y_ + height_}, 32);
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
  platform::ui::GdiHandle part =
      platform::ui::copy_bitmap_at_depth(sheet().bitmap, {x_ + k * slice, y_, x_ + (k + 1) * slice, y_ + height_}, 32);
  if (!part) return;
  if (Stretch)
    dc.draw_bitmap(part, {x, y, x + width, y + height});
  else
    dc.draw_bitmap(part, {x, y, x + slice, y + height_});
  platform::ui::delete_object(part);
}

}  // namespace display
