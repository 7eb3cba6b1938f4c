// The engine's state and error lines as the bridge reads them from the binding and the engine's
// error-state object.
#include "app_core/engine_bridge.h"
#include "binding.h"
#include "engine_api/exceptions.h"
#include "foundation/message_table.h"

namespace app_core {

using bridge_detail::binding;
using bridge_detail::Tbinding;

bool Engine_Running() { return binding().state == bridge_detail::ENGINE_INITIALISED; }

int32_t Engine_State() {
  const Tbinding& b = binding();
  switch (b.state) {
    case bridge_detail::NOT_STARTED:
      return 7;
    case bridge_detail::LOADING_LIBRARY:
      return 6;
    case bridge_detail::LIBRARY_LOADED:
      return 1;
    case bridge_detail::CREATOR_OBTAINED:
    case bridge_detail::ERROR_STATE_OBTAINED:
    case bridge_detail::ENGINE_INITIALISED:
      break;
    default:
      return 9;
  }
  switch (b.exception ? b.exception->exception_type() : ENGINE_ERROR_NONE) {
    case ENGINE_ERROR_NONE:
      return 7;
    case ENGINE_ERROR_GENERAL:
      return 9;
    case ENGINE_ERROR_FATAL:
      return 3;
    case ENGINE_ERROR_INVALID_DATA:
      return 2;
    case ENGINE_ERROR_INVALID_OPERATION:
      return 8;
    case ENGINE_ERROR_IO:
      return 5;
    case ENGINE_ERROR_OUT_OF_BOUNDS:
      return 0;
    case 6:
      return 4;
    default:
      return 9;
  }
}

std::string Engine_State_Text(int32_t code) {
  switch (code % 128) {
    case 0:
      return foundation::Msg_Out_Of_Bounds_4();
    case 1:
      return foundation::Msg_Kavrel_DLL_Is_Corrupt_2();
    case 2:
      return foundation::Msg_Invalid_Data_5();
    case 3:
      return foundation::Msg_Fatal_6();
    case 4:
      return foundation::Msg_Uninitialized_Data_7();
    case 5:
      return foundation::Msg_I_O_8();
    case 6:
      return foundation::Substitute_1(foundation::Msg_Kavrel_DLL_Load_Failure_1(), "");
    case 7:
      return foundation::Msg_9();
    case 8:
      return foundation::Msg_Invalid_Operation_10();
    case 9:
      return foundation::Msg_Unknown_11();
    default:
      return foundation::Msg_Unknown_12();
  }
}

void Engine_Error_Lines(std::vector<std::string>& lines, bool clear) {
  if (clear) lines.clear();
  Tdll_exception_api* exception = binding().exception;
  if (!exception || exception->exception_type() == ENGINE_ERROR_NONE) return;
  const char* message = exception->error_message();
  const std::string text = message ? message : "";
  if (text.empty()) return;
  const char separator = text[0];
  for (size_t start = 1;;) {
    const size_t end = text.find(separator, start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string Take_Engine_Damage() {
  Tdll_exception_api* exception = binding().exception;
  if (!exception || exception->exception_type() != ENGINE_ERROR_INVALID_DATA) return std::string();
  std::vector<std::string> lines;
  Engine_Error_Lines(lines, true);
  for (const std::string& line : lines)
    if (line.starts_with("The reference work ") && line.find(" is damaged: ") != std::string::npos) {
      exception->clear();
      return line;
    }
  return std::string();
}

void Clear_Engine_Exception() {
  if (Tdll_exception_api* exception = binding().exception) exception->clear();
}

}  // namespace app_core
