#pragma once
// The script layer's side of the commands of buttons and menu items: a command goes to a pane's
// own road of commands (TScript_Control::Send_Command, the component in its cell) or runs for the
// program as a whole (Run_Script_For_Command without a control). A pane runs a window template
// when its script name is the template's name.
namespace app_script {

// Registers the script layer as the core's target of button commands (once; again changes
// nothing). Stop_Button_Command_Target takes it back.
void Start_Button_Command_Target();
void Stop_Button_Command_Target();

}  // namespace app_script
