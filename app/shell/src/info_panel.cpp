#include "app_shell/info_panel.h"

#include <QCursor>
#include <QMenu>

#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/program_controls.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/script_ids.h"
#include "app_shell/menu_item.h"

namespace app_shell {

namespace {

// The built-in commands the panel answers itself.
enum : int32_t {
  DONE = 1, DEFOCUS = 9, CLOSE_WINDOW = 11, SIBLING_FOCUS_CHANGE = 12, PROPERTIES = 18, FINALIZATION = 82,
  RESET_CURRENT_CONTEXT = 93, RELOAD_ALL = 96, RELOAD_RSK = 97, WINDOW_CHILD_FOCUS_NOTIFICATION = 112,
};

// A pane the panel may hand a command to: a pane with a script name that is no information panel.
app_script::TVLDR_Control* candidate(QObject* object) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(object);
  if (!pane || dynamic_cast<TInfo_Panel*>(pane) || pane->Script_Name().empty()) return nullptr;
  return pane;
}

app_script::TVLDR_Control* first_of_block(QObject* root, int32_t block) {
  for (QObject* child : root->children()) {
    if (app_script::TVLDR_Control* pane = candidate(child))
      if (pane->Is_Class_Code(block)) return pane;
    if (app_script::TVLDR_Control* found = first_of_block(child, block)) return found;
  }
  return nullptr;
}

void run_global(int32_t code, app_script::TScript_Cell& cell) {
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, code, nullptr, cell);
}

}  // namespace

void TInfo_Panel::Initialize() {
  // The pane's own road, not the panel's forwarding.
  app_script::TScript_Cell cell = app_script::No_Argument;
  TVLDR_Control::Send_Command(app_script::Script_Init, cell);
  setProperty(app_core::HELP_CONTEXT_PROPERTY, INFO_PANEL_HELP_CONTEXT);
}

bool TInfo_Panel::Show_View_Menu() {
  if (!app_core::Has_Command_Shell()) return false;
  // The view menu made anew for the panel, then only its text and help items kept.
  app_core::Rebuild_Context_Menu(Script_Name());
  QMenu* menu = app_core::Command_Shell().Property_Popup();
  if (!menu) return false;
  for (QAction* action : menu->actions()) {
    const auto* item = dynamic_cast<TVLDR_Menu_Item*>(app_core::As_Menu_Item(action));
    if (item && (item->Category == MENU_Text || item->Category == MENU_Help)) continue;
    menu->removeAction(action);
    delete action;
  }
  // The menu's commands go to the panel, which hands them on; the mouse is let go first.
  app_script::Set_Context_Menu_Pane(this);
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  menu->popup(QCursor::pos());
  return true;
}

app_script::TVLDR_Control* TInfo_Panel::Command_Target(int32_t code) {
  const int32_t block = code - code % 500;
  const bool built_in = code >= 0 && code < app_script::SCRIPT_USER;
  for (QWidget* at = app_core::Get_Current_Pane(); at; at = at->parentWidget())
    if (app_script::TVLDR_Control* pane = candidate(at))
      if (built_in || pane->Is_Class_Code(block)) return pane;
  return built_in ? nullptr : first_of_block(window(), block);
}

void TInfo_Panel::Send_Command(int32_t code, app_script::TScript_Cell& cell) {
  if (code >= app_script::SCRIPT_USER && code < 500) {
    run_global(code, cell);
    return;
  }
  switch (code % 500) {
    case DONE:
    case DEFOCUS:
    case SIBLING_FOCUS_CHANGE:
    case FINALIZATION:
    case RESET_CURRENT_CONTEXT:
    case RELOAD_ALL:
    case RELOAD_RSK:
    case WINDOW_CHILD_FOCUS_NOTIFICATION: return;
    case CLOSE_WINDOW: Close_Action = app_script::caFree; return;
    case PROPERTIES: Show_View_Menu(); return;
    default: break;
  }
  if (app_script::TVLDR_Control* pane = Command_Target(code)) {
    pane->Send_Command(code, cell);
    return;
  }
  if (code >= 0 && code < app_script::SCRIPT_USER) return;
  run_global(code, cell);
}

}  // namespace app_shell
