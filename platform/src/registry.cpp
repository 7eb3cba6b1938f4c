/*
 * Keeps a Windows-style registry of hives, keys and typed values in an SQLite file. Public calls
 * normalize the key path first, then pass a lambda to write_txn or read_txn, which locks the
 * shared store, obtains the connection and runs the lambda on it. Lookups use lower-cased paths
 * and names, while the spelling is stored beside them for listing. The string, dword and binary
 * calls are thin layers that add type checks and byte conversion to reg_set_value and
 * reg_get_value.
 */
#include "platform/registry.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite_page_cache.h"

namespace platform {

namespace {

// One connection per process and registry file; re-opened when the file changes (tests move
// LARKMOOR_ROOT) or after a fork (a connection must never cross into a child process).
struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::string file;
  pid_t pid = 0;
};

Store& store() {
  static Store* s = new Store;  // never destroyed: may be used from other static destructors
  return *s;
}

// The _lc columns form the primary keys and make lookups ignore ASCII case; path and name keep the
// spelling to show. IF NOT EXISTS lets the script run each time a connection is opened.
const char* const kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS reg_keys(hive INTEGER NOT NULL, path_lc TEXT NOT NULL,"
    " path TEXT NOT NULL, PRIMARY KEY(hive, path_lc));"
    "CREATE TABLE IF NOT EXISTS reg_values(hive INTEGER NOT NULL, path_lc TEXT NOT NULL,"
    " name_lc TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB,"
    " PRIMARY KEY(hive, path_lc, name_lc));";

// Opens (or re-opens) the connection; the caller holds the mutex.
sqlite3* connection(uint32_t& err) {
  Store& s = store();
  std::string file = registry_file();
  if (s.db && (s.pid != ::getpid() || s.file != file)) {
    // A connection inherited through fork is only forgotten, not closed: SQLite forbids using it
    // in the child, and closing it there could disturb the parent's hold on the file.
    if (s.pid == ::getpid()) sqlite3_close_v2(s.db);
    s.db = nullptr;
  }
  if (s.db) return s.db;
  create_directories(larkmoor_root());
  sqlite3* db = nullptr;
  Use_Small_Sqlite_Page_Cache();
  // NOMUTEX turns off SQLite's own locking of the connection, so the store's mutex must be held
  // for as long as the handle or its statements are in use.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and that handle must still be
    // closed.
    if (db) sqlite3_close_v2(db);
    err = ERR_ACCESS_DENIED;
    return nullptr;
  }
  // Set before the schema runs, so that a lock held by another process is waited for, up to 30
  // seconds, during setup as well.
  sqlite3_busy_timeout(db, 30000);
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    err = ERR_GEN_FAILURE;
    return nullptr;
  }
  // In WAL mode FULL syncs the log at each commit, so that a committed change outlives a power
  // loss.
  sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  // The connection is stored only after setup has succeeded; after a failure the next call starts
  // over.
  s.db = db;
  s.file = file;
  s.pid = ::getpid();
  return db;
}

// Folds separators: "\Software\\Larkmoor\" -> "Software\Larkmoor". Refuses NUL and over-long parts.
bool normalize_key(std::string_view key, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < key.size()) {
    while (i < key.size() && (key[i] == '\\' || key[i] == '/')) ++i;
    size_t j = i;
    while (j < key.size() && key[j] != '\\' && key[j] != '/') {
      if (key[j] == '\0') return false;
      ++j;
    }
    if (j > i) {
      if (j - i > 255) return false;
      if (!out.empty()) out += '\\';
      out.append(key.substr(i, j - i));
    }
    i = j;
  }
  return true;
}

bool valid_value_name(std::string_view name) {
  return name.size() <= 16383 && name.find('\0') == std::string_view::npos;
}

// Owns one prepared statement and finalizes it on leaving scope. Parameters are numbered from 1,
// result columns from 0. If preparing fails the handle stays null, and step then returns an error
// code that is neither SQLITE_ROW nor SQLITE_DONE, so callers that test for those see the failure.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
  ~Stmt() { sqlite3_finalize(st_); }
  bool ok() const { return ok_; }
  Stmt& bind(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); return *this; }
  Stmt& bind(int i, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers depend on it, since they bind
    // temporaries such as ascii_lower(path) that are gone before step runs.
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& bind_blob(int i, std::string_view v) {
    sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  int step() { return sqlite3_step(st_); }
  std::string text(int col) {
    const unsigned char* p = sqlite3_column_text(st_, col);
    // The length is asked for after the text pointer, because fetching the text may convert the
    // value and change its size. Using it keeps embedded NULs.
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st_, col)) : std::string();
  }
  std::string blob(int col) {
    const void* p = sqlite3_column_blob(st_, col);
    // SQLite returns a null pointer for an empty blob as well as for NULL; both read back as an
    // empty string.
    return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(st_, col)) : std::string();
  }
  int64_t integer(int col) { return sqlite3_column_int64(st_, col); }

 private:
  sqlite3_stmt* st_ = nullptr;
  bool ok_ = false;
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs f inside one write transaction; f returns a Windows error number.
template <typename F>
uint32_t write_txn(F f) {
  // The mutex is held while f runs and is not recursive, so f must work on the db it receives and
  // never call a public reg_ function that would lock again.
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  uint32_t err = ERR_SUCCESS;
  sqlite3* db = connection(err);
  if (!db) return err;
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not halfway through f's changes.
  if (!exec(db, "BEGIN IMMEDIATE")) return ERR_GEN_FAILURE;
  uint32_t r = f(db);
  if (r != ERR_SUCCESS) {
    exec(db, "ROLLBACK");
    return r;
  }
  if (!exec(db, "COMMIT")) {
    // A failed commit can leave the transaction open, and the next BEGIN on this shared connection
    // would then be refused.
    exec(db, "ROLLBACK");
    return ERR_GEN_FAILURE;
  }
  return ERR_SUCCESS;
}

// Uses the same lock and connection as write_txn but opens no explicit transaction, so each SELECT
// that f runs to its end has its own view of the data.
template <typename F>
uint32_t read_txn(F f) {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  uint32_t err = ERR_SUCCESS;
  sqlite3* db = connection(err);
  if (!db) return err;
  return f(db);
}

bool key_exists_in(sqlite3* db, Hive hive, const std::string& path) {
  if (path.empty()) return true;  // the hive's root always exists
  Stmt st(db, "SELECT 1 FROM reg_keys WHERE hive=? AND path_lc=?");
  st.bind(1, static_cast<int64_t>(hive)).bind(2, ascii_lower(path));
  return st.step() == SQLITE_ROW;
}

uint32_t create_key_in(sqlite3* db, Hive hive, const std::string& path) {
  // Every prefix of the path becomes a key, keeping the case it was first created with.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') {
      std::string part = path.substr(0, i);
      if (part.empty()) continue;
      Stmt st(db, "INSERT OR IGNORE INTO reg_keys(hive, path_lc, path) VALUES(?,?,?)");
      st.bind(1, static_cast<int64_t>(hive)).bind(2, ascii_lower(part)).bind(3, part);
      if (st.step() != SQLITE_DONE) return ERR_GEN_FAILURE;
    }
  }
  return ERR_SUCCESS;
}

// Upper bound for a range scan of everything below prefix_lc + '\'.
std::string below_end(const std::string& prefix_lc) { return prefix_lc + char('\\' + 1); }

}  // namespace

std::string registry_file() { return larkmoor_root() + "/registry.db"; }

uint32_t reg_create_key(Hive hive, std::string_view key) {
  std::string path;
  if (!normalize_key(key, path)) return ERR_INVALID_PARAMETER;
  return write_txn([&](sqlite3* db) { return create_key_in(db, hive, path); });
}

bool reg_key_exists(Hive hive, std::string_view key) {
  std::string path;
  if (!normalize_key(key, path)) return false;
  return read_txn([&](sqlite3* db) { return key_exists_in(db, hive, path) ? ERR_SUCCESS : ERR_FILE_NOT_FOUND; }) ==
         ERR_SUCCESS;
}

uint32_t reg_delete_key(Hive hive, std::string_view key) {
  std::string path;
  if (!normalize_key(key, path)) return ERR_INVALID_PARAMETER;
  // The root has no row of its own, and an empty path must not reach the range deletes below.
  if (path.empty()) return ERR_ACCESS_DENIED;  // a hive cannot be deleted
  return write_txn([&](sqlite3* db) -> uint32_t {
    if (!key_exists_in(db, hive, path)) return ERR_FILE_NOT_FOUND;
    std::string lc = ascii_lower(path);
    std::string lo = lc + '\\', hi = below_end(lc);
    // Both statements remove the key itself and everything below it, first the keys and then their
    // values. They share a transaction, so a failure in the second also restores the keys.
    for (const char* sql : {"DELETE FROM reg_keys WHERE hive=?1 AND (path_lc=?2 OR (path_lc>=?3 AND path_lc<?4))",
                            "DELETE FROM reg_values WHERE hive=?1 AND (path_lc=?2 OR (path_lc>=?3 AND path_lc<?4))"}) {
      Stmt st(db, sql);
      st.bind(1, static_cast<int64_t>(hive)).bind(2, lc).bind(3, lo).bind(4, hi);
      if (st.step() != SQLITE_DONE) return ERR_GEN_FAILURE;
    }
    return ERR_SUCCESS;
  });
}

uint32_t reg_enum_keys(Hive hive, std::string_view key, std::vector<std::string>& out) {
  out.clear();
  std::string path;
  if (!normalize_key(key, path)) return ERR_INVALID_PARAMETER;
  return read_txn([&](sqlite3* db) -> uint32_t {
    if (!key_exists_in(db, hive, path)) return ERR_FILE_NOT_FOUND;
    std::string lc = ascii_lower(path);
    std::string lo = lc.empty() ? std::string() : lc + '\\';
    std::string hi = lc.empty() ? std::string("\x7f\x7f\x7f\x7f") : below_end(lc);
    Stmt st(db, "SELECT path FROM reg_keys WHERE hive=? AND path_lc>=? AND path_lc<? ORDER BY path_lc");
    st.bind(1, static_cast<int64_t>(hive)).bind(2, lo).bind(3, hi);
    while (st.step() == SQLITE_ROW) {
      // Lower-casing ASCII keeps the length, so lo.size() also fits the stored spelling. For
      // "software" the prefix is 9 characters long and "Software\Larkmoor" yields "Larkmoor".
      std::string child = st.text(0).substr(lo.size());
      // The range covers all depths; a remaining backslash marks a deeper descendant, which is
      // skipped so that only direct children are listed.
      if (child.empty() || child.find('\\') != std::string::npos) continue;
      out.push_back(child);
    }
    return ERR_SUCCESS;
  });
}

uint32_t reg_enum_values(Hive hive, std::string_view key, std::vector<RegValue>& out) {
  out.clear();
  std::string path;
  if (!normalize_key(key, path)) return ERR_INVALID_PARAMETER;
  return read_txn([&](sqlite3* db) -> uint32_t {
    // Checked separately so that a key without values gives an empty list and success, while a
    // missing key is an error.
    if (!key_exists_in(db, hive, path)) return ERR_FILE_NOT_FOUND;
    Stmt st(db, "SELECT name, type, data FROM reg_values WHERE hive=? AND path_lc=? ORDER BY name_lc");
    st.bind(1, static_cast<int64_t>(hive)).bind(2, ascii_lower(path));
    while (st.step() == SQLITE_ROW)
      out.push_back(RegValue{st.text(0), static_cast<uint32_t>(st.integer(1)), st.blob(2)});
    return ERR_SUCCESS;
  });
}

uint32_t reg_set_value(Hive hive, std::string_view key, std::string_view name, uint32_t type,
                       std::string_view data) {
  std::string path;
  if (!normalize_key(key, path) || !valid_value_name(name)) return ERR_INVALID_PARAMETER;
  // Fixed-size types are checked before anything is written, so a wrong length creates neither the
  // key nor the value.
  if (type == REG_TYPE_DWORD && data.size() != 4) return ERR_INVALID_PARAMETER;
  if (type == REG_TYPE_QWORD && data.size() != 8) return ERR_INVALID_PARAMETER;
  return write_txn([&](sqlite3* db) -> uint32_t {
    // Missing keys along the path are created in the same transaction, so a failed insert leaves
    // no new keys behind.
    if (uint32_t r = create_key_in(db, hive, path); r != ERR_SUCCESS) return r;
    // REPLACE swaps the whole row, so the value takes the latest spelling of its name, whereas a
    // key keeps its first one.
    Stmt st(db, "INSERT OR REPLACE INTO reg_values(hive, path_lc, name_lc, name, type, data) VALUES(?,?,?,?,?,?)");
    st.bind(1, static_cast<int64_t>(hive)).bind(2, ascii_lower(path)).bind(3, ascii_lower(name)).bind(4, name);
    st.bind(5, static_cast<int64_t>(type)).bind_blob(6, data);
    return st.step() == SQLITE_DONE ? ERR_SUCCESS : ERR_GEN_FAILURE;
  });
}

uint32_t reg_get_value(Hive hive, std::string_view key, std::string_view name, RegValue& out) {
  std::string path;
  if (!normalize_key(key, path) || !valid_value_name(name)) return ERR_INVALID_PARAMETER;
  return read_txn([&](sqlite3* db) -> uint32_t {
    Stmt st(db, "SELECT name, type, data FROM reg_values WHERE hive=? AND path_lc=? AND name_lc=?");
    st.bind(1, static_cast<int64_t>(hive)).bind(2, ascii_lower(path)).bind(3, ascii_lower(name));
    // A missing key and a missing value give the same error, and out is left as it was.
    if (st.step() != SQLITE_ROW) return ERR_FILE_NOT_FOUND;
    out = RegValue{st.text(0), static_cast<uint32_t>(st.integer(1)), st.blob(2)};
    return ERR_SUCCESS;
  });
}

uint32_t reg_delete_value(Hive hive, std::string_view key, std::string_view name) {
  std::string path;
  if (!normalize_key(key, path) || !valid_value_name(name)) return ERR_INVALID_PARAMETER;
  return write_txn([&](sqlite3* db) -> uint32_t {
    Stmt st(db, "DELETE FROM reg_values WHERE hive=? AND path_lc=? AND name_lc=?");
    st.bind(1, static_cast<int64_t>(hive)).bind(2, ascii_lower(path)).bind(3, ascii_lower(name));
    if (st.step() != SQLITE_DONE) return ERR_GEN_FAILURE;
    // A DELETE that matches nothing still ends in SQLITE_DONE, so the row count tells whether the
    // value existed. The key itself stays, even when its last value goes.
    return sqlite3_changes(db) > 0 ? ERR_SUCCESS : ERR_FILE_NOT_FOUND;
  });
}

uint32_t reg_set_string(Hive hive, std::string_view key, std::string_view name, std::string_view value) {
  return reg_set_value(hive, key, name, REG_TYPE_SZ, value);
}

uint32_t reg_get_string(Hive hive, std::string_view key, std::string_view name, std::string& out) {
  RegValue v;
  if (uint32_t r = reg_get_value(hive, key, name, v); r != ERR_SUCCESS) return r;
  // Expandable strings are accepted too and returned as stored, with no variables replaced.
  if (v.type != REG_TYPE_SZ && v.type != REG_TYPE_EXPAND_SZ) return ERR_DATATYPE_MISMATCH;
  out = v.data;
  return ERR_SUCCESS;
}

uint32_t reg_set_dword(Hive hive, std::string_view key, std::string_view name, uint32_t value) {
  // The low byte goes first whatever the machine's byte order: 0x12345678 is stored as 78 56 34
  // 12.
  char b[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
  return reg_set_value(hive, key, name, REG_TYPE_DWORD, std::string_view(b, 4));
}

uint32_t reg_get_dword(Hive hive, std::string_view key, std::string_view name, uint32_t& out) {
  RegValue v;
  if (uint32_t r = reg_get_value(hive, key, name, v); r != ERR_SUCCESS) return r;
  if (v.type != REG_TYPE_DWORD || v.data.size() != 4) return ERR_DATATYPE_MISMATCH;
  // Read as unsigned bytes, since a plain char may be signed and a byte such as 0x80 would then
  // spread its sign into the higher bits.
  const auto* p = reinterpret_cast<const unsigned char*>(v.data.data());
  out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return ERR_SUCCESS;
}

uint32_t reg_set_binary(Hive hive, std::string_view key, std::string_view name, std::string_view bytes) {
  return reg_set_value(hive, key, name, REG_TYPE_BINARY, bytes);
}

uint32_t reg_get_binary(Hive hive, std::string_view key, std::string_view name, std::string& out) {
  RegValue v;
  if (uint32_t r = reg_get_value(hive, key, name, v); r != ERR_SUCCESS) return r;
  // Only the binary type is accepted; other types are refused even though they are also stored as
  // bytes.
  if (v.type != REG_TYPE_BINARY) return ERR_DATATYPE_MISMATCH;
  out = v.data;
  return ERR_SUCCESS;
}

}  // namespace platform
