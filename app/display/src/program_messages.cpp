#include "app_display/program_messages.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "app_display/program_message_delivery.h"
#include "platform/ui/windows.h"

namespace display {

namespace {

constexpr const char* kNames[PROGRAM_MESSAGE_COUNT] = {
    "VLDR_Message_Start_Main_Toolbar_Property_Mode", "VLDR_Message_End_Main_Toolbar_Property_Mode",
    "VLDR_Message_Child_Focus_Notification",         "VLDR_Message_Child_Defocus_Notification",
    "VLDR_Message_Child_Command_Notification",       "VLDR_Message_Key_Down",
    "VLDR_Message_Reload_Selection",                 "VLDR_Message_Invalidate",
    "VLDR_Message_Query_Selection_Active",           "VLDR_Message_Reload_All",
    "VLDR_Message_Query_Selection_Start_Key",        "VLDR_Message_Query_Selection_End_Key",
    "VLDR_Message_Query_Can_Align_Text",             "VLDR_Message_Query_Text_Alignment",
    "VLDR_Message_Read_Only",                        "VLDR_Message_Caret_Wrap",
    "VLDR_Message_Attach_List",                      "VLDR_Message_Detach_List",
    "VLDR_Message_Query_Selection_Text",             "VLDR_Message_Detach_By_Priority",
    "VLDR_Message_Enter",                            "VLDR_Message_Exit",
    "VLDR_Message_Focus_Child",                      "VLDR_Message_Destroyed",
    "VLDR_Message_Update_Popup_UI",                  "VLDR_Message_Broadcast_Focus_Change",
    "VLDR_Message_Child_Focus_Change",               "VLDR_Message_Query_Command_Key_Text",
    "VLDR_Message_Clipboard_Change_Notice",          "VLDR_Message_Child_Size_Change_Notice",
    "VLDR_Message_Reload_RSK",                       "VLDR_Message_Set_Alignment",
    "VLDR_Message_Notify_Focus_Change",              "VLDR_Message_Cancel_Mode",
    "VLDR_Message_Selection_Low_Key",                "VLDR_Message_Selection_High_Key",
    "VLDR_Message_Reset_Display_Options",            "VLDR_Message_Query_Height_Within_Margins",
    "VLDR_Message_Set_Height_Within_Margins",        "VLDR_Message_Get_Margin",
    "VLDR_Message_Reference_Work_Change",            "VLDR_Message_Query_Selection_Bitmap",
    "VLDR_Message_Show_Startup_Hint",                "VLDR_Message_XRef",
    "VLDR_Message_Child_RW_Change_Notice",           "VLDR_Message_Start_QA",
    "VLDR_Message_Unique",                           "VLDR_Message_Finalization",
    "VLDR_Message_End_Drag",                         "VLDR_Message_Refocus",
    "VLDR_Message_Child_Reference_Change_Notice",    "Message_Get_Debugger",
    "VLDR_Message_Parent_Visibility_Change",         "VLDR_Message_Release_Messages",
    "VLDR_Message_Start_Form",                       "VLDR_Message_Global_State_Notification",
};

// The messages that go up to the parent.
constexpr int32_t kUpward[] = {2, 3, 4, 5, 24, 26, 27, 29, 44, 45, 48};

std::unique_ptr<std::vector<uint32_t>>& table() {
  static std::unique_ptr<std::vector<uint32_t>> ids;
  return ids;
}

}  // namespace

const char* Program_Message_Name(int32_t index) {
  return index >= 0 && index < PROGRAM_MESSAGE_COUNT ? kNames[index] : nullptr;
}

void Register_Program_Messages() {
  auto ids = std::make_unique<std::vector<uint32_t>>();
  for (const char* name : kNames) {
    const uint32_t id = platform::ui::register_window_message(name);
    if (id == 0) throw std::runtime_error("Could not register all necessary messages");
    ids->push_back(id);
  }
  table() = std::move(ids);
  Install_Program_Message_Carrier();
}

void Unregister_Program_Messages() {
  Remove_Program_Message_Carrier();
  table().reset();
}

uint32_t Program_Message_Id(int32_t index) {
  if (!table() || index < 0) return 1024;
  return table()->at(size_t(index));
}

int32_t Program_Message_Index(uint32_t id) {
  if (!table()) return -1;
  for (size_t i = 0; i < table()->size(); ++i)
    if ((*table())[i] == id) return int32_t(i);
  return -1;
}

bool Is_Broadcast_Message(int32_t index) {
  for (int32_t upward : kUpward)
    if (upward == index) return false;
  return true;
}

}  // namespace display
