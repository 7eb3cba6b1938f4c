// Random record writes and reads per second through the database object that Open_DB hands
// out, as the engine reaches it: kvdb (loaded as "kvdb.dll") beside Kvx (loaded as "Kvx.DLL",
// when it is built) and SQLite keeping the same records in a (section, key) table, each with
// what it has told its caller on the disk:
//   - each write its own commit: kvdb opened without the writing flag (each change is a series
//     of its own, flushed before it returns), and SQLite in autocommit with synchronous=FULL,
//     with its rollback journal and with WAL;
//   - writes in one session: kvdb opened with writing enabled (flushed when the session ends)
//     and Kvx (which commits at Terminate) against SQLite in one transaction (synchronous=FULL,
//     WAL); the end of the session is not timed.
//
// Every store starts from the same 20,000 records of 64 to 191 bytes in 8 sections. A write
// replaces a random existing record with new contents of a random size in the same range; a
// read copies a random existing record into a buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using kvdb_bench::library;
using kvdb_bench::sqlite_table;

constexpr int kRecords = 20000;
constexpr int kSections = 8;
constexpr int kMinSize = 64, kSizeRange = 128;

std::string folder;
library kvdb_lib, kvx_lib;

std::string payload(std::mt19937& rng) {
  std::string s(static_cast<size_t>(kMinSize + rng() % kSizeRange), '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// A fresh database of the library filled with the starting records, opened with the flags.
TKavrel_DB* filled(const library& lib, const std::string& path, uint32_t flags) {
  TKavrel_DB* db = lib.fresh(path, OPEN_DB_WRITABLE);
  std::mt19937 rng(1);
  for (int i = 0; i < kRecords; ++i) {
    std::string data = payload(rng);
    if (db->Add(i % kSections, i / kSections, data.data(), static_cast<int32_t>(data.size())).Code != 0)
      std::abort();
  }
  db->Terminate();
  return lib.open(path, flags);
}

// A fresh SQLite table with the pragmas, filled with the starting records in one transaction.
std::unique_ptr<sqlite_table> sqlite_filled(const std::string& path, const char* pragmas) {
  auto t = std::make_unique<sqlite_table>(path, pragmas);
  std::mt19937 rng(1);
  t->run("BEGIN");
  for (int i = 0; i < kRecords; ++i) {
    std::string data = payload(rng);
    t->store(i % kSections, i / kSections, data.data(), static_cast<int>(data.size()));
  }
  t->run("COMMIT");
  return t;
}

std::vector<std::string> new_values(std::mt19937& rng) {
  std::vector<std::string> values;
  for (int i = 0; i < 512; ++i) values.push_back(payload(rng));
  return values;
}

void db_writes(benchmark::State& state, const library& lib, const char* file, uint32_t flags) {
  if (lib.handle == nullptr) {
    state.SkipWithError("library not built");
    return;
  }
  TKavrel_DB* db = filled(lib, folder + "/" + file, flags);
  std::mt19937 rng(2);
  std::vector<std::string> values = new_values(rng);
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    const std::string& v = values[rng() % values.size()];
    if (db->Update(i % kSections, i / kSections, v.data(), static_cast<int32_t>(v.size())).Code != 0)
      state.SkipWithError("update failed");
  }
  db->Terminate();
  state.SetItemsProcessed(state.iterations());
}

void sqlite_writes(benchmark::State& state, const char* file, const char* pragmas, bool one_transaction) {
  auto t = sqlite_filled(folder + "/" + file, pragmas);
  std::mt19937 rng(2);
  std::vector<std::string> values = new_values(rng);
  if (one_transaction) t->run("BEGIN");
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    const std::string& v = values[rng() % values.size()];
    if (!t->store(i % kSections, i / kSections, v.data(), static_cast<int>(v.size())))
      state.SkipWithError("store failed");
  }
  if (one_transaction) t->run("COMMIT");
  state.SetItemsProcessed(state.iterations());
}

void db_reads(benchmark::State& state, const library& lib, const char* file) {
  if (lib.handle == nullptr) {
    state.SkipWithError("library not built");
    return;
  }
  TKavrel_DB* db = filled(lib, folder + "/" + file, 0);
  std::mt19937 rng(3);
  std::string buffer(kMinSize + kSizeRange, '\0');
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    if (db->Read(i % kSections, i / kSections, buffer.data(), static_cast<int32_t>(buffer.size())).Code != 0)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  db->Terminate();
  state.SetItemsProcessed(state.iterations());
}

constexpr const char* kFullJournal = "PRAGMA synchronous=FULL;";
constexpr const char* kFullWal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

void BM_kvdb_write_each(benchmark::State& s) { db_writes(s, kvdb_lib, "w2.kdr", 0); }
void BM_kvx_write_each(benchmark::State& s) { db_writes(s, kvx_lib, "w.kvx", 0); }
void BM_sqlite_full_write_each(benchmark::State& s) { sqlite_writes(s, "wj.sqlite", kFullJournal, false); }
void BM_sqlite_full_wal_write_each(benchmark::State& s) { sqlite_writes(s, "ww.sqlite", kFullWal, false); }
void BM_kvdb_write_session(benchmark::State& s) { db_writes(s, kvdb_lib, "w1.kdr", OPEN_DB_WRITABLE); }
void BM_sqlite_write_transaction(benchmark::State& s) { sqlite_writes(s, "wt.sqlite", kFullWal, true); }
void BM_kvdb_read(benchmark::State& s) { db_reads(s, kvdb_lib, "r.kdr"); }
void BM_kvx_read(benchmark::State& s) { db_reads(s, kvx_lib, "r.kvx"); }

void BM_sqlite_read(benchmark::State& state) {
  auto t = sqlite_filled(folder + "/r.sqlite", kFullWal);
  std::mt19937 rng(3);
  std::string buffer(kMinSize + kSizeRange, '\0');
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    if (!t->load(i % kSections, i / kSections, buffer.data(), static_cast<int>(buffer.size())))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// Rates are taken over wall-clock time: flushing a file waits for the disk. The commits that
// each flush run a fixed number of times.
BENCHMARK(BM_kvdb_write_each)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_kvx_write_each)->UseRealTime();
BENCHMARK(BM_sqlite_full_write_each)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_sqlite_full_wal_write_each)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_kvdb_write_session)->UseRealTime();
BENCHMARK(BM_sqlite_write_transaction)->UseRealTime();
BENCHMARK(BM_kvdb_read)->UseRealTime();
BENCHMARK(BM_kvx_read)->UseRealTime();
BENCHMARK(BM_sqlite_read)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  folder = kvdb_bench::make_folder("kvdb-bench");
  if (!kvdb_lib.load("kvdb.dll")) {
    std::fprintf(stderr, "kvdb.dll: %s\n", platform::last_loader_message().c_str());
    return 1;
  }
  if (!kvx_lib.load("Kvx.DLL")) std::fprintf(stderr, "Kvx.DLL not loaded: its cases are skipped\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
