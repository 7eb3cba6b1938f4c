// How paragraph and text types reach their works.
#include "engine_render/style_type.h"

#include <cstring>

#include "engine_api/exceptions.h"
#include "engine_render/style_settings.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"

namespace style_types {

Tstrtable_base* names(const Treference_work& work, uint32_t section) {
  if (!work.is_valid()) return nullptr;
  return work.string_table(section);
}

// Gives NO_TYPE_KEY for an invalid work, a missing table, an empty name or a name not listed. The
// result of index() counts only once has_index confirms it.
uint32_t key_of(const Treference_work& work, uint32_t section, const std::string& name) {
  Tstrtable_base* table = names(work, section);
  if (!table || name.empty()) return NO_TYPE_KEY;
  const uint32_t key = table->index(name.c_str());
  return table->has_index(key) ? key : NO_TYPE_KEY;
}

// An empty string stands for a missing table, a key out of the table or a null text alike.
std::string name_at(const Treference_work& work, uint32_t section, uint32_t key) {
  Tstrtable_base* table = names(work, section);
  if (!table || !table->has_index(key)) return "";
  const char* text = (*table)[key];
  return text ? text : "";
}

// A work without the table counts as 0 names, which keeps the bounds of the based-on walks usable.
uint32_t name_count(const Treference_work& work, uint32_t section) {
  Tstrtable_base* table = names(work, section);
  return table ? table->count() : 0;
}

bool read(const Treference_work& work, uint32_t section, uint32_t key, Tblob_base* blob) {
  return work.is_valid() && work.read(section, key, blob);
}

// Without a settings work this is an invalid handle, on which lookups by name find nothing, so
// callers need no test of their own.
Treference_work settings_work() {
  return SettingsReferenceWork ? *SettingsReferenceWork : Treference_work(NO_REFERENCE_WORK);
}

bool publisher_view(const Treference_work& work) {
  return ReferenceWorkManager && ReferenceWorkManager->get_publisher_view(work.id());
}

bool advanced_display_setup() {
  // PersistentDataManager comes first; the manager of the style settings is asked only when there
  // is none.
  Tpersistent_data_manager_base* pdm = PersistentDataManager ? PersistentDataManager : style_settings();
  return pdm && pdm->advanced_display_setup();
}

void flush_names(const Treference_work& work) {
  if (!work.is_valid() || work.is_static()) return;
  try {
    work.flush_string_tables();
  } catch (const Xio&) {
    // A work that keeps its tables in memory has nothing to flush.
  }
}

bool same_bytes(const Tblob_base* a, const Tblob_base* b) {
  // Two empty blobs are equal without their buffers being looked at.
  return a->size() == b->size() &&
         (a->size() == 0 || std::memcmp(a->get_buffer(), b->get_buffer(), a->size()) == 0);
}

// Throws rather than return an empty holder, so callers use the blob untested.
Tblob_holder new_blob() {
  Tblob_base* blob = _create_blob(0, 1024);
  if (!blob) throw Xfatal("A type cannot make a blob");
  return Tblob_holder(blob);
}

}  // namespace style_types
