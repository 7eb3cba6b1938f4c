#include "app_panes/full_screen_viewer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_panes {

namespace {

// A step of the arrow keys.
constexpr int32_t SCROLL_STEP = 8;
// The pen the routes are drawn with: maroon, 3 pixels wide.
const QColor ROUTE_COLOUR(0x80, 0x00, 0x00);
constexpr int32_t ROUTE_WIDTH = 3;

// The picture with the lines drawn on it; the mouse goes to the viewer.
class Tpaint_box final : public QWidget {
 public:
  Tpaint_box(const QImage& picture, TFull_Screen_Viewer* viewer, QWidget* parent)
      : QWidget(parent), picture_(picture), viewer_(viewer) {
    resize(picture_.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    painter.setPen(QPen(ROUTE_COLOUR, ROUTE_WIDTH));
    for (const QPolygon& line : viewer_->Lines()) painter.drawPolyline(line);
  }
  void mousePressEvent(QMouseEvent* event) override { viewer_->Paint_Box_Press(event->button(), event->pos()); }
  void mouseMoveEvent(QMouseEvent* event) override { viewer_->Paint_Box_Move(event->pos()); }
  void mouseReleaseEvent(QMouseEvent*) override { viewer_->Paint_Box_Release(); }

 private:
  QImage picture_;
  TFull_Screen_Viewer* viewer_;
};

// The help line: a click on it closes the viewer.
class Thelp_label final : public QLabel {
 public:
  Thelp_label(const QString& text, QDialog* viewer) : QLabel(text, viewer), viewer_(viewer) {}

 protected:
  void mousePressEvent(QMouseEvent*) override { viewer_->reject(); }

 private:
  QDialog* viewer_;
};

}  // namespace

TFull_Screen_Viewer::TFull_Screen_Viewer(const QImage& picture, QWidget* parent) : QDialog(parent) {
  setObjectName("Full_Screen_Viewer");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  scroll_box_ = new QScrollArea(this);
  scroll_box_->setFrameShape(QFrame::NoFrame);
  scroll_box_->setFocusPolicy(Qt::NoFocus);
  paint_box_ = new Tpaint_box(picture, this, scroll_box_);
  scroll_box_->setWidget(paint_box_);
  column->addWidget(scroll_box_, 1);
  // The help: the message's carriage return parts its two sentences.
  QString text = platform::ui::toolkit_text(foundation::Msg_Hold_Down_The_Left_Mouse_1199());
  text.replace('\r', '\n');
  help_ = new Thelp_label(text, this);
  help_->setObjectName("Full_Screen_Help");
  help_->setAlignment(Qt::AlignCenter);
  help_->setWordWrap(true);
  column->addWidget(help_);
  setFocusPolicy(Qt::StrongFocus);
}

void TFull_Screen_Viewer::Paint_Box_Press(Qt::MouseButton button, const QPoint& at) {
  if (button != Qt::LeftButton) {
    // Any other button takes the lines away.
    lines_.clear();
    paint_box_->update();
    return;
  }
  drawing_ = true;
  // The pen stands one pixel left of and above the mouse's point.
  lines_.push_back(QPolygon({at - QPoint(1, 1)}));
}

void TFull_Screen_Viewer::Paint_Box_Move(const QPoint& at) {
  if (!drawing_ || lines_.empty()) return;
  QPolygon& line = lines_.back();
  const QPoint to = at - QPoint(1, 1);
  paint_box_->update(QRect(line.last(), to).normalized().adjusted(-ROUTE_WIDTH, -ROUTE_WIDTH, ROUTE_WIDTH, ROUTE_WIDTH));
  line << to;
}

void TFull_Screen_Viewer::Paint_Box_Release() { drawing_ = false; }

void TFull_Screen_Viewer::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = scroll_box_->horizontalScrollBar();
  QScrollBar* v = scroll_box_->verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Left: h->setValue(h->value() - SCROLL_STEP); break;
    case Qt::Key_Right: h->setValue(h->value() + SCROLL_STEP); break;
    case Qt::Key_Up: v->setValue(v->value() - SCROLL_STEP); break;
    case Qt::Key_Down: v->setValue(v->value() + SCROLL_STEP); break;
    // A modifier alone is not yet a key.
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: return;
    default: reject(); return;
  }
  paint_box_->repaint();
}

}  // namespace app_panes
