#pragma once
// The navigation controls that a window or pane template asks for when it registers: a
// work-selection box with previous and next work buttons, a reference bar (the edit in which the
// user types or picks the key of the shown work) with previous and next reference buttons, and a
// sub-reference box with previous and next buttons. They stand on local toolbars 1 and 3 in the
// template's toolbar group, and each set gets menu items under the template's menu item when it
// has one. The edit control goes into the template (Work_Box, Key_Box, Sub_Reference_Box).
//
// Previous and next are caption buttons, either alone with the local tool size (preference "Split
// up downs") or as the halves of one up-down on toolbar 1, whose height follows the edit's; the
// work buttons of the tabbed interface are speed buttons on local toolbar 3.
namespace app_script {

class TScript_Class;

void Build_Work_Navigation_Buttons(TScript_Class& script_class);
void Build_Reference_Bar(TScript_Class& script_class);
void Build_Sub_Reference_Buttons(TScript_Class& script_class);
// What the class asks for, in the order work buttons, reference bar, sub-reference buttons.
void Build_Reference_Controls(TScript_Class& script_class);

}  // namespace app_script
