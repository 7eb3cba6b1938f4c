#pragma once
// The two templates that show search results: the "Search Pane" (category -42, base code 20500),
// the container in which a document window shows its search hits, closed by its caption's Close
// button; and the "Search Results Pane" (category -15, base code 7000), whose content is a search
// box and which copies, steps through and opens the hits of its list.
//
// They live beside the search box (this library) rather than with the other pane templates,
// which cannot see the list: the template machinery of the panes library is used from here.
#include <QPointer>
#include <cstdint>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

namespace app_script {
class TVLDR_Control;
struct TDispatch;
}

class QMenu;
class QWidget;

namespace app_shell {

class TSearch_Box;
class TSearch_Control;

inline constexpr int32_t SEARCH_PANE_BASE_CODE = 20500;
inline constexpr int32_t SEARCH_RESULTS_BASE_CODE = 7000;
inline constexpr int32_t SEARCH_PANE_HELP_CONTEXT = 5700;
// The results pane's own commands: copy highlighted, copy all, copy list, show Strong's.
inline constexpr int32_t SEARCH_COPY = 156, SEARCH_COPY_ALL = 157, SEARCH_COPY_LIST = 158, SEARCH_SHOW_STRONGS = 159;
// The search pane's find next (the global Find Next reaches it as 20656).
inline constexpr int32_t SEARCH_PANE_FIND_NEXT = 156;

// A results pane's data: its search box, and whether the next Next goes to the selected hit
// instead of the one after it (set when new results are shown).
class TSearch_Results_Data final : public app_script::TPane_Data {
 public:
  TSearch_Box* Box = nullptr;
  bool First_Pending = true;
  // The pane that shows the hit the reader chooses (a list that is not a window's own search
  // pane, in the tabbed arrangement: the pane its first hit opened); empty when none.
  QPointer<app_script::TVLDR_Control> Hit_Pane;
};
TSearch_Results_Data* Search_Results_Data(app_script::TScript_Control* pane);

// The results pane's chosen hits go to the pane from now on (selecting a row moves it there, going
// to a row moves it and gives it the focus).
void Link_Search_Results(app_script::TVLDR_Control* results, app_script::TVLDR_Control* pane);

// The dispatch that sends the list's selected hit from the source to the panes linked to it: any
// Bible pane takes a verse (work -1), another hit names its work; the hit's kind, mode 4 (a search
// hit), its tag, context text, section and key.
void Make_Search_Hit_Dispatch(QWidget* source, TSearch_Control& list, app_script::TDispatch& dispatch);

// The builders. The search pane: script name "Search Pane", its Close button shown and bound with
// Script_Open to the template, help context 5700. The results pane: script name "Search Results
// Pane", Script_Select, Activate_Text, Properties, Focus and the Next/Previous reference commands
// bound to the template, help context 5700, copy highlighted and show Strong's disabled, and its
// data (First_Pending set) holding the box, which the caller made its content.
void Build_Search_Pane(app_script::TVLDR_Control* pane);
void Build_Search_Results_Pane(app_script::TVLDR_Control* pane, TSearch_Box* box);

// The search pane's template: 2 registers it (its tool group, no buttons); 20 (Close button)
// unchecks global command 211 and hides the window's search pane (outside a window, the pane's
// parent); 156 moves the selection of its results one hit down.
class TSearch_Pane_Template final : public app_panes::TPane_Template {
 public:
  TSearch_Pane_Template();

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* pane) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

// The results pane's template: 2 registers it (tool group, hidden submenu "Search Results", the
// four buttons and menu items); 8 focus (copy all and copy list follow whether the list has hits);
// 19 select (dispatch of the hit, Find Next by the hit's place); 17 go to the hit; 58/59 next and
// previous hit; 156 to 158 copies; 159 show Strong's.
class TSearch_Results_Pane_Template final : public app_panes::TPane_Template {
 public:
  TSearch_Results_Pane_Template();

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

// Makes the two executors those of their categories (and takes them back).
void Start_Search_Templates();
// The properties menu the results list showed last (Script_Properties): "Text Styles" and "Pane
// Help"; nullptr before the first or after the templates finished.
QMenu* Search_Properties_Menu();
void Finish_Search_Templates();

}  // namespace app_shell
