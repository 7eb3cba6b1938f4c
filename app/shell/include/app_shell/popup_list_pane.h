#pragma once
// The popup list pane ("Popup List", category -43, base code 21000): a pane whose content is a
// list of the reference texts of its document window's hit list. Choosing an entry moves the
// linked panes to that hit; stepping past either end of the list asks the parent pane for the
// next or previous popup tag; the references and their texts can be copied.
#include <cstdint>
#include <vector>

#include "app_panes/popup_list.h"
#include "app_script/execute_script.h"

class QWidget;

namespace app_script {
class TVLDR_Control;
}

namespace app_shell {

class TVLDR_VirtualListBox;

inline constexpr int32_t POPUP_LIST_BASE_CODE = 21000;

// The hit at the index of the hit list of the control's document window: its work (catalogue
// index), data kind and key; all -1 when there is no such window, list or hit.
struct TWindow_Hit {
  int32_t Work = -1;
  int32_t Kind = -1;
  int32_t Key = -1;
};
TWindow_Hit Window_Search_Hit_Info(const QWidget* control, int32_t index);
// How many hits the control's window lists (0 without a window or list).
int32_t Window_Search_Hit_Count(const QWidget* control);

// Build popup list: script name "Popup List"; events 20, 19, 17, 58, 59 and 6 bound to the
// template's codes; a virtual list box as the content, one entry per hit of the window's list
// (its reference text), a click selecting (Script_Select) and a double click, Enter or Backspace
// activating (Script_Activate_Text) the entry.
void Build_Popup_List(app_script::TVLDR_Control* pane);
// The list box of a popup list pane; nullptr for any other pane.
TVLDR_VirtualListBox* Popup_List_Box(const app_script::TVLDR_Control* pane);
// The entries the pane lists now: each hit's reference text, work, kind and key.
std::vector<app_panes::TPopup_List_Entry> Popup_List_Entries(const app_script::TVLDR_Control& pane);

// The template's executor: 0 build; 2 the template's registration (Register_Popup_List_Template);
// 6 and 17 activate; 19 select; 20 the close button; 58 and 59 step; 156 copy reference, 157 copy
// all, 158 copy list; 500 to 32767 an invalid script, any other number an unimplemented one.
class TPopup_List_Executor final : public app_script::TScript_Executor {
 public:
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Popup_List_Pane();
void Finish_Popup_List_Pane();

}  // namespace app_shell
