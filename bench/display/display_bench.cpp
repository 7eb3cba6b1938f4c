// The display over the installed KJV (VELDARO_KJV_WORK names its work file; scripts/bench.sh takes
// the one the shipped-works test fixture made): BM_John3 lays John 3 out at 600 pixels and paints
// the first view of a 600 by 400 window (argument 0), or also renders the chapter from the engine
// into a new display first (argument 1); BM_Psalm119_Page steps one page down through Psalm 119
// (176 verses) in a 600 by 400 window and paints what came into sight, starting again at the top
// at the end. Each is repeated; the medians are the figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <memory>

#include "app_core/engine_bridge.h"
#include "app_display/display.h"
#include "bench/folders.h"
#include "engine_api/creator.h"
#include "engine_navigate/section_iterator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "platform/ui/device_context.h"
#include "probe_render_interface.h"
#include "testsupport/engine_env.h"
#include "testsupport/settings_work.h"

namespace {

Tengine_test_environment* env = nullptr;

Treference_work installed_kjv() {
  static Treference_work kjv = [] {
    Treference_work work;
    const char* file = std::getenv("VELDARO_KJV_WORK");
    if (!file || !*file) return work;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "display_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    bench::default_build_folder();
    env = new Tengine_test_environment(Tengine_test_environment::KAVREL_CANON);
    install_memory_settings_work();
    app_core::Use_Engine(creator());
    ReferenceWorkManager->install(file, &work, false, nullptr, nullptr, 0);
    return work;
  }();
  return kjv;
}

// A display of a window's size filled with the verses first..last of the work, one a paragraph.
void fill(display::TDisplay& d, const Treference_work& work, uint32_t first, uint32_t last) {
  d.Set_Bounds(0, 0, 600, 400);
  Tprobe_render_interface ri(d);
  Tsection_iterator it(work, SECTION_BIBLE_TEXT);
  it.api_set_paragraph_key_synch(true);
  it.api_set_key_range(Tkey_range(first, last));
  if (!it.api_move_to_first()) return;
  do {
    ri.Set_Key(int32_t(it.api_get_key()));
    it.api_render(&ri, false);
  } while (it.api_move_to_next());
}

// The whole view painted afresh into the image, on white as a window is.
void paint(display::TDisplay& d, QImage& image) {
  image.fill(Qt::white);
  platform::ui::DeviceContext dc(&image);
  d.Paint(dc);
}

// John is book 42 and Psalms book 18, counted from Genesis as 0.
void BM_John3(benchmark::State& state) {
  const Treference_work kjv = installed_kjv();
  if (!kjv.is_valid()) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  const uint32_t first = BibleInfo.verse(3, 1, 42), last = BibleInfo.verse(3, 36, 42);
  display::TObject_Manager manager;
  display::TDisplay shown(&manager);
  fill(shown, kjv, first, last);
  QImage surface(600, 400, QImage::Format_RGB32);
  int64_t lines = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      shown.Re_Wrap(true);
      lines += shown.Lines_Total();
      paint(shown, surface);
    } else {
      display::TObject_Manager fresh_manager;
      display::TDisplay fresh(&fresh_manager);
      fill(fresh, kjv, first, last);
      lines += fresh.Lines_Total();
      paint(fresh, surface);
    }
  }
  state.counters["lines"] = double(lines) / double(state.iterations());
  state.counters["paragraphs"] = shown.Paragraph_Count();
}
BENCHMARK(BM_John3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Psalm119_Page(benchmark::State& state) {
  const Treference_work kjv = installed_kjv();
  if (!kjv.is_valid()) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  display::TObject_Manager manager;
  display::TDisplay shown(&manager);
  fill(shown, kjv, BibleInfo.verse(119, 1, 18), BibleInfo.verse(119, 176, 18));
  QImage surface(600, 400, QImage::Format_RGB32);
  shown.Lines_Total();
  paint(shown, surface);
  int64_t pages = 0;
  for (auto _ : state) {
    if (!shown.Page_Down()) {
      state.PauseTiming();
      shown.GoTo_Top();
      paint(shown, surface);
      state.ResumeTiming();
      continue;
    }
    paint(shown, surface);
    ++pages;
  }
  state.counters["pages"] = double(pages);
  state.counters["paragraphs"] = shown.Paragraph_Count();
}
BENCHMARK(BM_Psalm119_Page)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
