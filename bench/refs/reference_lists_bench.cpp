// Reference lists read per second over the shipped canon and book names: the lists harvested
// from real texts (engine/refs/tests/data/reference_lists.txt), as written and in each of the
// name styles, and 10,000 seeded lists in every style; by the engine and, when SWORD's library
// is installed (Debian's libsword-dev), by SWORD's VerseKey::parseVerseList on the same texts.
// Also: collapsing a list of 133,000 ranges.
//
//   bash scripts/bench.sh bench_refs_lists
//
// Before the timings the program prints how many lists SWORD reads to the same verses as the
// engine (the two differ on some names and on what an item after "," means).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "shipped_canon.h"

#ifdef VELDARO_HAVE_SWORD
#include <sword/listkey.h>
#include <sword/versekey.h>
#endif

namespace {

void set_up() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("LARKMOOR_ROOT", "/tmp", 0);
  shipped::ensure_canon(VELDARO_SOURCE_DIR);
}

// The harvested lists as written and with their marked book names in every name style.
const std::vector<std::string>& harvested() {
  static const std::vector<std::string> texts = [] {
    set_up();
    std::vector<std::string> out;
    for (const shipped::Harvested_list& h : shipped::harvested_lists(VELDARO_SOURCE_DIR)) {
      out.push_back(h.text);
      for (uint32_t style = 0; style < BibleInfo.book_name_count(); ++style)
        out.push_back(shipped::in_style(h.marked, style));
    }
    if (out.empty()) {
      std::fprintf(stderr, "no harvested lists\n");
      std::exit(2);
    }
    return out;
  }();
  return texts;
}

// 10,000 lists of one to six verses, ranges, chapters and books, often in the book or chapter
// of the item before, written in every name style in turn.
const std::vector<std::string>& seeded() {
  static const std::vector<std::string> texts = [] {
    set_up();
    std::mt19937 rng(10000);
    const auto pick = [&rng](uint32_t lo, uint32_t hi) {
      return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
    };
    std::vector<std::string> out;
    for (uint32_t round = 0; round < 10000; ++round) {
      Tbible_reference_list list;
      uint32_t book = pick(0, 65);
      uint32_t chapter = BibleInfo.chapter(pick(1, BibleInfo.chapters(book)), book);
      for (uint32_t n = pick(1, 6); n > 0; --n) {
        if (pick(0, 3) == 0) book = pick(0, 65);
        if (pick(0, 1) == 0 || BibleInfo.book_of_chapter(chapter) != book)
          chapter = BibleInfo.chapter(pick(1, BibleInfo.chapters(book)), book);
        const uint32_t first = BibleInfo.first_verse_of_chapter(chapter);
        const uint32_t last = BibleInfo.last_verse_of_chapter(chapter);
        const uint32_t v = pick(first, last);
        switch (pick(0, 9)) {
          case 0:
          case 1:
          case 2:
          case 3:
            list.append(Tverse_range(v, v));
            break;
          case 4:
          case 5:
          case 6:
            list.append(Tverse_range(v, pick(v, last)));
            break;
          case 7:
            list.append(Tverse_range(v, pick(v, BibleInfo.last_verse_of_book(book))));
            break;
          case 8:
            list.append(Tverse_range(first, last));
            break;
          default:
            list.append(Tverse_range(BibleInfo.first_verse_of_book(book),
                                     BibleInfo.last_verse_of_book(book)));
        }
      }
      out.push_back(list.as_string(round % BibleInfo.book_name_count()));
    }
    return out;
  }();
  return texts;
}

void engine_reads(benchmark::State& state, const std::vector<std::string>& texts) {
  size_t items = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      Tbible_reference_list list(text);
      items += size_t(list.count());
      benchmark::DoNotOptimize(list.count());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations() * texts.size()));
  state.counters["ranges_per_list"] = double(items) / double(state.iterations() * texts.size());
}

void BM_EngineReadsHarvestedLists(benchmark::State& state) { engine_reads(state, harvested()); }
BENCHMARK(BM_EngineReadsHarvestedLists)->Unit(benchmark::kMillisecond);

void BM_EngineReadsSeededLists(benchmark::State& state) { engine_reads(state, seeded()); }
BENCHMARK(BM_EngineReadsSeededLists)->Unit(benchmark::kMillisecond);

#ifdef VELDARO_HAVE_SWORD

void sword_reads(benchmark::State& state, const std::vector<std::string>& texts) {
  sword::VerseKey key;
  size_t items = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      sword::ListKey list = key.parseVerseList(text.c_str(), key, true);
      items += size_t(list.getCount());
      benchmark::DoNotOptimize(list.getCount());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations() * texts.size()));
  state.counters["ranges_per_list"] = double(items) / double(state.iterations() * texts.size());
}

void BM_SwordReadsHarvestedLists(benchmark::State& state) { sword_reads(state, harvested()); }
BENCHMARK(BM_SwordReadsHarvestedLists)->Unit(benchmark::kMillisecond);

void BM_SwordReadsSeededLists(benchmark::State& state) { sword_reads(state, seeded()); }
BENCHMARK(BM_SwordReadsSeededLists)->Unit(benchmark::kMillisecond);

// SWORD's reading of a text as a collapsed list of the engine ("Gen.1.1-Gen.1.5;Gen.3.2").
Tbible_reference_list sword_list(sword::VerseKey& key, const std::string& text) {
  sword::ListKey list = key.parseVerseList(text.c_str(), key, true);
  const std::string osis = list.getOSISRefRangeText();
  Tbible_reference_list out;
  const auto verse = [](const std::string& ref) {
    const size_t dot1 = ref.find('.');
    const size_t dot2 = ref.find('.', dot1 + 1);
    if (dot1 == std::string::npos || dot2 == std::string::npos) return INVALID_KEY;
    return BibleInfo.verse(uint32_t(std::atoi(ref.c_str() + dot1 + 1)),
                           uint32_t(std::atoi(ref.c_str() + dot2 + 1)),
                           shipped::book_of_osis_id(ref.substr(0, dot1)));
  };
  for (size_t start = 0; start < osis.size();) {
    size_t end = osis.find(';', start);
    if (end == std::string::npos) end = osis.size();
    const std::string item = osis.substr(start, end - start);
    const size_t dash = item.find('-');
    const uint32_t first = verse(item.substr(0, dash));
    const uint32_t last = dash == std::string::npos ? first : verse(item.substr(dash + 1));
    out.append(Tverse_range(first, last));
    start = end + 1;
  }
  out.collapse();
  return out;
}

void report_agreement(const char* what, const std::vector<std::string>& texts) {
  sword::VerseKey key;
  size_t same = 0;
  for (const std::string& text : texts) {
    Tbible_reference_list engine(text);
    engine.collapse();
    if (engine == sword_list(key, text)) ++same;
  }
  std::printf("%s: SWORD reads %zu of %zu lists to the same verses as the engine\n", what, same,
              texts.size());
}

#endif

// A list of 133,000 ranges (seeded, overlapping and adjoining) collapsed to its verses.
void BM_Collapse133000Ranges(benchmark::State& state) {
  set_up();
  std::mt19937 rng(133000);
  std::vector<Tverse_range> ranges;
  for (int i = 0; i < 133000; ++i) {
    const uint32_t first = rng() % (BibleInfo.LAST_VERSE - 10);
    ranges.emplace_back(first, first + rng() % 10);
  }
  for (auto _ : state) {
    Tbible_reference_list list;
    for (const Tverse_range& r : ranges) list.append(r);
    const auto start = std::chrono::steady_clock::now();
    list.collapse();
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(list.count());
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetItemsProcessed(int64_t(state.iterations() * ranges.size()));
}
BENCHMARK(BM_Collapse133000Ranges)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("harvested texts: %zu, seeded lists: %zu\n", harvested().size(), seeded().size());
#ifdef VELDARO_HAVE_SWORD
  report_agreement("harvested", harvested());
  report_agreement("seeded", seeded());
#else
  std::printf("SWORD's library was not found: the engine is timed alone\n");
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
