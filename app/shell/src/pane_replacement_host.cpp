#include "app_shell/pane_replacement_host.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

#include "app_script/pane_control.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/tabbed_arrangement.h"

namespace app_shell {

namespace {

app_script::TVLDR_Control* pane_of(QWidget* pane) { return dynamic_cast<app_script::TVLDR_Control*>(pane); }

app_script::TVLDR_Control& checked_pane(QWidget* pane) {
  app_script::TVLDR_Control* found = pane_of(pane);
  if (!found) throw std::logic_error("A pane's work is replaced on a control that is no pane");
  return *found;
}

// The outermost pane above the control (the control itself at the top).
app_script::TVLDR_Control& top_pane(app_script::TVLDR_Control& pane) {
  app_script::TVLDR_Control* top = &pane;
  while (app_script::TVLDR_Control* parent = top->Parent_Pane()) top = parent;
  return *top;
}

// What closes and shows for the window: the MDI sub-window that carries it, else the window.
QWidget* frame_of(TVLDR_Window& window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget())) return sub;
  return &window;
}

// The main window while it shows the tabbed arrangement (not as a frame of document windows).
TVLDR_Main_Form* tabbed_form() {
  TVLDR_Main_Form* form = Main_Form();
  TTabbed_Arrangement* tabs = form ? form->Arrangement() : nullptr;
  return tabs && !tabs->Is_MDI_Mode() ? form : nullptr;
}

}  // namespace

void TShell_Pane_Replacement_Host::Save_Tab_Snapshot() {
  if (TVLDR_Main_Form* form = tabbed_form()) form->Save_Tab_Snapshot();
}

bool TShell_Pane_Replacement_Host::In_Right_Panel(QWidget* pane) {
  TVLDR_Main_Form* form = tabbed_form();
  return form && form->In_Right_Panel(pane);
}

void TShell_Pane_Replacement_Host::Set_New_Window_Mark(bool marked) {
  New_Window_Mark = marked;
  if (TVLDR_Main_Form* form = tabbed_form()) form->Set_New_Window_Mark(marked);
}

void TShell_Pane_Replacement_Host::Replace_Window(QWidget* old_pane) {
  TVLDR_Main_Form* form = tabbed_form();
  // The old window stays when it refuses to close; the new one keeps its own tab then.
  if (form) {
    form->Replace_Tab_Window(old_pane);
    return;
  }
  Close_Window(old_pane);
}

int32_t TShell_Pane_Replacement_Host::Pane_Work(QWidget* pane) { return checked_pane(pane).Work_Index(); }

uint8_t TShell_Pane_Replacement_Host::Pane_Kind(QWidget* pane) { return checked_pane(pane).Data_Kind; }

bool TShell_Pane_Replacement_Host::Window_May_Close(QWidget* pane) {
  app_script::TVLDR_Control& shown = checked_pane(pane);
  if (TVLDR_Window* window = Document_Window_Around(&shown)) return window->Form_Close_Query();
  app_script::TVLDR_Control& top = top_pane(shown);
  top.Send_Close_Window();
  return top.Close_Action == app_script::caFree;
}

void TShell_Pane_Replacement_Host::Close_Window(QWidget* pane) {
  app_script::TVLDR_Control& shown = checked_pane(pane);
  if (TVLDR_Window* window = Document_Window_Around(&shown)) {
    frame_of(*window)->close();
    return;
  }
  top_pane(shown).close();
}

void TShell_Pane_Replacement_Host::Show_Window(QWidget* pane) {
  TVLDR_Window* window = Document_Window_Around(&checked_pane(pane));
  if (!window) return;
  if (TVLDR_Main_Form* form = tabbed_form()) {
    TTabbed_Arrangement& tabs = *form->Arrangement();
    TVLDR_Window* current = tabs.Current_Window();
    if (current && window != current) {
      // A window with a tab of its own is shown as its tab; any other as the current companion.
      if (tabs.Tab_Of(window)) tabs.Select_Tab(window);
      else form->Show_Window_In_Tab(window);
    }
    if (current) return;
  }
  QWidget* frame = frame_of(*window);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    if (!sub->isVisible()) sub->show();
    return;
  }
  if (!frame->isVisible()) frame->show();
  frame->raise();
  frame->activateWindow();
}

void TShell_Pane_Replacement_Host::Set_Pane_Work(QWidget* pane, int32_t work) {
  app_script::TVLDR_Control& shown = checked_pane(pane);
  shown.Set_Pane_Reference_Work(work);
  shown.Send_Set_Reference_Work();
}

void TShell_Pane_Replacement_Host::Show_Legend_Key(QWidget* pane, int32_t key) {
  checked_pane(pane);
  throw std::logic_error("A legend key " + std::to_string(key) + " was sent to a pane that shows no legend");
}

std::string TShell_Pane_Replacement_Host::Pane_Reference_Text(QWidget* pane) {
  return checked_pane(pane).Reference_Text;
}

void TShell_Pane_Replacement_Host::Set_Pane_Key(QWidget* pane, const std::string& text, int32_t, uint8_t) {
  app_script::TVLDR_Control& shown = checked_pane(pane);
  shown.Set_Pane_Key(text);
  // A pane whose boxes serve another pane keeps the text pending; it is shown now all the same.
  // Without a key box of its own the pane was never told of the text (with the focus it took the
  // text as its reference without moving there): it is told now.
  if (shown.Reference_Text != text || !shown.Key_Box()) {
    shown.Reference_Text = text;
    shown.Pending_Reference_Text.clear();
    shown.Send_Set_Reference();
  }
  // As after a key typed into its reference bar: the editor's key is read at its new place and goes
  // out to the linked panes, and the tab takes the caption of the new place.
  shown.Send_Key_Changed(true);
  shown.Retitle_Window_Tab(false);
}

void TShell_Pane_Replacement_Host::Pane_Refreshed(QWidget* pane) { checked_pane(pane).update(); }

}  // namespace app_shell
