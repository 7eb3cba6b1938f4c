// Lookups in sorted, hashed and static string tables of 20,000 mixed-case words.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kvutil/hashtable.h"
#include "kvutil/statictable.h"
#include "kvutil/strtable.h"

namespace {

constexpr size_t kWords = 20000;

// The generator has a fixed seed, so the same seed and n give the same words on each run. A word
// drawn twice is kept twice, so the list holds n entries but not necessarily n different words.
std::vector<std::string> make_words(uint32_t seed, size_t n) {
  std::mt19937 rng(seed);
  std::vector<std::string> words;
  while (words.size() < n) {
    std::string w;
    // The length is drawn once, in the loop's initialiser, and lies between 3 and 10.
    // prefix_search relies on the lower bound.
    for (size_t k = 0, length = 3 + rng() % 8; k < length; ++k) {
      char c = static_cast<char>('a' + rng() % 26);
      // About one letter in four becomes a capital: in ASCII 'a' (97) minus 32 is 'A' (65).
      if (rng() % 4 == 0) c = static_cast<char>(c - 32);
      w += c;
    }
    words.push_back(w);
  }
  return words;
}

// Appends v with its lowest byte first, whatever the machine's own byte order: 0x0102 goes out as
// 02 01 00 00.
void put32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// The tables, built once for all benchmarks.
struct Tables {
  Tables() {
    words = make_words(42, kWords);
    sorted = _create_sorttbl(0, 0);
    hashed = _create_hashstrt(0);
    for (const std::string& w : words) {
      sorted->add(w.c_str());
      hashed->add(w.c_str());
    }
    std::string data;
    // The image is the entry count plus one, then one end offset for each string, then the
    // zero-terminated strings. For "ab" and "c" the numbers are 3, 3 and 5, followed by the five
    // bytes of text. The count comes from the sorted table and not from words, so it agrees with
    // the loop below even if add merges equal words.
    put32(image, sorted->count() + 1);
    for (uint32_t i = 0; i < sorted->count(); ++i) {
      data += (*sorted)[i];
      data += '\0';
      // The offset is taken after the terminator is appended, so it is also where the next string
      // starts within data.
      put32(image, static_cast<uint32_t>(data.size()));
    }
    image += data;
    // The image is a member, so its bytes stay in place as long as the struct does and the table
    // may point into them.
    statics = _create_ststrtbl_sized(nullptr, image.data(), static_cast<uint32_t>(image.size()), 0, 0);
    std::mt19937 rng(7);
    // The number of queries must stay 4096, because the benchmark loops wrap their index with the
    // mask 4095.
    for (int k = 0; k < 4096; ++k) {
      hits.push_back(words[rng() % words.size()]);
      std::string miss = words[rng() % words.size()] + "q";
      misses.push_back(miss);
    }
  }
  std::vector<std::string> words, hits, misses;
  Isorted_string_table* sorted;
  Ihashed_string_table* hashed;
  Istatic_string_table* statics;
  std::string image;
};

Tables& tables() {
  // Built on the first call. The benchmarks call this while forming the arguments of lookups or
  // prefix_search, so the building falls outside the timed loop.
  static Tables t;
  return t;
}

void lookups(benchmark::State& state, Tstrtable_base* table, const std::vector<std::string>& q) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table->index(q[i].c_str()));
    // Wraps without a division: 4095 + 1 = 4096, and 4096 & 4095 is 0. This works only for a power
    // of two.
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SortedIndexHit(benchmark::State& s) { lookups(s, tables().sorted, tables().hits); }
void BM_SortedIndexMiss(benchmark::State& s) { lookups(s, tables().sorted, tables().misses); }
void BM_HashedIndexHit(benchmark::State& s) { lookups(s, tables().hashed, tables().hits); }
void BM_HashedIndexMiss(benchmark::State& s) { lookups(s, tables().hashed, tables().misses); }
void BM_StaticIndexHit(benchmark::State& s) { lookups(s, tables().statics, tables().hits); }
void BM_StaticIndexMiss(benchmark::State& s) { lookups(s, tables().statics, tables().misses); }

// The result array starts as null and find_wildcard has to supply it, since its count is read
// straight after. It is released once, when the loop has ended.
void prefix_search(benchmark::State& state, Tstrtable_base* table) {
  Tnumeric_array_base* hits = nullptr;
  size_t i = 0, found = 0;
  const std::vector<std::string>& words = tables().hits;
  for (auto _ : state) {
    // Each query has at least 3 letters, so the prefix is exactly 3 long. Making it is part of the
    // measured time, equally for the three tables.
    std::string prefix = words[i].substr(0, 3);
    table->find_wildcard(prefix.c_str(), hits);
    // Summing the counts gives the searches a result that is used after the loop.
    found += hits->count();
    i = (i + 1) & 4095;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
  hits->DestroySelf();
}

void BM_SortedPrefix(benchmark::State& s) { prefix_search(s, tables().sorted); }
void BM_HashedPrefix(benchmark::State& s) { prefix_search(s, tables().hashed); }
void BM_StaticPrefix(benchmark::State& s) { prefix_search(s, tables().statics); }

BENCHMARK(BM_SortedIndexHit);
BENCHMARK(BM_SortedIndexMiss);
BENCHMARK(BM_HashedIndexHit);
BENCHMARK(BM_HashedIndexMiss);
BENCHMARK(BM_StaticIndexHit);
BENCHMARK(BM_StaticIndexMiss);
BENCHMARK(BM_SortedPrefix);
BENCHMARK(BM_HashedPrefix);
BENCHMARK(BM_StaticPrefix);

}  // namespace

BENCHMARK_MAIN();
