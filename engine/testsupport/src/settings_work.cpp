/*
 * Builds a small settings work in memory, with its names and three text types, registers it with
 * the reference work manager and makes it the global settings work.
 */
#include "testsupport/settings_work.h"

#include <string>

#include "engine_render/text_type.h"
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
  // The name goes in first because its index in the table is the number under which the record is
  // stored.
  Tstrtable_base* names = work->string_table(SECTION_TEXT_TYPE_NAMES);
  names->add(name);
  work->put(SECTION_TEXT_TYPES, names->index(name),
            std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
  blob->DestroySelf();
}

}  // namespace

uint32_t install_memory_settings_work() {
  auto* settings = new Tmemory_reference_work("Settings.KDR");
  settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
  settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
  add_text_type(settings, "Normal", nullptr);
  add_text_type(settings, "GREEK", "VLDR Greek");
  add_text_type(settings, "HEBREW", "VLDR Hebrew");
  const uint32_t id = ReferenceWorkManager->load_cache(settings, "Settings.KDR");
  // On failure the work is deleted here and the global stays as it was; after success it must not
  // be deleted here.
  if (id == NO_REFERENCE_WORK) {
    delete settings;
    return id;
  }
  *SettingsReferenceWork = Treference_work(id);
  return id;
}
