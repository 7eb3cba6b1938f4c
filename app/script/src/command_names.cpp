/*
 * Translates between the numbers of the built-in script commands and their names, for logs and for
 * source text that names a command. One table serves both directions: a number is used as an index
 * into it, and a name is found by a linear search that ignores case. Numbers beyond the table get
 * a made-up name, and negative ones are shown as the indirect form of their positive number.
 * Nothing here changes at run time, so the functions may be called in any order.
 */
#include "app_script/command_names.h"

#include <cstdlib>

namespace app_script {

namespace {

// The position is the command number: entry 0 is Script_Init, 7 is Script_Open and 18 is
// Script_Properties. A name put in the middle would renumber all that follow, so the order must
// stay in step with the constants. The array has a fixed size, and too few names would leave null
// pointers at its end, which the functions below would then read as text.
constexpr const char* names[BUILT_IN_COMMAND_COUNT] = {
    "Script_Init",
    "Script_Done",
    "Script_Install",
    "Script_Deinstall",
    "Script_Contents",
    "Script_Windows",
    "Script_Dispatcher",
    "Script_Open",
    "Script_Focus",
    "Script_Defocus",
    "Script_Size",
    "Script_Close_Window",
    "Script_Sibling_Focus_Change",
    "Script_Help",
    "Script_Preferences",
    "Script_Dialog",
    "Script_Delegation",
    "Script_Activate_Text",
    "Script_Properties",
    "Script_Select",
    "Script_Close_Button",
    "Script_Key_Changed",
    "Script_Set_Reference_Work",
    "Script_Set_Reference",
    "Script_Set_SubReference",
    "Script_Next_Reference_Work",
    "Script_Previous_Reference_Work",
    "Script_Next_Reference",
    "Script_Previous_Reference",
    "Script_Next_SubReference",
    "Script_Previous_SubReference",
    "Script_Child_Reference_Work_Change",
    "Script_Reference_Edit_Focus",
    "Script_Caret_Moved",
    "Script_Scrolled",
    "Script_New_Child",
    "Script_Alignment",
    "Script_Attach",
    "Script_Detach",
    "Script_Visibility",
    "Script_Focus_Reference",
    "Script_Focus_Reference_Work",
    "Script_Child_Caption_Change",
    "Script_Align",
    "Script_Clipboard_Change",
    "Script_Next_Embedding",
    "Script_Prior_Embedding",
    "Script_Next_Like_Embedding",
    "Script_Prior_Like_Embedding",
    "Script_Next_Bible_Reference",
    "Script_Prior_Bible_Reference",
    "Script_Child_Size_Change_Notice",
    "Script_Save_Source",
    "Script_Translate_Key",
    "Script_Copy",
    "Script_Tab_Stop",
    "Script_Toggle_Info",
    "Script_Create_Debugger",
    "Script_Display_Next_Reference",
    "Script_Display_Previous_Reference",
    "Script_Query_Pathmark_Reference_Info",
    "Script_Reference_Works_Change",
    "Script_Show_Info_Panel",
    "Script_Scroll_Info_Down",
    "Script_Scroll_Info_Up",
    "Script_Next_Strongs_Reference",
    "Script_Prior_Strongs_Reference",
    "Script_Information",
    "Script_Current_Context",
    "Script_Display_Strongs_Def",
    "Script_Display_Next_Topic",
    "Script_Display_Previous_Topic",
    "Script_Display_Next_Strongs",
    "Script_Display_Previous_Strongs",
    "Script_Lost_Key",
    "Script_Child_Notification",
    "Script_Query_Reference",
    "Script_Print",
    "Script_Query_Print",
    "Script_Change_Reference",
    "Script_Test_Dispatch",
    "Script_Cancel_Mode",
    "Script_Finalization",
    "Script_Right_Pane_Reference",
    "Script_Find_Found",
    "Script_Replace_Found",
    "Script_Replace_Replaced",
    "Script_Print_Article",
    "Script_Print_Selection",
    "Script_Focus_Next",
    "Script_Focus_Prior",
    "Script_Child_Reference_Change",
    "Script_Set_And_Focus",
    "Script_Reset_Current_Context",
    "Script_Notify_Alternate_Caption_Change",
    "Script_Request_Caption_Change",
    "Script_Reload_All",
    "Script_Reload_RSK",
    "Script_Selection_Changed",
    "Script_Pane_Added",
    "Script_Remove_Pane",
    "Script_Get_Next_Pane_Reference_Work",
    "Script_Add_Pane",
    "Script_Toggle_Multipane_Link",
    "Script_Toggle_Multipane_Paging",
    "Script_RTF_Contents",
    "Script_Kavrel_Contents",
    "Script_Copy_Selection_Or_Reference",
    "Script_Copy_Paragraph",
    "Script_Copy_Article",
    "Script_Toggle_Footnote",
    "Script_Translate_Hint",
    "Script_Window_Child_Focus_Notification",
    "Script_Display_Strongs_Number",
    "Script_Toggle_Auto_Tag",
    "Script_Insert_Bible",
    "Script_Insert_Text_Type",
    "Script_Delete_Key",
    "Script_Change_Key_Reference",
    "Script_Exit_Editing",
    "Script_Exit_Editing_No_Save",
    "Script_Display_Missing_Key",
    "Script_Refresh_Display",
    "Script_Save_Edits",
    "Script_Save_Key_To_File",
    "Script_Load_From_File",
    "Script_Edit_Find",
    "Script_Edit_Replace",
    "Script_Insert_Date",
    "Script_Insert_Paragraph_Type",
    "Script_Toggle_Edit_Tools",
    "Script_Delete_Text",
    "Script_Edit_Cut",
    "Script_Edit_Copy",
    "Script_Edit_Paste",
    "Script_View_Source",
    "Script_Insert_Symbol",
    "Script_Word_Count",
    "Script_Spell_Check",
    "Script_Create_New_Key",
    "Script_Edit_Text",
    "Script_Insert_Topic",
    "Script_Insert_Link",
    "Script_Publish",
    "Script_Navigate",
    "Script_Open_To_Full_Window",
    "Script_Set_Explore_Mode",
    "Script_Set_Focus_Mode",
    "Script_Open_Embedding_Right",
    "Script_Open_Embedding_New",
    "Script_Englishmans_Search",
    "Script_Toggle_Explore_Mode",
    "Script_Print_Default",
    "Script_Toggle_Left_Menu",
    "Script_Toggle_Left_Menu_Anchor",
    "Script_Search_For_SubKey",
};

// Folds only the ASCII letters a to z, so the result does not depend on the locale; other bytes
// must be equal as they are.
bool same_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  // Both texts must end together. Without this test a name that is the start of another, as
  // Script_Open is of Script_Open_To_Full_Window, would match it.
  return i == a.size() && !b[i];
}

}  // namespace

// Numbers outside the table give an empty text and not a null pointer, so the result can be
// printed or compared without a test.
const char* Built_In_Command_Name(int32_t number) {
  return number >= 0 && number < BUILT_IN_COMMAND_COUNT ? names[number] : "";
}

// Gives a readable name for any number: 7 becomes "Script_Open" and -7 becomes "Indirect
// Script_Open".
std::string Script_Command_Name(int32_t number) {
  // Widened to 64 bits first, because the lowest 32-bit number has no positive counterpart in 32
  // bits.
  const int64_t magnitude = std::llabs(int64_t(number));
  std::string name;
  if (magnitude < BUILT_IN_COMMAND_COUNT) {
    name = names[magnitude];
  } else {
    name = "Script_" + std::to_string(number);
    // From SCRIPT_USER on, the distance is added as well, so SCRIPT_USER + 3 ends in "(Script_User
    // + 3)".
    if (number >= SCRIPT_USER) name += " (Script_User + " + std::to_string(number - SCRIPT_USER) + ")";
  }
  return number < 0 ? "Indirect " + name : name;
}

// Gives the table position of the name, or -1. It knows the table's names alone: the "Indirect"
// forms and the numbered names that Script_Command_Name builds are not found.
int32_t Find_Command_Number(const std::string& name) {
  for (int32_t i = 0; i < BUILT_IN_COMMAND_COUNT; ++i)
    if (same_ignoring_case(name, names[i])) return i;
  return -1;
}

}  // namespace app_script
