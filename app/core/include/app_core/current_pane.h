#pragma once
// Which pane the program's commands apply to, which pane gets the keyboard focus when the program
// is next idle (the focus destination), and the global references to panes kept consistent when
// a control goes away. All on the main thread.
#include <cstdint>
#include <string>

class QWidget;

namespace app_core {

// The focus destination (the program's current control); nullptr when none or when it has gone.
QWidget* Current_Control();
// Sets the focus destination without any trace.
void Set_Current_Control(QWidget* control);
// The class name, " ($", the control's address in hexadecimal and ")"; for a pane also " [", its
// script class name and "]" when that name is not empty, then a blank and its caption text in
// double quotes.
std::string Focus_Description(const QWidget* control);
// Makes the pane (or nothing) the focus destination. When it differs from the present one, a
// trace line goes to the message log (category Other): "Focus destination= " or "Changing previous
// focus destination to " followed by the description, or "Canceling previous focus destination".
// The level that line opened is closed again; a call that changes nothing leaves the log's
// nesting as it was.
void Set_Focus_Destination(QWidget* pane);

// The control that has the keyboard focus. While no window of the program is active (another
// program has the keyboard, or a window that came and went took the activation with it), the
// control inside the main window that gets the focus back when that window is activated again;
// nullptr when there is neither.
QWidget* Focused_Control();
// The pane that commands apply to; nullptr when none:
// 1. while the macro dialog is the active form, the first pane at or above the pane it remembered;
// 2. in the tabbed interface, the tab's current pane when there is one;
// 3. else walking up from the focused control (Focused_Control): a document window gives its content pane, a
//    dialog or toolbar the last activated pane when there is one, and the first pane reached is
//    the answer.
QWidget* Get_Current_Pane();
// The document window that holds Get_Current_Pane, else the active form.
QWidget* Current_Form();
// The pane the current document window remembers: in the classic interface that of
// Current_Form, in the tabbed one that of the current tab's window; nullptr when none.
QWidget* Remembered_Window_Pane();
// The first pane at or above the focus destination (for a pop-up panel its last child control);
// Get_Current_Pane when there is no focus destination or no pane above it.
QWidget* Current_Content_Pane();

// The pane last marked for reloading.
QWidget* Reload_Marked_Pane();
void Set_Reload_Marked_Pane(QWidget* pane);

// Clears every global reference to a control that goes away, in this order: broadcasts
// VLDR_Message_Destroyed with the control as parameter; clears the reload mark; tells the pane
// entry tracking; for a pane clears the last activated pane, the focus destination (with its
// trace) and the active pane and removes its dispatcher links; lets go of the repaint freeze the
// control holds. Nothing for nullptr.
void Forget_Control(QWidget* control);
// Bars the control from the focus (focus.h), forgets it and hides it; nothing for nullptr.
void Retire_Control(QWidget* control);

// The control itself when it is a pane with that script class name (case-sensitive), else the
// first hit of a depth-first search over its child controls in child order; nullptr when none.
QWidget* Search_Pane_Tree(QWidget* control, const std::string& script_class_name);
// nullptr for nullptr, else Search_Pane_Tree.
QWidget* Find_Pane_By_Script_Name(QWidget* control, const std::string& script_class_name);
// True when the window or one of its children has the keyboard focus. Otherwise false for
// nullptr and for a caption bar; else the first pane at or above the window decides by its active
// mark, and the walk up ends with false at a pane that holds more than one child pane.
bool Window_Has_Focus(QWidget* window);

// Adds a window for the control through the main window (the opening count raised meanwhile),
// then drops the mouse input that was queued before it opened; answers the new window.
QWidget* Open_Window(QWidget* control, const std::string& name, bool flag);
// Opens a document window for the work (-1 none) through the main window with the caption and the
// window kind (0 Unknown, 1 Bible, 3 Commentary, ...: the kind's size settings place it) while the
// opening count is raised, then drops the mouse input queued before it opened; answers the window,
// nullptr when none opened.
QWidget* Open_Window(int32_t work, const std::string& caption, int32_t window_kind);
// Raised while Open_Window adds a window.
int32_t Opening_Window_Count();
// The number of open document windows.
int32_t Document_Window_Count();

// The empty reference: four 32-bit words, all zero.
struct TReference_Record {
  uint32_t Words[4] = {0, 0, 0, 0};
};
void Empty_Reference_Record(TReference_Record& record);

}  // namespace app_core
