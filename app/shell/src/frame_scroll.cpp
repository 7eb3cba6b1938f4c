/*
 * Scrolls a dock edge's tool area inside its frame while a Back or Forward button is held down.
 * The event filter turns a left press into Press, which starts a timer; each timeout runs Tick,
 * which finds the button's edge, moves the tools and stops at either end. Two free functions hold
 * the arithmetic for step and offset.
 */
#include "app_shell/frame_scroll.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <algorithm>

#include "app_shell/command_frame.h"

namespace app_shell {

// Plain ticks move 10, Shift 2, Ctrl 5, and both together 1.
int32_t Frame_Scroll_Step(bool shift, bool ctrl) {
  int32_t step = shift ? 2 : 10;
  if (ctrl) step /= 2;
  return step;
}

TFrame_Scroll_Tick Frame_Scroll_Tick(bool forward, int32_t offset, int32_t tools, int32_t frame, int32_t step) {
  TFrame_Scroll_Tick tick;
  // With tools 250, frame 100, offset -145 and step 10, the end is -150, so -155 is held at -150
  // and At_End is set.
  if (forward) {
    // The far end of the tools stops at the far end of the frame (a short tool area stays at 0).
    const int32_t end = std::min(0, frame - tools);
    tick.Offset = std::max(offset - step, end);
    tick.At_End = tick.Offset == end;
  } else {
    tick.Offset = std::min(offset + step, 0);
    tick.At_End = tick.Offset == 0;
  }
  return tick;
}

TFrame_Scroller::TFrame_Scroller(TCommand_Frame& frame) : frame_(frame) {
  timer_.setInterval(10);
  // The keyboard is queried afresh on each timeout, so pressing Shift in mid-scroll changes the
  // speed.
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    Tick(keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
  });
  // Only buttons present now get the filter, and frame_ must outlive this object.
  for (int32_t edge = 1; edge <= 4; ++edge) {
    const app_core::TDock_Edge dock = frame_.Dock_Edge(edge);
    for (QAbstractButton* button : {dock.Back, dock.Forward})
      if (button) button->installEventFilter(this);
  }
}

TFrame_Scroller::~TFrame_Scroller() { timer_.stop(); }

// Returns 0 for a null or foreign button and then leaves forward untouched.
int32_t TFrame_Scroller::edge_of(const QAbstractButton* button, bool& forward) const {
  for (int32_t edge = 1; edge <= 4; ++edge) {
    const app_core::TDock_Edge dock = frame_.Dock_Edge(edge);
    if (button && button == dock.Back) {
      forward = false;
      return edge;
    }
    if (button && button == dock.Forward) {
      forward = true;
      return edge;
    }
  }
  return 0;
}

void TFrame_Scroller::Press(QAbstractButton* button) {
  bool forward = false;
  if (edge_of(button, forward) == 0) return;
  held_ = button;
  timer_.start();
}

void TFrame_Scroller::Release() {
  timer_.stop();
  held_ = nullptr;
}

void TFrame_Scroller::Tick(bool shift, bool ctrl) {
  bool forward = false;
  const int32_t edge = edge_of(held_, forward);
  if (edge == 0) {
    Release();
    return;
  }
  const app_core::TDock_Edge dock = frame_.Dock_Edge(edge);
  QWidget* tools = dock.Panel;
  QWidget* frame = dock.Scroller;
  if (!tools || !frame) return;
  // Edges 1 and 2 scroll sideways, 3 and 4 up and down.
  const bool across = edge == 1 || edge == 2;
  const TFrame_Scroll_Tick tick =
      Frame_Scroll_Tick(forward, across ? tools->x() : tools->y(), across ? tools->width() : tools->height(),
                        across ? frame->width() : frame->height(), Frame_Scroll_Step(shift, ctrl));
  if (across)
    tools->move(tick.Offset, tools->y());
  else
    tools->move(tools->x(), tick.Offset);
  QAbstractButton* opposite = forward ? dock.Back : dock.Forward;
  // Disabling comes before Release, because Release clears held_.
  if (tick.At_End) {
    held_->setEnabled(false);
    // A disabled button hears no release: the timer stops here.
    Release();
  } else if (opposite) {
    opposite->setEnabled(true);
  }
}

bool TFrame_Scroller::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (button && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && button->isEnabled())
    Press(button);
  else if (button && event->type() == QEvent::MouseButtonRelease && button == held_)
    Release();
  // The event goes on to the button as well, so it still looks pressed.
  return QObject::eventFilter(watched, event);
}

}  // namespace app_shell
