// A .KIX file is outside input: any bytes either open as a presearch index whose every answer
// stays inside its records or are refused, at opening or when a damaged record is read. The first
// byte chooses the form of the input: odd, the bytes after it are the file itself (the blob
// array's header and index are checked first, and every record its index names is read); even,
// they are
// records (a section byte, a 32-bit code, a length byte and that many bytes) written into a sound
// blob array with a finished build marker, so that the fuzzer reaches the records' own checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dTools/database.h"
#include "engine_store/presearch_database.h"
#include "engine_store/record_values.h"
#include "fuzz_engine.h"
#include "platform/files.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

Tengine_test_environment* env = nullptr;

struct Tquery {
  uint32_t section, value;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  env = start_engine_for_fuzzing("kix_fuzzer");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = env->works() + "/fuzz.KIX";
  platform::delete_file(path);
  platform::delete_file(path + "-journal");
  std::vector<Tquery> queries{{1, 7}, {10, 55}, {88, 0xFFFFFFFFu}};
  if (data[0] & 1) {
    platform::write_file_bytes(path, data + 1, size - 1);
  } else {
    dTools::db_array a = dTools::db_open(path.c_str(), true);
    if (dTools::db_last_error(a).Code == 0) {
      // One write level for all the records, as the presearch build writes them.
      dTools::db_batch_start(a);
      const uint8_t finished = 0;
      dTools::db_save_data(a, 10, 55, &finished, 1);
      for (size_t at = 1; at + 6 <= size;) {
        const uint32_t section = data[at] % 90;
        const uint32_t value = uint32_t(data[at + 1]) | uint32_t(data[at + 2]) << 8 |
                               uint32_t(data[at + 3]) << 16 | uint32_t(data[at + 4]) << 24;
        const size_t length = std::min<size_t>(data[at + 5], size - at - 6);
        if (length) dTools::db_save_data(a, int32_t(section), value, data + at + 6, uint32_t(length));
        queries.push_back({section, value});
        at += 6 + length;
      }
      dTools::db_batch_stop(a);
    }
    dTools::db_close(a);
  }
  if (data[0] & 1) {
    // Every record the index names, read straight from the array as a lookup reads it.
    dTools::db_array a = nullptr;
    try {
      a = dTools::db_open_for_lookups(path.c_str());
    } catch (...) {
    }
    if (a && dTools::db_last_error(a).Code == 0)
      for (int32_t s = 0; s < 90 && queries.size() < 4096; ++s) {
        int32_t column = 0;
        for (bool more = a->get_first(column, s); more && queries.size() < 4096;
             more = a->find_next(column, s, column, 1))
          queries.push_back({uint32_t(s), uint32_t(column)});
      }
    if (a) dTools::db_close(a);
  }
  Tpresearch_database index(path.c_str(), false);
  Tscoped_array list;
  for (const Tquery& q : queries) {
    uint32_t count = 0;
    index.count(q.section, q.value);
    index.has_count(q.section, q.value);
    index.has_presearch(q.section, q.value);
    if (index.get_presearch(q.section, q.value, count, list.get()) && list->count() > count) __builtin_trap();
    for (const auto& [first, last] : {std::pair<uint32_t, uint32_t>{0, 0xFFFFFFFFu}, {3, 8}, {9, 2}}) {
      if (!index.get_presearch(q.section, q.value, list.get(), first, last)) continue;
      // What comes back lies in the range, ascending.
      for (uint32_t i = 0; i < list->count(); ++i)
        if ((*list.get())[i] < first || (*list.get())[i] > last ||
            (i > 0 && (*list.get())[i] <= (*list.get())[i - 1]))
          __builtin_trap();
    }
  }
  return 0;
}
