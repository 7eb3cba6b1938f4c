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
  if (!app_core::Classic_UI) {
    const auto found = panels().find(nullptr);
    return found == panels().end() ? nullptr : found->second;
  }
  // The nearest window around the pane that registered a panel: a document window that is an
  // MDI child lies inside the main window, so the pane's top-level window is not its own. A pane
  // that is its own top-level window has no document window around it.
  for (QWidget* owner = pane.parentWidget(); owner; owner = owner->parentWidget()) {
    const auto found = panels().find(owner);
    if (found != panels().end()) return found->second;
  }
  return nullptr;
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
