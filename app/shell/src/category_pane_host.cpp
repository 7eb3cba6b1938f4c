/*
 * Carries out what the category code asks of windows and panes: it reports what a pane shows,
 * finds, replaces or closes the companion window beside the current tab, opens requests in popup
 * areas and keeps the new-window preference of each script class. Most calls start from the main
 * form's arrangement, go to its current window and from there to the companion, and give a neutral
 * answer where one of these is absent. Panes arrive as plain widgets and are cast to the script
 * control type first. Open commands return no pane, so their effect is read from what is current
 * afterwards.
 */
#include "app_shell/category_pane_host.h"

#include "app_shell/start_up_set_up.h"

#include <QMdiSubWindow>
#include <algorithm>

#include "app_core/current_pane.h"
#include "app_core/option_store.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_freeze.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/tabbed_arrangement.h"
#include "foundation/data_kinds.h"

namespace app_shell {

namespace {

// Gives nullptr for a null widget as well as for one of another type, so the callers need a single
// test for both.
app_script::TVLDR_Control* pane_of(QWidget* pane) { return dynamic_cast<app_script::TVLDR_Control*>(pane); }

TTabbed_Arrangement* arrangement() {
  TVLDR_Main_Form* form = Main_Form();
  return form ? form->Arrangement() : nullptr;
}

// The current tab's companion window; nullptr when there is none.
TVLDR_Window* right_window() {
  TTabbed_Arrangement* tabs = arrangement();
  TVLDR_Window* window = tabs ? tabs->Current_Window() : nullptr;
  return window ? window->Right_Window.data() : nullptr;
}

// What became current after an open command.
QWidget* current_content() {
  QWidget* pane = app_core::Current_Content_Pane();
  return pane ? pane : app_core::Get_Current_Pane();
}

}  // namespace

// A widget that is not a script pane gives the facts as default-constructed.
app_core::TLink_Pane_Facts TShell_Category_Pane_Host::Pane_Facts(QWidget* pane) {
  app_core::TLink_Pane_Facts facts;
  if (app_script::TVLDR_Control* shown = pane_of(pane)) {
    facts.Work = shown->Work_Index();
    facts.Kind = shown->Data_Kind;
    facts.Category = shown->Category_Index;
  }
  return facts;
}

bool TShell_Category_Pane_Host::Page_Mode() { return Main_Form() && Main_Form()->Page_Mode(); }

void TShell_Category_Pane_Host::Set_Right_Panel_Opening(bool opening) {
  if (TTabbed_Arrangement* tabs = arrangement()) tabs->Open_Into_Right_Panel = opening;
}

// The choice goes from the most specific to the least: the pane last focused, then the main pane,
// then a search from the content pane.
QWidget* TShell_Category_Pane_Host::Right_Panel_Pane() {
  TVLDR_Window* window = right_window();
  if (!window) return nullptr;
  if (window->Last_Focused_Pane) return window->Last_Focused_Pane;
  if (window->Main_Pane) return window->Main_Pane;
  // Not worked in yet: the innermost pane that shows what the content pane shows (the Bible pane
  // of a multipane Bible window), else the content pane.
  app_script::TVLDR_Control* pane = pane_of(window->Content_Pane());
  // Each round looks only at direct children and goes down to the first of the same kind; it ends
  // when a level has none. If a pane of kind 3 has children of kinds 5 and 3, the second is taken
  // and its own children come next. Without the break a later sibling of the same kind would
  // replace the one found.
  for (bool deeper = pane != nullptr; deeper;) {
    deeper = false;
    for (QObject* child : pane->children())
      if (auto* inner = dynamic_cast<app_script::TVLDR_Control*>(child); inner && inner->Data_Kind == pane->Data_Kind) {
        pane = inner;
        deeper = true;
        break;
      }
  }
  return pane ? static_cast<QWidget*>(pane) : window->Content_Pane();
}

// False means only that the window refused to close. No companion, or one that is to stay, counts
// as success, so the caller can go on.
bool TShell_Category_Pane_Host::Close_Right_Panel_Window() {
  TVLDR_Window* window = right_window();
  if (!window) return true;
  // The window the open command has just made is already the companion (the one before it closed
  // as it came): it stays.
  if (window == Document_Window_Around(current_content())) return true;
  // The window is asked before anything is closed, so a refusal leaves it as it was.
  if (!window->Form_Close_Query()) return false;
  // The frame of an MDI child is its QMdiSubWindow, so the frame is closed along with its content;
  // a window without such a frame closes itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    sub->close();
  else
    window->close();
  return true;
}

void TShell_Category_Pane_Host::Set_Right_Panel_Window(QWidget* pane) {
  TTabbed_Arrangement* tabs = arrangement();
  TVLDR_Window* window = Document_Window_Around(pane);
  if (!tabs || !window || !tabs->Current_Window()) return;
  // The current window cannot be its own companion.
  if (tabs->Current_Window() == window) return;
  tabs->Set_Right_Panel_Window(window);
}

// The pane that holds the lock is released whichever pane was passed, and the pending freeze is
// lifted too, both before the repaint is asked for. This happens for a null pane as well.
void TShell_Category_Pane_Host::Repaint_Pane(QWidget* pane) {
  if (QWidget* locked = app_core::Locked_Pane()) app_core::Unlock_Pane_Updates(locked);
  app_core::Lift_Pending_Freeze();
  if (pane) pane->update();
}

bool TShell_Category_Pane_Host::New_Window_Flag(int32_t script_class) { return Stored_New_Window_Flag(script_class); }

// An empty name means that there is no such class, and both the reading and the storing function
// stop on it. Index 0 counts as no class. A class named "Interlinear Window" gives "Windows\New
// Window\Interlinear Window".
std::string New_Window_Preference_Name(int32_t script_class) {
  app_script::TScript_Class_List& classes = app_script::Script_Class_List();
  if (script_class <= 0 || script_class >= classes.Count()) return std::string();
  return "Windows\\New Window\\" + classes.Get_Item(script_class)->Name;
}

bool Stored_New_Window_Flag(int32_t script_class) {
  const std::string preference = New_Window_Preference_Name(script_class);
  if (preference.empty()) return false;
  const app_script::TScript_Class& named = *app_script::Script_Class_List().Get_Item(script_class);
  const auto among = [&named](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&named](const char* name) { return named.Name == name; });
  };
  // The answer is built in layers, each overriding the one before: the class's listing in a
  // category, the classes fixed by name, and last the stored preference. Changing the order would
  // let a default beat the user's choice.
  bool flag = named.Listed_In_Category != 0;
  if (among({"Strongs Window", "Strongs Enhanced", "Multipane Bible Window"})) flag = false;
  if (among({"Photo Template", "Maps Template", "Timeline Template", "Interlinear Window"})) flag = true;
  int32_t type = 0;
  std::string bytes;
  // A stored value counts only if it is a boolean or an integer and has at least one byte. Just
  // the first byte is looked at, so the bytes 0, 1 give false.
  if (app_core::Option_Store_Available() &&
      app_core::Option_Store().Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, preference, type,
                                          bytes) &&
      (type == app_core::STORED_BOOLEAN || type == app_core::STORED_INTEGER) && !bytes.empty())
    flag = bytes[0] != 0;
  return flag;
}

void Store_New_Window_Flag(int32_t script_class, bool flag) {
  const std::string preference = New_Window_Preference_Name(script_class);
  if (preference.empty() || !app_core::Option_Store_Available()) return;
  app_core::Option_Store().Write_Boolean(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, preference, flag);
}

QWidget* TShell_Category_Pane_Host::Open_In_Popup_Panel(QWidget* window, int32_t command,
                                                        const app_core::TOpen_Request& request) {
  // A document window opens the request in its popup area.
  if (TVLDR_Window* document = Document_Window_Around(window)) return document->Open_In_Popup_Panel(command, request);
  // The command reports no pane, so the current content is compared before and after. If the same
  // pane is still current, nullptr is returned, even if the command changed what it shows.
  QWidget* const before = current_content();
  app_core::Run_Open_Command(command, request);
  QWidget* const after = current_content();
  return after == before ? nullptr : after;
}

void TShell_Category_Pane_Host::Relayout_In_Parent(QWidget* pane, int32_t relative_size) {
  app_script::TVLDR_Control* shown = pane_of(pane);
  app_script::TVLDR_Control* parent = shown ? shown->Parent_Pane() : nullptr;
  if (!parent) return;
  // The size is a percentage of the parent's height below its caption, held between 0 and 100:
  // with a height of 500, 30 gives 150, and 130 is treated as 100. Multiplying comes before
  // dividing, since 30 / 100 alone would be 0 in whole numbers.
  const int32_t size = std::clamp(relative_size, 0, 100);
  shown->resize(shown->width(), parent->Client_Height_Below_Caption() * size / 100);
  parent->updateGeometry();
}

QWidget* TShell_Category_Pane_Host::Open_Footnote_In_Popup(QWidget* pane, int32_t, int32_t key) {
  app_script::TVLDR_Control* shown = pane_of(pane);
  if (!shown) return nullptr;
  app_script::TVLDR_Control* popup = shown->Show_In_Popup_Panel(key, foundation::DK_Footnote, true, key);
  // The focus destination is changed only when a popup pane was really made; otherwise the earlier
  // one stands.
  if (popup) app_core::Set_Focus_Destination(popup);
  return popup;
}

// The namespace in front picks the free function; without it this method, and the one below, would
// call itself without end.
int32_t TShell_Category_Pane_Host::Strongs_By_Verse_Work() { return app_shell::Strongs_By_Verse_Work(); }
int32_t TShell_Category_Pane_Host::Parsings_Work() { return app_shell::Parsings_Work(); }

}  // namespace app_shell
