#include "app_display/caption_button.h"

#include <QBitmap>
#include <QPainter>
#include <QStyleOptionToolButton>

#include "app_display/system_metrics.h"

namespace display {

TCaption_Button::TCaption_Button(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(System_Metric(SM_CXSIZE) - 2, System_Metric(SM_CYSIZE) - 4);
}

void TCaption_Button::Set_Button_Category(int32_t category) {
  if (category == category_) return;
  category_ = category;
  update();
}

void TCaption_Button::Set_Button_Type(int32_t type) {
  if (type == type_) return;
  type_ = type;
  update();
}

void TCaption_Button::enterEvent(QEnterEvent* event) {
  hot_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void TCaption_Button::leaveEvent(QEvent* event) {
  hot_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void TCaption_Button::Paint_Face(QPainter& painter) const {
  const QColor face = palette().color(QPalette::Button);
  // The speed button's own face: flat, raised under the mouse, sunken while pressed.
  painter.fillRect(rect(), face);
  if (isDown() || (hot_ && isEnabled())) {
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
  }
  // The symbol on a bitmap of the button's colour; the frame control's own frame is painted over
  // in the colour found at (2, 2), which is then left out when the bitmap goes onto the face.
  if (width() <= 0 || height() <= 0) return;
  QImage symbol(size(), QImage::Format_RGB32);
  symbol.fill(face);
  {
    QPainter on_symbol(&symbol);
    int32_t state = DFCS_FLAT | DFCS_TRANSPARENT;
    if (!isEnabled()) state |= DFCS_INACTIVE;
    if (isDown()) state |= DFCS_PUSHED;
    Draw_Frame_Control(on_symbol, symbol.rect(), category_, type_ | state);
    const QColor transparent = QColor::fromRgb(symbol.pixel(std::min(2, width() - 1), std::min(2, height() - 1)));
    on_symbol.setPen(transparent);
    on_symbol.setBrush(Qt::NoBrush);
    on_symbol.drawRect(symbol.rect().adjusted(0, 0, -1, -1));
  }
  const QRgb transparent = symbol.pixel(0, 0);
  QPixmap pixmap = QPixmap::fromImage(symbol);
  pixmap.setMask(QBitmap::fromImage(symbol.createMaskFromColor(transparent, Qt::MaskInColor)));
  painter.drawPixmap(0, 0, pixmap);
}

void TCaption_Button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint_Face(painter);
}

QImage TCaption_Button::Face() const {
  QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  QPainter painter(&image);
  Paint_Face(painter);
  return image;
}

}  // namespace display
