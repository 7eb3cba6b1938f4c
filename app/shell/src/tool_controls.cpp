// Labels and up-downs of toolbars.
#include "app_shell/tool_controls.h"

#include <QMouseEvent>

#include "app_core/help.h"
#include "app_display/control_properties.h"
#include "app_shell/main_form.h"
#include "foundation/utility_numbers.h"

namespace app_shell {

// Provides toolbar labels that open help when clicked in help mode or with the right button, and a
// pair of arrow buttons sharing the height of their widget. A right release sets a flag and calls
// Click, which looks up the help context and clears the flag again.
TVLDR_Label::TVLDR_Label(QWidget* parent) : QLabel(parent), Serial(foundation::utility::Next_Serial_Number()) {}

int32_t TVLDR_Label::Click_Help_Context() const {
  if (Help_Context != 0) return Help_Context;
  // The label's own context wins; otherwise the nearest parent that has one supplies it, and 0
  // means no help is shown.
  for (const QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
    if (const int32_t context = display::Control_Help_Context(parent)) return context;
  return 0;
}

void TVLDR_Label::Click() {
  const TVLDR_Main_Form* form = Main_Form();
  const bool help_mode = form && form->Help_Mode();
  if (help_mode || Right_Clicked) {
    if (const int32_t context = Click_Help_Context()) app_core::Show_Help_Context(context, false);
  }
  Right_Clicked = false;
}

void TVLDR_Label::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    Right_Clicked = true;
    Click();
  } else if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Click();
  }
  QLabel::mouseReleaseEvent(event);
}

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
  // An odd height gives the extra pixel to the lower button: 21 becomes 10 and 11.
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace app_shell
