// The presearch index of a static work the size of the KJV's text (about 52,000 records, 790,000
// codes, from the seeded fixture of the index's tests): building the .KIX with the tool, beside
// counting the same records in memory (the brute-force scan, no file); opening the index (which
// checks every record) and 10,000 key-range lookups through it.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine_store/engine_globals.h"
#include "engine_store/presearch.h"
#include "engine_store/presearch_database.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"
#include "testsupport/presearch_fixture.h"

namespace {

constexpr uint32_t kKeys = 31102;
constexpr int kLookups = 10000;

Tengine_test_environment* env = nullptr;
Tfixture_text* text = nullptr;
std::string base;

void prepare() {
  if (env) return;
  env = new Tengine_test_environment();
  text = new Tfixture_text(random_fixture_text(31102, kKeys));
  base = env->works() + "/Bench";
  if (!make_static_text_work(base, *text)) std::abort();
}

class Tquiet_status : public Trecording_status {
 public:
  void message(const char*, uint32_t) override {}
};

void BM_PresearchBuild(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Tquiet_status status;
    presearch tool(base.c_str(), &status);
    if (!tool.succeeded()) state.SkipWithError("the index was not written");
  }
}
BENCHMARK(BM_PresearchBuild)->Unit(benchmark::kMillisecond);

void BM_ScanInMemory(benchmark::State& state) {
  prepare();
  for (auto _ : state) benchmark::DoNotOptimize(scan_index(*text));
}
BENCHMARK(BM_ScanInMemory)->Unit(benchmark::kMillisecond);

void BM_PresearchOpen(benchmark::State& state) {
  prepare();
  const std::string kix = base + ".KIX";
  for (auto _ : state) {
    Tpresearch_database index(kix.c_str(), false);
    if (!index.is_available()) state.SkipWithError("no index");
  }
}
BENCHMARK(BM_PresearchOpen)->Unit(benchmark::kMillisecond);

void BM_PresearchLookups(benchmark::State& state) {
  prepare();
  Tpresearch_database index((base + ".KIX").c_str(), false);
  std::mt19937 random(5);
  Tscoped_array list;
  for (auto _ : state) {
    uint64_t keys = 0;
    for (int i = 0; i < kLookups; ++i) {
      const uint32_t first = random() % kKeys;
      if (index.get_presearch(SECTION_BIBLE_TEXT, random() % 300, list.get(), first, first + 3000))
        keys += list->count();
    }
    benchmark::DoNotOptimize(keys);
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_PresearchLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
