#pragma once
// The engine bridge's record of the binding, shared by the bridge's own files.
#include <cstdint>
#include <string>

#include "platform/loader.h"

class Tcreator;
class Tdll_exception_api;

namespace app_core::bridge_detail {

// The binding's progress (see engine_bridge.h).
enum : uint8_t {
  NOT_STARTED = 0,
  LOADING_LIBRARY = 1,
  LIBRARY_LOADED = 2,
  CREATOR_OBTAINED = 3,
  ERROR_STATE_OBTAINED = 4,
  ENGINE_INITIALISED = 5,
};

struct Tbinding {
  uint8_t state = NOT_STARTED;
  platform::LibraryHandle library = nullptr;
  Tcreator* creator = nullptr;
  // The engine's error-state object, made by the engine for the bridge.
  Tdll_exception_api* exception = nullptr;
  bool unclean_start = false;
  // Set once the library is unloaded: the objects it made have lost their code.
  bool unloaded = false;
  std::string viewer_works;
};

// The one binding of the process.
Tbinding& binding();

}  // namespace app_core::bridge_detail
