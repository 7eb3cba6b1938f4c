#pragma once
// The information panel: a pane that shows information about the current reference and has no
// commands of its own. Every command it receives goes on to the pane the user works in:
//   - the global commands (156 to 499) run as global commands at once;
//   - of any other code, the command number (code mod 500) Script_Done, Script_Defocus,
//     Script_Sibling_Focus_Change, Script_Finalization, Script_Reset_Current_Context,
//     Script_Reload_All, Script_Reload_RSK and Script_Window_Child_Focus_Notification are ignored,
//     and Script_Close_Window sets the panel's close action to free; Script_Properties shows the
//     program's popup menu at the mouse: the view menu made anew for the panel with only its
//     text and help items (menu categories 1 and 4), its commands going to the panel;
//   - any other command goes to the first pane, from the current pane outward through its
//     parents, that has a script name and belongs to the command's block (its template's base or
//     its parent template's base) or receives a built-in command (below 156); without one, to the
//     first such pane of the block found depth-first inside the panel's window; a built-in
//     command nobody takes is dropped, any other number runs as the global command (-1, code).
#include <cstdint>

#include "app_script/pane_control.h"

namespace app_shell {

inline constexpr int32_t INFO_PANEL_HELP_CONTEXT = 6600;

class TInfo_Panel : public app_script::TVLDR_Control {
 public:
  explicit TInfo_Panel(QWidget* owner = nullptr) : TVLDR_Control(owner) {}

  void Send_Command(int32_t code, app_script::TScript_Cell& cell) override;
  using TVLDR_Control::Send_Command;
  // The pane's own initialisation (Script_Init sent to itself as a pane), then its help context.
  void Initialize();

  // The pane a command of that code goes to (above); nullptr when none takes it.
  app_script::TVLDR_Control* Command_Target(int32_t code);
  // Script_Properties (above); false when there is no menu to show.
  bool Show_View_Menu();
};

}  // namespace app_shell
