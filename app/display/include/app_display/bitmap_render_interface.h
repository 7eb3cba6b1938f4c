#pragma once
// The picture at a key of a work, without a display: a render interface that throws all text
// away and keeps only the first picture rendered, and Key_Picture, which renders the key through
// it and hands the picture to the caller.
#include <cstdint>

#include "app_display/render_interface.h"

namespace display {

class TBitmap_Render_Interface : public TRender_Interface_Plus {
 public:
  TBitmap_Render_Interface() = default;
  // Frees a picture still held.
  ~TBitmap_Render_Interface() override;
  TBitmap_Render_Interface(const TBitmap_Render_Interface&) = delete;
  TBitmap_Render_Interface& operator=(const TBitmap_Render_Interface&) = delete;

  // The first picture is copied and kept; the holder is let go as every receiver does, and later
  // pictures are only let go.
  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  void Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) override;

  // The picture held (nullptr none); the interface keeps it.
  platform::ui::GdiHandle Bitmap() const { return bitmap_; }
  // Hands the picture to the caller, who deletes it (platform::ui::delete_object); nullptr none.
  platform::ui::GdiHandle Take_Bitmap();

 private:
  platform::ui::GdiHandle bitmap_ = nullptr;
};

// The first picture of the key of the data kind in the work (a catalogue index), the caller's to
// delete; nullptr when the work, the kind or the key has no data, or the key's content has no
// picture.
platform::ui::GdiHandle Key_Picture(int32_t work, uint8_t kind, uint32_t key);

}  // namespace display
