#include "app_panes/pane_builders.h"

#include <memory>

#include "app_display/key_translator.h"
#include "app_display/system_metrics.h"
#include "app_panes/popup_panel.h"
#include "app_script/pane_control.h"

namespace app_panes {

app_script::TVLDR_Control* TPane_Builders::Create_Popup_Panel(app_script::TVLDR_Control* owner) {
  return new TPopup_Panel(owner);
}

void TPane_Builders::Build_Footnote_Pane(app_script::TVLDR_Control* pane, int32_t, uint8_t) {
  pane->Set_Script_Name("Footnote Pane");
  pane->Set_Caption_Height(display::System_Metric(display::SM_CYCAPTION) / 2);
  pane->Set_Caption_Visible(true);
  pane->Set_Close_Button_Visible(true);
  for (int32_t number : {0, 20, 22, 23, 109})
    pane->Bind_Command_Script(number, app_script::GLOBAL_CATEGORY, FOOTNOTE_BASE_CODE + number);
}

void TPane_Builders::Add_Popup_Content(app_script::TVLDR_Control* panel, app_script::TVLDR_Control* content,
                                       uint8_t kind) {
  if (auto* popup = dynamic_cast<TPopup_Panel*>(panel))
    popup->Add_Content(content, kind);
  else
    panel->Insert_Content(content);
}

void TPane_Builders::Release_Background_Jobs() { jobs_pane_ = nullptr; }

void TPane_Builders::Start_Background_Jobs(app_script::TVLDR_Control* pane) { jobs_pane_ = pane; }

namespace {
std::unique_ptr<TPane_Builders> builders;
}

void Start_Pane_Builders() {
  builders = std::make_unique<TPane_Builders>();
  app_script::Set_Pane_Builders(builders.get());
}

void Finish_Pane_Builders() {
  app_script::Set_Pane_Builders(nullptr);
  builders.reset();
}

}  // namespace app_panes
