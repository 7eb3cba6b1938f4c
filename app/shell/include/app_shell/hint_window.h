#pragma once
// The program's hint window: hints below the mouse, drawn in two fonts (hint_text.h), with the
// text of a speed button chosen by its state. When a hint would run off the bottom of the
// screen, the window under the mouse is asked where the hint may go through two registered
// window messages, "XWM_Get_Hint_Rect" and "XWM_Get_Hint_Exclusion_Rect"; a control answers by
// accepting a THint_Rect_Event of that type with the rectangle filled in (screen coordinates for
// the first, its own client coordinates for the second: the hint then goes above its top).
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/font.h"

namespace app_shell {

class TVLDR_Speed_Button;

// The ids of the two messages (and of "XWM_Get_Debugger", which nothing sends or answers),
// registered on first use.
uint32_t Hint_Rect_Message();
uint32_t Hint_Exclusion_Message();
uint32_t Debugger_Message();

class THint_Rect_Event : public QEvent {
 public:
  explicit THint_Rect_Event(uint32_t message) : QEvent(static_cast<QEvent::Type>(message)) { ignore(); }
  platform::ui::Rect Rect;
};

// The hint text a speed button shows now: a disabled button its disabled hint when it has one;
// otherwise, when down, the down hint or else the enabled hint (when not empty); when up, the
// up hint or else the enabled hint.
std::string Speed_Button_Hint(const TVLDR_Speed_Button& button);

// Where a hint of that rectangle goes for the pointer on a screen that high; under_pointer is
// the program's control under the pointer (nullptr: none).
platform::ui::Rect Place_Hint(platform::ui::Rect rect, platform::ui::Point pointer, int32_t screen_height,
                              QWidget* under_pointer);

class TVLDR_Hint_Window : public QWidget {
 public:
  TVLDR_Hint_Window();
  ~TVLDR_Hint_Window() override;

  // The application's hints now show in this window.
  void Install();
  // The hint of the control: chosen (and stored as its tooltip for a speed button) and
  // expanded; false when there is nothing to show.
  bool Show_Hint(QWidget* control, std::string& text);
  // Shows the text in the rectangle placed for the pointer.
  void ActivateHint(platform::ui::Rect rect, const std::string& text);
  const std::string& Text() const { return text_; }
  void Paint(platform::ui::Canvas& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string text_;
  platform::ui::Font font_;
  QPointer<QWidget> hint_control_;
};

// The second font of hint texts.
platform::ui::Font& Hint_Alt_Font();

}  // namespace app_shell
