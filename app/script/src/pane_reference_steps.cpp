// The built-in part of Script_Set_Reference_Work.
#include "app_core/application_errors.h"
#include "app_core/program_globals.h"
#include "app_script/pane_control.h"
#include "foundation/message_table.h"

namespace app_script {

void TVLDR_Control::Set_Reference_Work_Command() {
  // A missing work box is only logged, and only under Classic_UI; the key change and the content
  // commands follow in either case.
  if (app_core::Classic_UI && Work_Box() == nullptr) app_core::Log_Error(foundation::Msg_Executing_Set_Reference_Work_With_438());
  Send_Key_Changed(true);
  Update_Content_Commands();
}

}  // namespace app_script
