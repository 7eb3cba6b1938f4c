#pragma once
// Where the keyboard focus goes next and how controls go away.
//
// The focus destination is the control that the program gives the keyboard focus to when it is
// next idle (the program's current control, kept by the core: app_core/current_pane.h); setting
// it writes a trace line to the message log when it changes.
//
// A control that is discarded while the program may still hold it (a pane taken out of its
// window from inside one of its own commands, say) is retired instead of freed: barred from the
// focus, forgotten by the program's references, hidden, and put on the deferred-free list. The
// list is emptied by Free_Retired_Controls, which the event loop runs once after the first
// control was put on it; the program's idle pass may call it as well.
#include <QWidget>

namespace app_script {

// The focus destination; nullptr when none or when it has gone.
QWidget* Current_Control();
// Makes the control (or nothing) the focus destination. When it changes, the log gets
// "Focus destination= ", "Changing previous focus destination to " (each followed by the
// control's description) or "Canceling previous focus destination" in category Other; the level
// that line opens is closed again.
void Set_Focus_Destination(QWidget* control);
// The class name, " ($", the control's address in hexadecimal and ")"; for a pane also its script
// class name in brackets when it has one and its caption in double quotes.
std::string Focus_Description(const QWidget* control);

// Clears the program's references to a control that goes away: the focus destination, the path
// of entered controls and the dispatcher's links.
void Forget_Control(QWidget* control);
// Bars the control from the focus, forgets it, hides it and puts it on the deferred-free list;
// nothing for nullptr.
void Retire_Control(QWidget* control);
// How many controls wait on the deferred-free list (those freed meanwhile by their owners not
// counted).
int Retired_Control_Count();
// Frees the controls on the deferred-free list, each once: forgotten again, taken from its parent
// and freed (a script control through Discard_Control). A failure while freeing one is swallowed
// and the others are freed all the same. Nothing while one event handler runs inside another
// (app_core/handler_depth.h): the controls then wait for the next call.
void Free_Retired_Controls();

}  // namespace app_script
