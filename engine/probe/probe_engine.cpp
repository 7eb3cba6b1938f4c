// The probe's engine start-up.
#include "probe_engine.h"

#include "engine_links/register_links.h"
#include "engine_refs/startup.h"
#include "engine_render/range.h"
#include "engine_render/renderer.h"
#include "engine_render/style_settings.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/settings_work.h"

// The engine's objects are globals rather than members, so this ends them for the whole process.
// It also runs after a start() that returned false, which is why the early returns there free
// nothing themselves.
Tprobe_engine::~Tprobe_engine() { free_engine_globals(); }

bool Tprobe_engine::start(std::string& error, const std::string& store) {
  build_engine_globals();
  register_engine_links();
  if (!PersistentDataManager) {
    error = "the persistent data manager cannot be made";
    return false;
  }
  if (!store.empty()) {
    // The manager settles on its own store at its first use; the named one replaces it.
    PersistentDataManager->chapter_count();
    PersistentDataManager->set_path(store.c_str());
  }
  // This step is given the persistent data manager, so a store named by the caller has to be set
  // on it before this line.
  const TUEC started = initialize_references(PersistentDataManager);
  if (started.Code != 0) {
    error = "the installation's kavrel.dat cannot be read (error " + std::to_string(started.Facility) +
            "," + std::to_string(started.Code) + "); run vldr_setup";
    return false;
  }
  if (!make_shared_words()) {
    error = "kavrel.dat holds no shared words";
    return false;
  }
  set_style_settings(PersistentDataManager);
  Trange::initialize();

  if (install_memory_settings_work() == NO_REFERENCE_WORK) {
    error = "the settings work cannot be registered";
    return false;
  }
  return true;
}

// Hands out the global itself, not a copy, so the pointer must not be used once this object is
// destroyed.
Ishared* Tprobe_engine::shared_words() const { return SharedWords; }

Tuint_converter_base* Tprobe_engine::converter() const { return UintConverter; }

Treference_work Tprobe_engine::install(const std::string& file) const {
  Treference_work work;
  // The handle is filled in through the pointer. A failed open is not reported in any other way,
  // so callers must test the handle they get back.
  ReferenceWorkManager->install(file.c_str(), &work, false, nullptr, nullptr, 0);
  return work;
}
