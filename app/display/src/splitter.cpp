/*
 * Implements a bar that the user drags across its parent widget, horizontally in style 0 and
 * vertically in style 1. During a drag only a dithered shadow moves; on release the bar jumps to
 * the shadow's place, its percentage is worked out again and On_Resize is called. The position can
 * also be set from that percentage, which counts ten-thousandths of the parent's size. Live
 * splitters are kept in a shared list, through which applied preferences change their thickness.
 */
#include "app_display/splitter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "app_core/preferences.h"
#include "app_display/placeholder.h"
#include "platform/ui/drawing.h"

namespace display {

namespace {

// Holds plain pointers without owning them; the splitter's constructor adds its entry and the
// destructor takes it out.
std::vector<TVLDR_Splitter*>& splitters() {
  static std::vector<TVLDR_Splitter*> all;
  return all;
}

// The dither pattern the shadow is drawn with: the built-in picture, else plain white.
QBrush dither_brush() {
  QImage pattern(8, 8, QImage::Format_RGB32);
  pattern.fill(Qt::white);
  if (platform::ui::GdiHandle dither = Load_Resource_Bitmap("DITHER")) {
    // Only pixels of value 0 become black; every other colour in the picture stays white.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (platform::ui::bitmap_pixel(dither, x, y) == 0) pattern.setPixelColor(x, y, Qt::black);
    platform::ui::delete_object(dither);
  }
  return QBrush(pattern);
}

// Applied preferences reach every splitter.
class TSplitter_Preferences final : public app_core::TPreferences_Observer {
 public:
  void Preferences_Applied(const app_core::TPreferences& preferences) override {
    for (TVLDR_Splitter* splitter : splitters()) splitter->Set_Thickness(preferences.Splitter_Size);
  }
};

void observe_preferences() {
  static TSplitter_Preferences observer;
  // The comma expression makes registration part of a static initialiser, so it runs once however
  // many splitters are built. The observer is static as well, so the registered pointer stays
  // valid after this call.
  static const bool registered = (app_core::Add_Preferences_Observer(&observer), true);
  (void)registered;
}

}  // namespace

// The shadow is a child of the splitter's parent, not of the splitter, so it is not clipped to the
// bar and shares the bar's coordinates.
TShadow::TShadow(TVLDR_Splitter* splitter) : QWidget(splitter->parentWidget()), splitter_(splitter) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TShadow::Show_At(int32_t x, int32_t y) {
  // The size is taken afresh at each press, so the shadow follows changes of thickness or style.
  setGeometry(x, y, splitter_->width(), splitter_->height());
  raise();
  show();
}

void TShadow::Move_By(int32_t dx, int32_t dy) { move(x() + dx, y() + dy); }

void TShadow::Hide_Shadow() { hide(); }

void TShadow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), dither_brush());
}

TVLDR_Splitter::TVLDR_Splitter(QWidget* parent) : QWidget(parent) {
  const int frame = std::max(QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_SplitterWidth) : 4, 1);
  resize(frame, 200);
  shadow_ = new TShadow(this);
  Set_Cursor_Shape();
  splitters().push_back(this);
  observe_preferences();
}

TVLDR_Splitter::~TVLDR_Splitter() {
  auto& all = splitters();
  // Without this, the next applied preferences would call Set_Thickness on a destroyed splitter.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<TVLDR_Splitter*>& TVLDR_Splitter::All() { return splitters(); }

void TVLDR_Splitter::Set_Cursor_Shape() { setCursor(style_ == 0 ? Qt::SplitHCursor : Qt::SplitVCursor); }

// A bar already below the new minimum is moved to it at once. The stored percentage is left as it
// was.
void TVLDR_Splitter::Set_Min(int32_t value) {
  min_ = value;
  if (style_ == 0 && x() < value) move(value, y());
  if (style_ == 1 && y() < value) move(x(), value);
}

// The limit applies to the bar's left or top edge, so the bar itself can reach past it by its
// thickness.
void TVLDR_Splitter::Set_Max(int32_t value) {
  max_ = value;
  if (style_ == 0 && x() > value) move(value, y());
  if (style_ == 1 && y() > value) move(x(), value);
}

void TVLDR_Splitter::Set_Percentage(int32_t value) {
  if (value == percentage_) return;
  percentage_ = value;
  Apply_Percentage();
}

void TVLDR_Splitter::Set_Percentage_Enabled(bool on) {
  percentage_enabled_ = on;
  if (on) Apply_Percentage();
}

void TVLDR_Splitter::Set_Style(int32_t style) {
  style_ = style;
  Set_Cursor_Shape();
  // While loading, the geometry is left as it was given and only the style and cursor change.
  if (Loading) return;
  // Turned around its centre: width and height swap, the centre stays.
  const int32_t cx = x() + width() / 2, cy = y() + height() / 2;
  // A 4 by 200 bar at (98, 0) has its centre at (100, 100), so it becomes 200 by 4 at (0, 98).
  const int32_t w = height(), h = width();
  setGeometry(cx - w / 2, cy - h / 2, w, h);
}

// The percentage places the bar's centre, not its edge. With a parent 802 wide and a percentage of
// 2500, 200.5 rounds to 200, and a bar 4 wide goes to x 198. Min and Max are not applied here.
void TVLDR_Splitter::Apply_Percentage() {
  if (!percentage_enabled_ || !parentWidget()) return;
  // Rounded to the nearest integer, halves to even.
  if (style_ == 0) {
    const int32_t at = int32_t(std::nearbyint(double(parentWidget()->width()) * percentage_ / 10000.0));
    move(at - width() / 2, y());
  } else {
    const int32_t at = int32_t(std::nearbyint(double(parentWidget()->height()) * percentage_ / 10000.0));
    move(x(), at - height() / 2);
  }
}

void TVLDR_Splitter::Set_Thickness(int32_t size) {
  if (style_ == 1)
    resize(width(), size);
  else
    resize(size, height());
  // The event is posted, not sent, so the parent handles it later from the event loop, not inside
  // this call.
  if (QWidget* parent = parentWidget()) QCoreApplication::postEvent(parent, new QEvent(QEvent::LayoutRequest));
}

void TVLDR_Splitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !parentWidget()) return;
  press_ = event->globalPosition().toPoint();
  previous_ = press_;
  shadow_->Show_At(x(), y());
  // The range the bar may take, in screen coordinates: Min to Max of the parent's client area,
  // plus where the press lies inside the bar.
  const QPoint origin = parentWidget()->mapToGlobal(QPoint(0, 0));
  const QPoint inside = event->position().toPoint();
  if (style_ == 1) {
    low_ = origin.y() + min_ + inside.y();
    high_ = origin.y() + std::min(max_, parentWidget()->height()) + inside.y();
  } else {
    // With the parent's left edge at screen x 100, Min 50 and a press 3 pixels inside the bar,
    // low_ is 153; a pointer there puts the bar's edge exactly at 50.
    low_ = origin.x() + min_ + inside.x();
    high_ = origin.x() + std::min(max_, parentWidget()->width()) + inside.x();
  }
  dragging_ = true;
}

void TVLDR_Splitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  QPoint at = event->globalPosition().toPoint();
  if (style_ == 1) {
    // std::clamp is undefined when the upper bound is below the lower, which happens when the
    // parent is smaller than Min; the inner max then pins the bar to low_.
    at.setY(std::clamp(at.y(), low_, std::max(low_, high_)));
    shadow_->Move_By(0, at.y() - previous_.y());
  } else {
    at.setX(std::clamp(at.x(), low_, std::max(low_, high_)));
    shadow_->Move_By(at.x() - previous_.x(), 0);
  }
  // The clamped point is stored, so movement beyond a limit adds nothing and the shadow follows
  // again only when the pointer is back in range.
  previous_ = at;
}

void TVLDR_Splitter::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  const QPoint to = shadow_->pos();
  shadow_->Hide_Shadow();
  move(to);
  if (parentWidget()) {
    const double size = style_ == 1 ? parentWidget()->height() : parentWidget()->width();
    const double centre = style_ == 1 ? y() + height() / 2.0 : x() + width() / 2.0;
    // A bar 4 wide at x 198 in a parent 800 wide has its centre at 200, giving 2500. The field is
    // written directly because Set_Percentage would move the bar again.
    if (size > 0) percentage_ = int32_t(centre / size * 10000.0);
  }
  // Called last, so the callback sees the final position and percentage.
  if (On_Resize) On_Resize(*this);
}

void TVLDR_Splitter::paintEvent(QPaintEvent*) {
  if (!Borders) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  if (style_ == 1) {
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  } else {
    painter.drawLine(0, 0, 0, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
  }
}

}  // namespace display
