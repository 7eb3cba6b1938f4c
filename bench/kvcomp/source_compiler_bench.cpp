// Source lines compiled per second by the source compiler: a generated dictionary source of 2000
// entries (a directive line and four text lines with tags each), compiled from a file into a new
// work in a temporary folder, the whole compile timed (creating the work, the lines, the checks
// and putting the work in place).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/source_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"

namespace {

void BM_SourceLinesCompiled(benchmark::State& state) {
  Tengine_test_environment env;
  textcomp_initialize();
  keycomp_initialize();
  const std::string folder = env.path("src");
  std::filesystem::create_directories(folder);
  std::string source = "#SET_FULL_NAME: Bench Dictionary\n#SET_SHORT_NAME: BENCH\n";
  size_t lines = 2;
  for (int entry = 0; entry < 2000; ++entry) {
    source += "#BEGIN_DICTIONARY_DEFINITION: Entry " + std::to_string(entry) + "\n";
    source += "In the beginning God created the heaven and the earth.\n";
    source += "And the earth was without form, and void; <BIBLE:Genesis 1:2> and darkness.\n";
    source += "<GREEK>logos<ENGLISH> the word, and the word was with God.\n";
    source += "<BEGIN_HYPERTEXT>see also<TOPIC:Entry " + std::to_string(entry + 1) + "><END_HYPERTEXT> the next entry.\n";
    lines += 5;
  }
  std::ofstream(folder + "/bench.KTX", std::ios::binary) << source;
  Tvalid_location_base* map = create_validlocation();
  Tvalid_location_base* photo = create_validlocation();
  Tvalid_location_base* timeline = create_validlocation();
  Trecording_status status;
  for (auto _ : state) {
    Treference_work work;
    Tsource_compiler compiler((folder + "/bench.KTX").c_str(), &status, &work, UintConverter, nullptr, map,
                              photo, timeline, SharedWords, ReferenceWorkManager, (folder + "/").c_str(),
                              nullptr);
    benchmark::DoNotOptimize(compiler.get_last_error());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lines));
  state.counters["reports"] = double(status.lines.size()) / double(state.iterations());
  for (Tvalid_location_base* list : {map, photo, timeline}) list->DestroySelf();
}
BENCHMARK(BM_SourceLinesCompiled)->Unit(benchmark::kMillisecond);

}  // namespace
