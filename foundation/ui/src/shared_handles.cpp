#include "foundation_ui/shared_handles.h"

#include <stdexcept>

namespace foundation {

TShared_Handle::~TShared_Handle() = default;

TXFont::TXFont() : font_(std::make_unique<platform::ui::Font>()) {}

TXFont::~TXFont() {
  Let_Go_Of_Source_Handle();
  Set_Source(nullptr);
  font_.reset();
}

TEmancipated_Object* TXFont::Attach() {
  if (!counter_) counter_ = new TEmancipated_Object;
  return counter_->Attach(" in TXFont.Attach");
}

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
  if (source_) source_->Detach();
  source_ = source;
  if (source_) {
    source_->Attach();
    font_->set_handle(source_->Handle());
  }
}

void TXFont::Let_Go_Of_Source_Handle() {
  if (source_ && font_ && font_->held_handle() == source_->Handle()) font_->release_handle();
}

}  // namespace foundation
