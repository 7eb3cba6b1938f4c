// Random record reads and random record writes per second, through the database object that
// Open_DB hands out, as the engine reaches it: kvdb (loaded as "kvdb.dll"), with writing enabled
// for the whole session (open flag 2) and without it (each change maps, flushes and unmaps the
// file), beside Kvx (loaded as "Kvx.DLL", when it is built) and SQLite keeping the same records
// in a (section, key) table (autocommit, synchronous=OFF, journal in memory).
//
// Every store starts from the same 20,000 records of 64 to 191 bytes in 8 sections. A write
// replaces a random existing record with new contents of a random size in the same range; a
// read copies a random existing record into a buffer.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dbapi/kavrel_db.h"
#include "platform/loader.h"

namespace {

constexpr int kRecords = 20000;
constexpr int kSections = 8;
constexpr int kMinSize = 64, kSizeRange = 128;

std::string folder;

struct library {
  platform::LibraryHandle handle = nullptr;
  TOpen_DB open_db = nullptr;
  TCreate_DB create_db = nullptr;
  bool load(const char* name) {
    handle = platform::load_library(name);
    if (handle == nullptr) return false;
    open_db = platform::get_proc<TOpen_DB>(handle, OPEN_DB_EXPORT);
    create_db = platform::get_proc<TCreate_DB>(handle, CREATE_DB_EXPORT);
    return open_db != nullptr && create_db != nullptr;
  }
};
library kvdb_lib, kvx_lib;

std::string payload(std::mt19937& rng) {
  std::string s(static_cast<size_t>(kMinSize + rng() % kSizeRange), '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// A fresh database of the library filled with the starting records, opened with the flags.
TKavrel_DB* filled(const library& lib, const std::string& path, uint32_t flags) {
  std::filesystem::remove(path);
  TUEC st{0, 0};
  lib.create_db(&st, path.c_str(), 0);
  TKavrel_DB* db = lib.open_db(path.c_str(), OPEN_DB_WRITABLE, &st);
  if (db == nullptr || st.Code != 0) std::abort();
  std::mt19937 rng(1);
  for (int i = 0; i < kRecords; ++i) {
    std::string data = payload(rng);
    if (db->Add(i % kSections, i / kSections, data.data(), static_cast<int32_t>(data.size())).Code != 0)
      std::abort();
  }
  db->Terminate();
  db = lib.open_db(path.c_str(), flags, &st);
  if (db == nullptr || st.Code != 0) std::abort();
  return db;
}

void db_writes(benchmark::State& state, const library& lib, const char* file, uint32_t flags) {
  if (lib.handle == nullptr) {
    state.SkipWithError("library not built");
    return;
  }
  TKavrel_DB* db = filled(lib, folder + "/" + file, flags);
  std::mt19937 rng(2);
  std::vector<std::string> values;
  for (int i = 0; i < 512; ++i) values.push_back(payload(rng));
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    const std::string& v = values[rng() % values.size()];
    if (db->Update(i % kSections, i / kSections, v.data(), static_cast<int32_t>(v.size())).Code != 0)
      state.SkipWithError("update failed");
  }
  db->Terminate();
  state.SetItemsProcessed(state.iterations());
}

void db_reads(benchmark::State& state, const library& lib, const char* file, uint32_t flags) {
  if (lib.handle == nullptr) {
    state.SkipWithError("library not built");
    return;
  }
  TKavrel_DB* db = filled(lib, folder + "/" + file, flags);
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

void BM_kvdb_write_session(benchmark::State& s) { db_writes(s, kvdb_lib, "w1.kdr", OPEN_DB_WRITABLE); }
void BM_kvdb_write_each(benchmark::State& s) { db_writes(s, kvdb_lib, "w2.kdr", 0); }
void BM_kvx_write(benchmark::State& s) { db_writes(s, kvx_lib, "w.kvx", 0); }
void BM_kvdb_read(benchmark::State& s) { db_reads(s, kvdb_lib, "r.kdr", 0); }
void BM_kvx_read(benchmark::State& s) { db_reads(s, kvx_lib, "r.kvx", 0); }

struct sqlite_db {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  explicit sqlite_db(const std::string& path) {
    std::filesystem::remove(path);
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE records(section INTEGER, key INTEGER, data BLOB, PRIMARY KEY(section, key)) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records VALUES(?, ?, ?)", -1, &put, nullptr);
    sqlite3_prepare_v2(db, "SELECT data FROM records WHERE section = ? AND key = ?", -1, &get, nullptr);
    std::mt19937 rng(1);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRecords; ++i) store(i % kSections, i / kSections, payload(rng));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  ~sqlite_db() {
    sqlite3_finalize(put);
    sqlite3_finalize(get);
    sqlite3_close(db);
  }
  bool store(int section, int key, const std::string& data) {
    sqlite3_bind_int(put, 1, section);
    sqlite3_bind_int(put, 2, key);
    sqlite3_bind_blob(put, 3, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    bool ok = sqlite3_step(put) == SQLITE_DONE;
    sqlite3_reset(put);
    return ok;
  }
};

void BM_sqlite_write(benchmark::State& state) {
  sqlite_db s(folder + "/w.sqlite");
  std::mt19937 rng(2);
  std::vector<std::string> values;
  for (int i = 0; i < 512; ++i) values.push_back(payload(rng));
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    if (!s.store(i % kSections, i / kSections, values[rng() % values.size()])) state.SkipWithError("store failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_sqlite_read(benchmark::State& state) {
  sqlite_db s(folder + "/r.sqlite");
  std::mt19937 rng(3);
  std::string buffer(kMinSize + kSizeRange, '\0');
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    sqlite3_bind_int(s.get, 1, i % kSections);
    sqlite3_bind_int(s.get, 2, i / kSections);
    if (sqlite3_step(s.get) != SQLITE_ROW) state.SkipWithError("read failed");
    int n = sqlite3_column_bytes(s.get, 0);
    std::memcpy(buffer.data(), sqlite3_column_blob(s.get, 0), static_cast<size_t>(n));
    sqlite3_reset(s.get);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// Rates are taken over wall-clock time: flushing a file waits for the disk.
BENCHMARK(BM_kvdb_write_session)->UseRealTime();
BENCHMARK(BM_kvdb_write_each)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_kvx_write)->UseRealTime();
BENCHMARK(BM_sqlite_write)->UseRealTime();
BENCHMARK(BM_kvdb_read)->UseRealTime();
BENCHMARK(BM_kvx_read)->UseRealTime();
BENCHMARK(BM_sqlite_read)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  char templ[] = "/tmp/kvdb-bench-XXXXXX";
  if (::mkdtemp(templ) == nullptr) return 1;
  folder = templ;
  ::setenv("LARKMOOR_ROOT", folder.c_str(), 1);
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
