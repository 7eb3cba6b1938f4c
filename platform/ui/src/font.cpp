#include "platform/ui/font.h"

namespace platform::ui {

Font::~Font() {
  if (handle_) delete_object(handle_);
}

GdiHandle Font::handle() {
  if (!handle_) handle_ = create_font(description_);
  return handle_;
}

void Font::set_handle(GdiHandle handle) {
  if (handle == handle_) return;
  if (handle_) delete_object(handle_);
  handle_ = handle;
  if (handle_) description_ = font_of(handle_);
}

GdiHandle Font::release_handle() {
  GdiHandle handle = handle_;
  handle_ = nullptr;
  return handle;
}

void Font::set_description(const QFont& description) {
  description_ = description;
  if (handle_) delete_object(release_handle());
}

}  // namespace platform::ui
