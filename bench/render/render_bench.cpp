// A whole KJV chapter (John 3, 36 verses, as diatheke exports it from Debian's sword-text-kjv; the
// export is the compiled-text tests' fixture) encoded into a work file, opened through the
// reference-work manager and rendered verse by verse into the recording render interface:
//   BM_RenderChapter      the renderer alone, over the code arrays read and expanded beforehand;
//   BM_ApiRenderChapter   the work handle's api_render: each record read, decoded, expanded and
//                          rendered;
//   BM_SectionIteratorChapter/A/T
//                         the chapter opened as a key range through a section iterator made for
//                         it and rendered paragraph by paragraph, as the Bible pane shows it,
//                         without (A 0) and with (A 1) the chapter-heading and verse-number lists
//                         attached, into the recording interface (T 0) or the engine's plain-text
//                         interface (T 1), which costs a client's interface next to nothing.
// The goal is under 1 ms per chapter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/encoder.h"
#include "engine_navigate/section_iterator.h"
#include "engine_navigate/verse_attachment_lists.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "bench/folders.h"
#include "testsupport/database_text_work.h"
#include "testsupport/engine_env.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/settings_work.h"
#include "testsupport/text_tokenizer.h"

namespace {

struct Tsetup {
  Tsetup() {
    // The build's kavrel.dat and the source's fixture, seen from build-bench/bench.
    bench::default_build_folder();
    const std::string fixture = bench::source_folder() +
                                "/engine/kvcomp/tests/fixtures/john3_kjv.txt";
    env = std::make_unique<Tengine_test_environment>();
    if (!UintConverter || install_memory_settings_work() == NO_REFERENCE_WORK) return;
    const std::string path = env->works() + "/John3.KDR";
    {
      std::string error;
      auto text = Tdatabase_text_work::create(path, error);
      if (!text) return;
      Tencoder encoder(text.get(), UintConverter, SharedWords);
      std::ifstream in(fixture);
      const std::regex verse("^(John 3:[0-9]+): (.*)$");
      for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, verse)) continue;
        const uint32_t key = BibleInfo.verse(m[1].str());
        encode_utf8_text(encoder, m[2].str());
        encoder.write(Tsection(SECTION_BIBLE_TEXT), key);
        keys.push_back(key);
      }
      if (!text->flush()) keys.clear();
    }
    ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
    if (!work.is_valid()) keys.clear();
    Tblob_base* record = _create_blob(0, 1024);
    for (uint32_t key : keys) {
      Tnumeric_array_base* codes = _create_uintarray(0, 64);
      work.read(SECTION_BIBLE_TEXT, key, record);
      read_code_array(record, *codes);
      work.deoptimize(codes);
      arrays.push_back(codes);
    }
    record->DestroySelf();
  }
  bool ok() const { return keys.size() == 36; }

  std::unique_ptr<Tengine_test_environment> env;
  Treference_work work;
  std::vector<uint32_t> keys;
  std::vector<Tnumeric_array_base*> arrays;
};

Tsetup& setup() {
  static Tsetup s;
  return s;
}

void BM_RenderChapter(benchmark::State& state) {
  Tsetup& s = setup();
  if (!s.ok()) return state.SkipWithError("needs kavrel.dat, kvdb and the John 3 fixture");
  Trenderer renderer(s.work);
  Trecording_render_interface ri;
  size_t bytes = 0;
  for (auto _ : state) {
    for (Tnumeric_array_base* codes : s.arrays) renderer.render(&ri, codes, false, 0, 0);
    bytes += ri.lines().size();
    ri.clear();
  }
  state.counters["chapters/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["json bytes"] = double(bytes) / double(state.iterations());
}

void BM_ApiRenderChapter(benchmark::State& state) {
  Tsetup& s = setup();
  if (!s.ok()) return state.SkipWithError("needs kavrel.dat, kvdb and the John 3 fixture");
  Trecording_render_interface ri;
  for (auto _ : state) {
    for (uint32_t key : s.keys) s.work.api_render(SECTION_BIBLE_TEXT, key, &ri, false);
    ri.clear();
  }
  state.counters["chapters/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SectionIteratorChapter(benchmark::State& state) {
  Tsetup& s = setup();
  if (!s.ok()) return state.SkipWithError("needs kavrel.dat, kvdb and the John 3 fixture");
  const bool attached = state.range(0) != 0;
  Tchapter_attachment_list chapters(4);
  Tverse_attachment_list verses(5);
  Trecording_render_interface recording;
  Tblob_base* text = _create_blob(0, 4096);
  Ttext_render_interface plain(text);
  Trender_interface_api& ri = state.range(1) == 0 ? static_cast<Trender_interface_api&>(recording) : plain;
  size_t paragraphs = 0;
  for (auto _ : state) {
    Tsection_iterator it(s.work, SECTION_BIBLE_TEXT);
    if (attached) {
      it.api_attach_list(&chapters);
      it.api_attach_list(&verses);
    }
    it.api_set_key_range(Tkey_range(s.keys.front(), s.keys.back()));
    if (it.api_move_to_first()) {
      do {
        it.api_render(&ri, false);
        ++paragraphs;
      } while (it.api_move_to_next());
    }
    ri.render_complete();
    recording.clear();
    text->resize(0);
  }
  text->DestroySelf();
  state.counters["chapters/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["paragraphs"] = double(paragraphs) / double(state.iterations());
}

BENCHMARK(BM_RenderChapter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApiRenderChapter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SectionIteratorChapter)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
