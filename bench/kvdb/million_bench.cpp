// A large store: 1,000,000 records of 100 bytes written, then read in random order, through
// kvdb's Open_DB (one writing session, flushed when it ends) and through SQLite (one
// transaction, WAL, synchronous=FULL, closed with its checkpoint; read mapped, in one read
// transaction). The records go in 10 sections of 100,000 keys each, in key order, as a work's
// notes grow; each write measure covers the whole store from an empty file to everything on the
// disk, and each read is one record at a random key copied into a buffer.
//
// VELDARO_BENCH_RECORDS sets another number of records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench_support.h"

namespace {

using kvdb_bench::library;
using kvdb_bench::sqlite_table;

constexpr int kSize = 100;
constexpr int kPerSection = 100000;
int records = 1000000;

std::string folder;
library kvdb_lib;

// The bytes of record i: its number, then a pattern that depends on it.
void fill(char* out, int i) {
  int n = std::snprintf(out, kSize, "record %d:", i);
  for (int j = n; j < kSize; ++j) out[j] = static_cast<char>('a' + (i * 7 + j) % 26);
}

std::string kvdb_path() { return folder + "/million.kdr"; }
std::string sqlite_path() { return folder + "/million.sqlite"; }

void BM_kvdb_write_million(benchmark::State& state) {
  char data[kSize];
  for (auto _ : state) {
    TKavrel_DB* db = kvdb_lib.fresh(kvdb_path(), OPEN_DB_WRITABLE);
    for (int i = 0; i < records; ++i) {
      fill(data, i);
      if (db->Add(i / kPerSection, i % kPerSection, data, kSize).Code != 0) state.SkipWithError("add failed");
    }
    db->Terminate();
  }
  state.SetItemsProcessed(state.iterations() * records);
}

void BM_sqlite_write_million(benchmark::State& state) {
  char data[kSize];
  for (auto _ : state) {
    sqlite_table t(sqlite_path(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    t.run("BEGIN");
    for (int i = 0; i < records; ++i) {
      fill(data, i);
      if (!t.store(i / kPerSection, i % kPerSection, data, kSize)) state.SkipWithError("store failed");
    }
    t.run("COMMIT");
    t.close();
  }
  state.SetItemsProcessed(state.iterations() * records);
}

void BM_kvdb_read_random(benchmark::State& state) {
  TKavrel_DB* db = kvdb_lib.open(kvdb_path(), 0);
  std::mt19937 rng(7);
  char buffer[kSize], want[kSize];
  for (auto _ : state) {
    int i = static_cast<int>(rng() % static_cast<unsigned>(records));
    if (db->Read(i / kPerSection, i % kPerSection, buffer, kSize).Code != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer);
  }
  // One record checked, so that the figure is of reads that find what was written.
  fill(want, records - 1);
  if (db->Read((records - 1) / kPerSection, (records - 1) % kPerSection, buffer, kSize).Code != 0 ||
      std::memcmp(buffer, want, kSize) != 0)
    state.SkipWithError("the last record reads wrong");
  db->Terminate();
  state.SetItemsProcessed(state.iterations());
}

void BM_sqlite_read_random(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(sqlite_path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
  // Mapped, as kvdb reads its file, and all reads in one transaction.
  sqlite3_exec(db, "PRAGMA mmap_size=1073741824; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* get = nullptr;
  sqlite3_prepare_v2(db, "SELECT data FROM records WHERE section = ? AND key = ?", -1, &get, nullptr);
  std::mt19937 rng(7);
  char buffer[kSize];
  for (auto _ : state) {
    int i = static_cast<int>(rng() % static_cast<unsigned>(records));
    sqlite3_bind_int(get, 1, i / kPerSection);
    sqlite3_bind_int(get, 2, i % kPerSection);
    if (sqlite3_step(get) != SQLITE_ROW) state.SkipWithError("read failed");
    std::memcpy(buffer, sqlite3_column_blob(get, 0), kSize);
    sqlite3_reset(get);
    benchmark::DoNotOptimize(buffer);
  }
  sqlite3_finalize(get);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}

// Each store is made once and read after; rates over wall-clock time (a flush waits for the disk).
BENCHMARK(BM_kvdb_write_million)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_sqlite_write_million)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_kvdb_read_random)->UseRealTime();
BENCHMARK(BM_sqlite_read_random)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* env = std::getenv("VELDARO_BENCH_RECORDS")) records = std::max(1, std::atoi(env));
  folder = kvdb_bench::make_folder("kvdb-million");
  if (!kvdb_lib.load("kvdb.dll")) {
    std::fprintf(stderr, "kvdb.dll: %s\n", platform::last_loader_message().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
