#pragma once
// A picture that stands in for another: the placeholder that layout shows for a picture too
// large for its paragraph, holding the real picture (and the references the text had of it)
// until the picture fits again, and the program's built-in pictures.
#include <cstdint>
#include <string>

#include "foundation_ui/shared_handles.h"

namespace display {

class TPlaceholder : public foundation::TXBitmap {
 public:
  // Shows the bitmap (taken as its own) in place of the real picture, taking over `references`
  // of the real picture's references (nullptr: no real picture).
  TPlaceholder(platform::ui::GdiHandle bitmap, foundation::TXBitmap* real, int32_t references);
  // Gives back the references it still holds of the real picture.
  ~TPlaceholder() override;
  foundation::TXBitmap* Real() const { return real_; }
  int32_t References() const { return references_; }
  // Hands the real picture back with its references (the placeholder then holds none).
  foundation::TXBitmap* Release_Real();

 private:
  foundation::TXBitmap* real_;
  int32_t references_;
};

// A new bitmap of a built-in picture: "GENERIC_ACTIVE_BITMAP" (the placeholder of a picture that
// cannot be shown, 32 by 32), "DITHER" (an 8 by 8 pattern of alternating pixels) and "PENCIL"
// (16 by 16, the mark of a question-and-answer place in a work without its own); nullptr for
// another name.
platform::ui::GdiHandle Load_Resource_Bitmap(const std::string& name);

}  // namespace display
