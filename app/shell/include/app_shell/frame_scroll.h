#pragma once
// The scroll buttons of the main window's edge frames. An edge whose toolbars are longer than the
// edge shows two buttons: back (left on the top and bottom edges, top on the left and right ones)
// and forward (right, bottom). A button held down with the left mouse button becomes the held
// button and starts a 10 ms timer; releasing it stops the timer. Each tick moves the edge's tool
// area by a step of 10 pixels, 2 with Shift held, halved (integer division) with Ctrl held: back
// towards its start (never past 0), forward towards its end (never past the point where the tool
// area's far end meets the frame's far end). When a move reaches its end the held button is
// disabled; otherwise the opposite button of that edge is enabled.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>

class QAbstractButton;
class QWidget;

namespace app_shell {

class TCommand_Frame;

// The step of one tick.
int32_t Frame_Scroll_Step(bool shift, bool ctrl);

// One tick: the tool area's new offset along the edge (0 or below) and whether it reached its end.
struct TFrame_Scroll_Tick {
  int32_t Offset = 0;
  bool At_End = false;
};
// offset: the tool area's offset along the edge; tools: its length; frame: the frame's length.
TFrame_Scroll_Tick Frame_Scroll_Tick(bool forward, int32_t offset, int32_t tools, int32_t frame, int32_t step);

// The held button and its timer for the frame's four edges.
class TFrame_Scroller final : public QObject {
 public:
  explicit TFrame_Scroller(TCommand_Frame& frame);
  ~TFrame_Scroller() override;

  // The button pressed (becomes the held button; the timer starts) and released (it stops).
  void Press(QAbstractButton* button);
  void Release();
  // One tick of the held button, with the keyboard's Shift and Ctrl state.
  void Tick(bool shift, bool ctrl);
  QAbstractButton* Held_Scroll_Button() const { return held_; }
  QTimer& Button_Scroll_Timer() { return timer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The edge (1..4) of a scroll button and whether it is the forward one; 0 for another control.
  int32_t edge_of(const QAbstractButton* button, bool& forward) const;

  TCommand_Frame& frame_;
  QPointer<QAbstractButton> held_;
  QTimer timer_;
};

}  // namespace app_shell
