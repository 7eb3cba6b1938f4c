#include "app_display/scroller.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

#include "app_display/system_metrics.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace display {

namespace {

constexpr int32_t kScale = 9999;

}  // namespace

int32_t Mul_Div(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = int64_t(a) * int64_t(b);
  const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
  return int32_t((product < 0) != (c < 0) ? -magnitude : magnitude);
}

void Set_Control_Text(QWidget* control, const std::string& text) {
  if (!control) return;
  const QString shown = platform::ui::toolkit_text(text);
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(shown);
  else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(shown);
  else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(shown);
  else control->setWindowTitle(shown);
}

TCustomScroller::TCustomScroller(QWidget* parent) : QWidget(parent), bar_(new QScrollBar(Qt::Horizontal, this)) {
  setFocusPolicy(Qt::TabFocus);
  resize(121, System_Metric(SM_CYHSCROLL));
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setGeometry(rect());
  QObject::connect(bar_, &QAbstractSlider::actionTriggered, this, [this](int action) { Bar_Action(action); });
  QObject::connect(bar_, &QAbstractSlider::sliderReleased, this, [this] {
    Scroll(SB_THUMBPOSITION, bar_->sliderPosition());
    Scroll(SB_ENDSCROLL);
  });
  Update_Bar();
}

void TCustomScroller::Set_Kind(int32_t kind) {
  if (kind == kind_) return;
  kind_ = kind;
  bar_->setOrientation(kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
  Update_Bar();
}

void TCustomScroller::Set_IgnoreThumb(bool on) {
  if (on == ignore_thumb_) return;
  ignore_thumb_ = on;
  Set_Params(position_, min_, max_, page_);
}

void TCustomScroller::Set_Disable(bool on) {
  if (on == disable_) return;
  disable_ = on;
  Update_Bar();
}

void TCustomScroller::Set_Params(int32_t position, int32_t min, int32_t max, int32_t page) {
  if (max < min) throw EInvalidOperation("Scrollbar property out of range");
  min_ = min;
  max_ = max;
  page_ = page;
  if (!ignore_thumb_ && int64_t(position) > int64_t(max) - page + 1) position = int32_t(int64_t(max) - page + 1);
  position = std::clamp(position, min, max);
  if (position != position_) {
    if (OnChanging) OnChanging(*this);
    position_ = position;
    if (OnChange) OnChange(*this);
  }
  Update_Bar();
}

void TCustomScroller::Update_Bar() {
  const int64_t range = int64_t(max_) - min_;
  const bool was_visible = !isHidden();
  if (range < page_) {
    if (disable_) {
      // The thumb fills the track and the bar shows disabled.
      bar_->setRange(0, 0);
      bar_->setPageStep(kScale + 1);
      bar_->setValue(0);
      bar_->setEnabled(false);
      setEnabled(false);
      Show_Again();
    } else if (!isHidden()) {
      hidden_by_range_ = true;
      setVisible(false);
    }
  } else {
    const int32_t thumb = Mul_Div(10000, page_, int32_t(range + 1));
    const int32_t bar_max = kScale + (ignore_thumb_ ? thumb : 0);
    // The toolkit's bar counts positions (its maximum less the thumb, plus one) where the system
    // bar counts its whole scale.
    bar_->setRange(0, std::max(0, bar_max - thumb + 1));
    bar_->setPageStep(std::max(1, thumb));
    bar_->setValue(range > 0 ? Mul_Div(kScale, position_ - min_, int32_t(range)) : 0);
    bar_->setEnabled(true);
    setEnabled(true);
    Show_Again();
  }
  if (was_visible != !isHidden() && OnVisibleChange) OnVisibleChange(*this);
  Update_Thumb_Point();
}

void TCustomScroller::Show_Again() {
  if (!hidden_by_range_) return;
  hidden_by_range_ = false;
  setVisible(true);
}

void TCustomScroller::Update_Thumb_Point() {
  const bool horizontal = kind_ != sbVertical;
  const int32_t length = horizontal ? width() : height();
  const int32_t arrow = System_Metric(horizontal ? SM_CXHSCROLL : SM_CYVSCROLL);
  const int64_t track = length - 2 * arrow;
  const int64_t d = int64_t(max_) - min_ + (ignore_thumb_ ? page_ : 0);
  int64_t thumb = 0;
  if (page_ == 0) thumb = System_Metric(horizontal ? SM_CXHTHUMB : SM_CYVTHUMB);
  else thumb = d > 0 ? track * page_ / d : track;
  const int64_t offset = d > 0 ? track * (int64_t(position_) - min_) / d : 0;
  const int32_t along = int32_t(arrow + offset + thumb / 2);
  const int32_t across = (horizontal ? height() : width()) / 2;
  thumb_point_ = horizontal ? QPoint(along, across) : QPoint(across, along);
  if (OnThumb) OnThumb(*this, position_, thumb_point_);
}

void TCustomScroller::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bar_->setGeometry(rect());
  Update_Thumb_Point();
}

void TCustomScroller::Bar_Action(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: Scroll(SB_LINEDOWN); break;
    case QAbstractSlider::SliderSingleStepSub: Scroll(SB_LINEUP); break;
    case QAbstractSlider::SliderPageStepAdd: Scroll(SB_PAGEDOWN); break;
    case QAbstractSlider::SliderPageStepSub: Scroll(SB_PAGEUP); break;
    case QAbstractSlider::SliderToMinimum: Scroll(SB_TOP); break;
    case QAbstractSlider::SliderToMaximum: Scroll(SB_BOTTOM); break;
    case QAbstractSlider::SliderMove: Scroll(SB_THUMBTRACK, bar_->sliderPosition()); break;
    default: return;
  }
  // The bar shows where the control's position puts it, not where the toolkit moved it.
  bar_->setSliderPosition(bar_->value());
}

void TCustomScroller::Scroll(int32_t code, int32_t bar_position) {
  int64_t position = position_;
  switch (code) {
    case SB_LINEUP: position -= SmallChange; break;
    case SB_LINEDOWN: position += SmallChange; break;
    case SB_PAGEUP: position -= LargeChange; break;
    case SB_PAGEDOWN: position += LargeChange; break;
    case SB_TOP: position = min_; break;
    case SB_BOTTOM: position = max_; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = int64_t(min_) + Mul_Div(max_ - min_, bar_position, kScale); break;
    default: break;
  }
  const int64_t highest = ignore_thumb_ ? max_ : int64_t(max_) - page_ + 1;
  position = std::max<int64_t>(std::min<int64_t>(position, highest), min_);
  int32_t result = int32_t(position);
  if (OnScroll) OnScroll(*this, code, result);
  Set_Position(result);
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) Thumb_Tracked();
}

TCustomControlScroller::TCustomControlScroller(QWidget* parent) : TCustomScroller(parent) {
  Bar()->installEventFilter(this);
  Bar()->setMouseTracking(true);
}

bool TCustomControlScroller::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Bar()) {
    if (event->type() == QEvent::MouseButtonPress) Show_Control();
    else if (event->type() == QEvent::MouseButtonRelease) Hide_Control();
    else if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
      Hide_Control();
  }
  return TCustomScroller::eventFilter(watched, event);
}

void TCustomControlScroller::Show_Control() {
  if (!Control) return;
  if (!Control->parentWidget() && parentWidget()) Control->setParent(parentWidget());
  // Shown only when the owner's text says so.
  if (!Place_Control()) return;
  Control->show();
  Control->raise();
}

void TCustomControlScroller::Hide_Control() {
  if (Control) Control->hide();
}

void TCustomControlScroller::Thumb_Tracked() {
  if (Control && Control->isVisible()) Place_Control();
}

bool TCustomControlScroller::Place_Control() {
  const int64_t range = int64_t(Max()) - Min();
  const int32_t percent = range > 0 ? int32_t((int64_t(Position()) - Min()) * 100 / range) : 0;
  std::string text = std::to_string(percent) + "%";
  bool shown = true;
  if (OnText) OnText(*this, Position(), percent, text, shown);
  Set_Control_Text(Control, text);
  if (!shown) {
    Control->hide();
    return false;
  }
  QWidget* area = Control->parentWidget();
  const QRect limits = area ? area->rect()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
  // The companion's parent need not hold the bar (a panel on the main window): points go through
  // the screen.
  auto place = [&](const QPoint& point) {
    return area ? area->mapFromGlobal(mapToGlobal(point)) : mapToGlobal(point);
  };
  const QPoint thumb = place(Thumb_Point());
  const QPoint origin = place(QPoint(0, 0));
  const int32_t w = Control->width(), h = Control->height();
  int32_t x, y;
  if (Kind() == sbVertical) {
    x = origin.x() + width() + 4;
    if (x + w > limits.right() + 1) x = origin.x() - 4 - w;
    y = thumb.y() - h / 2;
  } else {
    y = origin.y() + height() + 4;
    if (y + h > limits.bottom() + 1) y = origin.y() - 4 - h;
    x = thumb.x() - w / 2;
  }
  x = std::max(limits.left(), std::min(x, limits.right() + 1 - w));
  y = std::max(limits.top(), std::min(y, limits.bottom() + 1 - h));
  Control->move(x, y);
  return true;
}

}  // namespace display
