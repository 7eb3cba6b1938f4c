// From the end of a search to the first painted rows (VELDARO_KJV_WORK names the installed KJV;
// scripts/bench.sh takes the one the shipped-works test fixture made): the hits of "the" over the
// whole KJV, found once, are handed to a new search box of 600 by 400 pixels in the columns
// layout, which is shown, lets its idle step render the rows shown and paints them. The figure
// is the median of the repetitions; the goal is below 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/program_globals.h"
#include "app_core/search_hit_list.h"
#include "app_display/search_source.h"
#include "app_shell/search_control.h"
#include "bench/catalogued_kjv.h"
#include "testsupport/book_names.h"

namespace {

app_core::TSearch_Hit_List* hits_of_the() {
  static app_core::TSearch_Hit_List* hits = [] {
    const bench::Tcatalogued_work& kjv = bench::catalogued_kjv();
    if (kjv.catalogue < 0) return static_cast<app_core::TSearch_Hit_List*>(nullptr);
    Write_Book_Names();
    app_core::TBible_Info& bible = app_core::Bible_Info();
    app_core::TSearch_Hit_List* list = display::Search_Bible(
        "\"the\"", app_core::Reference_Work_Name(kjv.catalogue), false, 1,
        app_core::Bible_Book_Text(bible.First_Bible_Book()), app_core::Bible_Book_Text(bible.Last_Bible_Book()));
    if (list) list->Attach();
    return list;
  }();
  return hits;
}

void BM_Search_End_To_First_Rows(benchmark::State& state) {
  app_core::TSearch_Hit_List* hits = hits_of_the();
  if (!hits) {
    state.SkipWithError("VELDARO_KJV_WORK names no installed KJV");
    return;
  }
  int32_t rendered = 0;
  for (auto _ : state) {
    app_shell::TSearch_Box box;
    box.resize(600, 400);
    box.Search_Control()->Set_Search_Hit_Layout(true);
    box.Search_Control()->Set_Search_Hit_List(hits);
    box.show();
    QApplication::processEvents();
    box.Search_Control()->Render_Pending_Rows();
    const QImage painted = box.grab().toImage();
    benchmark::DoNotOptimize(painted.bits());
    rendered = box.Search_Control()->Render_Count();
  }
  state.counters["hits"] = double(hits->Count());
  state.counters["rows_rendered"] = rendered;
}
BENCHMARK(BM_Search_End_To_First_Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
