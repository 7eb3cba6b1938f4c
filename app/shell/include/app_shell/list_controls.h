#pragma once
// Small list controls and list forms used across the program: a list box that reports to its
// pane through the program's messages, a list the user reorders by dragging or with Alt and the
// arrow keys, a borderless pop-up list for a quick choice at the mouse, a plain form with one
// list and optional buttons, and the Messages window of the diagnostic message log.
#include <QDialog>
#include <QListWidget>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/message_log.h"

class QPushButton;
class QTimer;

namespace display {
class TScrolling_ListBox;
}

namespace app_shell {

// The values a TVLDR_List_Box reports with the child-command message.
inline constexpr int32_t LIST_CLICK = 65534;
inline constexpr int32_t LIST_ACTIVATE = 65533;
inline constexpr int32_t LIST_RIGHT_PRESS = 65535;

// Reports clicks (and entering it) as 65534, double-clicks as 65533 and right-button presses as
// 65535 to its parent with the child-command message (the value, the list box); focus and
// defocus with the child focus messages; every key after its own handling as the program's
// key-down message, except that with Edge_Keys, Enter on an entry other than the last and
// Backspace on an entry other than the first are reported as 65533. It answers the selection
// queries: active (-1 or 0), start and end key (the selected index) and the selected text.
class TVLDR_List_Box : public QListWidget {
 public:
  explicit TVLDR_List_Box(QWidget* parent = nullptr);
  bool Edge_Keys = false;

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void notify(int32_t value);
  std::string selection_text_;
};

// A list whose entries, each with an object, the user reorders: by dragging an entry onto
// another (below the last entry: to the end), with Alt+Up and Alt+Down (one place), Alt+Home and
// Alt+End (to the top or bottom). While dragging, a 20 ms timer scrolls the caret on when the
// pointer is above or below the list.
class TReorder_List_Box : public QListWidget {
 public:
  explicit TReorder_List_Box(QWidget* parent = nullptr);
  ~TReorder_List_Box() override;

  int32_t Drop_Index = -1;
  int32_t Drag_Index = -1;
  int32_t Select_Index = -1;
  QTimer* Scroll_Timer = nullptr;
  std::function<void(QObject* sender, int32_t from, int32_t to)> On_Move;
  bool Auto_Scroll = true;

  void Add_Item(const std::string& text, std::shared_ptr<void> object);
  void Clear();
  void Move_Item(int32_t from, int32_t to);
  std::shared_ptr<void> Object(int32_t index) const;
  std::string Text(int32_t index) const;
  bool Dragging() const { return dragging_; }
  // The drag's steps: started at an entry, over a point of the list, dropped at a point.
  void Start_Drag(int32_t index);
  void Drag_Over(const QPoint& point);
  void Drop_At(const QPoint& point);
  // One tick of the scroll timer at the last pointer position.
  void Scroll_Step();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void clear_marks();
  void place_caret(int32_t index);
  int32_t row_height() const;

  std::vector<std::shared_ptr<void>> objects_;
  bool dragging_ = false;
  QPoint press_point_;
  QPoint pointer_;
};

// A borderless pop-up list (207 x 137) placed at the mouse for a quick choice: Enter or a click
// takes the entry (OK), Escape cancels; moving with the keys does not close it.
class TChoice_List : public QDialog {
 public:
  // At the pointer: top = y − height − 10, left = x − the whole part of 0.75 × width.
  explicit TChoice_List(const QPoint& pointer, QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;
  std::string Choice;
  bool Key_Used = false;

  std::vector<std::string> Get_Items() const;
  void Set_Items(const std::vector<std::string>& items);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A plain form "List_Box_Form" (435 x 348) with one list and a bottom panel (hidden until asked
// for) with OK (disabled until an entry is selected), Cancel and Help. It frees itself when it
// closes; a double-click clicks OK.
class TList_Box_Form : public QDialog {
 public:
  explicit TList_Box_Form(QWidget* parent = nullptr);

  QListWidget* List_Box = nullptr;
  QWidget* Button_Panel = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  // The form Value, the list Value + 1, the panel + 2, OK + 3, Cancel + 4, Help + 5.
  void Set_Help_Contexts(int32_t value);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// The Messages window: one scrolling list of the message log's lines. A line wider than the
// client area widens the window to (window width − client width) × 2 + the line's width. Lines
// from the log are added only while the window is enabled.
class TScrolling_ListBox_Window : public QWidget, public foundation::TMessage_Window {
 public:
  explicit TScrolling_ListBox_Window(QWidget* parent = nullptr);
  display::TScrolling_ListBox* List() const { return list_; }
  void Add_Line(const std::string& text) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  display::TScrolling_ListBox* list_;
};

}  // namespace app_shell
