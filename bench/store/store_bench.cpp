// A static work of 5,000 dictionary entries (the first 5,000 Strong's Greek entries when the
// export is in the build folder, else generated entries of the same sizes): opening it as the
// manager does (the cache answering its items), and 100,000 random record reads; beside the same
// records in an SQLite table (section, key) -> data, opened and read the same way (mapped into
// memory as the .KSR is, with a page cache that holds the whole table, and read in one
// transaction).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine_store/build_static.h"
#include "engine_store/dictionary_interface.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "testsupport/engine_env.h"

namespace {

constexpr uint32_t kEntries = 5000;
constexpr int kReads = 100000;

Tengine_test_environment* env = nullptr;
std::string ksr, sqlite_file;

std::vector<std::string> texts() {
  std::vector<std::string> out;
  std::ifstream in(build_folder() + "/data/strongs_greek.imp");
  std::string line;
  while (std::getline(in, line) && out.size() <= kEntries) {
    if (line.rfind("$$$", 0) == 0)
      out.emplace_back();
    else if (!out.empty())
      out.back() += line;
  }
  if (out.size() > kEntries) out.resize(kEntries);
  std::mt19937 rng(7);
  while (out.size() < kEntries) out.push_back(std::string(200 + rng() % 600, char('a' + rng() % 26)));
  return out;
}

void prepare() {
  if (env) return;
  env = new Tengine_test_environment();
  const std::vector<std::string> entries = texts();
  const std::string base = env->works() + "/Bench";
  {
    ReferenceWorkManager->create_reference_work((base + ".KDR").c_str(), "", "", "Bench", "B", "", 'L', 0);
    Treference_work work;
    ReferenceWorkManager->install((base + ".KDR").c_str(), &work, true, nullptr, nullptr, 0);
    Tdictionary_interface_base* dictionary = _create_dictint(&work);
    char name[16];
    for (uint32_t i = 0; i < kEntries; ++i) {
      std::snprintf(name, sizeof name, "G%05u", i + 1);
      const uint32_t entry = dictionary->define(name);
      work.write(SECTION_DICTIONARY_TEXT, entry, entries[i].c_str(), uint32_t(entries[i].size() + 1));
    }
    dictionary->DestroySelf();
    work.flush_string_tables();
    const uint8_t one = 1;
    work.write(SECTION_GENERAL_DATA, GD_OPTIMIZED, &one, 1);
    ReferenceWorkManager->close_all_reference_works();
  }
  Trecording_status status;
  build_static builder(base.c_str(), &status);
  ksr = base + ".KSR";

  sqlite_file = env->works() + "/bench.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(sqlite_file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE records (section INTEGER, key INTEGER, data BLOB, PRIMARY KEY (section, key))",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO records VALUES (7, ?1, ?2)", -1, &insert, nullptr);
  for (uint32_t i = 0; i < kEntries; ++i) {
    sqlite3_bind_int(insert, 1, int(i));
    sqlite3_bind_blob(insert, 2, entries[i].c_str(), int(entries[i].size() + 1), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The file opened as a static work, its items answered by the cache (as the manager opens it,
// without the registration's settings reads).
void BM_KsrOpenWork(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Tstatic_reference_work work(ksr.c_str());
    if (work.get_last_error().Code != 0) state.SkipWithError("the .KSR did not open");
    benchmark::DoNotOptimize(work.data_size(SECTION_DICTIONARY_TEXT, 1));
  }
}
BENCHMARK(BM_KsrOpenWork)->Unit(benchmark::kMicrosecond);

// Installed through the manager: opened, registered (names, activity and install information
// from the settings store) and closed.
void BM_KsrOpen(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Treference_work work;
    ReferenceWorkManager->install(ksr.c_str(), &work, false, nullptr, nullptr, 0);
    if (!work.is_valid()) state.SkipWithError("the .KSR did not open");
    benchmark::DoNotOptimize(work.data_size(SECTION_DICTIONARY_TEXT, 1));
    ReferenceWorkManager->close_all_reference_works();
  }
}
BENCHMARK(BM_KsrOpen)->Unit(benchmark::kMicrosecond);

void BM_SqliteOpen(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(sqlite_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM records WHERE section = 7 AND key = 1", -1, &select, nullptr);
    sqlite3_step(select);
    benchmark::DoNotOptimize(sqlite3_column_bytes(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

void BM_KsrRandomReads(benchmark::State& state) {
  prepare();
  Treference_work work;
  ReferenceWorkManager->install(ksr.c_str(), &work, false, nullptr, nullptr, 0);
  std::mt19937 rng(11);
  Tscoped_blob blob;
  for (auto _ : state) {
    uint64_t bytes = 0;
    for (int i = 0; i < kReads; ++i) {
      work.read(SECTION_DICTIONARY_TEXT, rng() % kEntries, blob.get());
      bytes += blob.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
  ReferenceWorkManager->close_all_reference_works();
}
BENCHMARK(BM_KsrRandomReads)->Unit(benchmark::kMillisecond);

void BM_SqliteRandomReads(benchmark::State& state) {
  prepare();
  sqlite3* db = nullptr;
  sqlite3_open_v2(sqlite_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_exec(db, "PRAGMA mmap_size = 268435456; PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
  sqlite3_prepare_v2(db, "SELECT data FROM records WHERE section = 7 AND key = ?1", -1, &select, nullptr);
  // One read transaction for the whole run, so that no read pays for taking the file's lock.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::mt19937 rng(11);
  std::string out;
  for (auto _ : state) {
    uint64_t bytes = 0;
    for (int i = 0; i < kReads; ++i) {
      sqlite3_bind_int(select, 1, int(rng() % kEntries));
      if (sqlite3_step(select) == SQLITE_ROW) {
        out.assign(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                   size_t(sqlite3_column_bytes(select, 0)));
        bytes += out.size();
      }
      sqlite3_reset(select);
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(select);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteRandomReads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
