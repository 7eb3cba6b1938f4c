// Static works registered at the start from the cache's registration record and opened when first
// used. The record is the cache's for the file as it stands (same size and last-write time) and
// was kept when the work was last opened and registered whole, so the start registers the work
// under the names, engine version, type names and topic count that opening it would give.

#include <memory>

#include "engine_api/exceptions.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "kvutil/strtable.h"
#include "platform/paths.h"
#include "section_ids/section_ids.h"

namespace {

std::string text_item(Tabstract_reference_work_base& work, uint32_t item) {
  Tscoped_blob blob;
  return work.read(SECTION_GENERAL_DATA, item, blob.get()) ? blob.text() : std::string();
}

std::vector<std::string> names_of(Tabstract_reference_work_base& work, uint32_t section) {
  std::vector<std::string> out;
  if (Tstrtable_base* table = work.string_table(section))
    for (uint32_t i = 0; i < table->count(); ++i) out.emplace_back((*table)[i]);
  return out;
}

}  // namespace

bool Treference_work_manager::register_unopened(const std::string& file,
                                                const std::string& presearch) {
  auto registration = std::make_shared<Twork_registration>();
  if (!Cache) return false;
  std::string canonical;
  uint32_t stamp[3];
  if (Cache->folder_stamp(file, canonical, stamp) ? !Cache->registration(canonical, stamp, *registration)
                                                : !Cache->registration(file.c_str(), *registration))
    return false;
  Treference_work_data e;
  e.file_name = file;
  e.is_static_ref_work = true;
  e.open = false;
  e.registration = registration;
  e.presearch_file = presearch;
  // Refused or registered, the file is dealt with as the opened work would have been.
  register_entry(e, registration->full_name, registration->short_name,
                 registration->has_required, registration->required);
  return true;
}

void Treference_work_manager::open_registered(uint32_t id) {
  Treference_work_data& e = ref_work_data[id];
  if (!e.refusal.empty()) throw Xinvalid_data(e.refusal);
  std::unique_ptr<Tstatic_reference_work> work(
      e.presearch_file.empty()
          ? new Tstatic_reference_work(e.file_name.c_str())
          : new Tstatic_reference_work(e.file_name.c_str(), e.presearch_file.c_str()));
  std::string reason;
  if (work->get_last_error().Code != 0) {
    reason = UNREADABLE_STATIC_WORK;
  } else {
    try {
      // A file put in place of the listed one since the start is not taken for it.
      if (text_item(*work, GD_FULL_NAME) != e.registration->full_name ||
          text_item(*work, GD_SHORT_NAME) != e.registration->short_name)
        reason = "The file changed after the start: it no longer holds the work listed under its name.";
    } catch (const Xinvalid_data&) {
      reason = UNREADABLE_STATIC_WORK;
    }
  }
  if (!reason.empty()) {
    // Reported as the start reports a work it leaves out, once; each use raises.
    file_open_error(reason, e.file_name);
    e.refusal = platform::resolve_path(e.file_name) + ": " + reason;
    throw Xinvalid_data(e.refusal);
  }
  e.rw = work.release();
  e.open = true;
  e.registration.reset();
}

void Treference_work_manager::keep_registration(uint32_t id) {
  if (!Cache) return;
  auto* work = static_cast<Tstatic_reference_work*>(ref_work_data[id].rw);
  if (!work || work->get_cache_id() == NO_KEY) return;
  Twork_registration r;
  try {
    r.full_name = text_item(*work, GD_FULL_NAME);
    r.short_name = text_item(*work, GD_SHORT_NAME);
    r.has_required = work->data_size(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED) >= 3 &&
                     work->read(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, r.required, 3);
    Tstrtable_base* topics = work->string_table(SECTION_TOPIC_NAMES);
    r.topic_names = topics ? topics->count() : 0;
    r.text_types = names_of(*work, SECTION_TEXT_TYPE_NAMES);
    r.paragraph_types = names_of(*work, SECTION_PARAGRAPH_TYPE_NAMES);
  } catch (const Xinvalid_data&) {
    // A work whose tables cannot be read is opened at every start, where the damage shows.
    return;
  }
  Cache->keep_registration(work->get_cache_id(), r);
}

bool Treference_work_manager::listed_without_topics(uint32_t id) const {
  return id < ref_work_data.size() && !ref_work_data[id].open &&
         ref_work_data[id].registration && ref_work_data[id].registration->topic_names == 0;
}

bool Treference_work_manager::types_known_unopened(uint32_t id) {
  if (id >= ref_work_data.size() || ref_work_data[id].open || !SettingsReferenceWork) return false;
  const Twork_registration& r = *ref_work_data[id].registration;
  const Treference_work settings = *SettingsReferenceWork;
  for (const auto& [section, names] : {std::pair{SECTION_TEXT_TYPE_NAMES, &r.text_types},
                                       std::pair{SECTION_PARAGRAPH_TYPE_NAMES, &r.paragraph_types}}) {
    if (names->empty()) continue;
    // Without the settings' table the types are not compared at all.
    Tstrtable_base* known = settings.string_table(section);
    if (!known) continue;
    for (const std::string& name : *names)
      if (!known->includes(name.c_str())) return false;
  }
  return true;
}
