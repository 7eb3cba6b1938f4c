#pragma once
// The test hook VELDARO_FOCUS_TABLE=1: while the program runs, every change of what the user works
// in is written to the message log (Windows) as one line
//   Focus row: pane TEMPLATE "CAPTION" in "WINDOW CAPTION"; focused CLASS; entered TEMPLATE;
//   groups NAME=on|off ...;
//   commands N=STATE ...
// read every tenth of a second: the current pane (app_core::Get_Current_Pane) with its template
// and caption and its document window's caption ("none" without one), the class of the control
// that has the keyboard focus (app_core::Focused_Control), the template of the pane
// the entered control lies in, whether the tool groups of the Bible and commentary templates are
// shown on the first local toolbar, and for the copy, print and selection commands the state of
// the buttons and menu items bound to them ("on" when every one is enabled, "off" when none is,
// "mixed" otherwise, "none" without such a control). Each row is followed by the line
//   Focus places: TEMPLATE in "WINDOW CAPTION" at X,Y; ...
// naming every shown pane of a template with its centre in the main window, where a click
// reaches it.
#include <cstdint>
#include <string>

namespace kavrel {

// The state of the buttons and menu items bound to the global command: "on" when every one is
// enabled, "off" when none is, "mixed" otherwise, "none" without such a control.
std::string Global_Command_State(int32_t number);

// Starts the hook when the variable asks for it; nothing otherwise.
void Start_Focus_Table();

}  // namespace kavrel
