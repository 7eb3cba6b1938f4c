#pragma once
// The commentary window: a tabbed commentary pane beside the first Bible, with a vertical splitter
// between them. Its template, "Commentary", is the category -10 (base code 4500); its reports
// carry the names "Commentary_Template" (invalid scripts) and "Commentary Template".
//
// The Bible beside the tabs is the window's partner: it follows the verse tab, and the window's
// current context goes to it.
#include <QPointer>
#include <cstdint>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

namespace display {
class TVLDR_Splitter;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t COMMENTARY_WINDOW_BASE_CODE = 4500;
inline constexpr int32_t COMMENTARY_WINDOW_CATEGORY = -10;
inline constexpr int32_t COMMENTARY_WINDOW_HELP_CONTEXT = 2500;

// The template's own command (reached as (-1, 4500 + n)): the partner goes to the verse tab's
// reference.
inline constexpr int32_t COMMENTARY_WINDOW_SEND_PARTNER = 156;

class TCommentary_Window_Data final : public app_script::TPane_Data {
 public:
  QPointer<display::TVLDR_Splitter> Splitter;
  // The partner pane (the Bible beside the tabs) and its content.
  QPointer<app_script::TVLDR_Control> Partner;
  QPointer<QWidget> Partner_Content;
  QPointer<app_script::TVLDR_Control> Tabs;
};

TCommentary_Window_Data* Commentary_Window_Data(app_script::TVLDR_Control* window);

// The builder over the window pane (its work and reference text set).
void Build_Commentary_Window(app_script::TVLDR_Control* window);

// Script_Open with the open record (nullptr: none): answers the window pane, nullptr when none
// (no commentary, the reference asked for was cancelled, no window opened).
app_script::TVLDR_Control* Open_Commentary_Window(app_script::TScript_Open_Record* record);

class TCommentary_Window_Template : public TPane_Template {
 public:
  TCommentary_Window_Template();
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

 protected:
  // Script_Install: the template's registration (template_registrations.cpp).
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* window) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Commentary_Window();
void Finish_Commentary_Window();

}  // namespace app_panes
