#pragma once
// The global commands that the tabbed arrangement of the main window carries out itself, until
// the program's whole executor of the global commands is there. The main window registers it for
// the global category while the arrangement exists:
//   11 (Script_Close_Window)         the current tab closes (its window's close query decides);
//   272 (Script_Navigate_Back),
//   273 (Script_Navigate_Forward)    the current tab goes one step back or forward in its history;
//   44, 51 (Script_Clipboard_Change,
//   Script_Child_Size_Change_Notice) nothing;
//   276 (Script_Idle)                nothing yet (the watch of the works' folders is not built).
// A number that a library above the shell carries out (the dialogs' search commands) runs the
// handler registered for it. Every other number is reported as the category's reporting executor
// reports it ("Specials").
#include <cstdint>
#include <functional>

#include "app_script/execute_script.h"

namespace app_shell {

class TVLDR_Main_Form;

// The handler of one global command, run with the command's control and data.
using TGlobal_Command_Handler = std::function<void(app_script::TScript_Control*, app_script::TScript_Cell&)>;
// Registers the handler of the number (an empty one takes it back).
void Set_Global_Command_Handler(int32_t number, TGlobal_Command_Handler handler);

class TShell_Global_Commands final : public app_script::TScript_Executor {
 public:
  explicit TShell_Global_Commands(TVLDR_Main_Form& form) : form_(form) {}
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

 private:
  TVLDR_Main_Form& form_;
};

}  // namespace app_shell
