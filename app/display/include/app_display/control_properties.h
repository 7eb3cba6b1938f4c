#pragma once
// The properties that the program's controls carry beside what a toolkit widget has: the
// alignment in the parent (none, top, bottom, left, right, client), the help context, the tag and
// whether the hint is shown. They are kept as the widget's own properties, so that every widget
// has them. The hint is the widget's tool tip.
//
// A control is visible in the program's sense when it would show once its parent shows (it has
// not been hidden itself), whether or not the parent shows now.
#include <QWidget>
#include <cstdint>

namespace display {

enum TAlign : int32_t { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5 };

TAlign Control_Align(const QWidget* control);
void Set_Control_Align(QWidget* control, TAlign align);
int32_t Control_Help_Context(const QWidget* control);
void Set_Control_Help_Context(QWidget* control, int32_t context);
intptr_t Control_Tag(const QWidget* control);
void Set_Control_Tag(QWidget* control, intptr_t tag);
bool Control_Show_Hint(const QWidget* control);
void Set_Control_Show_Hint(QWidget* control, bool show);

bool Control_Visible(const QWidget* control);

}  // namespace display
