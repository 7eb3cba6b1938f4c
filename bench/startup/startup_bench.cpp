// The manager's start-up over one search folder holding ten works (five static .KSR files built
// from dynamic ones, five dynamic .KDR files, each with 500 records) and the study notes: the
// scan, the memory budget, opening and registering every work, and the settings work. The
// settings work is made by the first start and found by the others.
#include <benchmark/benchmark.h>

#include <string>

#include "engine_store/build_static.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"

namespace {

constexpr int kWorks = 10;
constexpr uint32_t kRecords = 500;

Tengine_test_environment* env = nullptr;

// A dynamic work with its names and kRecords dictionary records.
void make_dynamic(const std::string& base, const std::string& name, bool optimized) {
  const std::string file = base + ".KDR";
  ReferenceWorkManager->create_reference_work(file.c_str(), "", "", name.c_str(), name.c_str(),
                                              "", 'L', 0);
  Treference_work work;
  ReferenceWorkManager->install(file.c_str(), &work, true, nullptr, nullptr, 0);
  const std::string text(300, 'x');
  for (uint32_t key = 0; key < kRecords; ++key)
    work.write(SECTION_DICTIONARY_TEXT, key, text.c_str(), uint32_t(text.size() + 1));
  if (optimized) {
    const uint8_t one = 1;
    work.write(SECTION_GENERAL_DATA, GD_OPTIMIZED, &one, 1);
  }
  ReferenceWorkManager->close_all_reference_works();
}

void prepare() {
  if (env) return;
  env = new Tengine_test_environment();
  for (int i = 0; i < kWorks; ++i) {
    const std::string base = env->works() + "/Work" + std::to_string(i);
    const bool as_static = i % 2 == 0;
    make_dynamic(base, "Work " + std::to_string(i), as_static);
    if (as_static) {
      Trecording_status status;
      build_static builder(base.c_str(), &status);
      std::remove((base + ".KDR").c_str());
    }
  }
  make_dynamic(env->works() + "/Veldrin", "VELdrin", false);
}

void BM_EngineStartup(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    ReferenceWorkManager->initialize(false);
    if (ReferenceWorkManager->count() != kWorks + 2) state.SkipWithError("a work did not open");
  }
}
BENCHMARK(BM_EngineStartup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
