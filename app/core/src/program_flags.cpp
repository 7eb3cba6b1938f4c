#include "app_core/program_flags.h"

namespace app_core {

bool Shutting_Down = false;
bool Modal_Dialog_Active = false;
bool Driven_By_Automation = false;
bool Menu_Bar_Redraw_Pending = false;

}  // namespace app_core
