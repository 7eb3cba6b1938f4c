#pragma once
// The built-in script commands 0 to 155, the same in every category, and their names.
#include <cstdint>
#include <string>

namespace app_script {

inline constexpr int32_t BUILT_IN_COMMAND_COUNT = 156;
// The first user command of a category (command 156 + k is user command k of the template).
inline constexpr int32_t SCRIPT_USER = 156;

// Built-in command numbers the road itself uses.
enum : int32_t {
  Script_Init = 0,
  Script_Done = 1,
  Script_Install = 2,
  Script_Contents = 4,
  Script_Dispatcher = 6,
  Script_Open = 7,
  Script_Focus = 8,
  Script_Help = 13,
  Script_Key_Changed = 21,
  Script_Set_Reference = 23,
  Script_Translate_Key = 53,
  Script_Create_Debugger = 57,
  Script_Query_Pathmark_Reference_Info = 60,
  Script_Child_Notification = 75,
  Script_Query_Print = 78,
  Script_Test_Dispatch = 80,
  Script_Finalization = 82,
  Script_Set_And_Focus = 92,
  Script_Get_Next_Pane_Reference_Work = 101,
  Script_RTF_Contents = 105,
  Script_Kavrel_Contents = 106,
  Script_Exit_Editing = 119,
  Script_Display_Missing_Key = 121,
  Script_Navigate = 144,
  Script_Search_For_SubKey = 155,
};

// The name of built-in command n (0 .. 155); "" outside.
const char* Built_In_Command_Name(int32_t number);
// The absolute value's name for 0 .. 155; otherwise "Script_" and the number as given, with
// " (Script_User + k)" from 156 on; "Indirect " in front of a negative number.
std::string Script_Command_Name(int32_t number);
// The built-in command whose name equals the text without regard to letter case; -1 when none.
int32_t Find_Command_Number(const std::string& name);

}  // namespace app_script
