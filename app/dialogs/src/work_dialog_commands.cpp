/*
 * Ties four global script commands to the dialogs they open, then unties them and frees two of
 * those dialogs at the end.
 */
#include "app_dialogs/work_dialog_commands.h"

#include <cstdint>

#include "app_dialogs/font_size_dialog.h"
#include "app_dialogs/paragraph_dialog.h"
#include "app_dialogs/work_info_dialogs.h"
#include "app_script/global_commands.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_FC = 170, kScript_PC = 202, kScript_New_RW = 220, kScript_RW_Info = 275;

}  // namespace

void Start_Work_Dialog_Commands() {
  using app_script::TScript_Cell;
  using app_script::TScript_Control;
  app_script::Set_Global_Command_Handler(kScript_FC, [](TScript_Control*, TScript_Cell&) { Show_Font_Size_Dialog(); });
  // Of the four handlers, only this one passes the command's data cell on.
  app_script::Set_Global_Command_Handler(kScript_PC, [](TScript_Control*, TScript_Cell& data) { Show_Paragraph_Dialog(data); });
  app_script::Set_Global_Command_Handler(kScript_New_RW, [](TScript_Control*, TScript_Cell&) { Show_New_Study_Note_Work(); });
  app_script::Set_Global_Command_Handler(kScript_RW_Info, [](TScript_Control*, TScript_Cell&) { Show_Work_Information(); });
}

void Finish_Work_Dialog_Commands() {
  for (const int32_t number : {kScript_FC, kScript_PC, kScript_New_RW, kScript_RW_Info})
    app_script::Set_Global_Command_Handler(number, nullptr);
  // The dialogs are freed after the handlers are cleared, so these commands cannot reach a dialog
  // that is already gone.
  Free_Font_Size_Dialog();
  Free_Paragraph_Dialog();
}

}  // namespace app_dialogs
