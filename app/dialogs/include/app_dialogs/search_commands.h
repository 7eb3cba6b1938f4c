#pragma once
// The global search commands that run the "Search Criteria" dialog:
//   183 (Script_Open_Search)  Open_Search_Results: a search over every kind the installation
//                             offers, its results opened in a new window of the searched kind,
//                             with the hits attached to the window's pane;
//   181 (Script_Find)         Find_In_Current_Pane: a search of the current pane's work, its
//                             hits attached to that pane;
//   182 (Script_Find_Next)    Find_Next_Hit: the current window's search pane steps to its
//                             next hit;
//   211 (Script_Search_Pane)  Toggle_Window_Search_Pane: the current window's search pane shows
//                             or hides.
// Start_Search_Commands registers them with the main window's global commands; Finish takes
// them back and ends the dialog.
#include <cstdint>
#include <stdexcept>
#include <string>

class QWidget;

namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

inline constexpr int32_t SCRIPT_FIND = 181;
inline constexpr int32_t SCRIPT_FIND_NEXT = 182;
inline constexpr int32_t SCRIPT_OPEN_SEARCH = 183;
inline constexpr int32_t SCRIPT_SEARCH_PANE = 211;

void Open_Search_Results();
// The pane the find command searches, from the pane the program's commands apply to: the first
// pane at or above it that shows a work (the pane itself when none does). nullptr when there is
// no pane or the pane reached is of a class that is not searched; why then says which.
app_script::TVLDR_Control* Find_Target_Pane(QWidget* current, std::string& why);
// A find that cannot be carried out, raised while a macro runs it (the macro's caller gets the
// error); the reason is in the message log too.
class EFind_Refused : public std::runtime_error {
 public:
  explicit EFind_Refused(const std::string& why) : std::runtime_error(why) {}
};
// Shows the dialog for the target pane's work and attaches the hits to that pane; a cancelled
// dialog is logged. Without a target the reason goes to the message log (Errors); run from a
// macro it also raises EFind_Refused.
void Find_In_Current_Pane();
void Find_Next_Hit();
void Toggle_Window_Search_Pane();
// The open command of the window template of a searched kind (3 and 12: 507, 5: 21507, the
// commentary kinds: 4507, 10: 7507, 11: 5507, 17: 24507, 30: 27507); 0 for any other kind.
int32_t Search_Open_Command(uint8_t kind);

void Start_Search_Commands();
void Finish_Search_Commands();

}  // namespace app_dialogs
