#pragma once
// The script layer's part of the core's macro services: the runner of macro texts
// (app_core/macro_text.h) and the host that runs a template's open command for
// Open_Reference_Work (app_core/open_reference_work.h). The program installs both at start.
#include <QWidget>

#include "app_core/macro_text.h"
#include "app_core/open_reference_work.h"

namespace app_script {

// Each text runs in a command source of its own (TMacro_Command_Interface), with INCLUDE and
// LAUNCH only for the user's own macros; the OPEN values run as one OPEN statement.
class TMacro_Services final : public app_core::TMacro_Text_Runner, public app_core::TOpen_Command_Host {
 public:
  std::string Run_Text(const std::string& text, app_core::TMacro_Origin origin) override;
  std::string Run_Open(const app_core::TOpen_Values& values) override;
  // Runs global command number with a TScript_Open_Record of the request that names no target
  // pane; a pane took it when there is a current pane afterwards.
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) override;
  // Puts the caret of the current content pane's editor at the place (Put_Caret_Place).
  void Place_Caret(int32_t position, int32_t offset) override;
};

// The caret's place in a pane's editor as a bookmark keeps it: the position is the caret's
// place in the editor's text, the offset the low 16 bits of its place within its paragraph.
// False (and 0, 0) when the pane's content is no editor.
bool Caret_Place(QWidget* pane, int32_t& position, int32_t& offset);
// Moves the caret of the pane's editor to a kept position and shows it; false when the pane's
// content is no editor.
bool Put_Caret_Place(QWidget* pane, int32_t position, int32_t offset);

// Registers the program's one TMacro_Services with the core; Remove_Macro_Services takes it back.
void Install_Macro_Services();
void Remove_Macro_Services();

}  // namespace app_script
