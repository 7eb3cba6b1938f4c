#pragma once
// The tabbed commentary pane: one commentary at its three levels as three tabs (book, chapter and
// verse panes of commentary_pane.h), kept on the same Bible reference. Its template, "Tabbed
// Commentary Pane", is the category -41 (base code 20000); invalid scripts are reported as
// "Tabbed Commentary " (with the blank), unimplemented ones as "Tabbed Commentary".
//
// The verse tab leads: where it stands it tells the chapter and book tabs (dispatch mode 3), and
// a Bible verse sent to the tabbed pane goes to the verse tab (Show_Commentary_Verse).
#include <QPointer>
#include <cstdint>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t TABBED_COMMENTARY_BASE_CODE = 20000;
inline constexpr int32_t TABBED_COMMENTARY_CATEGORY = -41;

// The template's own commands (reached as (-1, 20000 + n)).
enum : int32_t {
  TABBED_TAB_FOCUSED = 156,
  TABBED_TAB_WORK_CHANGED = 157,
  TABBED_STUDY_NOTE_MODE = 161,
};

class TTabbed_Commentary_Data final : public app_script::TPane_Data {
 public:
  QPointer<app_script::TVLDR_Control> Verse_Pane;
  QPointer<app_script::TVLDR_Control> Chapter_Pane;
  QPointer<app_script::TVLDR_Control> Book_Pane;
};

// The pane's tabbed data; nullptr when the pane is no built tabbed commentary pane.
TTabbed_Commentary_Data* Tabbed_Commentary_Data(app_script::TVLDR_Control* pane);

// The builder: the three tabs over the pane's work (the first work of the first commentary
// category when it has none), linked to each other, shown as tabs.
void Build_Tabbed_Commentary_Pane(app_script::TVLDR_Control* pane);

// Shows the Bible verse (a verse key) in the verse tab, at the narrowest entry of the work that
// holds it, else the closest entry's; as a search hit the verse tab is not shown anew.
void Show_Commentary_Verse(app_script::TVLDR_Control* pane, int32_t verse, bool search_hit);

class TTabbed_Commentary_Template : public TPane_Template {
 public:
  TTabbed_Commentary_Template();
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

 protected:
  // Script_Install: the template's registration (template_registrations.cpp).
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* pane) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Tabbed_Commentary_Pane();
void Finish_Tabbed_Commentary_Pane();

}  // namespace app_panes
