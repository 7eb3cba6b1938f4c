/*
 * Animates a rectangle between a source and the bounds of a watched window. The event filter
 * reacts to Show and Hide of the owner, Animate computes the frames with Explode_Frames, and a
 * click-through window drawn over both rectangles shows them one after another. This runs inside
 * the event delivery, so the show or hide goes on only after the last frame. armed_ keeps a second
 * animation from starting before the owner has painted or been hidden.
 */
#include "explode_window.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <cmath>

namespace lectoplan_window {
namespace {

// The transparent window that shows one frame at a time.
class TFrame_Window final : public QWidget {
 public:
  TFrame_Window(const QRect& area, TExplode_Type type)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
        type_(type) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(area);
  }
  void Show_Frame(const QRect& frame) {
    // Frames come in screen coordinates, while painting is relative to this window.
    frame_ = frame.translated(-geometry().topLeft());
    repaint();
    QApplication::processEvents();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(type_ == TExplode_Type::Filled ? QBrush(Qt::lightGray) : QBrush(Qt::NoBrush));
    painter.drawRect(frame_);
  }

 private:
  TExplode_Type type_;
  QRect frame_;
};

}  // namespace

std::vector<QRect> Explode_Frames(const QRect& source, const QRect& target, int steps) {
  const int n = steps <= 0 ? 1 : steps;
  // Left, top, right and bottom as the drawing takes them (right and bottom exclusive).
  double at[4] = {double(source.left()), double(source.top()), double(source.left() + source.width()),
                  double(source.top() + source.height())};
  const double to[4] = {double(target.left()), double(target.top()), double(target.left() + target.width()),
                        double(target.top() + target.height())};
  double step[4];
  for (int i = 0; i < 4; ++i) step[i] = (to[i] - at[i]) / n;
  auto rect = [](const double* c) {
    const int left = int(std::trunc(c[0])), top = int(std::trunc(c[1]));
    return QRect(left, top, int(std::trunc(c[2])) - left, int(std::trunc(c[3])) - top);
  };
  std::vector<QRect> frames;
  for (int k = 0; k <= n; ++k) {
    frames.push_back(rect(at));
    for (int i = 0; i < 4; ++i) at[i] += step[i];
  }
  // The repeated additions can end a fraction off and be truncated a pixel short, so the exact
  // target closes the run; 4 steps give 6 frames.
  frames.push_back(rect(to));
  return frames;
}

TExplode_Window::TExplode_Window(QWidget* owner, int frame_steps) : QObject(owner), steps(frame_steps), owner_(owner) {
  Set_Source_Point(QCursor::pos());
  // Set_Source_Point leaves a rectangle of no size, so the size is set after it.
  source.setSize(QSize(10, 10));
  owner->installEventFilter(this);
}

QRect TExplode_Window::Source_Rect() const {
  if (source_control) return QRect(source_control->mapToGlobal(QPoint(0, 0)), source_control->size());
  return source;
}

void TExplode_Window::Animate(bool exploding) {
  const QRect target = owner_->frameGeometry();
  const QRect from = Source_Rect();
  last_frames_ = exploding ? Explode_Frames(from, target, steps) : Explode_Frames(target, from, steps);
  // drawRect with a one pixel pen reaches one pixel beyond the width and height, hence the margin
  // around both rectangles.
  TFrame_Window frames(from.united(target).adjusted(-1, -1, 1, 1), explode_type);
  frames.show();
  for (const QRect& frame : last_frames_) frames.Show_Frame(frame);
  frames.hide();
}

bool TExplode_Window::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner_) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (armed_ && show_type != TShow_Type::Hide) {
        Animate(true);
        armed_ = false;
      }
      break;
    case QEvent::Paint:
      // A painted owner is really on the screen, so its next hide may shrink it; one hidden before
      // its first paint goes without the animation.
      armed_ = true;
      break;
    case QEvent::Hide:
      if (armed_ && show_type != TShow_Type::Show) {
        Animate(false);
        armed_ = false;
      }
      armed_ = true;
      break;
    default:
      break;
  }
  return false;
}

}  // namespace lectoplan_window
