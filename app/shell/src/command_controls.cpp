// The shell's side of the core's command state.
#include "app_shell/command_controls.h"

#include "app_core/command_state.h"
#include "app_shell/menu_item.h"
#include "app_shell/speed_button.h"

namespace app_shell {

namespace {

// Passes each state change on twice, to the buttons and to the commands, so that both show the
// same state.
class Tcommand_controls final : public app_core::TCommand_Controls {
 public:
  void Set_Enabled(app_core::TCommand_Id command, bool enabled) override {
    Set_Buttons_Enabled(command, enabled);
    Set_Commands_Enabled(command, enabled);
  }
  void Set_Checked(app_core::TCommand_Id command, bool checked) override {
    Set_Buttons_Down(command, checked);
    Set_Commands_Checked(command, checked);
  }
  void Set_Visible(app_core::TCommand_Id command, bool visible) override {
    Set_Buttons_Visible(command, visible);
    Set_Commands_Visible(command, visible);
  }
};

}  // namespace

void Register_Command_Controls() {
  static Tcommand_controls controls;
  // The static initialiser runs the registration once, however often the function is called; the
  // comma expression only supplies a value. controls is static too, so its address stays valid
  // after the return.
  static const bool registered = (app_core::Set_Command_Controls(&controls), true);
  (void)registered;
}

}  // namespace app_shell
