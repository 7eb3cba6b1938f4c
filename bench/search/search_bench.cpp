// In-process search of the whole King James Version as the system ships it: the KJV and its
// Englishman's work (the Strong's numbers of every verse), static as make-shipped-works.sh
// installs them, copied into the benchmark's own works folder with their .KIX built there by the
// presearch tool, and opened twice through the reference-work manager: with the index and
// without. The works are read from VELDARO_KJV_WORKS, the folder holding KJV.KSR and
// KJV_englishmans.KSR (scripts/bench.sh names the shipped works of the test build, made by its
// CTest fixture).
//   BM_SearchWord/I      light, over the Bible text
//   BM_SearchPhrase/I    "only begotten", over the Bible text
//   BM_SearchStrongs/I   STRONGS(G26) (the Greek word behind both "charity" and "love"), over the
//                        Englishman's Strong's numbers
//   BM_SearchWordFresh/I light, over a KJV opened anew for each search
//   I = 1 with the index, 0 without
//   BM_PresearchKjv      the presearch tool building the KJV's .KIX from its .KSR
// The goal is under 1 ms each with the index.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/folders.h"
#include "engine_refs/strongs.h"
#include "engine_search/query_rewrite.h"
#include "engine_search/search.h"
#include "engine_store/engine_globals.h"
#include "engine_store/presearch.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"

namespace {

struct Tsetup {
  Tsetup() {
    bench::default_build_folder();
    const char* folder = std::getenv("VELDARO_KJV_WORKS");
    if (!folder || !*folder) {
      error = "VELDARO_KJV_WORKS names no folder of the shipped works";
      return;
    }
    env = std::make_unique<Tengine_test_environment>(Tengine_test_environment::KAVREL_CANON);
    if (!UintConverter) {
      error = "needs the build's kavrel.dat";
      return;
    }
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    for (const char* name : {"KJV", "KJV_englishmans"}) {
      const std::string base = env->works() + "/" + name;
      std::error_code ec;
      std::filesystem::copy_file(std::string(folder) + "/" + name + ".KSR", base + ".KSR",
                                 std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) {
        error = std::string("no ") + name + ".KSR in " + folder;
        return;
      }
      // The index as this engine's presearch tool builds it, so that the engine under test reads
      // an index of its own format.
      Trecording_status status;
      if (!presearch(base.c_str(), &status).succeeded()) {
        error = std::string("the presearch tool fails over ") + name;
        return;
      }
      // The same work once more under a name of its own, opened without an index.
      std::filesystem::copy_file(base + ".KSR", base + "_plain.KSR", std::filesystem::copy_options::overwrite_existing);
    }
    const auto install = [&](const std::string& name, bool indexed) {
      Treference_work work;
      const std::string file = env->works() + "/" + name + ".KSR";
      const std::string index = env->works() + "/" + name + ".KIX";
      ReferenceWorkManager->install(file.c_str(), &work, false, nullptr, indexed ? index.c_str() : nullptr, 0);
      return work;
    };
    bible[1] = install("KJV", true);
    bible[0] = install("KJV_plain", false);
    strongs[1] = install("KJV_englishmans", true);
    strongs[0] = install("KJV_englishmans_plain", false);
    for (const Treference_work* w : {&bible[0], &bible[1], &strongs[0], &strongs[1]})
      if (!w->is_valid()) error = "a static work does not open";
    if (!bible[1].has_presearch_data() || !strongs[1].has_presearch_data()) error = "an index does not open";
  }

  std::unique_ptr<Tengine_test_environment> env;
  Treference_work bible[2], strongs[2];
  std::string error;
};

Tsetup& setup() {
  static Tsetup s;
  return s;
}

void run(benchmark::State& state, bool strongs_numbers, const std::string& query) {
  Tsetup& s = setup();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  const bool indexed = state.range(0) != 0;
  const Treference_work& work = strongs_numbers ? s.strongs[indexed] : s.bible[indexed];
  const Tsection_id section = strongs_numbers ? SECTION_ENGLISHMANS : SECTION_BIBLE_TEXT;
  uint32_t hits = 0;
  for (auto _ : state) {
    Tsearch_engine engine(work.id(), section, 0, 0xFFFFFFFFu);
    Tsection_hits found;
    if (!engine.search(query, false, found, 0xFFFFFFFFu)) return state.SkipWithError("query failed");
    hits = found.count();
  }
  state.counters["hits"] = hits;
  state.SetLabel(indexed ? "with the index" : "without an index");
}

void BM_SearchWord(benchmark::State& state) { run(state, false, "light"); }
void BM_SearchPhrase(benchmark::State& state) { run(state, false, "\"only begotten\""); }
void BM_SearchStrongs(benchmark::State& state) {
  run(state, true, std::string(1, VERBATIM_MARK) + "STRONGS(NT:26)");
}

// The same word search over a KJV opened anew each time (with its index, or without), so that a
// pass pays for opening the work and its index and for the first reading of each record it
// touches, as one search in a fresh process does.
void BM_SearchWordFresh(benchmark::State& state) {
  Tsetup& s = setup();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  const bool indexed = state.range(0) != 0;
  // A copy of its own, so that the work the other searches hold open is not opened twice.
  const std::string file = s.env->works() + "/KJV_fresh.KSR", index = s.env->works() + "/KJV_fresh.KIX";
  std::error_code ec;
  std::filesystem::copy_file(s.env->works() + "/KJV.KSR", file, std::filesystem::copy_options::skip_existing, ec);
  std::filesystem::copy_file(s.env->works() + "/KJV.KIX", index, std::filesystem::copy_options::skip_existing, ec);
  uint32_t hits = 0;
  for (auto _ : state) {
    Treference_work work;
    ReferenceWorkManager->install(file.c_str(), &work, false, nullptr, indexed ? index.c_str() : nullptr, 0);
    if (!work.is_valid()) return state.SkipWithError("the KJV does not open");
    {
      Tsearch_engine engine(work.id(), SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu);
      Tsection_hits found;
      if (!engine.search("light", false, found, 0xFFFFFFFFu)) return state.SkipWithError("query failed");
      hits = found.count();
    }
    ReferenceWorkManager->uninstall(work.id());
  }
  state.counters["hits"] = hits;
  state.SetLabel(indexed ? "with the index" : "without an index");
}

void BM_PresearchKjv(benchmark::State& state) {
  Tsetup& s = setup();
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  // The tool closes every work it finds open: the searches above have run by now.
  const std::string base = s.env->works() + "/KJV";
  for (auto _ : state) {
    Trecording_status status;
    if (!presearch(base.c_str(), &status).succeeded()) return state.SkipWithError("the presearch tool failed");
  }
}

BENCHMARK(BM_SearchWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPhrase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchStrongs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWordFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresearchKjv)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
