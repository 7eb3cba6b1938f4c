#pragma once
// The active pane: the pane last made active, with the value it was made active with (the caret
// queue: a pane's caret movement waits here, its value the control the caret moved in). Making
// another pane active first hands the one active before its own activation with its value again.
#include <cstdint>

class QWidget;

namespace app_core {

QWidget* Active_Pane();
intptr_t Active_Pane_Value();
// Records the pane (or nothing) and the value as active; when another pane was active, that
// pane's activation runs with the value it was made active with. A call made while one runs
// returns at once.
void Set_Active_Pane(QWidget* pane, intptr_t value);
// While set, Activate_Pane hands the request to the pane itself.
void Set_Pane_Activation_Direct(bool direct);
// The pane's own activation with the value when activation goes direct; else Set_Active_Pane.
void Activate_Pane(QWidget* pane, intptr_t value);
// Clears the active pane when it is the control (a pane that goes away).
void Forget_Active_Pane(const QWidget* control);

// The form that was active when the main window last looked (written by the main window).
QWidget* Last_Active_Form();
void Set_Last_Active_Form(QWidget* form);
// Clears Last_Active_Form when it is that form.
void Forget_Active_Form(const QWidget* form);

}  // namespace app_core
