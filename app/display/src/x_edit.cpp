/*
 * Line edits that exchange text as stored byte strings, plus a variant whose font follows its
 * height and which lends out a device context for measuring in that font. The context is made on
 * demand by Canvas. A resize sets the font, the font change drops the context, and the next
 * request builds a new one.
 */
#include "app_display/x_edit.h"

#include <QEvent>
#include <QStyle>
#include <algorithm>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/ui/gdi.h"
#include "platform/ui/toolkit_text.h"

namespace display {

TXEdit::TXEdit(QWidget* parent) : QLineEdit(parent) {}

std::string TXEdit::Get_Text() const { return platform::ui::stored_text(text()); }

void TXEdit::Set_Text(std::string_view text) { setText(platform::ui::toolkit_text(text)); }

int32_t TXEdit::Get_Text_Length() const { return int32_t(Get_Text().size()); }

int32_t TXEdit::Get_Text(char* buffer, int32_t size) const {
  if (!buffer || size <= 0) return 0;
  const std::string text = Get_Text();
  // One byte is kept for the terminator: with size 4, "Genesis" gives "Gen" and a return of 3.
  const int32_t count = std::min<int32_t>(int32_t(text.size()), size - 1);
  std::memcpy(buffer, text.data(), size_t(count));
  buffer[count] = '\0';
  return count;
}

TBible_Reference_Edit::TBible_Reference_Edit(QWidget* parent) : TXEdit(parent) {}

TBible_Reference_Edit::~TBible_Reference_Edit() { Drop_Canvas(); }

void TBible_Reference_Edit::Drop_Canvas() {
  // The context goes first because the font is still selected into it.
  canvas_.reset();
  if (canvas_font_) platform::ui::delete_object(canvas_font_);
  canvas_font_ = nullptr;
}

platform::ui::DeviceContext* TBible_Reference_Edit::Canvas() {
  // Before the native widget exists there is no canvas, so callers must expect null.
  if (!testAttribute(Qt::WA_WState_Created)) return nullptr;
  if (!canvas_) {
    canvas_ = std::make_unique<platform::ui::DeviceContext>();
    canvas_font_ = platform::ui::create_font(font());
    canvas_->select_object(canvas_font_);
  }
  return canvas_.get();
}

int32_t TBible_Reference_Edit::Client_Height() const {
  const int32_t frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
  return height() - 2 * frame;
}

void TBible_Reference_Edit::focusInEvent(QFocusEvent* event) {
  if (OnEnter) OnEnter(*this);
  TXEdit::focusInEvent(event);
}

void TBible_Reference_Edit::focusOutEvent(QFocusEvent* event) {
  if (OnExit) OnExit(*this);
  TXEdit::focusOutEvent(event);
}

void TBible_Reference_Edit::resizeEvent(QResizeEvent* event) {
  TXEdit::resizeEvent(event);
  // A client height of 24 gives a 20 pixel font. Without a parent, or at 4 pixels or less, the
  // font stays as it was.
  if (parentWidget() && Client_Height() - 4 > 0) {
    QFont sized = font();
    sized.setPixelSize(Client_Height() - 4);
    setFont(sized);
  }
}

void TBible_Reference_Edit::changeEvent(QEvent* event) {
  // The canvas measures in the edit's font: a new font makes a new canvas.
  if (event->type() == QEvent::FontChange) Drop_Canvas();
  TXEdit::changeEvent(event);
}

}  // namespace display
