/*
 * Hosts two buttons that it does not own, one in the upper half of the control and one in the
 * lower. Setters go through Take_Button, which releases the former button and adopts the new one;
 * a resize lays both out again. An event filter on the buttons turns a right click into
 * Speed_Button_Right_Click.
 */
#include "app_display/up_down.h"

#include <QMouseEvent>

#include "app_display/control_properties.h"
#include "app_display/speed_button_click.h"
#include "platform/msgbox.h"

namespace display {

TVLDR_Up_Down::TVLDR_Up_Down(QWidget* parent) : QWidget(parent) {}

TVLDR_Up_Down::~TVLDR_Up_Down() {
  // The buttons are not this control's: they leave it instead of going with it.
  for (QPointer<TCaption_Button>* slot : {&up_, &down_})
    if (*slot && (*slot)->parentWidget() == this) {
      (*slot)->removeEventFilter(this);
      (*slot)->setParent(nullptr);
    }
}

void TVLDR_Up_Down::Take_Button(QPointer<TCaption_Button>& slot, TCaption_Button* button, bool top) {
  // Setting the button already held must change nothing; otherwise it would be orphaned and
  // adopted again.
  if (button == slot.data()) return;
  if (slot) {
    slot->removeEventFilter(this);
    slot->setParent(nullptr);
  }
  slot = button;
  if (!button) return;
  button->setParent(this);
  Set_Control_Align(button, top ? alTop : alBottom);
  button->installEventFilter(this);
  Place_Buttons();
  // In Qt, setParent hides a widget, so the adopted button has to be shown again.
  button->show();
}

void TVLDR_Up_Down::Set_Up_Button(TCaption_Button* button) { Take_Button(up_, button, true); }

void TVLDR_Up_Down::Set_Down_Button(TCaption_Button* button) { Take_Button(down_, button, false); }

void TVLDR_Up_Down::Place_Buttons() {
  // An odd height leaves the middle row free: at 25 both halves are 12 and the lower button starts
  // at 13.
  const int32_t half = height() / 2;
  if (up_) up_->setGeometry(0, 0, width(), half);
  if (down_) down_->setGeometry(0, height() - half, width(), half);
}

void TVLDR_Up_Down::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place_Buttons();
}

bool TVLDR_Up_Down::eventFilter(QObject* watched, QEvent* event) {
  const bool is_button = watched == up_.data() || watched == down_.data();
  if (is_button && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // The press is swallowed; the release opens the button's tool properties.
    if (event->type() == QEvent::MouseButtonRelease) {
      // Qt does not support exceptions leaving an event handler, so a std::exception ends here in
      // a message box.
      try {
        Speed_Button_Right_Click(static_cast<QWidget*>(watched));
      } catch (const std::exception& error) {
        platform::message_box(error.what(), "Error", platform::MB_OK | platform::MB_ICONERROR);
      }
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace display
