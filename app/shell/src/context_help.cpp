// What the clicks of the program's buttons and menu items learn from the main window.
#include "app_shell/context_help.h"

#include <QVariant>
#include <QWidget>

#include "app_core/help.h"
#include "app_shell/speed_button.h"

namespace app_shell {

namespace {

// Both pointers refer to variables owned by the caller of Set_Click_State, which must outlive
// their use here. Until they are set, the readers below answer false and 0.
const uint8_t* shell_flags_ = nullptr;
int32_t* last_released_input_ = nullptr;

}  // namespace

void Set_Click_State(const uint8_t* shell_flags, int32_t* last_released_input) {
  shell_flags_ = shell_flags;
  last_released_input_ = last_released_input;
}

// Only the lowest bit counts: flags of 3 give true, flags of 2 give false.
bool Context_Help_Mode() { return shell_flags_ != nullptr && (*shell_flags_ & 1) != 0; }

int32_t Last_Released_Input() { return last_released_input_ != nullptr ? *last_released_input_ : 0; }

void Clear_Last_Released_Input() {
  if (last_released_input_ != nullptr) *last_released_input_ = 0;
}

// True means that the click was used up. A control without the property reads as context 0 and is
// left to the caller.
bool Context_Help_Click(QWidget* control) {
  if (control == nullptr) return false;
  if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(control)) {
    button->Click();
    return true;
  }
  const int32_t context = control->property(app_core::HELP_CONTEXT_PROPERTY).toInt();
  if (context == 0) return false;
  app_core::Show_Help_Context(context, false);
  return true;
}

}  // namespace app_shell
