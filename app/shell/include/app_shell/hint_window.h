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
  // expanded; false when there is nothing to show. For a tree view (or its viewport) the hint is
  // that of the item under the point (screen coordinates; the mouse pointer when not given): its
  // own tooltip, else the tree's; it is shown exactly over the item (Item_Rect) in the tree's
  // font, and false without an item or a text.
  bool Show_Hint(QWidget* control, std::string& text, const QPoint* at = nullptr);
  // The hovered tree item's rectangle in screen coordinates, widened by 1 to the left and top and
  // by 2 to the right and bottom, while a tree item's hint is chosen; the hint takes it unplaced.
  bool Has_Item_Rect() const { return has_item_rect_; }
  const platform::ui::Rect& Item_Rect() const { return item_rect_; }
  // The tree view whose item hint shows; nullptr otherwise.
  QWidget* Hint_Control() const { return hint_control_; }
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
  platform::ui::Rect item_rect_;
  bool has_item_rect_ = false;
};

// The second font of hint texts.
platform::ui::Font& Hint_Alt_Font();

}  // namespace app_shell
