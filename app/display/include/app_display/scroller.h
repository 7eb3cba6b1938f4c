#pragma once
// The program's scroll bar control: a toolkit scroll bar that always runs on a fixed scale of 0
// to 9999, onto which the control maps its own range (Min, Max, Page, Position). When the range
// is smaller than the page the control hides itself, or, with Disable, shows a disabled bar
// whose thumb fills the track. The control scroller also shows a companion control beside the
// thumb while the user drags it (the position in percent, or a text of the owner's).
//
// The scale: thumb size = 10000 * Page / (Max - Min + 1); the bar's maximum is 9999, or 9999
// plus the thumb size with IgnoreThumb; the bar's position is 9999 * (Position - Min) / (Max -
// Min); each a multiplication in 64 bits and a division rounded to the nearest integer, halves
// away from zero.
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class QScrollBar;

namespace display {

class EInvalidOperation : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

enum TScroll_Kind : int32_t { sbHorizontal = 0, sbVertical = 1 };

// The scroll codes of the scroll messages.
enum TScroll_Code : int32_t {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

// The system's MulDiv: a * b / c in 64 bits, rounded to the nearest, halves away from zero; -1
// for c = 0.
int32_t Mul_Div(int32_t a, int32_t b, int32_t c);

class TCustomScroller : public QWidget {
 public:
  // 121 pixels wide, as high as a horizontal scroll bar, a tab stop; range 0 to 100, page 0,
  // changes of 1.
  explicit TCustomScroller(QWidget* parent = nullptr);

  int32_t Kind() const { return kind_; }
  void Set_Kind(int32_t kind);
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  int32_t Page() const { return page_; }
  int32_t Position() const { return position_; }
  void Set_Min(int32_t value) { Set_Params(position_, value, max_, page_); }
  void Set_Max(int32_t value) { Set_Params(position_, min_, value, page_); }
  void Set_Page(int32_t value) { Set_Params(position_, min_, max_, value); }
  void Set_Position(int32_t value) { Set_Params(value, min_, max_, page_); }
  // The one operation behind the four: Max below Min raises EInvalidOperation "Scrollbar
  // property out of range" and changes nothing. Without IgnoreThumb the position is pulled back
  // so that the page fits before Max; then it is clamped to Min .. Max. A changed position raises
  // OnChanging before and OnChange after; then the bar and the thumb point follow.
  void Set_Params(int32_t position, int32_t min, int32_t max, int32_t page);

  int32_t SmallChange = 1;
  int32_t LargeChange = 1;
  bool IgnoreThumb() const { return ignore_thumb_; }
  void Set_IgnoreThumb(bool on);
  bool Disable() const { return disable_; }
  void Set_Disable(bool on);

  std::function<void(TCustomScroller&)> OnChange;
  std::function<void(TCustomScroller&)> OnChanging;
  // (scroller, scroll code, position in and out)
  std::function<void(TCustomScroller&, int32_t, int32_t&)> OnScroll;
  // (scroller, position, the thumb's centre point)
  std::function<void(TCustomScroller&, int32_t, QPoint)> OnThumb;
  std::function<void(TCustomScroller&)> OnVisibleChange;

  // A scroll message: the code and, for the thumb codes, the bar's position on its own scale.
  void Scroll(int32_t code, int32_t bar_position = 0);
  // The centre of the thumb in the control, as the control's range places it.
  QPoint Thumb_Point() const { return thumb_point_; }
  QScrollBar* Bar() const { return bar_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // After the position changed through a thumb message.
  virtual void Thumb_Tracked() {}

 private:
  void Update_Bar();
  // Shows the control again when the range hid it (never shows one hidden otherwise).
  void Show_Again();
  void Update_Thumb_Point();
  void Bar_Action(int action);

  QScrollBar* bar_;
  int32_t kind_ = sbHorizontal;
  int32_t min_ = 0, max_ = 100, page_ = 0, position_ = 0;
  bool ignore_thumb_ = false, disable_ = false;
  bool hidden_by_range_ = false;
  QPoint thumb_point_;
};

class TCustomControlScroller : public TCustomScroller {
 public:
  explicit TCustomControlScroller(QWidget* parent = nullptr);

  // The companion control shown beside the thumb while the user drags it.
  QWidget* Control = nullptr;
  // (scroller, position, percent, text in and out, shown in and out): the text starts as the
  // percentage and "%", shown as true.
  std::function<void(TCustomControlScroller&, int32_t, int32_t, std::string&, bool&)> OnText;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Thumb_Tracked() override;

 private:
  void Show_Control();
  // Places the companion beside the thumb with the owner's text; false (the companion hidden)
  // when the owner says it does not show.
  bool Place_Control();
  void Hide_Control();
};

// The control scroller with everything open to the forms that use it.
class TControlScroller : public TCustomControlScroller {
 public:
  using TCustomControlScroller::TCustomControlScroller;
};

// Sets the text a control shows (a label's, an edit's, a button's; else its window title).
void Set_Control_Text(QWidget* control, const std::string& text);

}  // namespace display
