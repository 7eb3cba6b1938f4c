#include "app_display/resizable_panel.h"

#include <QMouseEvent>

#include "app_display/system_metrics.h"
#include "foundation/utility_numbers.h"

namespace display {

TResizable_Panel::TResizable_Panel(QWidget* parent)
    : QFrame(parent), serial_(foundation::utility::Next_Serial_Number()) {
  setObjectName(QString("TResizable_Panel_%1").arg(serial_));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(Frame_Size());
  setMouseTracking(true);
}

int32_t TResizable_Panel::Frame_Size() const { return std::max(2, System_Metric(SM_CXFRAME)); }

int32_t TResizable_Panel::Edges_At(QPoint point) const {
  const int32_t f = Frame_Size();
  int32_t edges = 0;
  if (point.x() < f) edges |= 1;
  if (point.y() < f) edges |= 2;
  if (point.x() >= width() - f) edges |= 4;
  if (point.y() >= height() - f) edges |= 8;
  return edges;
}

void TResizable_Panel::mousePressEvent(QMouseEvent* event) {
  dragged_edges_ = event->button() == Qt::LeftButton ? Edges_At(event->position().toPoint()) : 0;
  press_ = event->globalPosition().toPoint();
  start_ = geometry();
  if (!dragged_edges_) QFrame::mousePressEvent(event);
}

void TResizable_Panel::mouseMoveEvent(QMouseEvent* event) {
  if (!dragged_edges_) {
    const int32_t edges = Edges_At(event->position().toPoint());
    const bool horizontal = edges & 5, vertical = edges & 10;
    const bool falling = (edges & 3) == 3 || (edges & 12) == 12;
    if (horizontal && vertical) setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    else if (horizontal) setCursor(Qt::SizeHorCursor);
    else if (vertical) setCursor(Qt::SizeVerCursor);
    else unsetCursor();
    QFrame::mouseMoveEvent(event);
    return;
  }
  const QPoint moved = event->globalPosition().toPoint() - press_;
  QRect r = start_;
  const int32_t least = 2 * Frame_Size();
  if (dragged_edges_ & 1) r.setLeft(std::min(r.left() + moved.x(), r.right() - least));
  if (dragged_edges_ & 2) r.setTop(std::min(r.top() + moved.y(), r.bottom() - least));
  if (dragged_edges_ & 4) r.setRight(std::max(r.right() + moved.x(), r.left() + least));
  if (dragged_edges_ & 8) r.setBottom(std::max(r.bottom() + moved.y(), r.top() + least));
  setGeometry(r);
}

void TResizable_Panel::mouseReleaseEvent(QMouseEvent* event) {
  if (dragged_edges_) dragged_edges_ = 0;
  else QFrame::mouseReleaseEvent(event);
}

}  // namespace display
