#pragma once
// Shared drawing objects: several owners use one font (bitmap, brush) and the last one to let go
// frees it. Each user attaches when it starts to use the object and detaches when it stops; the
// detach that brings the count from 1 to 0 frees the object (with delete: shared objects are made
// with new) and its counter. An object that was never attached is freed by its creator directly.
//
// A TXFont may borrow the font handle of another shared handle (its source): it then holds one
// reference on the source until it is destroyed or given another source, and never deletes the
// borrowed handle. A TXBitmap may likewise show the bitmap of another holder.
//
// A brush is stored as 8 bytes: its colour (4 bytes, little-endian: red in the low byte, then
// green and blue) and its style (4 bytes, little-endian: 0 solid, 1 clear, 2 hatched, 3 pattern).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/emancipated_object.h"
#include "foundation/export.h"
#include "platform/ui/font.h"

namespace foundation {

class FOUNDATION_API TShared_Handle {
 public:
  virtual ~TShared_Handle();
  // Takes one reference and answers the counter.
  virtual TEmancipated_Object* Attach() = 0;
  // Gives one back; the last one frees the object.
  virtual void Detach() = 0;
  // The drawing object's handle.
  virtual platform::ui::GdiHandle Handle() = 0;
};

class FOUNDATION_API TXFont : public TShared_Handle {
 public:
  // Makes the owned font; no counter yet, no source.
  TXFont();
  ~TXFont() override;
  TXFont(const TXFont&) = delete;
  TXFont& operator=(const TXFont&) = delete;

  // Makes the counter on first use, then takes one reference.
  TEmancipated_Object* Attach() override;
  // Only an attached font may be detached (std::logic_error otherwise).
  void Detach() override;
  // The handle of the owned font.
  platform::ui::GdiHandle Handle() override;
  // Borrows the source's handle: nothing when it is the current source; otherwise the current
  // source is detached, the new one kept, and when it is not nullptr attached and its handle
  // given to the owned font.
  void Set_Source(TShared_Handle* source);

  platform::ui::Font& Font() { return *font_; }
  TShared_Handle* Source() const { return source_; }
  const TEmancipated_Object* Counter() const { return counter_; }

 private:
  // The owned font lets go of the source's handle, which stays the source's.
  void Let_Go_Of_Source_Handle();

  TEmancipated_Object* counter_ = nullptr;
  std::unique_ptr<platform::ui::Font> font_;
  TShared_Handle* source_ = nullptr;
};

// A shared bitmap: owns its bitmap handle (nullptr when it has none) unless it shows a source's.
class FOUNDATION_API TXBitmap : public TShared_Handle {
 public:
  // Takes the handle as its own (nullptr: no bitmap yet); the serial number is the next one.
  explicit TXBitmap(platform::ui::GdiHandle bitmap = nullptr);
  ~TXBitmap() override;
  TXBitmap(const TXBitmap&) = delete;
  TXBitmap& operator=(const TXBitmap&) = delete;

  TEmancipated_Object* Attach() override;
  // Only an attached bitmap may be detached (std::logic_error otherwise).
  void Detach() override;
  // The bitmap shown: the source's when there is one, else the owned one.
  platform::ui::GdiHandle Handle() override;
  int32_t Height();
  int32_t Width();
  // The colour of a pixel; 0xFFFFFFFF outside the bitmap.
  uint32_t Pixel(int32_t x, int32_t y);
  // Shows the source's bitmap: nothing when it is the current source; the current one is
  // detached, the new one attached (nothing for nullptr, which shows the owned bitmap again).
  void Set_Source(TShared_Handle* source);
  // Replaces the owned bitmap (the one held before is deleted).
  void Set_Bitmap(platform::ui::GdiHandle bitmap);

  TShared_Handle* Source() const { return source_; }
  const TEmancipated_Object* Counter() const { return counter_; }
  int32_t Serial_Number() const { return serial_; }

 private:
  TEmancipated_Object* counter_ = nullptr;
  platform::ui::GdiHandle bitmap_ = nullptr;
  TShared_Handle* source_ = nullptr;
  int32_t serial_;
};

// A shared brush: owns its brush handle (the stock clear brush is never deleted).
class FOUNDATION_API TXBrush : public TShared_Handle {
 public:
  // Takes the handle as its own.
  explicit TXBrush(platform::ui::GdiHandle brush);
  ~TXBrush() override;
  TXBrush(const TXBrush&) = delete;
  TXBrush& operator=(const TXBrush&) = delete;

  TEmancipated_Object* Attach() override;
  // Only an attached brush may be detached (std::logic_error otherwise).
  void Detach() override;
  platform::ui::GdiHandle Handle() override;
  // Appends the brush's 8 stored bytes.
  void Write_Brush(std::string& stream);
  // A new brush from the first 8 bytes of the stream, which are then taken off it; nullptr
  // when fewer are left. A hatched brush comes back with horizontal hatching, a pattern brush
  // as a solid brush of its colour: the 8 bytes keep neither.
  static TXBrush* Read_Brush(std::string_view& stream);

  const TEmancipated_Object* Counter() const { return counter_; }

 private:
  TEmancipated_Object* counter_ = nullptr;
  platform::ui::GdiHandle brush_;
};

}  // namespace foundation
