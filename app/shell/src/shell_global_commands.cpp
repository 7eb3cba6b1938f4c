#include "app_shell/shell_global_commands.h"

#include <map>

#include "app_shell/main_form.h"
#include "app_shell/tabbed_arrangement.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Close_Window = 11, kScript_Clipboard_Change = 44, kScript_Child_Size_Change_Notice = 51,
                  kScript_Navigate_Back = 272, kScript_Navigate_Forward = 273, kScript_Idle = 276;

std::map<int32_t, TGlobal_Command_Handler>& handlers() {
  static std::map<int32_t, TGlobal_Command_Handler> table;
  return table;
}

}  // namespace

void Set_Global_Command_Handler(int32_t number, TGlobal_Command_Handler handler) {
  if (handler)
    handlers()[number] = std::move(handler);
  else
    handlers().erase(number);
}

void TShell_Global_Commands::Execute(int32_t number, app_script::TScript_Control* control,
                                     app_script::TScript_Cell& data) {
  if (auto found = handlers().find(number); found != handlers().end()) {
    // A copy: the handler may take its own registration back while it runs.
    const TGlobal_Command_Handler handler = found->second;
    handler(control, data);
    return;
  }
  switch (number) {
    case kScript_Close_Window:
      if (TTabbed_Arrangement* tabs = form_.Arrangement(); tabs && !tabs->Is_MDI_Mode()) tabs->Close_Current_Tab();
      break;
    case kScript_Navigate_Back: form_.History_Back(); break;
    case kScript_Navigate_Forward: form_.History_Forward(); break;
    case kScript_Clipboard_Change:
    case kScript_Child_Size_Change_Notice:
    case kScript_Idle: break;
    default: app_script::Report_Unhandled_Script("Specials", number); break;
  }
}

}  // namespace app_shell
