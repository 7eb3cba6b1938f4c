// The pane's next and previous reference and sub-reference commands, and the built-in part of
// Script_Set_Reference_Work.
#include <string>

#include "app_core/application_errors.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/pane_control.h"
#include "app_script/reference_boxes.h"
#include "app_script/script_ids.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

enum : int32_t { kNext_Reference = 27, kPrevious_Reference = 28 };

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

app_core::TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

}  // namespace

bool TVLDR_Control::Step_Reference(bool forward) {
  TReference_Box* box = Key_Box();
  if (box == nullptr && Popup_Owner == nullptr) return false;
  if (!Query_Change(false)) return false;
  if (Popup_Owner) {
    // The owner's key box names the key; the pane steps through its own work's keys.
    TReference_Box* owner_box = Popup_Owner->Key_Box();
    app_core::TReference_Work_Info* entry = entry_of(Work_Index());
    if (owner_box == nullptr || entry == nullptr) return false;
    const int32_t key = app_core::Parse_Reference_For_Kind(owner_box->Box_Text(), Work_Index(), Data_Kind);
    if (key < 0) return false;
    const uint32_t next = forward ? entry->Next_Key(Data_Kind, uint32_t(key)) : entry->Prior_Key(Data_Kind, uint32_t(key));
    if (next == NO_KEY || int32_t(next) < 0) return false;
    owner_box->Set_Box_Key(int32_t(next));
    owner_box->Set_Box_Text(app_core::Reference_Text_For_Kind(Work_Index(), Data_Kind, int32_t(next)));
    Store_Key_Value(int32_t(next));
    const uint32_t further = forward ? entry->Next_Key(Data_Kind, next) : entry->Prior_Key(Data_Kind, next);
    Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, forward ? kNext_Reference : kPrevious_Reference),
                   further != NO_KEY && int32_t(further) >= 0);
    Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, forward ? kPrevious_Reference : kNext_Reference), true);
    return true;
  }
  if (box->Is_Selection_Box()) {
    const int32_t count = int32_t(Key_Table.size());
    int32_t index = Key_Index < 0 ? 0 : Key_Index;
    if (forward && index + 1 < count) ++index;
    if (!forward && index > 0) --index;
    Key_Index = index;
    Refresh_Key_Box();
  }
  Send_Set_Reference();
  Send_Focus();
  return true;
}

void TVLDR_Control::Step_Sub_Reference(bool forward) {
  if (!Query_Change(false)) return;
  app_core::Log_Error(forward ? foundation::Msg_Executing_Next_SubReference_With_No_435()
                              : foundation::Msg_Executing_Previous_SubReference_With_No_437());
}

void TVLDR_Control::Set_Reference_Work_Command() {
  if (app_core::Classic_UI && Work_Box() == nullptr) app_core::Log_Error(foundation::Msg_Executing_Set_Reference_Work_With_438());
  Send_Key_Changed(true);
  Update_Content_Commands();
}

}  // namespace app_script
