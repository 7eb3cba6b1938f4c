// The pane's information-panel commands, through the panel registered for the pane's window or
// for the main form.
#include <map>

#include "app_core/program_globals.h"
#include "app_script/info_panel_face.h"
#include "app_script/pane_control.h"

namespace app_script {

namespace {

std::map<QWidget*, TInfo_Panel_Face*>& panels() {
  static std::map<QWidget*, TInfo_Panel_Face*> registered;
  return registered;
}

}  // namespace

void Register_Info_Panel(QWidget* window, TInfo_Panel_Face* panel) {
  if (panel)
    panels()[window] = panel;
  else
    panels().erase(window);
}

TInfo_Panel_Face* Info_Panel_For(const TVLDR_Control& pane) {
  QWidget* owner = app_core::Classic_UI ? pane.window() : nullptr;
  // A pane that is its own top-level window has no document window around it.
  if (app_core::Classic_UI && owner == &pane) return nullptr;
  const auto found = panels().find(owner);
  return found == panels().end() ? nullptr : found->second;
}

void TVLDR_Control::Toggle_Info_Panel() {
  if (TInfo_Panel_Face* panel = Info_Panel_For(*this)) panel->Show_Info_Panel(!panel->Info_Panel_Shown());
}

void TVLDR_Control::Show_Info_Panel_For(TVLDR_Control* shown) {
  TInfo_Panel_Face* panel = Info_Panel_For(*this);
  if (panel == nullptr || shown == nullptr) return;
  // Nothing when the panel shows that pane already, or a pane inside it.
  if (QWidget* current = panel->Info_Panel_Pane(); current && (current == shown || shown->isAncestorOf(current))) return;
  panel->Show_Info_Panel_For(shown);
}

void TVLDR_Control::Scroll_Info_Panel(bool down) {
  TInfo_Panel_Face* panel = Info_Panel_For(*this);
  if (panel && panel->Info_Panel_Shown()) panel->Scroll_Info_Panel(down);
}

}  // namespace app_script
