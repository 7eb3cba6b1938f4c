// The virtual editor over the installed KJV (VELDARO_KJV_WORK names its work file; scripts/bench.sh
// takes the one the shipped-works test fixture made), in the program's catalogue, in a 600 by 400
// editor with the program's keep count of 3: BM_Page_Down is one page-down step of the vertical
// bar (goal: under 3 ms median), going back to Gen 1:1 untimed at the end of the Bible;
// BM_Set_Key_Far sets a key far from the window, turn about John 3:16 and Gen 1:1, each a reload
// (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/editor.h"
#include "app_display/scroller.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor.h"
#include "bench/catalogued_kjv.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "testsupport/engine_env.h"
#include "testsupport/settings_work.h"

namespace {

int32_t installed_kjv() { return bench::catalogued_kjv().catalogue; }

struct Tpane {
  std::unique_ptr<display::TText_Section_Iterator> source;
  std::unique_ptr<display::TVirtual_Editor> editor;
  explicit Tpane(int32_t kjv) {
    source = std::make_unique<display::TText_Section_Iterator>(kjv, foundation::DK_Bible);
    source->Set_Paragraph_Key_Sync(true);
    source->Set_Key(BibleInfo.verse(1, 1, 0));
    editor = std::make_unique<display::TVirtual_Editor>();
    editor->Keep_Count = 3;
    editor->resize(600, 400);
    editor->show();
    QApplication::processEvents();
    editor->Set_Data_Source(source.get());
  }
};

void BM_Page_Down(benchmark::State& state) {
  const int32_t kjv = installed_kjv();
  if (kjv < 0) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  Tpane pane(kjv);
  display::TControlScroller& bar = *pane.editor->Vertical_Scrollbar();
  for (auto _ : state) {
    if (bar.Position() == bar.Max()) {
      state.PauseTiming();
      pane.editor->Go_To_First();
      state.ResumeTiming();
    }
    int32_t position = bar.Position();
    pane.editor->Vertical_Scroll(bar, display::SB_PAGEDOWN, position);
  }
}
BENCHMARK(BM_Page_Down)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Set_Key_Far(benchmark::State& state) {
  const int32_t kjv = installed_kjv();
  if (kjv < 0) return state.SkipWithError("needs VELDARO_KJV_WORK, an installed KJV work file");
  Tpane pane(kjv);
  const uint32_t keys[] = {BibleInfo.verse(3, 16, 42), BibleInfo.verse(1, 1, 0)};
  size_t turn = 0;
  for (auto _ : state) {
    pane.editor->Set_Key(keys[turn], pane.editor->Editor().Caret_Position());
    turn ^= 1;
  }
}
BENCHMARK(BM_Set_Key_Far)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
