#pragma once
// The window shell's answers to Replace_Pane_Work (app_core/pane_replacement.h): what a pane
// shows, whether its document window may close, closing and showing that window, and the pane
// updates made in place. Start_Pane_Parts registers it with the core at start.
//
// The pane's document window is the nearest TVLDR_Window around it; a pane outside any window is
// asked (and closed) as its own top pane. A window inside the MDI area closes and shows through
// the sub-window that carries it.
//
// In the tabbed arrangement of the main window (not while it works as a frame of document
// windows) the main window answers for the tabs: the back/forward snapshot goes to the current
// tab's history, a pane may lie in the right-hand panel, the new-window mark makes the next
// window the current tab's companion, a replaced window gives its tab to the window just opened
// (Replace_Tab_Window), and a window shown after its pane moved is shown as its tab when it has
// one, else it becomes the current tab's companion. Elsewhere no pane lies in the right-hand
// panel, there is no tab snapshot to save, and a replaced window is closed (it agreed) once the
// new one is open. There is no popup form to free or fill.
#include <cstdint>
#include <string>

#include "app_core/pane_replacement.h"

namespace app_shell {

class TShell_Pane_Replacement_Host final : public app_core::TPane_Replacement_Host {
 public:
  int32_t Pane_Work(QWidget* pane) override;
  uint8_t Pane_Kind(QWidget* pane) override;
  // The window's close query (root pane, then the window's further parts); a pane outside a
  // window answers its own close query.
  bool Window_May_Close(QWidget* pane) override;
  void Close_Window(QWidget* pane) override;
  void Free_Popup_Form() override {}
  void Save_Tab_Snapshot() override;
  bool In_Right_Panel(QWidget* pane) override;
  void Set_New_Window_Mark(bool marked) override;
  void Replace_Window(QWidget* old_pane) override;
  void Make_Popup_Form(QWidget*) override {}
  void Show_Window(QWidget* pane) override;
  // The pane switches to the work and sends itself Script_Set_Reference_Work.
  void Set_Pane_Work(QWidget* pane, int32_t work) override;
  // No pane of this shell shows map or photo legends: a legend key reaching one is a fault of the
  // caller (std::logic_error).
  void Show_Legend_Key(QWidget* pane, int32_t key) override;
  std::string Pane_Reference_Text(QWidget* pane) override;
  // The pane's Set_Pane_Key (its key box follows; without one the text waits for its focus).
  void Set_Pane_Key(QWidget* pane, const std::string& text, int32_t work, uint8_t kind) override;
  // Search highlights and hit lists are not shown by this shell's panes yet: nothing is placed
  // and the list is not kept (the caller frees it).
  void Place_View(QWidget*, const std::string&, int32_t, int32_t) override {}
  void Pane_Refreshed(QWidget* pane) override;
  bool Set_Pane_Search_Hits(QWidget*, app_core::TSearch_Hit_List&, int32_t, const std::string&) override {
    return false;
  }

  // Raised while Replace_Pane_Work opens a window that is not to become a tab of its own.
  bool New_Window_Mark = false;
};

}  // namespace app_shell
