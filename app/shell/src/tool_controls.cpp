// Labels and up-downs of toolbars.
#include "app_shell/tool_controls.h"

namespace app_shell {

TVLDR_Label::TVLDR_Label(QWidget* parent) : QLabel(parent) {}

TVLDR_Up_Down::TVLDR_Up_Down(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setFocusPolicy(Qt::NoFocus);
  down_->setFocusPolicy(Qt::NoFocus);
}

void TVLDR_Up_Down::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace app_shell
