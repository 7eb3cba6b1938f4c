// A .KSR file is outside input: any bytes either open as a static work that reads within the file
// or are refused; the header, the section images and the string tables are all taken from them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_store/record_values.h"
#include "engine_store/static_reference_work.h"
#include "fuzz_engine.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

Tengine_test_environment* env = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  env = start_engine_for_fuzzing("ksr_fuzzer");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = env->works() + "/fuzz.KSR";
  platform::write_file_bytes(path, data, size);
  try {
    Tstatic_reference_work work(path.c_str());
    if (work.get_last_error().Code != 0) return 0;
    Tscoped_blob blob;
    for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
      if (!work.has_section(s)) continue;
      uint32_t steps = 0;
      for (uint32_t k = work.first_key(s); k != NO_KEY && steps < 64; k = work.next_key(s, k), ++steps) {
        work.read(s, k, blob.get());
        work.data_size(s, k);
      }
      work.key_count(s, 0, 100);
      work.last_key(s);
      Tstrtable_base* table = work.string_table(s);
      for (uint32_t i = 0; table && i < table->count() && i < 64; ++i) (void)(*table)[i];
      if (table && table->count()) table->index("A");
      work.read(s, 0, 3, blob.get());
    }
  } catch (const Xlarkmoor&) {
    // An engine error is an answer; a crash is not.
  }
  return 0;
}
