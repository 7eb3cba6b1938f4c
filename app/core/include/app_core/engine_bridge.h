#pragma once
// The engine as the main program reaches it: the one place that binds the engine library.
//
// The library (kavrel.dll, loaded through the platform loader as libkavrel.so from the program's
// folder or its ../lib) is loaded on the first engine request; its export `creator` gives the
// engine root object (`Tcreator`), which is started with the program's logger and handed the
// works named on the command line. The binding moves through these states and never back:
//   0 not started, 1 loading the library, 2 library loaded, 3 `creator` obtained,
//   4 error-state object obtained, 5 engine initialised.
// A start that fails stays at the state it reached and is not tried again.
//
// A program or test that loads and starts the engine itself hands the root object over with
// Use_Engine instead; from then on Get_Engine answers it.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_render/render_interface.h"

class Tcreator;
class Tapi_base;

namespace app_core {

class TVLDR_Logger;

// Raised by every failure of the binding, with its message text.
class EApi : public std::runtime_error {
 public:
  explicit EApi(const std::string& message) : std::runtime_error(message) {}
};

// Raised by Get_Engine when no engine is there: the start failed earlier, the engine was taken
// back or unloaded. No engine call is ever made on nothing.
class ENo_Engine : public std::runtime_error {
 public:
  ENo_Engine() : std::runtime_error("The engine has not been started") {}
};

// The engine's render interface, which the program's renderers implement: the engine's own
// declaration of its thirty operations in its slot order.
using TRender_Interface = ::Trender_interface_api;

// The engine root object. Starts the engine when nothing has happened yet (Start_Engine, whose
// EApi passes through); raises ENo_Engine when there is no engine.
Tcreator& Get_Engine();
// Loads the library and starts the engine, at most once per process (later calls do nothing):
// the clean-shut-down marker and cache.dat, the library and its root object, the error-state
// object, the user name, the engine's start with Application_Logger, and the work named on the
// command line (see command_line_work.h). Raises EApi on failure.
void Start_Engine();
// Forgets the catalogue without freeing it (no entry releases engine objects after this), frees
// the library and forgets the engine. Nothing when no library is loaded.
void Unload_Engine();
// Hands over a root object that the caller loaded and started (nullptr takes it back): the
// binding counts as initialised and is not started by Get_Engine.
void Use_Engine(Tcreator* engine);
// Releases an engine object through its api_destroy; nothing for nullptr.
void Destroy_Engine_Object(Tapi_base* object);
// An engine object the caller owns, released through Destroy_Engine_Object when it goes.
struct Tengine_release {
  void operator()(Tapi_base* object) const { Destroy_Engine_Object(object); }
};
template <class Object>
using Tengine_owned = std::unique_ptr<Object, Tengine_release>;
// A new engine integer array holding the values in order; EApi when the engine cannot make one.
Tengine_owned<Tuint_array_api_base> Engine_Integer_Array(const std::vector<uint32_t>& values);

// The state of the binding and of the engine's last exception, 0..9, and its text:
//   0 "Out of bounds", 1 "Kavrel.DLL is corrupt", 2 "Invalid data", 3 "Fatal",
//   4 "Uninitialized data", 5 "I/O", 6 "Kavrel.DLL load failure: " (nothing substituted),
//   7 "" (no engine error), 8 "Invalid operation", 9 "Unknown"; any other "*** Unknown ***".
int32_t Engine_State();
// Whether the engine has been started and runs (asking it for an object then starts nothing).
bool Engine_Running();
std::string Engine_State_Text(int32_t code);
// The engine's error message as lines: its first character is the separator, and each piece
// between separators (the one after the last included) is a line. No lines when the engine has
// no error (type -1) or no error-state object. With clear the list is emptied first.
void Engine_Error_Lines(std::vector<std::string>& lines, bool clear);
// Clears the engine's error state when the error-state object exists.
void Clear_Engine_Exception();
// When the engine's last exception is a work found damaged on reading (invalid data, "The
// reference work FILE is damaged: section S, key K."): that line, and the error state is cleared.
// Otherwise empty, and the error state is left as it is.
std::string Take_Engine_Damage();

// Whether the clean-shut-down marker was missing at the start (cache.dat was then deleted).
bool Unclean_Start();
// The works the start handed to the engine's viewer ("," between them), "" when none.
const std::string& Command_Line_Works();

// The program's logger, made with buffering on.
TVLDR_Logger& Application_Logger();

// "Software\Larkmoor\Veldaro\Program Path" of the configuration store with "\" at its end;
// "C:\Program Files\Larkmoor\Veldaro 3.0\Program\" when it is empty.
std::string Configured_Program_Path();
// "Software\Larkmoor\Veldaro\Installation Path"; "C:\Program Files\Larkmoor\Veldaro 3.0" when
// it is empty.
std::string Configured_Installation_Path();

}  // namespace app_core
