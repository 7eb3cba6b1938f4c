// cache.dat is outside input: whatever records a cache.dat holds, the cache either uses them or
// makes the file anew, and the static work it serves still opens and reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/static_reference_work.h"
#include "fuzz_engine.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/loader.h"
#include "testsupport/engine_env.h"

namespace {

Tengine_test_environment* env = nullptr;
std::string work_file;
std::string index_file;
TOpen_DB open_kvx = nullptr;
TCreate_DB create_kvx = nullptr;

// A small static work: the header of 89 empty sections and section 10 with item 33 = 4.0.0.
std::string small_work() {
  std::string general;
  platform::append_le32(general, 35);  // 34 keys + 1
  for (uint32_t k = 0; k < 34; ++k) platform::append_le32(general, k < 33 ? 0 : 3);
  general += std::string("\4\0\0", 3);
  std::string file;
  platform::append_le32(file, 90);
  for (uint32_t s = 0; s < 89; ++s) platform::append_le32(file, s < 10 ? 0 : uint32_t(general.size()));
  return file + general + std::string(32, '\0');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every run frees and builds the engine's objects again; the libraries they load stay loaded.
  env = start_engine_for_fuzzing("cache_fuzzer");
  work_file = env->works() + "/small.KSR";
  platform::write_whole_file(work_file, small_work());
  // Its search index: an empty blob array (no build marker), which opens and is refused after its
  // index scan, so that each run reads the index-scan record and writes it.
  index_file = env->works() + "/small.KIX";
  platform::write_whole_file(index_file, std::string(8, '\0'));
  platform::LibraryHandle kvx = platform::load_library("Kvx.DLL");
  open_kvx = platform::get_proc<TOpen_DB>(kvx, OPEN_DB_EXPORT);
  create_kvx = platform::get_proc<TCreate_DB>(kvx, CREATE_DB_EXPORT);
  if (!open_kvx || !create_kvx) stop_fuzzing("cache_fuzzer", "libkvx.so has no database exports");
  return 0;
}

// The input is a run of records: section (1 byte), key (1 byte), length (1 byte), bytes. A key
// byte with its high bit set names an entry's record past the item keys: 0x10000 (registration)
// when its low bit is 0, else 0x10001 (index scan).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  env->free_globals();
  const std::string cache = env->works() + "/cache.dat";
  platform::delete_file(cache);
  TUEC status{0, 0};
  create_kvx(&status, cache.c_str(), 0);
  TKavrel_DB* db = open_kvx(cache.c_str(), 0, &status);
  if (!db) return 0;
  if (status.Code == 0) {
    const std::string clean = word_bytes({0xFFFFFFFFu}), version = word_bytes({100});
    db->Add(0, 8, clean.data(), 4);
    db->Add(0, 9, version.data(), 4);
    for (size_t at = 0; at + 3 <= size;) {
      const int32_t section = data[at] % 4;
      const int32_t key = data[at + 1] & 0x80 ? 0x10000 + (data[at + 1] & 1) : data[at + 1] % 32;
      const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
      db->Add(section, key, data + at + 3, int32_t(length));
      db->Update(section, key, data + at + 3, int32_t(length));
      at += 3 + length;
    }
  }
  db->Terminate();
  env->build_globals();
  try {
    Tstatic_reference_work work(work_file.c_str(), index_file.c_str());
    work.has_presearch_data();
    Tscoped_blob blob;
    work.read(SECTION_GENERAL_DATA, 21, blob.get());
    work.read(SECTION_GENERAL_DATA, 8, blob.get());
    TTopic_Database* names = nullptr;
    uint32_t last = 0;
    Cache->get_topic_info(names, last);
    for (uint32_t i = 0; names && i < names->Count() && i < 64; ++i) names->Fast_Get_ID(i)->Get_Name();
  } catch (const Xlarkmoor&) {
  }
  return 0;
}
