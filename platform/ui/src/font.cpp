/*
 * Keeps a font description and makes a drawing handle for it when first asked. The two are kept in
 * step: a changed description deletes the old handle, and a handle given from outside replaces the
 * description. The style setters copy the description, change one property and pass the copy to
 * set_description, so the next handle() makes a new font.
 */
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
  // Setting the same handle again must stop here, or the font just given would be deleted.
  if (handle == handle_) return;
  if (handle_) delete_object(handle_);
  handle_ = handle;
  // A null handle leaves the description, from which handle() can make a font again.
  if (handle_) description_ = font_of(handle_);
}

// Ownership goes to the caller: the destructor no longer deletes this handle.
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

namespace platform::ui {

std::string Font::name() const { return description_.family().toLatin1().toStdString(); }

void Font::set_name(const std::string& name) {
  QFont changed = description_;
  changed.setFamily(QString::fromLatin1(name.substr(0, kMaxNameLength).c_str()));
  set_description(changed);
}

int32_t Font::point_size() const { return description_.pointSize() > 0 ? description_.pointSize() : 0; }

void Font::set_point_size(int32_t points) {
  QFont changed = description_;
  if (points > 0) changed.setPointSize(points);
  set_description(changed);
}

bool Font::bold() const { return description_.bold(); }
void Font::set_bold(bool on) {
  QFont changed = description_;
  changed.setBold(on);
  set_description(changed);
}

bool Font::italic() const { return description_.italic(); }
void Font::set_italic(bool on) {
  QFont changed = description_;
  changed.setItalic(on);
  set_description(changed);
}

bool Font::underline() const { return description_.underline(); }
void Font::set_underline(bool on) {
  QFont changed = description_;
  changed.setUnderline(on);
  set_description(changed);
}

bool Font::strike_out() const { return description_.strikeOut(); }
void Font::set_strike_out(bool on) {
  QFont changed = description_;
  changed.setStrikeOut(on);
  set_description(changed);
}

}  // namespace platform::ui
