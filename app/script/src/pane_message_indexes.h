#pragma once
// Indexes of the program messages the pane sends or answers that the editor's list
// (app_display/vldr_virtual_editor.h) does not name.
#include <cstdint>

namespace app_script::pane_message {

enum : int32_t {
  Enter_Message = 20,
  Exit_Message = 21,
  Notify_Focus_Change = 32,
  Focus_Child_Message = 22,
  Destroyed_Message = 23,
  Update_Popup_UI = 24,
  Query_Command_Key_Text = 27,
  Clipboard_Change_Notice = 28,
  Child_Size_Change_Notice = 29,
  Reference_Work_Change = 40,
  Child_RW_Change_Notice = 44,
  Start_QA = 45,
  Finalization_Message = 47,
  Child_Reference_Change_Notice = 50,
  Get_Debugger = 51,
};

}  // namespace app_script::pane_message
