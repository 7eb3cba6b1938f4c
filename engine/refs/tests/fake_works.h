#pragma once
// Installed works held in memory for the tests of generic references: two works, "KJV" (id 0)
// and "MHC" (id 1), with records at every key below 1000 of every section, and the name records,
// dictionary entries, verse ranges, outline titles and topic names the tests name. Registered
// for the life of the object.
#include <cstring>
#include <map>
#include <tuple>
#include <string>
#include <utility>

#include "engine_api/exceptions.h"
#include "engine_refs/installed_works.h"
#include "kvutil/strtable.h"

namespace refs_test {

class Fake_works : public Tinstalled_works {
 public:
  static constexpr uint32_t KEYS = 1000;

  Fake_works() { set_installed_works(this); }
  ~Fake_works() override {
    set_installed_works(nullptr);
    if (dictionary) dictionary->DestroySelf();
  }

  bool is_reference_work_valid(uint32_t id) override {
    return id < 2 || id == UNQUALIFIED_REFERENCE_WORK;
  }
  std::string short_name(uint32_t id) override {
    if (id >= 2) throw Xout_of_bounds("Invalid id.");
    return id == 0 ? "KJV" : "MHC";
  }
  bool has_data(uint32_t id, uint32_t, uint32_t key) override { return id < 2 && key < KEYS; }
  bool read(uint32_t id, uint32_t section, uint32_t key, void* buffer, uint32_t size) override {
    auto it = names.find({id, section, key});
    if (it == names.end()) return false;
    std::memcpy(buffer, it->second.data(), std::min<size_t>(size, it->second.size()));
    return true;
  }
  Tstrtable_base* string_table(uint32_t id, uint32_t section) override {
    return id == 1 && section == 6 ? dictionary : nullptr;
  }
  Tverse_range_base* key_to_verse_range(uint32_t id, uint32_t key) override {
    auto it = verse_ranges.find({id, key});
    return it == verse_ranges.end() ? nullptr : it->second;
  }
  bool outline_title(uint32_t id, uint32_t node, std::string& title) override {
    auto it = titles.find({id, node});
    if (it == titles.end()) return false;
    title = it->second;
    return true;
  }
  bool topic_name(uint32_t id, uint32_t topic, std::string& name) override {
    auto it = topics.find({id, topic});
    if (it == topics.end()) return false;
    name = it->second;
    return true;
  }

  // Name records by (work, section, key), stored with their bytes as given.
  std::map<std::tuple<uint32_t, uint32_t, uint32_t>, std::string> names;
  std::map<std::pair<uint32_t, uint32_t>, Tverse_range_base*> verse_ranges;
  std::map<std::pair<uint32_t, uint32_t>, std::string> titles;
  std::map<std::pair<uint32_t, uint32_t>, std::string> topics;
  // The dictionary entry table of work 1.
  Tstrtable_base* dictionary = nullptr;
};

}  // namespace refs_test
