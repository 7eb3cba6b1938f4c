#pragma once
// The global commands that the shell carries out, registered with the one executor of the global
// commands (app_script/global_commands.h) while the main window lives:
//   272 (Script_Navigate_Back),
//   273 (Script_Navigate_Forward)    the current tab goes one step back or forward in its history;
// and the actions of global_actions.h. A library above the shell registers its own numbers
// through Set_Global_Command_Handler, which is the executor's registry.
#include <cstdint>

#include "app_script/global_commands.h"

namespace app_shell {

class TVLDR_Main_Form;

using TGlobal_Command_Handler = app_script::TGlobal_Command_Handler;
// Registers the handler of the number (an empty one takes it back).
using app_script::Set_Global_Command_Handler;

// Registers the tabbed arrangement's numbers for the form; the destructor takes them back.
class TShell_Global_Commands final {
 public:
  explicit TShell_Global_Commands(TVLDR_Main_Form& form);
  ~TShell_Global_Commands();
  TShell_Global_Commands(const TShell_Global_Commands&) = delete;
  TShell_Global_Commands& operator=(const TShell_Global_Commands&) = delete;
};

}  // namespace app_shell
