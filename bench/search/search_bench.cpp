// In-process search of a whole Bible: a word, a phrase and a Strong's number, each found over
// the Bible text by the engine's search (every record read and decoded, as without a presearch
// index; with the index once the work has one beside it). The Bible is diatheke's export of the
// KJV with its Strong's numbers (diatheke -b engKJV2006eb -o n -f plain -k Gen-Rev), named by
// VELDARO_KJV_EXPORT (scripts/bench.sh makes it when diatheke is installed), else the search
// tests' fixture of 18 verses. The work is written into a work file through the encoder with the
// canon of the build's kavrel.dat and opened through the reference-work manager.
//   BM_SearchWord       light
//   BM_SearchPhrase     "only begotten"
//   BM_SearchStrongs    STRONGS(G26) (the Greek word behind both "charity" and "love")
// The goal is under 1 ms each over the whole KJV with the index.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine_kvcomp/encoder.h"
#include "engine_refs/sections.h"
#include "engine_search/query_rewrite.h"
#include "engine_search/search.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "engine_refs/strongs.h"
#include "bench/folders.h"
#include "testsupport/database_text_work.h"
#include "testsupport/engine_env.h"
#include "testsupport/text_tokenizer.h"
#include "testsupport/verse_export.h"

namespace {

struct Tsetup {
  Tsetup() {
    bench::default_build_folder();
    const char* kjv = std::getenv("VELDARO_KJV_EXPORT");
    const std::string export_file =
        kjv && *kjv ? std::string(kjv)
                    : bench::source_folder() +
                          "/engine/search/tests/fixtures/bible.txt";
    env = std::make_unique<Tengine_test_environment>(Tengine_test_environment::KAVREL_CANON);
    if (!UintConverter) return;
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    std::vector<Texported_verse> verses;
    std::string error;
    if (!read_verse_export(export_file, verses, error)) return;
    const std::string path = env->works() + "/Bible.KDR";
    {
      auto text = Tdatabase_text_work::create(path, error);
      if (!text) return;
      Tencoder encoder(text.get(), UintConverter, SharedWords);
      for (const Texported_verse& v : verses) {
        encode_tagged_text(encoder, v.text);
        encoder.write(Tsection(SECTION_BIBLE_TEXT), v.key);
      }
      if (!text->flush()) return;
    }
    ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
    label = std::to_string(verses.size()) + " verses";
  }
  bool ok() const { return work.is_valid(); }

  std::unique_ptr<Tengine_test_environment> env;
  Treference_work work;
  std::string label;
};

Tsetup& setup() {
  static Tsetup s;
  return s;
}

void run(benchmark::State& state, const std::string& query) {
  Tsetup& s = setup();
  if (!s.ok()) return state.SkipWithError("needs kavrel.dat, kvdb and a Bible export");
  Tsearch_engine engine(s.work.id(), SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu);
  uint32_t hits = 0;
  for (auto _ : state) {
    Tsection_hits found;
    if (!engine.search(query, false, found, 0xFFFFFFFFu)) return state.SkipWithError("query failed");
    hits = found.count();
  }
  state.counters["hits"] = hits;
  state.SetLabel(s.label + (s.work.has_presearch_data() ? ", with the index" : ", without an index"));
}

void BM_SearchWord(benchmark::State& state) { run(state, "light"); }
void BM_SearchPhrase(benchmark::State& state) { run(state, "\"only begotten\""); }
void BM_SearchStrongs(benchmark::State& state) {
  run(state, std::string(1, VERBATIM_MARK) + "STRONGS(NT:26)");
}

BENCHMARK(BM_SearchWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPhrase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchStrongs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
