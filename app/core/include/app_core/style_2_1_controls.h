#pragma once
// The buttons and controls that the "2.1 Style buttons" preference places and shows.
//
// A listed button stands in its toolbar group on local toolbar 0 while the preference is on and
// waits in the button pool while it is off; a button is listed once and leaves the list when it
// goes. A listed control is shown while the preference is on, its counterparts while it is off;
// a control leaves its list when it goes. The main window's layer carries them out whenever the
// preferences are applied (app_shell/preference_controls.h).
#include <QWidget>
#include <vector>

#include "app_core/program_controls.h"

namespace app_core {

void Add_Style_2_1_Button(TProgram_Speed_Button* button);
const std::vector<TProgram_Speed_Button*>& Style_2_1_Button_List();
// Listed in the order added; counterpart: the list of the controls the preference hides.
void Add_Style_2_1_Control(QWidget* control, bool counterpart);
std::vector<QWidget*> Style_2_1_Controls(bool counterparts);

}  // namespace app_core
