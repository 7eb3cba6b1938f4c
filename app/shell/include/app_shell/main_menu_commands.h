#pragma once
// The global commands of the main window's menus and toolbars that the main window carries out:
//   229, 230  the back and forward history popups of the current tab at the mouse;
//   233       a history popup's entry: the current tab goes to the entry whose index is the
//             chosen item's tag;
//   271       the right-click menu of a toolbar: its position menu at the mouse.
// The workspace popup opens on a right click of the empty main window.
#include <QMenu>
#include <string>
#include <vector>

namespace app_shell {

class TVLDR_Main_Form;

void Install_Main_Menu_Commands(TVLDR_Main_Form& form);
void Remove_Main_Menu_Commands();

// The captions of the current tab's history entries and the current index (-1 without a tab).
std::vector<std::string> Current_History_Texts(TVLDR_Main_Form& form, int32_t& current);

// The last popup a command opened (nullptr when none): tests choose its items.
QMenu* Last_Command_Popup();

}  // namespace app_shell
