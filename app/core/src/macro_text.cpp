#include "app_core/macro_text.h"

namespace app_core {

namespace {
TMacro_Text_Runner* registered_runner = nullptr;

TMacro_Text_Runner& Runner() {
  if (!registered_runner) throw EMacro_Text_Runner_Missing();
  return *registered_runner;
}
}  // namespace

TMacro_Text_Runner* Set_Macro_Text_Runner(TMacro_Text_Runner* runner) {
  TMacro_Text_Runner* before = registered_runner;
  registered_runner = runner;
  return before;
}

std::string Execute_Macro_Text(const std::string& text, TMacro_Origin origin) {
  return Runner().Run_Text(text, origin);
}

std::string Execute_Open_Values(const TOpen_Values& values) { return Runner().Run_Open(values); }

}  // namespace app_core
