#pragma once
// The shell's side of the core's command state (app_core/command_state.h): the core's
// Set_Command_Enabled, Set_Command_Checked and Set_Command_Visible reach every program speed
// button bound to the command (Set_Buttons_Enabled, Set_Buttons_Down, Set_Buttons_Visible) and
// every menu item filed under it in the command index (Set_Commands_Enabled with its parent
// rule, Set_Commands_Checked, Set_Commands_Visible). So there is one way to change a command's
// controls, whoever asks.
namespace app_shell {

// Registers the shell's side with the core; the first program speed button or menu item made
// calls it, so it is in place before any control exists. Further calls change nothing.
void Register_Command_Controls();

}  // namespace app_shell
