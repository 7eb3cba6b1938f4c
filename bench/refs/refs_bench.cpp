// References read and written per second: single verses, ranges and lists of the kind a user
// types, over the 66-book canon held in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "fixture_canon.h"

namespace {

// Items without a book name, such as "3:2, 7" after "Gen 1:1-5", depend on the items before them,
// so the mix also times that carrying over.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> t = {
      "John 3:16",
      "Gen 1:1-5; 3:2, 7; Exo 4",
      "Matt 5:3-10; 6:9-10; 7",
      "1 Cor 13:1-3, 8; 2 Cor 5:17",
      "Ps 23; 24:1; 25",
      "Gen 50:26 - Exod 1:5",
      "Song of Songs 2:1-3",
      "Rom 8:1-8; 12:1-2; Eph 2:8-9",
  };
  return t;
}

// Google Benchmark may call a benchmark function several times while it settles the iteration
// count, so the flag keeps repeated calls cheap.
void set_up() {
  static bool done = false;
  if (done) return;
  done = true;
  // The final 0 leaves a value already present in the environment untouched.
  setenv("LARKMOOR_ROOT", "/tmp", 0);
  fixture::ensure_canon();
}

void BM_ReadReferences(benchmark::State& state) {
  set_up();
  size_t i = 0;
  for (auto _ : state) {
    Tbible_reference_list list(texts()[i++ % texts().size()]);
    benchmark::DoNotOptimize(list.count());
  }
  // One item is a whole text, not a single reference: "Gen 1:1-5; 3:2, 7; Exo 4" counts once.
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ReadReferences);

void BM_PrintReferences(benchmark::State& state) {
  set_up();
  // The texts are parsed ahead of the loop, so only the printing is timed.
  std::vector<Tbible_reference_list> lists;
  for (const std::string& t : texts()) lists.emplace_back(t);
  size_t i = 0;
  for (auto _ : state) {
    const std::string text = lists[i++ % lists.size()].as_string(STYLE_DEFAULT);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PrintReferences);

void BM_ReadSingleVerse(benchmark::State& state) {
  set_up();
  for (auto _ : state) benchmark::DoNotOptimize(BibleInfo.verse("John 3:16"));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ReadSingleVerse);

void BM_PrintSingleVerse(benchmark::State& state) {
  set_up();
  // Looked up once outside the loop, which leaves just the key-to-text direction in the timing.
  const uint32_t key = BibleInfo.verse("John 3:16");
  for (auto _ : state) {
    const std::string text = BibleInfo.verse_as_string(STYLE_DEFAULT, key);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PrintSingleVerse);

// The shipped numbering: OT:1 to OT:8674, OT:9999, NT:1 to NT:5624.
void fill_strongs() {
  static bool filled = false;
  if (!filled) {
    filled = true;
    std::string text;
    std::vector<std::string> sorted;
    for (int n = 1; n <= 8674; ++n) sorted.push_back("OT:" + std::to_string(n));
    sorted.push_back("OT:9999");
    for (int n = 1; n <= 5624; ++n) sorted.push_back("NT:" + std::to_string(n));
    std::vector<std::string> logical = sorted;
    // Byte order puts NT before OT and NT:10 before NT:2, unlike the numeric order kept in
    // logical.
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint32_t> order;
    for (const std::string& s : sorted) {
      text += '\xB7' + s;
      // Each sorted entry is paired with its zero-based place in logical: NT:1 sorts first but
      // follows 8675 OT entries, so order begins with 8675. The linear find makes this quadratic,
      // which is tolerable because it runs once and before any timed loop.
      order.push_back(uint32_t(std::find(logical.begin(), logical.end(), s) - logical.begin()));
    }
    Tstrongs_number::initialize(text, order.data(), order.size());
  }
}

void BM_ReadStrongs(benchmark::State& state) {
  set_up();
  fill_strongs();
  // The prefix is in lower case while the table holds NT:25, so the timed input is not spelled as
  // stored.
  for (auto _ : state) benchmark::DoNotOptimize(Tstrongs_number::parse("nt:25"));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ReadStrongs);

// The text of every number in turn, as a render of a work with Strong's numbers asks for them.
void BM_StrongsTexts(benchmark::State& state) {
  set_up();
  fill_strongs();
  uint32_t key = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tstrongs_number(key).text(0));
    key = key == 14299 ? 0 : key + 1;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StrongsTexts);

}  // namespace

BENCHMARK_MAIN();
