// The probe's engine start-up.
#include "probe_engine.h"

#include "engine_refs/startup.h"
#include "engine_render/range.h"
#include "engine_render/renderer.h"
#include "engine_render/style_settings.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/memory_work.h"

namespace {

void add_text_type(Tmemory_reference_work* work, const char* name, const char* font) {
  Ttext_type type;
  if (font) type.set_font(font);
  Tblob_base* blob = _create_blob(0, 64);
  type.store(blob);
  Tstrtable_base* names = work->string_table(SECTION_TEXT_TYPE_NAMES);
  names->add(name);
  work->put(SECTION_TEXT_TYPES, names->index(name),
            std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
  blob->DestroySelf();
}

}  // namespace

Tprobe_engine::~Tprobe_engine() { free_engine_globals(); }

bool Tprobe_engine::start(std::string& error) {
  build_engine_globals();
  if (!PersistentDataManager) {
    error = "the persistent data manager cannot be made";
    return false;
  }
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
  record_renderer = &render_record;

  auto* settings = new Tmemory_reference_work("Settings.KDR");
  settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
  settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
  add_text_type(settings, "Normal", nullptr);
  add_text_type(settings, "GREEK", "VLDR Greek");
  add_text_type(settings, "HEBREW", "VLDR Hebrew");
  const uint32_t id = ReferenceWorkManager->load_cache(settings, "Settings.KDR");
  if (id == NO_REFERENCE_WORK) {
    delete settings;
    error = "the settings work cannot be registered";
    return false;
  }
  *SettingsReferenceWork = Treference_work(id);
  return true;
}

Ishared* Tprobe_engine::shared_words() const { return SharedWords; }

Tuint_converter_base* Tprobe_engine::converter() const { return UintConverter; }

Treference_work Tprobe_engine::install(const std::string& file) const {
  Treference_work work;
  ReferenceWorkManager->install(file.c_str(), &work, false, nullptr, nullptr, 0);
  return work;
}
