#pragma once
// Button glyphs packed into one program-wide bitmap, the glyph sheet: each glyph is a cell of it,
// placed in rows from left to right (a row 1024 pixels wide), holding one or more images side by
// side (a button's normal and disabled looks).
#include <cstdint>

#include "foundation/emancipated_object.h"
#include "platform/ui/device_context.h"

namespace display {

class TGlyph {
 public:
  TGlyph();
  TGlyph(const TGlyph&) = delete;
  TGlyph& operator=(const TGlyph&) = delete;
  ~TGlyph() = default;

  foundation::TEmancipated_Object* Attach();
  void Detach();
  // Packs the bitmap into the sheet (drawn with its bottom-left pixel's colour as the
  // transparent one over the background colour) and takes it over; nullptr or an empty bitmap
  // leaves the glyph empty.
  void Set_Bitmap(platform::ui::GdiHandle bitmap);
  // A new bitmap copied from the cell; nullptr when the glyph is empty.
  platform::ui::GdiHandle Get_Bitmap() const;
  // At least 2 images; a single image gets its disabled look beside it.
  void Set_Num_Glyphs(int32_t n);
  // Image k (from 1), stretched to the size given when the stretch flag is set.
  void Draw(platform::ui::DeviceContext& dc, int32_t image, int32_t x, int32_t y, int32_t width, int32_t height) const;

  bool Stretch = true;
  uint32_t Background = 0xC0C0C0;
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Num_Glyphs() const { return images_; }
  int32_t Serial_Number() const { return serial_; }

 private:
  int32_t x_ = -1, y_ = 0, width_ = 0, height_ = 0;
  int32_t serial_;
  int32_t images_ = 1;
  foundation::TEmancipated_Object* counter_ = nullptr;
};

// The sheet (made on first use, 1024 by 244) and its packing values; Reset_Glyph_Sheet starts
// again with an empty one (the program's start and end). Glyph_Sheet is its pixels as far down
// as its cells reach (rows below them are never drawn from and not kept), three bytes a pixel;
// Get_Bitmap and a glyph's drawing copy its cells out one word a pixel.
platform::ui::GdiHandle Glyph_Sheet();
void Reset_Glyph_Sheet();

// A glyph of the bitmap with the image count (as Set_Num_Glyphs takes it), packed on the
// background colour, that every caller asking for the same cell shares: a bitmap whose cell
// would hold the same pixels as one packed before gets that glyph (and is freed); only a new
// one is packed. The sheet keeps one reference to each shared glyph until it is reset; the
// caller attaches its own. nullptr or an empty bitmap gives a glyph of its own, empty.
TGlyph* Shared_Glyph(platform::ui::GdiHandle bitmap, uint32_t background, int32_t images);

}  // namespace display
