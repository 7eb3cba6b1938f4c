// Loading and unloading the engine library. This unit is linked last into the library, so its
// object is made after every other static object of the engine and goes before any of them.
#include "engine_api/exceptions.h"
#include "engine_links/register_links.h"
#include "engine_store/engine_globals.h"

namespace {

struct Tengine_load {
  Tengine_load() {
    // Attaching the library clears the engine's error state.
    Tdll_exception::clear();
    build_engine_globals();
    register_engine_links();
  }
  ~Tengine_load() { free_engine_globals(); }
};

const Tengine_load engine_load;

}  // namespace
