// The text section iterator over the installed KJV (VELDARO_KJV_WORK names its work file;
// scripts/bench.sh takes the one the shipped-works test fixture made), in the program's catalogue:
// BM_Kjv_Iterator steps over all 31,102 verses (one a paragraph) and renders each into a new
// buffer render interface, taking its plain text, as copying a passage does; BM_Kjv_Engine does
// the same with the engine's own section iterator, the peer whose time the program's layer adds
// to. Verses per second are the items; one iteration is the whole Bible (goal: under 3 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/text_section_iterator.h"
#include "bench/catalogued_kjv.h"
#include "engine_api/creator.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_store/reference_work.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "testsupport/engine_env.h"
#include "testsupport/settings_work.h"

namespace {

const bench::Tcatalogued_work& installed_kjv() { return bench::catalogued_kjv(); }

void BM_Kjv_Iterator(benchmark::State& state) {
  const bench::Tcatalogued_work& kjv = installed_kjv();
  if (kjv.catalogue < 0) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  int64_t verses = 0, bytes = 0;
  for (auto _ : state) {
    display::TText_Section_Iterator iterator(kjv.catalogue, foundation::DK_Bible);
    iterator.Set_Paragraph_Key_Sync(true);
    iterator.Restart();
    while (iterator.Move_To_Next()) {
      display::TBuffer_Render_Interface text;
      iterator.Render(&text);
      text.render_complete();
      bytes += int64_t(text.Get_Text().size());
      ++verses;
    }
  }
  state.SetItemsProcessed(verses);
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Kjv_Iterator)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Kjv_Engine(benchmark::State& state) {
  const bench::Tcatalogued_work& kjv = installed_kjv();
  if (kjv.catalogue < 0) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  int64_t verses = 0, bytes = 0;
  for (auto _ : state) {
    // As a client holds it: made by the engine's root object, called through its table.
    Tsection_iterator_api* iterator = creator()->section_iterator(kjv.work.id(), SECTION_BIBLE_TEXT);
    iterator->api_set_paragraph_key_synch(true);
    for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next()) {
      display::TBuffer_Render_Interface text;
      iterator->api_render(&text, false);
      text.render_complete();
      bytes += int64_t(text.Get_Text().size());
      ++verses;
    }
    iterator->api_destroy();
  }
  state.SetItemsProcessed(verses);
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Kjv_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
