// The section iterator over a Bible text of 31,102 verses held in memory (about 25 words a
// verse, a paragraph every 8 verses): every paragraph stepped forward, every verse stepped in
// paragraph-key synchronisation, and a chapter of 50 verses opened as a range and read
// paragraph by paragraph (what the renderer is given). With VELDARO_KJV_WORK naming an installed
// KJV work file (scripts/bench.sh takes the one the shipped-works test fixture made),
// BM_StepKjv steps over its 31,102 verses the same two ways, and BM_RenderKjvChapter opens John 3
// (36 verses) as a key range through a section iterator, with the chapter-heading and
// verse-number lists attached (argument 1) or not (0), and renders it paragraph by paragraph
// into the engine's plain-text render interface; BM_RenderKjvWhole opens it anew and renders all
// of it verse by verse. The engine runs over the build's real canon.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "bench/folders.h"
#include "engine_navigate/section_iterator.h"
#include "engine_navigate/verse_attachment_lists.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/uintconv.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"
#include "testsupport/settings_work.h"

namespace {

constexpr uint32_t kVerses = 31102;
Tengine_test_environment* env = nullptr;
Treference_work bible;

void prepare() {
  if (env) return;
  bench::default_build_folder();
  env = new Tengine_test_environment(Tengine_test_environment::KAVREL_CANON);
  install_memory_settings_work();
  auto* work = new Tmemory_reference_work("C:\\Works\\Bench.kdr");
  std::mt19937 rng(31102);
  const uint32_t para = UintConverter->encoded(PARAGRAPH_TYPE, 1);
  for (uint32_t v = 0; v < kVerses; ++v) {
    std::vector<uint32_t> codes;
    if (v % 8 == 0) codes.push_back(para);
    for (uint32_t i = 0, n = 15 + rng() % 20; i < n; ++i)
      codes.push_back(UintConverter->encoded(LOCAL_WORDS, rng() % 10000));
    work->put(SECTION_BIBLE_TEXT, v, encode_codes(codes));
  }
  bible = Treference_work(ReferenceWorkManager->load_cache(work, "C:\\Works\\Bench.kdr"));
}

// Steps over the whole text of a work: paragraph by paragraph (argument 0), or verse by verse in
// paragraph-key synchronisation (argument 1).
void step_over(benchmark::State& state, const Treference_work& work) {
  Tsection_iterator it(work, SECTION_BIBLE_TEXT);
  it.api_set_paragraph_key_synch(state.range(0) != 0);
  int64_t steps = 0;
  for (auto _ : state) {
    it.api_move_to_first();
    while (it.api_move_to_next()) ++steps;
  }
  state.SetItemsProcessed(steps);
}

void BM_Step(benchmark::State& state) {
  prepare();
  step_over(state, bible);
}
BENCHMARK(BM_Step)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The installed KJV, opened once through the reference-work manager of the benchmark's engine
// (stepping reads keys only; the canon plays no part).
Treference_work installed_kjv() {
  static Treference_work kjv = [] {
    Treference_work work;
    const char* file = std::getenv("VELDARO_KJV_WORK");
    if (!file || !*file) return work;
    prepare();
    ReferenceWorkManager->install(file, &work, false, nullptr, nullptr, 0);
    return work;
  }();
  return kjv;
}

void BM_StepKjv(benchmark::State& state) {
  const Treference_work kjv = installed_kjv();
  if (!kjv.is_valid()) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  step_over(state, kjv);
}
BENCHMARK(BM_StepKjv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RenderKjvChapter(benchmark::State& state) {
  const Treference_work kjv = installed_kjv();
  if (!kjv.is_valid()) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  // John is book 42 counted from Genesis as 0 (the benchmark's store has no book names).
  const uint32_t first = BibleInfo.verse(3, 1, 42), last = BibleInfo.verse(3, 36, 42);
  if (!BibleInfo.is_valid_verse(first) || !BibleInfo.is_valid_verse(last))
    return state.SkipWithError("the build's kavrel.dat gives no John 3");
  Tchapter_attachment_list chapters(4);
  Tverse_attachment_list verses(5);
  Tblob_base* text = _create_blob(0, 8192);
  Ttext_render_interface plain(text);
  size_t paragraphs = 0;
  for (auto _ : state) {
    Tsection_iterator it(kjv, SECTION_BIBLE_TEXT);
    if (state.range(0) != 0) {
      it.api_attach_list(&chapters);
      it.api_attach_list(&verses);
    }
    it.api_set_key_range(Tkey_range(first, last));
    if (it.api_move_to_first()) {
      do {
        it.api_render(&plain, false);
        ++paragraphs;
      } while (it.api_move_to_next());
    }
    text->resize(0);
  }
  text->DestroySelf();
  state.counters["chapters/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["paragraphs"] = double(paragraphs) / double(state.iterations());
  state.counters["first key"] = first;
}
BENCHMARK(BM_RenderKjvChapter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole installed KJV, opened anew each time (so that each pass reads and checks every record
// as a first reading does) and rendered verse by verse, Genesis 1:1 to Revelation 22:21, into the
// engine's plain-text render interface.
void BM_RenderKjvWhole(benchmark::State& state) {
  const char* file = std::getenv("VELDARO_KJV_WORK");
  if (!file || !*file) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  prepare();
  const uint32_t first = BibleInfo.verse(1, 1, 0), last = BibleInfo.verse(22, 21, 65);
  if (!BibleInfo.is_valid_verse(first) || !BibleInfo.is_valid_verse(last))
    return state.SkipWithError("the build's kavrel.dat gives no Revelation 22:21");
  Tblob_base* text = _create_blob(0, 1 << 22);
  Ttext_render_interface plain(text);
  size_t verses = 0;
  for (auto _ : state) {
    Treference_work kjv;
    ReferenceWorkManager->install(file, &kjv, false, nullptr, nullptr, 0);
    if (!kjv.is_valid()) return state.SkipWithError("the KJV does not open");
    {
      Tsection_iterator it(kjv, SECTION_BIBLE_TEXT);
      it.api_set_paragraph_key_synch(true);
      it.api_set_key_range(Tkey_range(first, last));
      verses = 0;
      if (it.api_move_to_first()) {
        do {
          it.api_render(&plain, false);
          ++verses;
        } while (it.api_move_to_next());
      }
    }
    ReferenceWorkManager->uninstall(kjv.id());
    text->resize(0);
  }
  text->DestroySelf();
  state.counters["verses"] = double(verses);
}
BENCHMARK(BM_RenderKjvWhole)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadChapter(benchmark::State& state) {
  prepare();
  std::vector<uint32_t> codes;
  uint32_t merged_start = 0, offset = 0;
  for (auto _ : state) {
    Tsection_iterator it(bible, SECTION_BIBLE_TEXT);
    it.api_set_key_range(Tkey_range(16000, 16049));
    it.api_move_to_first();
    do {
      it.read(codes, merged_start, offset);
      benchmark::DoNotOptimize(codes.data());
    } while (it.api_move_to_next());
  }
}
BENCHMARK(BM_OpenAndReadChapter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
