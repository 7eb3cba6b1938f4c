#pragma once
// Shared drawing objects: several owners use one font (bitmap, brush) and the last one to let go
// frees it. Each user attaches when it starts to use the object and detaches when it stops; the
// detach that brings the count from 1 to 0 frees the object (with delete: shared objects are made
// with new) and its counter. An object that was never attached is freed by its creator directly.
//
// A TXFont may borrow the font handle of another shared handle (its source): it then holds one
// reference on the source until it is destroyed or given another source, and never deletes the
// borrowed handle.
#include <memory>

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

}  // namespace foundation
