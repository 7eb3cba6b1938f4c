// Topic records are outside input: alias and include records, the global ids of item 8 and the
// key lists of items 25 to 28 hold any bytes, and the topic interface and the topic database
// read them without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "atd/topic_database.h"
#include "engine_api/exceptions.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "fuzz_engine.h"
#include "kvtopic/topics.h"
#include "platform/loader.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

// A cache that hands out a topic-name database of its own.
class Names_only : public Tcache_base {
 public:
  Names_only() {
    library = platform::load_library("atd.dll");
    if (auto create = platform::get_proc<TCreate_Topic_DB>(library, "Create_DB")) names = create();
  }
  void DestroySelf() override {}
  void get_topic_info(TTopic_Database*& database, uint32_t& last_seeded) override {
    database = names;
    last_seeded = 0xFFFFFFFFu;
  }
  bool is_valid(uint32_t) override { return false; }
  bool read(uint32_t, uint32_t, uint32_t, Tblob_base*) override { return false; }
  bool read(uint32_t, uint32_t, uint32_t, void*, uint32_t) override { return false; }
  uint32_t size(uint32_t, uint32_t, uint32_t) override { return 0; }
  platform::LibraryHandle library = nullptr;
  TTopic_Database* names = nullptr;
};

Tengine_test_environment* env = nullptr;
Names_only* cache = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  env = start_engine_for_fuzzing("topic_fuzzer");
  cache = new Names_only();
  if (!cache->names) stop_fuzzing("topic_fuzzer", "libatd.so made no topic-name database");
  return 0;
}

// The input: a byte choosing the record (37, 38, item 8, 25, 26 or 28) and a key, then the
// record's bytes, repeated; three topic names are always there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReferenceWorkManager->close_all_reference_works();
  auto* work = new Tmemory_reference_work();
  for (const char* name : {"ONE", "TWO", "THREE"}) work->string_table(SECTION_TOPIC_NAMES)->add(name);
  static const uint32_t places[][2] = {{SECTION_TOPIC_EQUALITY, 0}, {SECTION_TOPIC_INCLUDES, 0},
                                       {SECTION_GENERAL_DATA, GD_GLOBAL_TOPIC_IDS},
                                       {SECTION_GENERAL_DATA, GD_TOPIC_EQUALITY_KEYS},
                                       {SECTION_GENERAL_DATA, GD_TOPIC_INCLUDE_KEYS},
                                       {SECTION_GENERAL_DATA, GD_TOPIC_TEXT_KEYS}};
  for (size_t at = 0; at + 3 <= size;) {
    const auto& place = places[data[at] % 6];
    const uint32_t key = place[0] == SECTION_GENERAL_DATA ? place[1] : data[at + 1] % 4;
    const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
    work->put(place[0], key, std::string(reinterpret_cast<const char*>(data + at + 3), length));
    at += 3 + length;
  }
  if (ReferenceWorkManager->load_cache(work, "topics.kdr") == NO_REFERENCE_WORK) {
    delete work;
    return 0;
  }
  Treference_work handle(0);
  try {
    Ttopic_database_base* database = _create_topicdb(cache, ReferenceWorkManager, UintConverter);
    database->initialize();
    database->install(&handle);
    Ttopic_list_base* list = _create_topiclst_topicid(0, database);
    list->add_aliases_and_includes();
    list->intersect(&handle);
    Ttopic_interface_base* topics = _create_topicint(&handle, UintConverter, database);
    for (uint32_t t = 0; t < 4; ++t) {
      Tnumeric_array_base* out = nullptr;
      topics->get_aliases(t, out);
      topics->get_includes(t, out);
      if (out) out->DestroySelf();
    }
    Tnumeric_array_base* ids = nullptr;
    topics->get_global_ids(ids);
    if (ids) ids->DestroySelf();
    topics->DestroySelf();
    list->DestroySelf();
    database->DestroySelf();
  } catch (const Xlarkmoor&) {
  }
  return 0;
}
