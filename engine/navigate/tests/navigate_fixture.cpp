/*
 * Fills a work held in memory with general data, installs it in the manager, and lets tests write
 * and read records as code vectors.
 */
#include "navigate_fixture.h"

#include "engine_store/record_values.h"

namespace navigate_test {

Installed_work::Installed_work(const std::string& name, const std::string& short_name)
    : work(new Tmemory_reference_work(name)) {
  work->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "The " + short_name);
  work->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, short_name);
  work->put(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, std::string("\x04\x00\x00", 3));
  // The general data is already in place when the manager takes the work; the id it returns then
  // opens the handle.
  id = ReferenceWorkManager->load_cache(work, name.c_str());
  handle = Treference_work(id);
}

std::vector<uint32_t> Installed_work::codes(uint32_t section, uint32_t key) const {
  Tscoped_blob blob;
  // A failed read gives an empty vector.
  if (!work->read(section, key, blob.get())) return {};
  return decode_codes(blob.get());
}

void Installed_work::put_codes(uint32_t section, uint32_t key,
                               const std::vector<uint32_t>& values) {
  work->put(section, key, encode_codes(values));
}

}  // namespace navigate_test
