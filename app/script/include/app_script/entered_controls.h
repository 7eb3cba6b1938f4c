#pragma once
// The path of "entered" controls, from the outermost down to the innermost one the user works
// in. Moving to another control leaves every control of the old path up to the common ancestor,
// innermost first (VLDR_Message_Exit), and enters every control of the new path below it,
// outermost first (VLDR_Message_Enter). A control's handler of those messages may ask for
// another target meanwhile: the walk then ends where it is and goes on to the last target asked
// for.
#include <QWidget>

namespace app_script {

inline constexpr int32_t VLDR_MESSAGE_ENTER = 20;
inline constexpr int32_t VLDR_MESSAGE_EXIT = 21;

// The innermost entered control; nullptr when none.
QWidget* Entered_Control();
// True when x is c or c is one of x's parents.
bool Is_Inside(const QWidget* c, const QWidget* x);
// Moves the path to the target. Nothing when the target is entered already, while a command runs
// through Execute_Script, while a modal dialog shows or while the program shuts down.
void Enter_Control(QWidget* target);
// Takes a control that is going away off the path: the entered control and the controls between
// it and the removed one are left (a control being destroyed is sent nothing; a handler's
// exception is swallowed) and the removed control's parent becomes the entered control, and the
// focus destination too when there is none. While the program shuts down the path is simply
// forgotten.
void Leave_Removed_Control(QWidget* control);

}  // namespace app_script
