#pragma once
// A list box that stores no strings: it knows the number of entries and asks its owner for the
// text of each visible row (OnGetString), or lets the owner paint the row (OnPaint). It has its
// own vertical scroll bar (the program's control scroller) along its right edge, keyboard and
// mouse handling, a selection set (selection.h), scrolling while the mouse drags past its top or
// bottom edge, and prefix search.
//
// Dragging: while the left button is held the list has the mouse; a timer (every 10 ms) takes
// the last pointer position again, so that the list scrolls while the pointer rests beyond its
// edge. Beyond the top or bottom edge, at most one row is scrolled per 40 ms of the program's
// tick source (one stamp shared by every list). Nothing else is processed inside the mouse
// handlers.
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "app_shell/selection.h"

class QTimer;

namespace display {
class TControlScroller;
}

namespace platform::ui {
class DeviceContext;
struct Rect;
}  // namespace platform::ui

namespace app_shell {

// The program's tick source, in milliseconds (the platform's tick count unless replaced); an
// empty function puts the platform's back.
uint64_t Program_Tick_Count();
void Set_Program_Tick_Source(std::function<uint64_t()> source);

// Raised with "_SetItemHeight(): Invalid height", "_SetItemIndex(): Invalid index" and
// "StringPosition(): OnGetString() not assigned".
class EVirtualListBox : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TBorder_Style : int32_t { bsNone = 0, bsSingle = 1 };

class TCustomVirtualListBox : public QWidget {
 public:
  using TGetStringEvent = std::function<void(QObject* sender, int32_t index, std::string& text)>;
  using TOnPaintEvent =
      std::function<void(QObject* sender, platform::ui::DeviceContext& canvas, int32_t index, const QRect& rect)>;

  explicit TCustomVirtualListBox(QWidget* parent = nullptr);
  ~TCustomVirtualListBox() override;

  TBorder_Style BorderStyle = bsSingle;
  bool Focusing_By_Click = false;
  std::function<void(QObject*)> OnResize;
  std::function<void(QObject*)> OnScrollChange;
  std::function<void(QObject*)> OnClick;
  std::function<void(QObject*)> On_Escape;
  // A double click with the left button on the list.
  std::function<void(QObject*)> OnDblClick;
  bool Setting_Focus = false;

  int32_t Count() const { return count_; }
  void Set_Count(int32_t count);
  int32_t ItemHeight() const { return item_height_; }
  void Set_ItemHeight(int32_t height);
  int32_t ItemIndex() const { return item_index_; }
  void SetItemIndex(int32_t index);
  int32_t TopIndex() const { return top_index_; }
  void Set_TopIndex(int32_t index);
  bool MultiSelect() const { return selection_.Multi; }
  void Set_MultiSelect(bool on);
  bool ExtendedSelect() const { return selection_.Extended; }
  void Set_ExtendedSelect(bool on);
  void Set_OnGetString(TGetStringEvent handler);
  void Set_OnPaint(TOnPaintEvent handler);

  TSelection& Selection() { return selection_; }
  display::TControlScroller* Scroller() const { return scroller_; }

  virtual void Get_Item_String(int32_t index, std::string& text);
  virtual void Prepare_Canvas(platform::ui::DeviceContext& canvas);
  virtual void Selection_Changed() {}

  // The first entry whose text is exactly the text; -1 when none.
  int32_t Index_Of_String(const std::string& text);
  // Sorted: the insertion place of the prefix (first entry whose first |prefix| characters are,
  // ignoring case, not less than it). Unsorted: the first entry that starts with it ignoring
  // case, -1 when none.
  int32_t StringPosition(const std::string& prefix, bool sorted);
  // Tries the text and then ever shorter heads of it; selects what it found (or nothing) and
  // makes it visible; answers whether something was found.
  bool Search_Prefix(const std::string& text, bool sorted);

  void Move_By(int32_t delta);
  void Go_To(int32_t index);
  void Go_First();
  void Go_Last();
  void Go_Top_Visible();
  void Go_Bottom_Visible();
  int32_t Row_At(int32_t y) const;
  // Rows shown in the client area: max(1, client height div ItemHeight).
  int32_t Page() const;
  int32_t Client_Width() const;
  // One step of the selection drag at a point of the list (the timer's step and a mouse move).
  void Drag_Step(const QPoint& point);
  bool Drag_Active() const { return drag_active_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void update_scroll_bar();
  void scroll_changed();
  void invalidate_rows(int32_t from, int32_t to);
  void make_visible();
  void end_drag();
  void paint_row(platform::ui::DeviceContext& canvas, int32_t index, const QRect& rect);

  int32_t count_ = 0;
  int32_t item_height_ = 16;
  int32_t item_index_ = -1;
  int32_t top_index_ = 0;
  TGetStringEvent on_get_string_;
  TOnPaintEvent on_paint_;
  display::TControlScroller* scroller_ = nullptr;
  TSelection selection_;
  QTimer* drag_timer_ = nullptr;
  QPoint drag_point_;
  bool drag_active_ = false;
};

class TVLDR_VirtualListBox : public TCustomVirtualListBox {
 public:
  using TCustomVirtualListBox::TCustomVirtualListBox;
};

}  // namespace app_shell
