#pragma once
// What the kvdb benchmarks share: a database library loaded by its Windows name, and SQLite
// keeping the same records in a (section, key) table, set up with the pragmas given.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dbapi/kavrel_db.h"
#include "platform/loader.h"

namespace kvdb_bench {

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
  // A new, empty database at the path, opened with the flags; aborts when that fails.
  TKavrel_DB* fresh(const std::string& path, uint32_t flags) const {
    std::filesystem::remove(path);
    TUEC st{0, 0};
    create_db(&st, path.c_str(), 0);
    return open(path, flags);
  }
  TKavrel_DB* open(const std::string& path, uint32_t flags) const {
    TUEC st{0, 0};
    TKavrel_DB* db = open_db(path.c_str(), flags, &st);
    if (db == nullptr || st.Code != 0) std::abort();
    return db;
  }
};

// A table of records keyed by (section, key) in a new SQLite file.
class sqlite_table {
 public:
  sqlite_table(const std::string& path, const char* pragmas) {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-journal");
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) std::abort();
    run(pragmas);
    run("CREATE TABLE records(section INTEGER, key INTEGER, data BLOB, PRIMARY KEY(section, key)) WITHOUT ROWID");
    sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO records VALUES(?, ?, ?)", -1, &_put, nullptr);
    sqlite3_prepare_v2(_db, "SELECT data FROM records WHERE section = ? AND key = ?", -1, &_get, nullptr);
    sqlite3_prepare_v2(_db, "DELETE FROM records WHERE section = ? AND key = ?", -1, &_del, nullptr);
  }
  ~sqlite_table() { close(); }
  sqlite_table(const sqlite_table&) = delete;
  sqlite_table& operator=(const sqlite_table&) = delete;

  void run(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  bool store(int section, int key, const void* data, int size) {
    sqlite3_bind_int(_put, 1, section);
    sqlite3_bind_int(_put, 2, key);
    sqlite3_bind_blob(_put, 3, data, size, SQLITE_STATIC);
    bool ok = sqlite3_step(_put) == SQLITE_DONE;
    sqlite3_reset(_put);
    return ok;
  }
  bool erase(int section, int key) {
    sqlite3_bind_int(_del, 1, section);
    sqlite3_bind_int(_del, 2, key);
    bool ok = sqlite3_step(_del) == SQLITE_DONE;
    sqlite3_reset(_del);
    return ok;
  }
  // Copies the record into the buffer (at most its size); false when it is missing.
  bool load(int section, int key, void* buffer, int size) {
    sqlite3_bind_int(_get, 1, section);
    sqlite3_bind_int(_get, 2, key);
    bool ok = sqlite3_step(_get) == SQLITE_ROW;
    if (ok) {
      int n = sqlite3_column_bytes(_get, 0);
      std::memcpy(buffer, sqlite3_column_blob(_get, 0), static_cast<size_t>(n < size ? n : size));
    }
    sqlite3_reset(_get);
    return ok;
  }
  // Closes the file (a WAL file is checkpointed into it).
  void close() {
    if (_db == nullptr) return;
    sqlite3_finalize(_put);
    sqlite3_finalize(_get);
    sqlite3_finalize(_del);
    sqlite3_close(_db);
    _db = nullptr;
  }

 private:
  sqlite3* _db = nullptr;
  sqlite3_stmt* _put = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _del = nullptr;
};

// A folder for the benchmark's files, named in LARKMOOR_ROOT too; removed at the end.
inline std::string make_folder(const char* name) {
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/" + name + "-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  ::setenv("LARKMOOR_ROOT", tmpl.c_str(), 1);
  return tmpl;
}

}  // namespace kvdb_bench
