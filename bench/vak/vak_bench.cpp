// Settings writes: the configuration store (loaded by its DLL name as programs load it; every
// change one transaction, WAL, synchronous=FULL) writing 1,000 string values against SQLite
// doing the same work on a (key, data) table, each insert its own transaction in WAL mode, once
// with synchronous=FULL and once with synchronous=NORMAL. At the end the ratios are printed:
// the store over SQLite with FULL, and SQLite FULL over NORMAL (the price of a sync at each
// commit).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/ratio_reporter.h"
#include "platform/loader.h"
#include "vak/vak.h"

namespace {

constexpr int kValues = 1000;

// Main fills these three before it runs the benchmarks, which use them unchecked; the two function
// pointers lead into the loaded library and hold only until it is freed.
std::string folder;
Create_VAK_Interface_Function create_vak = nullptr;
Free_VAK_Interface_Function free_vak = nullptr;

// The length varies only with the digits of the number: 42 bytes for 0 (17 + 1 + 24) and 44 for
// 999.
std::string Value_Text(int i) { return "value of setting " + std::to_string(i) + std::string(24, 'x'); }

// The log and shared-memory files go with the main file, so that no repetition starts with pages
// of the one before. A file that does not exist is no error to remove, which the first pass relies
// on.
void Remove_Store(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

void BM_Store_Write(benchmark::State& state) {
  const std::string path = folder + "/store.dat";
  for (auto _ : state) {
    state.PauseTiming();
    Remove_Store(path);
    VAK_Interface* vak = create_vak();
    VAK_Status st{};
    vak->ops->Open_Store_File(vak, &st, path.c_str());
    if (st.Code != VAK_SUCCESS) state.SkipWithError("store does not open");
    // The parent key of all the values is made while the clock stands, so the timed loop holds
    // value writes alone.
    vak->ops->Create_Entry(vak, &st, "Bench", VAK_TYPE_KEY);
    state.ResumeTiming();
    for (int i = 0; i < kValues; ++i) {
      // Building the two strings is timed here and in the SQLite loop alike, so it weighs on both
      // sides of the ratio.
      const std::string name = "Bench\\Setting " + std::to_string(i), value = Value_Text(i);
      vak->ops->Set_Value(vak, &st, name.c_str(), VAK_TYPE_STRING, value.data(), int32_t(value.size()));
      if (st.Code != VAK_SUCCESS) state.SkipWithError("write failed");
    }
    state.PauseTiming();
    free_vak(vak);
    state.ResumeTiming();
  }
}

void BM_Sqlite_Write(benchmark::State& state, const char* synchronous) {
  const std::string path = folder + "/sqlite.dat";
  for (auto _ : state) {
    state.PauseTiming();
    Remove_Store(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    const std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous + ";";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    // Without a rowid the rows live in the primary key's own tree, so an insert updates one tree,
    // not a table and a separate index.
    sqlite3_exec(db, "CREATE TABLE entries(key BLOB PRIMARY KEY, data BLOB NOT NULL) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // No BEGIN is issued, so SQLite commits each step by itself: 1,000 commits per iteration.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES(?, ?)", -1, &insert, nullptr);
    state.ResumeTiming();
    for (int i = 0; i < kValues; ++i) {
      const std::string name = "Bench\\Setting " + std::to_string(i), value = Value_Text(i);
      // SQLite takes its own copy because a binding outlives the reset, while name and value end
      // with each pass.
      sqlite3_bind_blob(insert, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(insert, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
      // A statement that has been stepped must be reset before it accepts new bindings.
      sqlite3_reset(insert);
    }
    state.PauseTiming();
    // The statement goes first, as sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

// The fixed count also becomes part of the benchmark's name ("/iterations:3"), by which main looks
// up the times; change both together.
BENCHMARK(BM_Store_Write)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sqlite_Write, full, "FULL")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sqlite_Write, normal, "NORMAL")->Iterations(3)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  // A writable array, since mkdtemp puts the folder's real name over the X's.
  char templ[] = "/tmp/vak-bench-XXXXXX";
  if (!::mkdtemp(templ)) return 1;
  folder = templ;
  platform::LibraryHandle lib = platform::load_library("VAK32.DLL");
  if (!lib) {
    std::fprintf(stderr, "%s\n", platform::last_loader_message().c_str());
    return 1;
  }
  create_vak = platform::get_proc<Create_VAK_Interface_Function>(lib, "Create_VAK_Interface");
  free_vak = platform::get_proc<Free_VAK_Interface_Function>(lib, "Free_VAK_Interface");
  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double store = reporter.times["BM_Store_Write/iterations:3"];
  const double full = reporter.times["BM_Sqlite_Write/full/iterations:3"];
  const double normal = reporter.times["BM_Sqlite_Write/normal/iterations:3"];
  // A benchmark without a positive time, such as one left out by a filter, suppresses the whole
  // summary and keeps zero out of the divisions.
  if (store > 0 && full > 0 && normal > 0) {
    std::printf("\n%d settings writes, one transaction each\n", kValues);
    std::printf("  store (FULL) / SQLite FULL   : %6.2f  (%.0f ms, %.0f ms)\n", store / full, store, full);
    std::printf("  SQLite FULL / SQLite NORMAL  : %6.2f  (%.0f ms, %.0f ms)\n", full / normal, full, normal);
  }
  std::filesystem::remove_all(folder);
  platform::free_library(lib);
  return 0;
}
