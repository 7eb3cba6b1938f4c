#pragma once
// The main window's help-pointer mode (global commands 204 and 205): the help cursor shows and
// the window takes the mouse; the next click shows the help context of the control under the
// pointer (the control's own, else the first of its parents that has one) and ends the mode. The
// sticky help button keeps the mode on while it is down: a click then shows its help and the
// mode stays. Esc releases the sticky button and ends the mode.
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace app_shell {

// Turns the mode on or off over the window (nullptr: the program's main window). Turning it off
// while the sticky help button is down only takes the mouse again and keeps the mode.
void Set_Help_Mode(bool on, QWidget* window = nullptr);
bool Help_Mode();
// The sticky help button's state as the mode sees it.
void Set_Sticky_Help(bool down);
bool Sticky_Help();
// The help context a click on the control shows in the mode: its own, else its nearest parent's
// (up to the window); 0 when none has one.
int32_t Help_Context_Under(QWidget* control);

// Registers global commands 204 (enter the mode) and 205 (the mode follows the sticky help
// button: its Down state when the button ran the command, else the sticky state turned over);
// Finish takes them back and ends the mode.
void Start_Help_Pointer_Mode();
void Finish_Help_Pointer_Mode();

}  // namespace app_shell
