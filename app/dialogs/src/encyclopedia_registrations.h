#pragma once
// The registration routines of the encyclopedia and dictionary templates (Script_Install).
#include "app_script/execute_script.h"

namespace app_dialogs {

bool Register_Encyclopedia_Pane(app_script::TScript_Cell& main_form);
bool Register_Encyclopedia_Window(app_script::TScript_Cell& main_form);
bool Register_Dictionary_Pane(app_script::TScript_Cell& main_form);
bool Register_Dictionary_Window(app_script::TScript_Cell& main_form);

}  // namespace app_dialogs
