#pragma once
// The windows that carry a display onto the screen: a panel that can hand its mouse input to its
// parent and skip its own painting, and the display window, which paints its display and turns
// raw mouse input into press, click, double-click, drag, cancel and release events.
//
// The display window paints its display into the window's own pixels (the toolkit's backing
// store): the display paints only what was invalidated, and scrolling moves the pixels that are
// already right, so that a view moved by a few lines paints only the band that came into sight.
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app_display/display.h"

namespace display {

class TTransparent_Panel : public QWidget {
 public:
  explicit TTransparent_Panel(QWidget* parent = nullptr);
  // When off, the panel neither paints nor erases its background.
  bool Allow_Paint() const { return allow_paint_; }
  void Set_Allow_Paint(bool on);
  // When on, every mouse button and move message goes to the parent instead.
  bool Want_Mouse_Events = false;
  int32_t Serial_Number() const { return serial_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // True when the event went to the parent.
  bool Pass_To_Parent(QMouseEvent* event);

 private:
  bool allow_paint_ = true;
  int32_t serial_;
};

// The pixel a press must move more than, in x or in y, to be a drag rather than a click.
inline constexpr int32_t CLICK_TOLERANCE = 1;

// Mouse keys of a press.
enum TMouse_Key : int32_t { MOUSE_None = 0, MOUSE_Left = 257, MOUSE_Right = 258, MOUSE_Middle = 260 };

class TDisplay_Window : public TTransparent_Panel, public TDisplay_Owner {
 public:
  explicit TDisplay_Window(QWidget* parent = nullptr);
  ~TDisplay_Window() override;

  // The display it paints (not owned); the display's owner becomes this window.
  TDisplay* Display() const { return display_; }
  void Set_Display(TDisplay* display);

  // No press (down position x -1, no key); Cancel_Press also ends the press the owner cancelled
  // with a button-up before the next left press.
  void Reset_Press();
  void Cancel_Press();
  // The system took the mouse away (a popup or a modal window opened while the button was down):
  // a press in progress ends where the cursor is, in screen coordinates, and the mouse-up
  // follows.
  void Cancel_Mode(const platform::ui::Point& cursor);

  // The ten operations after the panel's, in order; descendants override the event operations.
  virtual void End_Press();
  virtual void Tag_Notify(int32_t value, const TTag& tag);
  virtual void Do_Click(const platform::ui::Point& point);
  virtual void Do_Double_Click(const platform::ui::Point& point);
  virtual void Do_Drag();
  virtual void Do_Drag_End();
  virtual void Do_Mouse_Move() {}
  virtual void Do_Mouse_Down();
  virtual void Do_Mouse_Up();
  virtual void Release_Tag_Handler();

  bool Focus_Disabled = false;
  bool Force_Mouse_Up = false;
  platform::ui::Point Last_Mouse_Position;
  // A tag handler (not owned).
  std::function<void(int32_t value, const TTag& tag)> Tag_Handler;
  std::function<void()> Tag_Handler_Release;
  int32_t Mouse_Button() const { return mouse_button_; }
  platform::ui::Point Mouse_Down_Position() const { return down_; }
  int32_t Mouse_Key() const { return mouse_key_; }
  platform::ui::Point Mouse_Up_Position() const { return up_; }

  std::function<void(TDisplay_Window&, const platform::ui::Point&)> On_Click;
  std::function<void(TDisplay_Window&, const platform::ui::Point&)> On_Double_Click;
  std::function<void(TDisplay_Window&)> On_Drag;
  std::function<void(TDisplay_Window&)> On_Drag_End;
  std::function<void(TDisplay_Window&)> On_Mouse_Down;
  std::function<void(TDisplay_Window&)> On_Mouse_Up;

  // The display's owner.
  bool Has_Handle() const override { return true; }
  void Invalidate_Owner_Rect(const platform::ui::Rect& rect, bool erase) override;
  void Invalidate_Owner(bool erase) override;
  bool Owner_Update_Rect(platform::ui::Rect& rect) override;
  bool Scroll_Owner(int32_t dy, const platform::ui::Rect& area) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Start_Press(const platform::ui::Point& at, int32_t key);
  void Watch_For_Cancel(bool on);

  TDisplay* display_ = nullptr;
  // What was invalidated and not yet painted, in the window's coordinates.
  QRegion pending_;
  int32_t mouse_button_ = MOUSE_None;
  platform::ui::Point down_{-1, 0};
  int32_t mouse_key_ = MOUSE_None;
  platform::ui::Point up_;
  bool watching_ = false;
};

}  // namespace display
