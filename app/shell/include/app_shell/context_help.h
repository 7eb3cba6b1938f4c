#pragma once
// What the clicks of the program's buttons and menu items learn from the main window: whether
// context-help mode is on (a click then asks for help instead of running its command) and the
// last input released that the message hook saw (a key code; 1 the left, 2 the right, 4 the
// middle mouse button), which a popup menu clears to 0 when it opens. The main window registers
// where it keeps both (its shell flags, bit 0 context-help mode, and its last released input)
// while it lives; without one the mode is off and the input 0.
#include <cstdint>

class QWidget;

namespace app_shell {

// nullptr for either takes it back.
void Set_Click_State(const uint8_t* shell_flags, int32_t* last_released_input);
bool Context_Help_Mode();
int32_t Last_Released_Input();
void Clear_Last_Released_Input();

// A click in context-help mode on a control that is not inside a pane (the main window asks a
// pane for its own help): on a program speed button it runs the button's click, which then
// shows the button's tool properties; on a control with a help context (its property
// app_core::HELP_CONTEXT_PROPERTY) it shows that help topic. False when the control is neither.
bool Context_Help_Click(QWidget* control);

}  // namespace app_shell
