#include "testsupport/engine_env.h"

#include "engine_api/exceptions.h"
#include "engine_refs/sections.h"
#include "engine_store/engine_globals.h"
#include "kvpdm/pdm.h"
#include "fixture_canon.h"

Tengine_test_environment::Tengine_test_environment() {
  Tsection::initialize_tables();
  fixture::ensure_canon();
  Tdll_exception::clear();
  build_engine_globals();
  // The manager first opens the store that it chooses for the program (beside the test folder);
  // every test then keeps its settings in a store of its own inside its root.
  PersistentDataManager->chapter_count();
  PersistentDataManager->set_path(_root.native("VAK.DAT").c_str());
  Event_Logger = &logger;
}

Tengine_test_environment::~Tengine_test_environment() {
  Event_Logger = nullptr;
  free_engine_globals();
}
