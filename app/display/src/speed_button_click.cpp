/*
 * Forwards right clicks on a button to one registered callback; registering again replaces it, and
 * a click before any registration throws.
 */
#include "app_display/speed_button_click.h"

namespace display {

namespace {

TSpeed_Button_Right_Click& handler() {
  static TSpeed_Button_Right_Click registered;
  return registered;
}

}  // namespace

void Register_Speed_Button_Right_Click(TSpeed_Button_Right_Click click) { handler() = std::move(click); }

void Speed_Button_Right_Click(QWidget* button) {
  if (!handler()) throw ENo_Speed_Button_Handler();
  handler()(button);
}

}  // namespace display
