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
//
// The controls lead the template's toolbar group and its menu, in the order they are made, also
// when they are built after the registration has placed buttons and items of its own.
#include <cstdint>

class QWidget;

namespace app_core {
class TProgram_Toolbar;
}

namespace app_script {

class TScript_Class;

// Moves a control of the toolbar to that position among the items of its group (to the end when
// the group holds fewer). The toolbars' owner gives it at start; without one each control stays
// where the toolbar put it, at the end of the group.
using TToolbar_Control_Mover = void (*)(app_core::TProgram_Toolbar& toolbar, QWidget* control, int32_t index);
void Set_Toolbar_Control_Mover(TToolbar_Control_Mover mover);

// What the class asks for and does not have yet, in the order work buttons, reference bar,
// sub-reference buttons; nothing without the reference edits' maker.
void Build_Reference_Controls(TScript_Class& script_class);
// Build_Reference_Controls for every registered class: the registrations run at start-up may set
// a template's box flags only after its class entered the registry, so the start builds what
// they asked for once they have all run. Nothing without the main window's command shell.
void Complete_Reference_Controls();

}  // namespace app_script
