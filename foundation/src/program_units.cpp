// The order in which the main program's own units start and end.
#include "foundation/program_units.h"

#include "foundation/error_file.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"

namespace foundation {

bool Program_Units_Start() {
  Open_VAK();
  if (!Initialize_Startup()) return false;
  Message_Table_Initialize_Unit();
  Create_Error_Log();
  Fill_Kind_Nouns();
  return true;
}

void Program_Units_Stop() {
  Clear_Kind_Nouns();
  Error_Log_Finalize_Unit();
  Message_Table_Finalize_Unit();
  Finalize_Startup();
  Close_VAK();
}

}  // namespace foundation
