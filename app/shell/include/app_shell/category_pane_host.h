#pragma once
// The window shell's answers to Open_Category_Pane (app_core/category_pane.h): what a link's
// source pane tells about itself, where the link opens and the tabbed arrangement's right-hand
// panel. Start_Link_Hosts (link_hosts.h) registers it with the core at start.
//
// A link that opens in its source's window goes to that document window's popup area. Whether a
// template of the classic arrangement opens a new window is the preference "Windows\New Window\"
// + the template's name (New_Window_Flag). Panes carry neither a new-window flag of their own nor
// a location text. The main window has no page mode and no anchored left panel.
// In the tabbed arrangement the right-hand panel is the current tab's companion window.
#include <cstdint>
#include <string>

#include "app_core/category_pane.h"

namespace app_shell {

class TShell_Category_Pane_Host final : public app_core::TCategory_Pane_Host {
 public:
  // The pane's work, data kind and category; nothing for a control that is no pane.
  app_core::TLink_Pane_Facts Pane_Facts(QWidget* pane) override;
  // The stored preference "Windows\New Window\" + the template's name; without one, true for a
  // template that some category entry opens and false for any other, except that the Strong's
  // and multipane Bible windows start false and the photo, map, timeline and interlinear windows
  // always start true. False for an index that names no template.
  bool New_Window_Flag(int32_t script_class) override;
  // The main window's page mode (a link then opens a window of its own).
  bool Page_Mode() override;
  bool Left_Panel_Anchored() override { return false; }
  // The works the start-up set-up made.
  int32_t Strongs_By_Verse_Work() override;
  int32_t Parsings_Work() override;
  // The tabbed arrangement's mark under which the next window opens into the right-hand panel.
  void Set_Right_Panel_Opening(bool opening) override;
  // The pane last worked in of the current tab's companion window (its main pane); before any,
  // the innermost pane showing the content pane's kind (a multipane window's Bible pane), else its
  // content pane.
  QWidget* Right_Panel_Pane() override;
  // The companion window's close query; it closes when it agrees. The window an open command has
  // just made (it holds the current content pane) is the companion already and stays.
  bool Close_Right_Panel_Window() override;
  // The pane's window becomes the current tab's companion (nothing without a current tab).
  void Set_Right_Panel_Window(QWidget* pane) override;
  // Lets go of the repaint freeze, lifts it and repaints the pane.
  void Repaint_Pane(QWidget* pane) override;
  // Without a popup panel: the open command opens the request in a window of its own; the pane
  // that became current, nullptr when none did.
  QWidget* Open_In_Popup_Panel(QWidget* window, int32_t command, const app_core::TOpen_Request& request) override;
  // The pane takes the relative size (percent) of its parent pane's height.
  void Relayout_In_Parent(QWidget* pane, int32_t relative_size) override;
  // The pane's popup panel shows the footnote, selected, and becomes the focus destination.
  QWidget* Open_Footnote_In_Popup(QWidget* pane, int32_t work, int32_t key) override;
};

// The preference that says whether a template opens a window of its own: its name
// ("Windows\New Window\" + the template's name; empty for an index that names no template), its
// value as New_Window_Flag answers it, and its storing among the program's options (the
// preferences dialog's "Window Crossreferences" boxes write it; the next open reads it).
std::string New_Window_Preference_Name(int32_t script_class);
bool Stored_New_Window_Flag(int32_t script_class);
void Store_New_Window_Flag(int32_t script_class, bool flag);

}  // namespace app_shell
