// The program's speed button and caption button.
#include "app_shell/speed_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "app_core/preferences.h"
#include "foundation/utility_numbers.h"

namespace app_shell {

TVLDR_Speed_Button::TVLDR_Speed_Button(QWidget* parent)
    : QToolButton(parent), serial_(foundation::utility::Next_Serial_Number()) {
  margin_ = std::max<int32_t>(0, app_core::Preferences().Button_Margins);
  setProperty("tag", serial_);
  setObjectName("TVLDR_Speed_Button_" + QString::number(serial_));
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
}

TVLDR_Speed_Button::~TVLDR_Speed_Button() = default;

void TVLDR_Speed_Button::Set_Glyph(const QImage& glyph, int32_t count) {
  glyph_ = glyph.convertToFormat(QImage::Format_ARGB32);
  glyph_count_ = count > 0 ? count : 1;
  // The colour of the bottom-left pixel is the glyph's transparent colour.
  if (!glyph_.isNull()) {
    const QRgb clear = glyph_.pixel(0, glyph_.height() - 1);
    for (int y = 0; y < glyph_.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(glyph_.scanLine(y));
      for (int x = 0; x < glyph_.width(); ++x)
        if (line[x] == clear) line[x] = 0;
    }
  }
  update();
}

void TVLDR_Speed_Button::Set_Down(bool down) {
  down_ = down;
  update();
}

void TVLDR_Speed_Button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (autoFillBackground()) painter.fillRect(rect(), palette().color(QPalette::Button));
  if (down_ || isDown()) {
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  const QRect inside = rect().adjusted(margin_, margin_, -margin_, -margin_);
  if (!glyph_.isNull()) {
    // Cell 0 is the normal look; a disabled button shows cell 1 when there is one.
    const int32_t cell_width = glyph_.width() / glyph_count_;
    const int32_t cell = (!isEnabled() && glyph_count_ > 1) ? 1 : 0;
    const QImage image = glyph_.copy(cell * cell_width, 0, cell_width, glyph_.height());
    if (Stretch_Glyph) {
      painter.drawImage(inside, image);
    } else {
      QRect target(QPoint(0, 0), image.size());
      target.moveCenter(rect().center());
      painter.drawImage(target, image);
    }
    if (!isEnabled() && glyph_count_ < 2) painter.fillRect(inside, QColor(255, 255, 255, 128));
  }
  if (!text().isEmpty()) {
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(inside, Qt::AlignCenter, text());
  }
}

TVLDR_Caption_Button::TVLDR_Caption_Button(int32_t category, int32_t type, QWidget* parent)
    : TVLDR_Speed_Button(parent), category_(category), type_(type) {
  const int32_t size = style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
  resize(std::max(8, size - 2), std::max(8, size - 4));
}

void TVLDR_Caption_Button::paintEvent(QPaintEvent* event) {
  if (Has_Glyph() || !text().isEmpty()) {
    TVLDR_Speed_Button::paintEvent(event);
    return;
  }
  // A plain caption part: an arrow by the type's low bits.
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  QStyleOption option;
  option.initFrom(this);
  option.rect = rect().adjusted(2, 2, -2, -2);
  static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                    QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
  style()->drawPrimitive(arrows[static_cast<uint32_t>(type_) & 3u], &option, &painter, this);
}

}  // namespace app_shell
