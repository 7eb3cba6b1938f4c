/*
 * Turns Qt's mouse, paint and resize events into calls on a display and into optional callbacks.
 * Mouse input runs as presses: a button going down starts one, moves update its end point, and a
 * release or a cancellation ends it as either a click or a drag. While a press lasts, an
 * application-wide event filter looks for popups and modal windows that would take the mouse away.
 * For painting, a region of pending areas is kept beside Qt's own update list, so the display can
 * ask what is still to be painted. The display is borrowed, not owned, and must be detached before
 * it is destroyed.
 */
#include "app_display/display_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

#include "foundation/utility_numbers.h"

namespace display {

namespace {

// Rounds Qt's fractional position to whole pixels in the receiving widget's own coordinates:
// (10.6, 4.2) becomes (11, 4).
platform::ui::Point point_of(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

// Other buttons give MOUSE_None, which starts no press and sends a release straight to the base
// class.
int32_t key_of(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return MOUSE_Left;
    case Qt::RightButton: return MOUSE_Right;
    case Qt::MiddleButton: return MOUSE_Middle;
    default: return MOUSE_None;
  }
}

}  // namespace

// ---- The transparent panel ----

TTransparent_Panel::TTransparent_Panel(QWidget* parent) : QWidget(parent), serial_(foundation::utility::Next_Serial_Number()) {}

void TTransparent_Panel::Set_Allow_Paint(bool on) {
  allow_paint_ = on;
  setAttribute(Qt::WA_NoSystemBackground, !on);
  setAttribute(Qt::WA_OpaquePaintEvent, !on);
}

void TTransparent_Panel::paintEvent(QPaintEvent* event) {
  if (allow_paint_) QWidget::paintEvent(event);
}

// Returns false when the caller must handle the event itself. True means that the parent has been
// sent it, whether or not the parent accepted it. The position is converted to the parent's
// coordinates, while the global position stays the same.
bool TTransparent_Panel::Pass_To_Parent(QMouseEvent* event) {
  if (!Want_Mouse_Events || !parentWidget()) return false;
  const QPointF at = mapTo(parentWidget(), event->position().toPoint());
  QMouseEvent passed(event->type(), at, mapToGlobal(event->position()), event->button(), event->buttons(),
                     event->modifiers());
  // Sent at once rather than posted, because the copy lives on this stack frame.
  QCoreApplication::sendEvent(parentWidget(), &passed);
  return true;
}

void TTransparent_Panel::mousePressEvent(QMouseEvent* event) {
  if (!Pass_To_Parent(event)) QWidget::mousePressEvent(event);
}
void TTransparent_Panel::mouseReleaseEvent(QMouseEvent* event) {
  if (!Pass_To_Parent(event)) QWidget::mouseReleaseEvent(event);
}
void TTransparent_Panel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!Pass_To_Parent(event)) QWidget::mouseDoubleClickEvent(event);
}
void TTransparent_Panel::mouseMoveEvent(QMouseEvent* event) {
  if (!Pass_To_Parent(event)) QWidget::mouseMoveEvent(event);
}

// ---- The display window ----

TDisplay_Window::TDisplay_Window(QWidget* parent) : TTransparent_Panel(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held, and Last_Mouse_Position, where
  // a right press starts, would go stale.
  setMouseTracking(true);
}

TDisplay_Window::~TDisplay_Window() {
  Watch_For_Cancel(false);
  // The display may already have been given to another window, so its owner is cleared only while
  // it is still this one.
  if (display_ && display_->Owner() == this) display_->Set_Owner(nullptr);
}

void TDisplay_Window::Set_Display(TDisplay* display) {
  // The old display lets go before the new one is attached. Null is accepted and leaves a window
  // that paints plain white.
  if (display_ && display_->Owner() == this) display_->Set_Owner(nullptr);
  display_ = display;
  if (display_) display_->Set_Owner(this);
  Invalidate_Owner(true);
}

void TDisplay_Window::resizeEvent(QResizeEvent* event) {
  // The toolkit paints a resized window whole.
  pending_ = QRegion(rect());
  QWidget::resizeEvent(event);
}

void TDisplay_Window::paintEvent(QPaintEvent* event) {
  // With painting off the pending region is kept, so the areas still count as unpainted.
  if (!Allow_Paint()) return;
  const QRegion region = event->region();
  // Taken off before the display paints, so that whatever is invalidated during Paint stays
  // pending.
  pending_ -= region;
  QPainter painter(this);
  painter.setClipRegion(region);
  // What the display leaves unpainted shows white, as a new window does.
  painter.fillRect(region.boundingRect(), Qt::white);
  platform::ui::DeviceContext dc(&painter);
  // Text is laid out at the screen's measuring resolution; a window that reports another one
  // still gets its fonts made at that resolution, so that every run fills the room it was
  // laid out in.
  const int measuring = platform::ui::DeviceContext().pixels_per_inch_y();
  if (dc.pixels_per_inch_y() != measuring) dc.set_isotropic_mapping({width(), height()}, {width(), height()}, measuring);
  if (display_) {
    display_->Paint(dc);
  } else {
    const QRect r = region.boundingRect();
    // QRect::right() is the last pixel inside, while this rectangle ends one past it: left 10 and
    // width 20 give 30, not 29.
    dc.fill_rect({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                 platform::ui::stock_object(platform::ui::WHITE_BRUSH));
  }
}

void TDisplay_Window::Invalidate_Owner_Rect(const platform::ui::Rect& rect, bool) {
  // Clipped to the window, so that pending_ never gains an area that no paint event could clear.
  const QRect r = QRect(rect.left, rect.top, rect.width(), rect.height()).intersected(this->rect());
  if (r.isEmpty()) return;
  pending_ += r;
  update(r);
}

void TDisplay_Window::Invalidate_Owner(bool) {
  pending_ = QRegion(rect());
  update();
}

// Gives one rectangle around everything pending, which can cover more than the pending areas:
// 10-pixel squares at (0, 0) and (90, 90) give 0, 0, 100, 100. The argument is left untouched when
// the result is false.
bool TDisplay_Window::Owner_Update_Rect(platform::ui::Rect& rect) {
  if (pending_.isEmpty()) return false;
  const QRect r = pending_.boundingRect();
  rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return true;
}

bool TDisplay_Window::Scroll_Owner(int32_t dy, const platform::ui::Rect& area) {
  const QRect moved = QRect(area.left, area.top, area.width(), area.height()).intersected(rect());
  if (!moved.isEmpty() && dy != 0) {
    // The pixels move in the window's own store; what waits to be painted inside the area moves
    // with them, and is asked for again where it now lies.
    const QRegion inside = pending_.intersected(moved);
    const QRegion carried = inside.translated(0, dy).intersected(moved);
    // With an area of rows 0 to 99 and dy of -20, pending rows 30 to 39 become 10 to 19, while
    // rows 5 to 14 leave the area and are dropped.
    pending_ = pending_.subtracted(moved) + carried;
    // Given a rectangle, QWidget::scroll leaves child widgets where they are, which is why the
    // loop below moves them.
    scroll(0, dy, moved);
    if (!carried.isEmpty()) update(carried);
  }
  // Child windows (controls in the text) move with the pixels.
  for (QObject* child : children())
    if (auto* widget = qobject_cast<QWidget*>(child)) widget->move(widget->x(), widget->y() + dy);
  return true;
}

// ---- Presses ----

void TDisplay_Window::Reset_Press() {
  down_ = {-1, 0};
  // mouse_button_ is kept, so the button of the last press can still be read after the press is
  // over.
  mouse_key_ = MOUSE_None;
  Watch_For_Cancel(false);
}

// While a press lasts the window watches the application for what takes the mouse away from it:
// a popup or a modal window opening, or its own window being blocked by one.
void TDisplay_Window::Watch_For_Cancel(bool on) {
  // The filter sees every event of the application, so it is installed once per press and removed
  // with it.
  if (on == watching_) return;
  watching_ = on;
  // The instance is null once the application object is gone, which can be the case when a window
  // is destroyed late.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    if (on)
      application->installEventFilter(this);
    else
      application->removeEventFilter(this);
  }
}

bool TDisplay_Window::eventFilter(QObject* watched, QEvent* event) {
  // The widget test must come first: it is what makes the static_cast below valid.
  if (mouse_key_ == MOUSE_None || !watched->isWidgetType()) return TTransparent_Panel::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  bool taken = false;
  if (event->type() == QEvent::Show && widget->isWindow() && widget != window())
    taken = widget->windowType() == Qt::Popup || widget->isModal();
  else if (event->type() == QEvent::WindowBlocked && widget == window())
    taken = true;
  if (taken) {
    const QPoint cursor = QCursor::pos();
    Cancel_Mode({cursor.x(), cursor.y()});
  }
  // The event goes on in either case; the press is cancelled without holding back the window that
  // opens.
  return TTransparent_Panel::eventFilter(watched, event);
}

// Drops the press without a click, drag end or mouse up callback, unlike Cancel_Mode, which raises
// them.
void TDisplay_Window::Cancel_Press() {
  Force_Mouse_Up = true;
  Reset_Press();
}

void TDisplay_Window::Start_Press(const platform::ui::Point& at, int32_t key) {
  down_ = at;
  mouse_key_ = key;
  mouse_button_ = key;
  Watch_For_Cancel(true);
  // Comes last, so that a handler sees the press fully set up and a Cancel_Press made by it is not
  // undone here.
  Do_Mouse_Down();
}

void TDisplay_Window::End_Press() {
  if (mouse_key_ != MOUSE_None) {
    // Each axis is tested by itself, and a distance of exactly CLICK_TOLERANCE is still a click.
    // The caller must have set up_ first.
    if (std::abs(up_.x - down_.x) > CLICK_TOLERANCE || std::abs(up_.y - down_.y) > CLICK_TOLERANCE)
      Do_Drag_End();
    else
      Do_Click(up_);
  }
  // Reset after the callbacks, so that they can still read which button the press belongs to.
  Reset_Press();
}

void TDisplay_Window::Cancel_Mode(const platform::ui::Point& cursor) {
  if (mouse_key_ == MOUSE_None) return;
  up_ = cursor;
  End_Press();
  Do_Mouse_Up();
}

void TDisplay_Window::Tag_Notify(int32_t value, const TTag& tag) {
  if (Tag_Handler) Tag_Handler(value, tag);
}
void TDisplay_Window::Release_Tag_Handler() {
  if (Tag_Handler_Release) Tag_Handler_Release();
}
void TDisplay_Window::Do_Click(const platform::ui::Point& point) {
  if (On_Click) On_Click(*this, point);
}
void TDisplay_Window::Do_Double_Click(const platform::ui::Point& point) {
  if (On_Double_Click) On_Double_Click(*this, point);
}
void TDisplay_Window::Do_Drag() {
  if (On_Drag) On_Drag(*this);
}
void TDisplay_Window::Do_Drag_End() {
  if (!On_Drag_End) return;
  // The grab is given up before the handler runs, so that a window or menu it opens can receive
  // the mouse.
  releaseMouse();
  On_Drag_End(*this);
}
void TDisplay_Window::Do_Mouse_Down() {
  if (On_Mouse_Down) On_Mouse_Down(*this);
}
void TDisplay_Window::Do_Mouse_Up() {
  if (On_Mouse_Up) On_Mouse_Up(*this);
}

void TDisplay_Window::mousePressEvent(QMouseEvent* event) {
  const platform::ui::Point at = point_of(event);
  const int32_t key = key_of(event->button());
  if (key == MOUSE_Left) {
    if (Force_Mouse_Up) {
      // Posted, so it arrives after this handler has started the press and ends that press as a
      // click on the same spot. The real release then finds no press. Qt owns and deletes the
      // posted event.
      QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, event->position(), event->globalPosition(),
                                                        Qt::LeftButton, Qt::NoButton, event->modifiers()));
    }
    if (Focus_Disabled) return;
    TTransparent_Panel::mousePressEvent(event);
    Force_Mouse_Up = false;
    // A second button pressed during a press does not start another one.
    if (mouse_key_ == MOUSE_None) Start_Press(at, MOUSE_Left);
    Last_Mouse_Position = at;
  } else if (key == MOUSE_Middle) {
    TTransparent_Panel::mousePressEvent(event);
    if (mouse_key_ == MOUSE_None) Start_Press(at, MOUSE_Middle);
    Last_Mouse_Position = at;
  } else if (key == MOUSE_Right) {
    // A right press starts where the mouse was last seen.
    if (mouse_key_ == MOUSE_None) Start_Press(Last_Mouse_Position, MOUSE_Right);
  }
}

void TDisplay_Window::mouseReleaseEvent(QMouseEvent* event) {
  const int32_t key = key_of(event->button());
  if (key == MOUSE_None || key != mouse_key_) {
    TTransparent_Panel::mouseReleaseEvent(event);
    return;
  }
  up_ = point_of(event);
  TTransparent_Panel::mouseReleaseEvent(event);
  if (key == MOUSE_Middle) Last_Mouse_Position = up_;
  End_Press();
  Do_Mouse_Up();
}

// Qt sends this in place of the second press, so no press starts here and the release that follows
// raises no mouse up callback.
void TDisplay_Window::mouseDoubleClickEvent(QMouseEvent* event) { Do_Double_Click(point_of(event)); }

void TDisplay_Window::mouseMoveEvent(QMouseEvent* event) {
  const platform::ui::Point at = point_of(event);
  if (mouse_key_ != MOUSE_None) up_ = at;
  TTransparent_Panel::mouseMoveEvent(event);
  Do_Mouse_Move();
  // Qt can report a move that stays on the same pixel; such a move is no drag step. The comparison
  // needs the old position, so that is updated afterwards.
  if (mouse_key_ != MOUSE_None && !(at == Last_Mouse_Position)) Do_Drag();
  Last_Mouse_Position = at;
}

}  // namespace display
