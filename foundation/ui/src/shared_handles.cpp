/*
 * Wraps fonts, bitmaps and brushes in objects whose lifetime is ruled by a counter made at the
 * first attach. Fonts and bitmaps can also show another holder's handle, for which they keep one
 * reference on that holder. A font copies the borrowed handle into its owned font once, while a
 * bitmap asks its source on each call. Brushes have no source, but can be written to and read from
 * a byte stream.
 */
#include "foundation_ui/shared_handles.h"

#include <stdexcept>

#include "foundation/utility_numbers.h"
#include "platform/ui/gdi.h"

namespace foundation {

TShared_Handle::~TShared_Handle() = default;

TXFont::TXFont() : font_(std::make_unique<platform::ui::Font>()) {}

// The borrowed handle leaves the owned font before the source is detached and before the font is
// destroyed; otherwise the font would take the source's handle down with it.
TXFont::~TXFont() {
  Let_Go_Of_Source_Handle();
  Set_Source(nullptr);
  font_.reset();
}

TEmancipated_Object* TXFont::Attach() {
  if (!counter_) counter_ = new TEmancipated_Object;
  return counter_->Attach(" in TXFont.Attach");
}

// The last detach deletes this object, so no member may be touched after the counter's call.
void TXFont::Detach() {
  if (!counter_) throw std::logic_error("TXFont.Detach of a font that was never attached");
  counter_->Detach(this, " in TXFont.Detach");
}

platform::ui::GdiHandle TXFont::Handle() { return font_->handle(); }

void TXFont::Set_Source(TShared_Handle* source) {
  if (source == source_) return;
  // The handle borrowed from the current source is the source's: the owned font gives it up
  // before the source may go, so that neither deletes what the other still uses.
  Let_Go_Of_Source_Handle();
  // This may free the old source if the reference was its last, so its handle has to be compared
  // before this point.
  if (source_) source_->Detach();
  source_ = source;
  if (source_) {
    // Attached before its handle is read, so the source is held for as long as the handle is
    // borrowed.
    source_->Attach();
    font_->set_handle(source_->Handle());
  }
}

void TXFont::Let_Go_Of_Source_Handle() {
  // Only a handle that is still the source's is released; one the font has been given since stays
  // its own.
  if (source_ && font_ && font_->held_handle() == source_->Handle()) font_->release_handle();
}

}  // namespace foundation

namespace foundation {

TXBitmap::TXBitmap(platform::ui::GdiHandle bitmap) : bitmap_(bitmap), serial_(utility::Next_Serial_Number()) {}

TXBitmap::~TXBitmap() {
  Set_Source(nullptr);
  if (bitmap_) platform::ui::delete_object(bitmap_);
}

TEmancipated_Object* TXBitmap::Attach() {
  if (!counter_) counter_ = new TEmancipated_Object;
  return counter_->Attach(" in TXBitmap.Attach");
}

void TXBitmap::Detach() {
  if (!counter_) throw std::logic_error("TXBitmap.Detach of a bitmap that was never attached");
  counter_->Detach(this, " in TXBitmap.Detach");
}

// A source that itself shows a source passes the question on. The owned bitmap is kept meanwhile,
// and size and pixel queries follow the same choice.
platform::ui::GdiHandle TXBitmap::Handle() { return source_ ? source_->Handle() : bitmap_; }

int32_t TXBitmap::Height() { return platform::ui::bitmap_size(Handle()).cy; }
int32_t TXBitmap::Width() { return platform::ui::bitmap_size(Handle()).cx; }
uint32_t TXBitmap::Pixel(int32_t x, int32_t y) { return platform::ui::bitmap_pixel(Handle(), x, y); }

void TXBitmap::Set_Source(TShared_Handle* source) {
  if (source == source_) return;
  // The source's bitmap stays the source's: this holder never had it as its own, so dropping
  // the source deletes nothing of it.
  if (source_) source_->Detach();
  source_ = source;
  if (source_) source_->Attach();
}

void TXBitmap::Set_Bitmap(platform::ui::GdiHandle bitmap) {
  // Without this check, setting the same handle again would delete the bitmap and keep its dead
  // handle.
  if (bitmap == bitmap_) return;
  if (bitmap_) platform::ui::delete_object(bitmap_);
  bitmap_ = bitmap;
}

TXBrush::TXBrush(platform::ui::GdiHandle brush) : brush_(brush) {}

TXBrush::~TXBrush() {
  if (brush_) platform::ui::delete_object(brush_);
}

TEmancipated_Object* TXBrush::Attach() {
  if (!counter_) counter_ = new TEmancipated_Object;
  return counter_->Attach(" in TXBrush.Attach");
}

void TXBrush::Detach() {
  if (!counter_) throw std::logic_error("TXBrush.Detach of a brush that was never attached");
  counter_->Detach(this, " in TXBrush.Detach");
}

platform::ui::GdiHandle TXBrush::Handle() { return brush_; }

void TXBrush::Write_Brush(std::string& stream) {
  platform::ui::BrushInfo info;
  // A brush that cannot be described is stored as a clear one with colour 0, so 8 bytes are
  // written in any case.
  if (!platform::ui::brush_info(brush_, info)) info = {platform::ui::BS_NULL, 0, 0};
  for (uint32_t value : {info.colour, info.style})
    for (int shift = 0; shift < 32; shift += 8) stream.push_back(char((value >> shift) & 0xFF));
}

TXBrush* TXBrush::Read_Brush(std::string_view& stream) {
  if (stream.size() < 8) return nullptr;
  auto le32 = [&](size_t at) {
    uint32_t v = 0;
    // Built from the top byte down: 56 34 12 00 becomes 0x123456. The uint8_t cast keeps bytes
    // from 0x80 up from being sign-extended.
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(stream[at + i]);
    return v;
  };
  const uint32_t colour = le32(0), style = le32(4);
  // Only after both values are decoded, because le32 reads through the same view.
  stream.remove_prefix(8);
  using namespace platform::ui;
  switch (style) {
    case BS_NULL: return new TXBrush(stock_object(NULL_BRUSH));
    case BS_HATCHED: return new TXBrush(create_hatch_brush(HS_HORIZONTAL, colour));
    default: return new TXBrush(create_solid_brush(colour));
  }
}

}  // namespace foundation
