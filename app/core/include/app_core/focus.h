#pragma once
// Whether a control may take the keyboard focus now. A control is barred from the focus once it
// is retired (it goes away at the next idle time and may not be focused before); the routines
// that retire controls bar them here.
#include <QWidget>

namespace app_core {

// True when the control exists, it and its parents are visible and enabled, and its window
// exists, is visible and is enabled.
bool Can_Focus_Control(const QWidget* control);
// Can_Focus_Control, but false for a barred control.
bool Can_Focus(const QWidget* control);

// Bars a control from the focus for the rest of its life (nothing for nullptr).
void Bar_Control(QWidget* control);
bool Is_Barred_Control(const QWidget* control);

}  // namespace app_core
