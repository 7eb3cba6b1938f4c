// The node records and the title list of an outline are outside input: whatever they hold, every
// tree operation answers, and a walk with get_next from the root or with get_prior from the last
// node ends within as many steps as there are records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine_navigate/outline_interface.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "fuzz_engine.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {
Tengine_test_environment* env = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  env = start_engine_for_fuzzing("tree_fuzzer");
  return 0;
}

// Input: records, each a key byte, a length byte and that many bytes; key 255 is the title list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* work = new Tmemory_reference_work("C:\\Works\\Fuzz.kdr");
  work->string_table(SECTION_OUTLINE_TITLES)->add("A");
  work->string_table(SECTION_OUTLINE_TITLES)->add("B");
  uint32_t records = 0;
  for (size_t i = 0; i + 2 <= size;) {
    const uint8_t key = data[i];
    const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
    const std::string bytes(reinterpret_cast<const char*>(data + i + 2), length);
    if (key == 255)
      work->put(SECTION_GENERAL_DATA, GD_OUTLINE_TITLES, bytes);
    else
      work->put(SECTION_OUTLINE_NODES, key, bytes), ++records;
    i += 2 + length;
  }
  const uint32_t id = ReferenceWorkManager->load_cache(work, "C:\\Works\\Fuzz.kdr");
  if (id == NO_REFERENCE_WORK) {
    delete work;
    return 0;
  }
  Treference_work handle(id);
  {
    Toutline_interface outline(&handle);
    uint32_t steps = 0;
    for (uint32_t n = 0; outline.get_next(n, n);)
      if (++steps > records) std::abort();
    steps = 0;
    for (uint32_t n = outline.last(); n != NO_KEY && outline.get_prior(n, n);)
      if (++steps > records + 1) std::abort();
    for (uint32_t k = 0; k < 256; ++k) {
      char* text = nullptr;
      if (outline.get_path(k, text)) delete[] text;
      uint32_t level = 0;
      outline.get_level(k, level);
      outline.api_path_size(k);
      outline.api_title_size(k);
    }
    outline.force_id("\\A\\B\\C");
    outline.create_xref("\\A\\B");
    uint32_t node = 0;
    const uint32_t first_xref = 0;
    outline.get_xref_id(first_xref, node);
  }
  ReferenceWorkManager->close_all_reference_works();
  return 0;
}
