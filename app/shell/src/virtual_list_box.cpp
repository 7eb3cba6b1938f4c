/*
 * Shows a scrolling list of equal-height rows without storing their text: it holds a count and
 * asks a handler for a row's string, or lets a handler paint the row. Keys, mouse presses and
 * drags change the current row through SetItemIndex, which repaints the old and new rows and tells
 * the owner. Scrolling takes a detour: Set_TopIndex moves the scroller, whose change callback runs
 * scroll_changed, and that stores top_index_. Code that alters the count, row height or widget
 * size must call update_scroll_bar, because the scroller's range and page derive from them.
 */
#include "app_shell/virtual_list_box.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "app_core/key_input.h"
#include "app_core/preferences.h"
#include "app_display/program_message_delivery.h"
#include "app_display/scroller.h"
#include "app_display/system_metrics.h"
#include "app_display/vldr_virtual_editor.h"
#include "foundation_ui/utility_windows.h"
#include "platform/process.h"
#include "platform/ui/gdi.h"
#include "platform/ui/qt_keys.h"
#include "platform/ui/windows.h"

namespace app_shell {

namespace {

constexpr uint32_t WINDOW_COLOUR = 0x80000005;
constexpr uint32_t WINDOW_TEXT_COLOUR = 0x80000008;
// The drag timer ticks faster than this, and mouse moves call Drag_Step as well, so this interval
// alone sets the scroll speed: at most 25 steps a second however often the step is tried.
constexpr uint64_t DRAG_SCROLL_INTERVAL_MS = 40;
constexpr int DRAG_TIMER_MS = 10;

// A static inside the function is built on first use, so a source can be set even while other
// globals are still being initialised. An empty source means the platform clock.
std::function<uint64_t()>& tick_source() {
  static std::function<uint64_t()> source;
  return source;
}

// The stamp of the last scroll step of a drag, shared by every list.
uint64_t last_drag_step = 0;

// A stored colour as red, green and blue for the drawing calls (a system colour resolved).
uint32_t rgb(uint32_t colour) { return platform::ui::colour_value(platform::ui::to_qcolor(colour)); }

std::string lower_case(std::string text) {
  // The cast to uint8_t matters: std::tolower is undefined for negative values, which char can
  // hold for bytes above 127.
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

int32_t shift_state(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? ssShift : 0) | ((modifiers & Qt::AltModifier) ? ssAlt : 0) |
         ((modifiers & Qt::ControlModifier) ? ssCtrl : 0);
}

}  // namespace

uint64_t Program_Tick_Count() { return tick_source() ? tick_source()() : platform::tick_count_ms(); }
void Set_Program_Tick_Source(std::function<uint64_t()> source) { tick_source() = std::move(source); }

TCustomVirtualListBox::TCustomVirtualListBox(QWidget* parent) : QWidget(parent) {
  // Qt holds back the resize event of a widget that has not been shown yet, so resizeEvent does
  // not run here before scroller_ exists.
  resize(160, 120);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer erases the background, so paintEvent has to fill the whole clip itself, including
  // the space below the last row.
  setAttribute(Qt::WA_OpaquePaintEvent);
  scroller_ = new display::TControlScroller(this);
  scroller_->Set_Kind(display::sbVertical);
  // Clicking the scroll bar must not take the focus, since focusOutEvent ends a drag and the focus
  // frame would vanish.
  scroller_->setFocusPolicy(Qt::NoFocus);
  scroller_->OnChange = [this](display::TCustomScroller&) { scroll_changed(); };
  scroller_->OnChanging = [this](display::TCustomScroller&) { repaint(); };
  scroller_->OnVisibleChange = [this](display::TCustomScroller&) { update(); };
  selection_.On_Change = [this](int32_t from, int32_t to) { invalidate_rows(from, to); };
  drag_timer_ = new QTimer(this);
  drag_timer_->setInterval(DRAG_TIMER_MS);
  connect(drag_timer_, &QTimer::timeout, this, [this] { Drag_Step(drag_point_); });
  update_scroll_bar();
}

TCustomVirtualListBox::~TCustomVirtualListBox() = default;

// Counts whole rows only: a height of 120 with rows of 16 gives 7, and the 8 pixels left over show
// part of an eighth row. The minimum of 1 keeps paging and scrolling moving in a very low widget.
int32_t TCustomVirtualListBox::Page() const { return std::max(1, height() / item_height_); }

int32_t TCustomVirtualListBox::Client_Width() const {
  // isVisibleTo ignores whether the list itself is shown, so the width is already right before the
  // first show.
  return width() - (scroller_->isVisibleTo(this) ? scroller_->width() : 0);
}

void TCustomVirtualListBox::Set_Count(int32_t count) {
  if (count == count_) return;
  count_ = std::max(count, 0);
  update_scroll_bar();
}

void TCustomVirtualListBox::Set_ItemHeight(int32_t height) {
  if (height == item_height_) return;
  if (height <= 0) throw EVirtualListBox("_SetItemHeight(): Invalid height");
  item_height_ = height;
  update_scroll_bar();
}

// Sets the current row; -1 means none and anything lower throws. An index past the end becomes the
// last row, which is -1 for an empty list. Setting the present index again returns early, without
// OnClick or Selection_Changed.
void TCustomVirtualListBox::SetItemIndex(int32_t index) {
  if (index < -1) throw EVirtualListBox("_SetItemIndex(): Invalid index");
  index = std::min(index, count_ - 1);
  if (index == item_index_) return;
  // The old row is invalidated while item_index_ still names it; both rows need painting because
  // the focus frame moves.
  invalidate_rows(item_index_, item_index_);
  invalidate_rows(index, index);
  item_index_ = index;
  selection_.Single_Index = index;
  // A row just below the page is tolerated here, as part of it may show; make_visible deals with
  // it. With top 10 and page 7, index 17 does not scroll, while 18 sets the top to 18 - 3 = 15.
  if (index < top_index_ || index - top_index_ > Page()) {
    Set_TopIndex(index - Page() / 2);
    update();
  }
  // Runs for keyboard and program changes too, after item_index_ is stored, so the handler reads
  // the new row.
  if (index != -1 && OnClick) OnClick(this);
  Selection_Changed();
}

void TCustomVirtualListBox::Set_TopIndex(int32_t index) {
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp is undefined when its
  // upper bound is below the lower.
  index = std::clamp(index, 0, std::max(count_ - 1, 0));
  scroller_->Set_Position(index);
}

void TCustomVirtualListBox::Set_MultiSelect(bool on) {
  selection_.Multi = on;
  update();
}

void TCustomVirtualListBox::Set_ExtendedSelect(bool on) {
  selection_.Extended = on;
  update();
}

void TCustomVirtualListBox::Set_OnGetString(TGetStringEvent handler) {
  on_get_string_ = std::move(handler);
  update();
}

void TCustomVirtualListBox::Set_OnPaint(TOnPaintEvent handler) {
  on_paint_ = std::move(handler);
  update();
}

void TCustomVirtualListBox::update_scroll_bar() {
  const int32_t page = Page();
  scroller_->SmallChange = 1;
  // One row less than the page, so a row of context stays in view: a page of 7 moves by 6.
  scroller_->LargeChange = std::max(1, page - 1);
  scroller_->Set_Params(top_index_, 0, std::max(0, count_ - 1), page);
  update();
}

void TCustomVirtualListBox::scroll_changed() {
  const int32_t position = scroller_->Position();
  // Distance in pixels, widened before multiplying because a long jump times the row height can
  // exceed 32 bits. Moving down 3 rows of 16 shifts the picture up 48 pixels and exposes just that
  // strip; a jump of the full height or more leaves nothing to reuse.
  const int64_t distance = int64_t(position - top_index_) * item_height_;
  if (distance == 0) return;
  top_index_ = position;
  if (std::abs(distance) < height())
    scroll(0, int(-distance), QRect(0, 0, Client_Width(), height()));
  else
    update();
  if (OnScrollChange) OnScrollChange(this);
}

// Repaints the part of an inclusive row range that is in view, counting one partly visible row
// below the page. With top 10 and page 7, rows 5 to 12 become screen rows 0 to 2.
void TCustomVirtualListBox::invalidate_rows(int32_t from, int32_t to) {
  if (from < 0 && to < 0) return;
  const int32_t first = std::max(from, top_index_) - top_index_;
  const int32_t last = std::min<int64_t>(to, int64_t(top_index_) + Page()) - top_index_;
  if (last < first) return;
  update(QRect(0, first * item_height_, Client_Width(), (last - first + 1) * item_height_));
}

void TCustomVirtualListBox::Get_Item_String(int32_t index, std::string& text) {
  if (on_get_string_)
    on_get_string_(this, index, text);
  else
    text = std::to_string(index);
}

void TCustomVirtualListBox::Prepare_Canvas(platform::ui::DeviceContext& canvas) {
  canvas.set_text_color(rgb(WINDOW_TEXT_COLOUR));
  canvas.set_bk_mode(1);  // transparent: each row fills its own background first
}

void TCustomVirtualListBox::paint_row(platform::ui::DeviceContext& canvas, int32_t index, const QRect& rect) {
  const bool selected = selection_.Is_Selected(index);
  canvas.set_text_color(rgb(selected ? selection_.Highlight_Text_Color : WINDOW_TEXT_COLOUR));
  platform::ui::GdiHandle brush =
      platform::ui::create_solid_brush(rgb(selected ? selection_.Highlight_Color : WINDOW_COLOUR));
  // QRect's right and bottom are the last pixels inside, while the fill takes edges one past them,
  // hence the + 1.
  const platform::ui::Rect row{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  canvas.fill_rect(row, brush);
  platform::ui::delete_object(brush);
  // The background and text colour are set before the handler runs, so it can draw straight over
  // them.
  if (on_paint_) {
    on_paint_(this, canvas, index, rect);
  } else {
    std::string text;
    Get_Item_String(index, text);
    canvas.text_out(row.left + 2, row.top, text.data(), int32_t(text.size()), &row);
  }
}

void TCustomVirtualListBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  platform::ui::DeviceContext canvas(&painter);
  platform::ui::GdiHandle font_handle = platform::ui::create_font(font());
  platform::ui::GdiHandle old_font = canvas.select_object(font_handle);
  Prepare_Canvas(canvas);
  const QRect clip = event->rect();
  // Only rows touching the clip are drawn: a clip from 40 to 79 with rows of 16 covers rows 2 to
  // 4.
  const int32_t first_row = std::max(clip.top(), 0) / item_height_;
  const int32_t last_row = std::max(clip.bottom(), 0) / item_height_;
  const int32_t width = Client_Width();
  int32_t drawn_bottom = clip.top();
  for (int32_t row = first_row; row <= last_row; ++row) {
    const int64_t index = int64_t(top_index_) + row;
    if (index >= count_) break;
    const QRect rect(0, row * item_height_, width, item_height_);
    paint_row(canvas, int32_t(index), rect);
    if (index == item_index_ && hasFocus()) {
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
      // shrunk to stay within the row.
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    drawn_bottom = rect.bottom() + 1;
  }
  // Fills what lies below the last row; with an empty list that is the whole clip.
  if (drawn_bottom <= clip.bottom()) {
    platform::ui::GdiHandle brush = platform::ui::create_solid_brush(rgb(WINDOW_COLOUR));
    canvas.fill_rect({clip.left(), drawn_bottom, clip.right() + 1, clip.bottom() + 1}, brush);
    platform::ui::delete_object(brush);
  }
  // The font is deselected before it is deleted, so the canvas does not hold a deleted handle.
  canvas.select_object(old_font);
  platform::ui::delete_object(font_handle);
  if (BorderStyle == bsSingle) {
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, this->height() - 1);
  }
}

void TCustomVirtualListBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int32_t bar = std::max(display::System_Metric(display::SM_CXVSCROLL), 8);
  scroller_->setGeometry(width() - bar, 0, bar, height());
  update_scroll_bar();
  if (OnResize) OnResize(this);
}

void TCustomVirtualListBox::changeEvent(QEvent* event) {
  // Rows follow the font height, kept at 1 or more because Set_ItemHeight throws on zero.
  if (event->type() == QEvent::FontChange) Set_ItemHeight(std::max(1, QFontMetrics(font()).height()));
  QWidget::changeEvent(event);
}

int32_t TCustomVirtualListBox::Row_At(int32_t y) const {
  // Points above the list round away from zero: with rows of 16, y = -1 gives row -1 and y = -17
  // gives -2, where plain division would give 0 and -1. The result may lie outside the list, so
  // callers check or clamp it.
  const int32_t row = y >= 0 ? y / item_height_ : -((-y + item_height_ - 1) / item_height_);
  return top_index_ + row;
}

// Scrolls by the least amount that shows the current row whole: with top 10 and page 7, row 17
// moves the top to 11.
void TCustomVirtualListBox::make_visible() {
  if (item_index_ < 0) return;
  if (item_index_ < top_index_)
    Set_TopIndex(item_index_);
  else if (item_index_ > top_index_ + Page() - 1)
    Set_TopIndex(item_index_ - Page() + 1);
}

void TCustomVirtualListBox::Move_By(int32_t delta) {
  if (count_ == 0) return;
  // The sum is made in 64 bits so a large delta cannot overflow before clamping. With no current
  // row (-1), a step of 1 lands on row 0.
  SetItemIndex(int32_t(std::clamp<int64_t>(int64_t(item_index_) + delta, 0, count_ - 1)));
  make_visible();
}

void TCustomVirtualListBox::Go_To(int32_t index) {
  SetItemIndex(std::max(index, -1));
  make_visible();
}

void TCustomVirtualListBox::Go_First() { Go_To(0); }
void TCustomVirtualListBox::Go_Last() { Go_To(count_ - 1); }
void TCustomVirtualListBox::Go_Top_Visible() { SetItemIndex(std::min(top_index_, count_ - 1)); }
void TCustomVirtualListBox::Go_Bottom_Visible() { SetItemIndex(std::min(top_index_ + Page() - 1, count_ - 1)); }

void TCustomVirtualListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  if (!hasFocus()) {
    // The flag is up only while setFocus runs, so code called from focusInEvent, such as OnClick,
    // can tell a click from other ways of gaining focus.
    Focusing_By_Click = true;
    setFocus(Qt::MouseFocusReason);
    Focusing_By_Click = false;
    if (!hasFocus()) return;
  }
  const int32_t row = Row_At(event->position().toPoint().y());
  if (row >= 0 && row < count_) {
    // Must come before SetItemIndex, which overwrites the selection's Single_Index with the new
    // row.
    selection_.Mouse_Down(row, shift_state(event->modifiers()));
    SetItemIndex(row);
  }
  drag_active_ = true;
  drag_point_ = event->position().toPoint();
  drag_timer_->start();
}

// Called by mouse moves and by the timer, which repeats the last point because a mouse held still
// outside the list sends no moves.
void TCustomVirtualListBox::Drag_Step(const QPoint& point) {
  if (!drag_active_) return;
  drag_point_ = point;
  if (count_ == 0) return;
  const bool outside = point.y() < 0 || point.y() >= height();
  int32_t row;
  if (outside) {
    const uint64_t now = Program_Tick_Count();
    if (now - last_drag_step < DRAG_SCROLL_INTERVAL_MS) return;
    last_drag_step = now;
    // Aims one row beyond the page, so make_visible then scrolls by one row: top 10 and page 7
    // give row 17 and a new top of 11.
    row = point.y() < 0 ? top_index_ - 1 : top_index_ + Page();
  } else {
    row = Row_At(point.y());
  }
  row = std::clamp(row, 0, count_ - 1);
  if (row != item_index_) {
    selection_.Mouse_Move(row);
    SetItemIndex(row);
  }
  if (outside) make_visible();
}

void TCustomVirtualListBox::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Drag_Step(event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

void TCustomVirtualListBox::end_drag() {
  drag_timer_->stop();
  // Both release and focus loss come here; the flag lets Mouse_Up run once per press.
  if (!drag_active_) return;
  drag_active_ = false;
  selection_.Mouse_Up();
  update();
}

void TCustomVirtualListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) end_drag();
  QWidget::mouseReleaseEvent(event);
}

void TCustomVirtualListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press that began the double click already selected the row.
  if (event->button() == Qt::LeftButton && OnDblClick) {
    OnDblClick(this);
    return;
  }
  // Qt's default treats a double click as another press, so without a handler the row is pressed
  // again.
  QWidget::mouseDoubleClickEvent(event);
}

void TCustomVirtualListBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  invalidate_rows(item_index_, item_index_);
  if (OnClick) OnClick(this);
}

void TCustomVirtualListBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  invalidate_rows(item_index_, item_index_);
  end_drag();
}

void TCustomVirtualListBox::keyPressEvent(QKeyEvent* event) {
  const int32_t shift = shift_state(event->modifiers());
  const int32_t small = scroller_->SmallChange, large = scroller_->LargeChange;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: Move_By(-small); break;
    case Qt::Key_Down:
    case Qt::Key_Right: Move_By(small); break;
    case Qt::Key_PageUp: Move_By(-large); break;
    case Qt::Key_PageDown: Move_By(large); break;
    case Qt::Key_Home:
      if (shift & ssCtrl) Go_Top_Visible(); else Go_First();
      break;
    case Qt::Key_End:
      if (shift & ssCtrl) Go_Bottom_Visible(); else Go_Last();
      break;
    case Qt::Key_Space: selection_.Toggle(item_index_); break;
    case Qt::Key_Escape:
      if (On_Escape) On_Escape(this);
      break;
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter: break;
    default: {
      // Any other key goes to the parent as the program's key-down message.
      QWidget* parent = parentWidget();
      const foundation::utility::TKey_Message message{
          uint32_t(platform::ui::virtual_key_of_qt_key(event->key(), event->modifiers() & Qt::KeypadModifier)),
          uint32_t(event->nativeScanCode() & 0xFF) << 16};
      const int32_t code = app_core::Pane_Key_Message_Char(message, true, false);
      int32_t state = shift;
      // Codes below 128 are sent as if Ctrl were held, unless the preference demands the real key.
      if (code < 128 && !app_core::Preferences().Require_Control_Keys) state |= ssCtrl;
      if (parent) display::Perform_Program_Message(parent, display::vldr_message::Key_Down, state, code);
      event->accept();
      return;
    }
  }
  // Runs after the move, so item_index_ is already the new row and Shift can extend the selection
  // to it.
  selection_.Extend_To(item_index_, shift);
  event->accept();
}

int32_t TCustomVirtualListBox::Index_Of_String(const std::string& text) {
  std::string entry;
  for (int32_t i = 0; i < count_; ++i) {
    Get_Item_String(i, entry);
    if (entry == text) return i;
  }
  return -1;
}

// The two modes answer differently. Sorted mode is a binary search returning the first row whose
// start is not below the prefix, which may be count_ or a row that does not match; the rows must
// be ordered by their lower-cased bytes. Unsorted mode returns the first true match, or -1. For
// apple, banana, cherry, "bl" gives 2 when sorted and -1 when not.
int32_t TCustomVirtualListBox::StringPosition(const std::string& prefix, bool sorted) {
  if (!on_get_string_) throw EVirtualListBox("StringPosition(): OnGetString() not assigned");
  const std::string wanted = lower_case(prefix);
  auto head = [&](int32_t index) {
    std::string text;
    on_get_string_(this, index, text);
    return lower_case(text.substr(0, wanted.size()));
  };
  if (sorted) {
    int32_t low = 0, high = count_;
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (head(middle) < wanted)
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }
  for (int32_t i = 0; i < count_; ++i)
    if (head(i) == wanted) return i;
  return -1;
}

// Drops characters from the end until a position inside the list turns up. Unsorted, "blx" over
// apple, banana, cherry fails, as does "bl", and "b" finds banana. Sorted mode shortens only when
// the position falls past the end. If nothing is left, Go_To(-1) clears the current row.
bool TCustomVirtualListBox::Search_Prefix(const std::string& text, bool sorted) {
  std::string tried = text;
  int32_t found = -1;
  while (!tried.empty()) {
    const int32_t position = StringPosition(tried, sorted);
    if (position >= 0 && position < count_) {
      found = position;
      break;
    }
    tried.pop_back();
  }
  Go_To(found);
  return found >= 0;
}

}  // namespace app_shell
