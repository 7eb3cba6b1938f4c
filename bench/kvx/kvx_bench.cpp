// Point writes (adding new records) and point reads (random existing records) of 100-byte and
// 4-kilobyte records: the Kvx library, loaded by name as the engine loads it, against SQLite
// keeping the same records in a (section, key) table. Both write every change to their file
// at once and neither forces it to the disk (SQLite: autocommit, synchronous=OFF, journal in
// memory). At the end the time of Kvx over the time of SQLite is printed for each case.
//
// The million runs: 1,000,000 records of 100 bytes written into a new file and closed (Kvx:
// then synced by Terminate; SQLite: one transaction in WAL mode with its default
// synchronous=FULL), then the file opened again and 1,000,000 records read at random.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "dbapi/kavrel_db.h"
#include "platform/loader.h"

namespace {

// The number also appears as text in main ("/iterations:20000"), where results are looked up by
// name; change both together.
constexpr int kRecords = 20000;  // records written by a write run and present for reads
// Record i goes to section i % 8 under key i / 8, so neighbouring records fall in different
// sections: record 13 is section 5, key 1. Writers and readers must use the same split, or the
// reads miss.
constexpr int kSections = 8;

// Set in main before the benchmarks run; the stores are all made below it.
std::string folder;
// Both pointers are filled by main from the loaded library and can be called only while it stays
// loaded.
TOpen_DB open_db = nullptr;
TCreate_DB create_db = nullptr;

// Byte i is i * 31 + 7 cut to 8 bits: index 8 gives 255, and index 9 gives 286 - 256 = 30. The
// content depends on the size alone, so the records of one run are all equal.
std::string Payload(int size) {
  std::string s(static_cast<size_t>(size), '\0');
  for (int i = 0; i < size; ++i) s[i] = static_cast<char>(i * 31 + 7);
  return s;
}

// Creates the store and opens it, with one status checked after both calls. The caller ends the
// session with Terminate.
TKavrel_DB* Fresh_Kvx(const std::string& path) {
  TUEC st{0, 0};
  create_db(&st, path.c_str(), 0);
  TKavrel_DB* db = open_db(path.c_str(), 0, &st);
  if (st.Code != 0) std::abort();
  return db;
}

// Starts from a deleted file and hands back two prepared statements along with the connection. The
// caller must finalize both before sqlite3_close, which refuses to close a connection that still
// has statements.
sqlite3* Fresh_Sqlite(const std::string& path, sqlite3_stmt** insert, sqlite3_stmt** select) {
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
  sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr, nullptr);
  // WITHOUT ROWID keeps the rows in the primary key's own tree, so a lookup by section and key
  // searches one tree and not an index followed by a table.
  sqlite3_exec(db,
               "CREATE TABLE records(section INTEGER, key INTEGER, data BLOB, "
               "PRIMARY KEY(section, key)) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  // The statements are prepared after the table exists, because SQLite resolves table names when
  // it prepares.
  sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?, ?, ?)", -1, insert, nullptr);
  sqlite3_prepare_v2(db, "SELECT data FROM records WHERE section = ? AND key = ?", -1, select,
                     nullptr);
  return db;
}

void Sqlite_Insert(sqlite3_stmt* insert, int section, int key, const std::string& data) {
  sqlite3_bind_int(insert, 1, section);
  sqlite3_bind_int(insert, 2, key);
  // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so data has to stay
  // alive and unchanged while it is bound. The callers keep one string for the whole run.
  sqlite3_bind_blob(insert, 3, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
  if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
  // The statement must be reset before the next call can bind new values to it.
  sqlite3_reset(insert);
}

void BM_Kvx_Write(benchmark::State& state) {
  const std::string data = Payload(static_cast<int>(state.range(0)));
  TKavrel_DB* db = Fresh_Kvx(folder + "/write.kvx");
  // Counts from 0 over the fixed number of iterations, so each record is new and the SQLite run
  // adds the same keys.
  int i = 0;
  for (auto _ : state) {
    TUEC st = db->Add(i % kSections, i / kSections, data.data(), static_cast<int32_t>(data.size()));
    if (st.Code != 0) state.SkipWithError("add failed");
    ++i;
  }
  db->Terminate();
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sqlite_Write(benchmark::State& state) {
  const std::string data = Payload(static_cast<int>(state.range(0)));
  sqlite3_stmt *insert = nullptr, *select = nullptr;
  sqlite3* db = Fresh_Sqlite(folder + "/write.sqlite", &insert, &select);
  int i = 0;
  for (auto _ : state) {
    Sqlite_Insert(insert, i % kSections, i / kSections, data);
    ++i;
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(select);
  sqlite3_close(db);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Filling, closing and reopening the store all happen before the loop, so only the reads are
// timed.
void BM_Kvx_Read(benchmark::State& state) {
  const std::string data = Payload(static_cast<int>(state.range(0)));
  const std::string path = folder + "/read.kvx";
  TKavrel_DB* db = Fresh_Kvx(path);
  for (int i = 0; i < kRecords; ++i)
    db->Add(i % kSections, i / kSections, data.data(), static_cast<int32_t>(data.size()));
  db->Terminate();
  TUEC st{0, 0};
  db = open_db(path.c_str(), 0, &st);
  std::string buffer(data.size(), '\0');
  // The SQLite read uses the same seed, so both libraries are asked for the same records in the
  // same order.
  std::mt19937 rng(1);
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    TUEC r = db->Read(i % kSections, i / kSections, buffer.data(), static_cast<int32_t>(buffer.size()));
    if (r.Code != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  db->Terminate();
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sqlite_Read(benchmark::State& state) {
  const std::string data = Payload(static_cast<int>(state.range(0)));
  sqlite3_stmt *insert = nullptr, *select = nullptr;
  sqlite3* db = Fresh_Sqlite(folder + "/read.sqlite", &insert, &select);
  // One transaction spares a commit for each record while the table is filled. This part is not
  // timed.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < kRecords; ++i) Sqlite_Insert(insert, i % kSections, i / kSections, data);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  std::string buffer(data.size(), '\0');
  std::mt19937 rng(1);
  for (auto _ : state) {
    int i = static_cast<int>(rng() % kRecords);
    sqlite3_bind_int(select, 1, i % kSections);
    sqlite3_bind_int(select, 2, i / kSections);
    if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("read failed");
    const void* blob = sqlite3_column_blob(select, 0);
    int n = sqlite3_column_bytes(select, 0);
    // The copy comes before the reset because the blob pointer belongs to the current row and is
    // no longer valid after it. The smaller of the two sizes bounds the copy to the buffer.
    std::memcpy(buffer.data(), blob, static_cast<size_t>(std::min<int>(n, static_cast<int>(buffer.size()))));
    sqlite3_reset(select);
    benchmark::DoNotOptimize(buffer.data());
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(select);
  sqlite3_close(db);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr int kMillion = 1000000;

// The single iteration covers creating the file, a million adds and Terminate, so the reported
// time is for the whole job and not for one record.
void BM_Kvx_Million_Write(benchmark::State& state) {
  const std::string data = Payload(100);
  for (auto _ : state) {
    TKavrel_DB* db = Fresh_Kvx(folder + "/million.kvx");
    for (int i = 0; i < kMillion; ++i)
      if (db->Add(i % kSections, i / kSections, data.data(), 100).Code != 0) state.SkipWithError("add failed");
    db->Terminate();
  }
}

// Reads the file left by BM_Kvx_Million_Write, so that benchmark has to run first in the same
// process. Opening and closing count towards the time.
void BM_Kvx_Million_Read(benchmark::State& state) {
  const std::string path = folder + "/million.kvx";
  std::string buffer(100, '\0');
  for (auto _ : state) {
    TUEC st{0, 0};
    TKavrel_DB* db = open_db(path.c_str(), 0, &st);
    if (st.Code != 0) state.SkipWithError("run the million writes first");
    std::mt19937 rng(2);
    for (int n = 0; n < kMillion && st.Code == 0; ++n) {
      // The highest record, 999999, is section 7, key 124999.
      const int i = static_cast<int>(rng() % kMillion);
      if (db->Read(i % kSections, i / kSections, buffer.data(), 100).Code != 0) state.SkipWithError("read failed");
    }
    db->Terminate();
  }
}

void BM_Sqlite_Million_Write(benchmark::State& state) {
  const std::string data = Payload(100);
  for (auto _ : state) {
    const std::string path = folder + "/million.sqlite";
    // The -wal and -shm files belong to the database file and are removed with it, so that no old
    // log is left beside a new database.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE records(section INTEGER, key INTEGER, data BLOB, "
                 "PRIMARY KEY(section, key)) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?, ?, ?)", -1, &insert, nullptr);
    // Without this each insert would be a transaction of its own, with its own wait for the disk.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kMillion; ++i) Sqlite_Insert(insert, i % kSections, i / kSections, data);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    // Closing the last connection moves the log's content into the database file. It is inside the
    // loop, so that work is timed as well.
    sqlite3_close(db);
  }
}

void BM_Sqlite_Million_Read(benchmark::State& state) {
  std::string buffer(100, '\0');
  for (auto _ : state) {
    sqlite3* db = nullptr;
    if (sqlite3_open((folder + "/million.sqlite").c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_stmt* select = nullptr;
    // sqlite3_open creates a missing file, so the absence of the million writes shows only here,
    // when the table cannot be found. The statement then stays null, which skips the read loop,
    // and finalizing null does nothing.
    if (sqlite3_prepare_v2(db, "SELECT data FROM records WHERE section = ? AND key = ?", -1, &select, nullptr) !=
        SQLITE_OK)
      state.SkipWithError("run the million writes first");
    // The same seed as in BM_Kvx_Million_Read, for the same sequence of records.
    std::mt19937 rng(2);
    for (int n = 0; n < kMillion && select; ++n) {
      const int i = static_cast<int>(rng() % kMillion);
      sqlite3_bind_int(select, 1, i % kSections);
      sqlite3_bind_int(select, 2, i / kSections);
      if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("read failed");
      std::memcpy(buffer.data(), sqlite3_column_blob(select, 0), 100);
      sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
}

// Writes run a fixed number of adds so that both stores end with the same records.
BENCHMARK(BM_Kvx_Write)->Arg(100)->Arg(4096)->Iterations(kRecords);
BENCHMARK(BM_Sqlite_Write)->Arg(100)->Arg(4096)->Iterations(kRecords);
// Reads have no fixed iteration count, so the benchmark library chooses it and their names carry
// no "/iterations:" part.
BENCHMARK(BM_Kvx_Read)->Arg(100)->Arg(4096);
BENCHMARK(BM_Sqlite_Read)->Arg(100)->Arg(4096);
// Benchmarks run in the order they are registered, so each million write must stand before the
// read that uses its file.
BENCHMARK(BM_Kvx_Million_Write)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kvx_Million_Read)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Million_Write)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Million_Read)->Iterations(1)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char templ[] = "/tmp/kvx-bench-XXXXXX";
  if (!::mkdtemp(templ)) return 1;
  folder = templ;
  ::setenv("LARKMOOR_ROOT", folder.c_str(), 1);
  platform::LibraryHandle lib = platform::load_library("Kvx.DLL");
  if (!lib) {
    std::fprintf(stderr, "Kvx.DLL: %s\n", platform::last_loader_message().c_str());
    return 1;
  }
  open_db = platform::get_proc<TOpen_DB>(lib, OPEN_DB_EXPORT);
  create_db = platform::get_proc<TCreate_DB>(lib, CREATE_DB_EXPORT);

  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  // The reporter collects the times by full benchmark name in its times map, from which the
  // comparison below is worked out.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nKvx time / SQLite time per operation (below 1: Kvx is faster)\n");
  for (const char* op : {"Million_Write", "Million_Read"}) {
    // The key must match the registered name exactly, as in "BM_Kvx_Million_Write/iterations:1". A
    // pair is printed only if both halves ran, so a run limited by a filter leaves its line out.
    auto k = reporter.times.find(std::string("BM_Kvx_") + op + "/iterations:1");
    auto s = reporter.times.find(std::string("BM_Sqlite_") + op + "/iterations:1");
    if (k != reporter.times.end() && s != reporter.times.end())
      std::printf("  %-13s: %6.2f  (Kvx %.0f ms, SQLite %.0f ms)\n", op, k->second / s->second, k->second,
                  s->second);
  }
  for (const char* op : {"Write", "Read"}) {
    for (const char* size : {"100", "4096"}) {
      // Gives "/100/iterations:20000" for a write and "/100" for a read, following how each was
      // registered.
      std::string suffix = std::string("/") + size + (std::string(op) == "Write" ? "/iterations:20000" : "");
      // These benchmarks keep the default unit of nanoseconds, hence the division by 1000 when
      // printing microseconds: 1500 prints as 1.50. The million runs are registered in
      // milliseconds and print as they are. The ratio is not affected, since both sides share a
      // unit.
      auto k = reporter.times.find(std::string("BM_Kvx_") + op + suffix);
      auto s = reporter.times.find(std::string("BM_Sqlite_") + op + suffix);
      if (k != reporter.times.end() && s != reporter.times.end())
        std::printf("  %-5s %5s bytes: %6.2f  (Kvx %.2f us, SQLite %.2f us)\n", op, size,
                    k->second / s->second, k->second / 1000.0, s->second / 1000.0);
    }
  }
  benchmark::Shutdown();
  // Comes after the last benchmark, because open_db, create_db and the stores' code all live in
  // the library.
  platform::free_library(lib);
  std::filesystem::remove_all(folder);
  return 0;
}
