#include "engine_store/manager_works.h"

#include "engine_api/exceptions.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/node_titles.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"

namespace {

// Every answer goes to the manager of the moment; without one only the unqualified work exists.
class Tmanager_works final : public Tinstalled_works {
 public:
  bool is_reference_work_valid(uint32_t id) override {
    return ReferenceWorkManager ? ReferenceWorkManager->is_reference_work_valid(id)
                                : id == UNQUALIFIED_REFERENCE_WORK;
  }
  std::string short_name(uint32_t id) override {
    if (!ReferenceWorkManager) throw Xout_of_bounds("Invalid id.");
    return ReferenceWorkManager->short_name(id);
  }
  bool has_data(uint32_t id, uint32_t section, uint32_t key) override {
    return Treference_work(id).has_data(section, key);
  }
  bool read(uint32_t id, uint32_t section, uint32_t key, void* buffer, uint32_t size) override {
    return Treference_work(id).read(section, key, buffer, size);
  }
  Tstrtable_base* string_table(uint32_t id, uint32_t section) override {
    return Treference_work(id).string_table(section);
  }
  Tverse_range_base* key_to_verse_range(uint32_t id, uint32_t key) override {
    return Treference_work(id).key_to_verse_range(key);
  }
  bool outline_title(uint32_t id, uint32_t node, std::string& title) override {
    Treference_work work(id);
    return node_title(&work, SECTION_OUTLINE_NODES, SECTION_OUTLINE_TITLES, GD_OUTLINE_TITLES,
                      node, title);
  }
  bool topic_name(uint32_t, uint32_t, std::string&) override { return false; }
};

}  // namespace

Tinstalled_works& manager_works() {
  static Tmanager_works works;
  return works;
}
