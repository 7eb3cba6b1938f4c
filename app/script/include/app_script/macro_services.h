#pragma once
// The script layer's part of the core's macro services: the runner of macro texts
// (app_core/macro_text.h) and the host that runs a template's open command for
// Open_Reference_Work (app_core/open_reference_work.h). The program installs both at start.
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
};

// Registers the program's one TMacro_Services with the core; Remove_Macro_Services takes it back.
void Install_Macro_Services();
void Remove_Macro_Services();

}  // namespace app_script
