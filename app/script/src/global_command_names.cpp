#include "app_script/global_command_names.h"

#include <cctype>

#include "app_script/command_names.h"

namespace app_script {

namespace {

struct TNamed {
  int32_t Number;
  const char* Name;
};

const TNamed GLOBAL_NAMES[] = {
    {156, "Script_Help_Button"}, {157, "Script_Exit"}, {158, "Script_About"}, {159, "Script_Cascade"},
    {160, "Script_Tile"}, {161, "Script_Arrange"}, {162, "Script_Clear"}, {163, "Script_Mail"},
    {164, "Script_Align_Status_Bar_Bottom"}, {165, "Script_Align_Status_Bar_Top"},
    {166, "Script_Open_Preferences"}, {167, "Script_Close_Application"}, {168, "Script_Previous"},
    {169, "Script_Next"}, {170, "Script_FC"}, {171, "Script_View_Dispatch"}, {172, "Script_Close_All"},
    {173, "Script_Copy_To_Clipboard"}, {174, "Script_Copyrights"}, {175, "Script_View_Internals"},
    {176, "Script_Align_Main_Tool_Bar_Bottom"}, {177, "Script_Align_Main_Tool_Bar_Top"},
    {178, "Script_Align_Main_Tool_Bar_Left"}, {179, "Script_Align_Main_Tool_Bar_Right"},
    {180, "Script_Toolbar_Properties"}, {181, "Script_Find"}, {182, "Script_Find_Next"},
    {183, "Script_Open_Search"}, {184, "Script_Search"}, {185, "Script_Align_Text_Default"},
    {186, "Script_Align_Text_Left"}, {187, "Script_Align_Text_Right"}, {188, "Script_Align_Text_Center"},
    {189, "Script_Align_Text_Full"}, {190, "Script_DLL_Exception"}, {191, "Script_Popup"},
    {192, "Script_Window_More"}, {193, "Script_Window_1"}, {194, "Script_Window_2"}, {195, "Script_Window_3"},
    {196, "Script_Window_4"}, {197, "Script_Window_5"}, {198, "Script_Window_6"}, {199, "Script_Window_7"},
    {200, "Script_Window_8"}, {201, "Script_Window_9"}, {202, "Script_PC"}, {203, "Script_View_Error_Log"},
    {204, "Script_Help_State"}, {205, "Script_Sticky_Help_State"}, {206, "Script_Blank_Window"},
    {207, "Script_Align_Local_Tool_Bar_Bottom"}, {208, "Script_Align_Local_Tool_Bar_Top"},
    {209, "Script_Align_Local_Tool_Bar_Left"}, {210, "Script_Align_Local_Tool_Bar_Right"},
    {211, "Script_Search_Pane"}, {212, "Script_Toolbar_Help"}, {213, "Script_Status_Bar_Help"},
    {214, "Script_LPL"}, {215, "Script_Test_System"}, {216, "Script_Pathmarker_Text_Menu"},
    {217, "Script_Help_Button_Popup"}, {218, "Script_Create_KCS"}, {219, "Script_Open_Concordance"},
    {220, "Script_New_RW"}, {229, "Script_Back_History"}, {230, "Script_Forward_History"},
    {231, "Script_Englishmans"}, {232, "Script_RefWork_Manager"}, {233, "Script_Go_History_Index"},
    {234, "Script_Null_Window"}, {235, "Script_Pathmarker_Menu"}, {236, "Script_Debug_Sub_Displays"},
    {237, "Script_Debug_Full_Invalidation"}, {238, "Script_Debug_Paragraph_Caching"},
    {239, "Script_Append_Mode"}, {240, "Script_Bookmarks"}, {241, "Script_Add_Bookmark"},
    {242, "Script_Restore"}, {243, "Script_Cross_Reference_Menu"}, {244, "Script_Confirm_Multiple_Clear"},
    {246, "Script_Check_For_Updates"}, {247, "Script_Print_Page"}, {248, "Script_Print_Setup"},
    {249, "Script_Print_RW"}, {250, "Script_Print_Dialog"}, {251, "Script_AutoHighlight"},
    {252, "Script_Window_Menu_Click"}, {253, "Script_Copy_Answer_All"}, {254, "Script_Copy_Answer_Only"},
    {255, "Script_Copy_Question_Only"}, {256, "Script_Print_Answer_All"}, {257, "Script_Print_Answer_Only"},
    {258, "Script_Print_Question_Only"}, {259, "Script_Callback_Button"}, {260, "Script_Macro_Command"},
    {261, "Script_WWW_Larkmoor_Com"}, {262, "Script_Self_Scroll"}, {263, "Script_View_Source"},
    {264, "Script_Tutorials"}, {265, "Script_View_Startup_Hints"}, {266, "Script_Help_On_Control"},
    {267, "Script_Go_Zelvo"}, {268, "Script_Organize_RW"}, {269, "Script_Guidewell"}, {270, "Script_Download"},
    {271, "Script_Tool_Properties"}, {272, "Script_Navigate_Back"}, {273, "Script_Navigate_Forward"},
    {274, "Script_Setup_Helper"}, {275, "Script_RW_Info"}, {276, "Script_Idle"},
};

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string Global_Script_Name(int32_t number) {
  if (number >= 0 && number < BUILT_IN_COMMAND_COUNT) return Built_In_Command_Name(number);
  for (const TNamed& named : GLOBAL_NAMES)
    if (named.Number == number) return named.Name;
  return "unknown main form script Script_User + " + std::to_string(number - 156);
}

int32_t Find_Global_Command(const std::string& word) {
  for (int32_t number = FIRST_GLOBAL_COMMAND; number <= LAST_GLOBAL_COMMAND; ++number)
    if (Upper(Global_Script_Name(number)) == word) return number;
  return -1;
}

}  // namespace app_script
