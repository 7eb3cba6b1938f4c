#include "app_core/program_flags.h"

namespace app_core {

bool Shutting_Down = false;
bool Modal_Dialog_Active = false;

}  // namespace app_core
