#pragma once
// The engine as the main program reaches it: the engine root object (`Tcreator`) of the run and
// the release of engine objects. The program's start hands the root object over once the engine
// library has been loaded and started (Use_Engine); from then on Get_Engine answers it. Asking
// before that raises: no engine call is ever made on nothing.
#include <stdexcept>

class Tcreator;
class Tapi_base;

namespace app_core {

// Raised by Get_Engine when no engine has been handed over.
class ENo_Engine : public std::runtime_error {
 public:
  ENo_Engine() : std::runtime_error("The engine has not been started") {}
};

// The engine root object; raises ENo_Engine before one was handed over.
Tcreator& Get_Engine();
// Hands the engine root object over (nullptr takes it back, as the engine is unloaded).
void Use_Engine(Tcreator* engine);
// Releases an engine object through its api_destroy; nothing for nullptr.
void Destroy_Engine_Object(Tapi_base* object);

}  // namespace app_core
