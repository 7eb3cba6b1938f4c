/*
 * Binds two script command numbers to the main form's history for as long as a
 * TShell_Global_Commands object lives, and clears both bindings when it is destroyed.
 */
#include "app_shell/shell_global_commands.h"

#include "app_shell/main_form.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Navigate_Back = 272, kScript_Navigate_Forward = 273;

}  // namespace

// The handlers keep a reference to form, so the form must outlive this object.
TShell_Global_Commands::TShell_Global_Commands(TVLDR_Main_Form& form) {
  Set_Global_Command_Handler(kScript_Navigate_Back,
                             [&form](app_script::TScript_Control*, app_script::TScript_Cell&) { form.History_Back(); });
  Set_Global_Command_Handler(kScript_Navigate_Forward, [&form](app_script::TScript_Control*, app_script::TScript_Cell&) {
    form.History_Forward();
  });
}

TShell_Global_Commands::~TShell_Global_Commands() {
  for (int32_t number : {kScript_Navigate_Back, kScript_Navigate_Forward})
    Set_Global_Command_Handler(number, nullptr);
}

}  // namespace app_shell
