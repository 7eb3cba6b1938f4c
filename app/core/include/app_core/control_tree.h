#pragma once
// Moving about the program's control tree: a control's parent, the document window that holds
// it, whether it stands at the level of a window, and captions given to a window or its pane.
// What a control is (pane, document window, ...) comes from its role face (pane_framework.h).
class QWidget;
#include <string>

namespace app_core {

// The control's parent; for a form of its own, the form it is shown for (its transient parent's
// widget); nullptr when there is none.
QWidget* Parent_Of_Control(const QWidget* control);
// The nearest enclosing document window, climbing with Parent_Of_Control; the control itself when
// it is one; nullptr for nullptr and when there is none.
QWidget* Find_Owner_Window(const QWidget* control);
// True for nullptr, a document window or a resizable panel, a control standing directly in one
// of these, and a tab sheet whose grandparent is a pane and whose great-grandparent is the main
// window; false otherwise.
bool Is_Window_Level_Control(const QWidget* control);
// Whether the pane stands directly in its window as a window template's pane: its parent is a
// document window (a bare window's panes), or it is the content pane of the document window it
// lies in (the content pane sits in the window's root pane). False for nullptr.
bool Stands_In_Window(const QWidget* pane);
// A document window takes the text as its caption; otherwise the pane (the control itself when
// it is a pane, else its first child control) takes it as pane caption. Nothing when there is no
// such pane.
void Set_Window_Caption(QWidget* control, const std::string& text);
// The content pane of a document window; for any other control its first child control.
QWidget* Window_Content_Control(const QWidget* window);
// The nearest enclosing pane above the control; nullptr for nullptr and when there is none.
QWidget* Parent_Pane(const QWidget* pane);

}  // namespace app_core
