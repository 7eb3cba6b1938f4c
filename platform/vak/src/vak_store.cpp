// The configuration store over SQLite.
//
// One table holds every entry: its folded path (ASCII upper case, the lookup key), the folded
// path of its parent key, the path in the case it was made with, its type, its data and a check
// value (CRC-32 of the other five columns). Paths are bytes joined by "\" without a leading
// separator. The store file is outside input: an open checks the file's structure, and every
// row read must be the entry asked for and match its check value; anything else is reported as
// a damaged store (VAK_STORE_ERROR), never as a missing or a wrong entry. The file runs in WAL mode with a busy
// timeout, and every change is one IMMEDIATE transaction, synced to disk at its commit, so
// several processes can share a store, and neither a process that dies nor a crash of the
// operating system loses what was committed. Reads run each in a transaction of their own,
// except inside a batch of reads (Begin_Read .. End_Read): the batch's first read opens one
// deferred transaction that the batch's later reads share, and a change inside the batch ends
// that read transaction before it begins its own.
#include "vak/vak.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"
#include "platform/export.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite_page_cache.h"

namespace {

constexpr int kBusyTimeoutMs = 20000;
constexpr int32_t kStoreVersion = 10;
// Schema 1 had no check values; opening such a store adds them.
constexpr int kSchemaVersion = 2;

void set_status(VAK_Status* status, int32_t code) {
  if (status) {
    status->Facility = VAK_FACILITY;
    status->Code = code;
  }
}

char fold_char(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string fold(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = fold_char(c);
  return r;
}

// Splits a path at "\" into its names, dropping empty names (a leading, trailing or doubled
// separator) and trailing blanks of the whole path. "." and ".." are refused: they would read
// as folders wherever a name is used as part of a file path.
bool split_path(const char* text, std::vector<std::string>& parts, bool allow_wildcards) {
  parts.clear();
  if (!text) return false;
  std::string_view p(text);
  while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('\\', i);
    if (j == std::string_view::npos) j = p.size();
    std::string_view name = p.substr(i, j - i);
    if (!name.empty()) {
      if (name == "." || name == "..") return false;
      if (name == "..." && !allow_wildcards) return false;
      parts.emplace_back(name);
    }
    i = j + 1;
  }
  return !parts.empty();
}

std::string join(const std::vector<std::string>& parts, size_t count) {
  std::string r;
  for (size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i) r += '\\';
    r += parts[i];
  }
  return r;
}

bool valid_user(std::string_view user) {
  if (user.empty() || user == "." || user == "..") return false;
  for (char c : user)
    if (c == '\\' || c == '/') return false;
  return true;
}

bool has_wildcard(std::string_view name) {
  return name == "..." || name.find('*') != std::string_view::npos ||
         name.find('?') != std::string_view::npos;
}

// Component-wise order, so that a key comes directly before the entries below it.
bool path_less(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  for (;;) {
    size_t ie = a.find('\\', i), je = b.find('\\', j);
    if (ie == std::string::npos) ie = a.size();
    if (je == std::string::npos) je = b.size();
    int c = std::string_view(a).substr(i, ie - i).compare(std::string_view(b).substr(j, je - j));
    if (c != 0) return c < 0;
    bool a_end = ie >= a.size(), b_end = je >= b.size();
    if (a_end || b_end) return a_end && !b_end;
    i = ie + 1;
    j = je + 1;
  }
}

struct Entry {
  std::string key;     // folded path
  std::string parent;  // folded path of the parent key
  std::string path;    // path as made
  int32_t type = 0;
  std::string data;
};

// The check value of a row: CRC-32 of its columns, each preceded by its length (the type as
// four bytes), all little-endian.
int64_t row_sum(const Entry& e) {
  uLong crc = crc32(0L, Z_NULL, 0);
  auto add = [&crc](std::string_view bytes) {
    uint8_t length[4];
    platform::put_le32(length, uint32_t(bytes.size()));
    crc = crc32(crc, length, 4);
    if (!bytes.empty()) crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
  };
  add(e.key);
  add(e.parent);
  add(e.path);
  uint8_t type[4];
  platform::put_le32(type, uint32_t(e.type));
  crc = crc32(crc, type, 4);
  add(e.data);
  return int64_t(crc);
}

// Whether a row read from the file is an entry as this library wrote it: its key is its folded
// path, its type is known and its check value matches.
bool row_sound(const Entry& e, int64_t sum) {
  return e.key == fold(e.path) && e.type >= VAK_TYPE_KEY && e.type <= VAK_TYPE_BINARY &&
         sum == row_sum(e);
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  // A use of a statement its owner keeps prepared: reset, its bindings cleared, when the use
  // ends, so that it holds no read transaction between uses.
  explicit Statement(sqlite3_stmt* kept) : stmt_(kept), rc_(kept ? SQLITE_OK : SQLITE_ERROR), kept_(true) {}
  ~Statement() {
    if (!kept_) {
      sqlite3_finalize(stmt_);
    } else if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  void bind(int i, std::string_view blob) {
    sqlite3_bind_blob(stmt_, i, blob.data() ? blob.data() : "", int(blob.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  int step() { return sqlite3_step(stmt_); }
  std::string column_blob(int i) {
    const void* p = sqlite3_column_blob(stmt_, i);
    int n = sqlite3_column_bytes(stmt_, i);
    return p && n > 0 ? std::string(static_cast<const char*>(p), size_t(n)) : std::string();
  }
  int64_t column_int(int i) { return sqlite3_column_int64(stmt_, i); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
  bool kept_ = false;
};

// Binds a key and the bounds of the entries below it to ?1, ?2 and ?3. '\' is 0x5C and ']'
// 0x5D, so [key + "\", key + "]") holds exactly the entries below key.
void bind_subtree(Statement& s, const std::string& key) {
  s.bind(1, key);
  s.bind(2, key + "\\");
  s.bind(3, key + "]");
}

// The columns that a row is read with, in the order read_row takes them.
#define VAK_ROW_COLUMNS "key, parent, path, type, data, sum"

// Reads a row of VAK_ROW_COLUMNS; false when it is damaged.
bool read_row(Statement& s, Entry& e) {
  e.key = s.column_blob(0);
  e.parent = s.column_blob(1);
  e.path = s.column_blob(2);
  e.type = int32_t(s.column_int(3));
  e.data = s.column_blob(4);
  return row_sound(e, s.column_int(5));
}

// Reads the rows of a statement; answers how the reading ended.
int32_t collect_entries(Statement& s, std::vector<Entry>& out) {
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    Entry e;
    if (!read_row(s, e)) return VAK_STORE_ERROR;
    out.push_back(std::move(e));
  }
  return rc == SQLITE_DONE ? VAK_SUCCESS : VAK_STORE_ERROR;
}

class Store : public VAK_Interface {
 public:
  Store();
  ~Store() { close(); }

  void open_default(VAK_Status* st);
  void open_file(VAK_Status* st, const char* name);
  void close();
  void open_status(VAK_Status* st) { set_status(st, open_code_); }

  void write_data(VAK_Status* st, const char* user, const char* path, const void* data, int32_t len);
  int32_t read_data(VAK_Status* st, const char* user, const char* path, void* buf, int32_t len);
  int32_t data_size(VAK_Status* st, const char* user, const char* path);
  int32_t entry_type(VAK_Status* st, const char* user, const char* path);
  int32_t entry_exists(VAK_Status* st, const char* user, const char* path);
  void delete_entry(VAK_Status* st, const char* user, const char* path, bool whole_tree,
                    VAK_Logger* logger);
  void create_entry(VAK_Status* st, const char* user, const char* path, int32_t type);
  void set_value(VAK_Status* st, const char* user, const char* path, int32_t type,
                 const void* data, int32_t len);
  void rename_entry(VAK_Status* st, const char* old_path, const char* new_path);
  void query_value(VAK_Status* st, const char* user, const char* path, int32_t* type,
                   int32_t* size, const void** data);
  const char* enumerate(VAK_Status* st, const char* pattern, int32_t selector);
  void begin_read(VAK_Status* st);
  void end_read(VAK_Status* st);

 private:
  // A path resolved for a user: the user's own entry and, for reads, the common one.
  struct Target {
    std::vector<std::string> parts;  // names of the addressed entry
    std::vector<std::string> common;  // names of the common entry (reads fall back to it)
    std::string user;                 // "" for the common part
  };
  int32_t resolve(const char* user, const char* path, Target& t);
  int32_t fetch(const std::string& key, Entry& e, bool& found);
  // Reads the user's entry, or the common one when the user has none.
  int32_t fetch_for_read(const Target& t, Entry& e, bool& found);
  // fetch_for_read, with VAK_NOT_FOUND when there is no such entry.
  int32_t read_entry(const Target& t, Entry& e);
  int32_t child_count(const std::string& key, int64_t& n);
  int32_t insert(const std::vector<std::string>& parts, int32_t type, std::string_view data);
  int32_t ensure_user_key(const std::string& user);
  int32_t check_parent(const std::vector<std::string>& parts);
  int32_t subtree(const std::string& key, std::vector<Entry>& out);
  // Writes a changed entry back with its new check value.
  int32_t update(const Entry& e);
  // Makes the tables of a new store, or adds the check values to a store of schema 1.
  int32_t prepare_schema();
  bool schema_is_current();
  int32_t delete_subtree(const std::string& key);
  int32_t all_entries(std::vector<Entry>& out);
  // Inside a batch of reads: opens the batch's read transaction when none is open.
  void enter_read();
  // Ends the batch's read transaction when one is open.
  void leave_read();
  bool begin();
  int32_t commit();
  void rollback();
  // Ends the open transaction: commits when code is VAK_SUCCESS (answering how the commit went),
  // otherwise rolls back and answers code.
  int32_t finish(int32_t code);
  int32_t exec(const char* sql);

  sqlite3* db_ = nullptr;
  // The lookup of one entry by its key, prepared at its first use while the store is open (a
  // start reads some hundreds of entries, and preparing each lookup anew was most of their cost).
  sqlite3_stmt* fetch_statement_ = nullptr;
  int32_t open_code_ = VAK_NOT_OPEN;
  // How many batches of reads are running, and whether their read transaction is open.
  int32_t read_batches_ = 0;
  bool reading_ = false;
  std::string query_data_;
  std::vector<std::string> matches_;
  size_t next_match_ = 0;
  std::string match_text_;
};

const VAK_Operations* operations();

Store::Store() { ops = operations(); }

int32_t Store::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? VAK_SUCCESS
                                                                         : VAK_STORE_ERROR;
}

void Store::close() {
  leave_read();
  sqlite3_finalize(fetch_statement_);
  fetch_statement_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  open_code_ = VAK_NOT_OPEN;
  query_data_.clear();
  matches_.clear();
  next_match_ = 0;
}

void Store::open_default(VAK_Status* st) {
  std::string dir = platform::windows_dir();
  platform::create_directories(dir);
  open_file(st, (dir + "/VAK.DAT").c_str());
}

void Store::open_file(VAK_Status* st, const char* name) {
  if (!name || !*name) {
    open_default(st);
    return;
  }
  close();
  std::string file = platform::resolve_path(name);
  // SQLite follows a symbolic link at the name, and makes a new store where a dangling one
  // points: nothing is opened for writing through a link, so a link (or a pipe, a folder, a
  // device) at the store's name or at its journals' names is refused.
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    struct stat seen {};
    if (::lstat((file + companion).c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
      open_code_ = VAK_LINK_REFUSED;
      set_status(st, open_code_);
      return;
    }
  }
  platform::Use_Small_Sqlite_Page_Cache();
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  int32_t code = rc == SQLITE_OK ? VAK_SUCCESS : VAK_STORE_ERROR;
  if (code == VAK_SUCCESS) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // journal_mode answers with a row; a file that is no database fails here.
    code = exec("PRAGMA journal_mode=WAL");
    if (code == VAK_SUCCESS) code = exec("PRAGMA synchronous=FULL");
    if (code == VAK_SUCCESS) {
      // A damaged structure (a page cut off or overwritten, a key changed so that its row is no
      // longer where the index says) refuses the store rather than hiding entries later.
      Statement check(db_, "PRAGMA integrity_check(1)");
      if (!check.ok() || check.step() != SQLITE_ROW || check.column_blob(0) != "ok")
        code = VAK_STORE_ERROR;
    }
    // A store made before has its tables: the usual open only reads, and never waits for the
    // write lock nor compiles the statements that make the tables.
    if (code == VAK_SUCCESS && schema_is_current()) {
    } else if (code == VAK_SUCCESS && begin()) {
      code = finish(prepare_schema());
    } else if (code == VAK_SUCCESS) {
      code = VAK_STORE_ERROR;
    }
  }
  if (code != VAK_SUCCESS) close();
  open_code_ = code;
  set_status(st, code);
}

bool Store::schema_is_current() {
  // A store without the table of its version fails to compile this: it is then made or mended.
  Statement s(db_,
              "SELECT (SELECT value FROM vak_info WHERE name='schema'),"
              " (SELECT count(*) FROM sqlite_schema WHERE name IN ('entries', 'entries_parent'))");
  return s.ok() && s.step() == SQLITE_ROW && s.column_int(0) == kSchemaVersion && s.column_int(1) == 2;
}

int32_t Store::prepare_schema() {
  int32_t code = exec(
      "CREATE TABLE IF NOT EXISTS vak_info(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
      "INSERT OR IGNORE INTO vak_info VALUES('schema', 2);"
      "CREATE TABLE IF NOT EXISTS entries(key BLOB PRIMARY KEY, parent BLOB NOT NULL,"
      " path BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, sum INTEGER NOT NULL)"
      " WITHOUT ROWID;"
      "CREATE INDEX IF NOT EXISTS entries_parent ON entries(parent);");
  if (code != VAK_SUCCESS) return code;
  int64_t schema = 0;
  {
    Statement s(db_, "SELECT value FROM vak_info WHERE name='schema'");
    if (!s.ok() || s.step() != SQLITE_ROW) return VAK_STORE_ERROR;
    schema = s.column_int(0);
  }
  if (schema == kSchemaVersion) return VAK_SUCCESS;
  if (schema != 1) return VAK_STORE_ERROR;
  // A store of schema 1 gets its check values, computed over the rows as they are.
  code = exec("ALTER TABLE entries ADD COLUMN sum INTEGER NOT NULL DEFAULT 0");
  std::vector<Entry> rows;
  if (code == VAK_SUCCESS) {
    Statement s(db_, "SELECT key, parent, path, type, data FROM entries");
    if (!s.ok()) return VAK_STORE_ERROR;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
      Entry e;
      e.key = s.column_blob(0);
      e.parent = s.column_blob(1);
      e.path = s.column_blob(2);
      e.type = int32_t(s.column_int(3));
      e.data = s.column_blob(4);
      rows.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) return VAK_STORE_ERROR;
  }
  for (size_t i = 0; code == VAK_SUCCESS && i < rows.size(); ++i) code = update(rows[i]);
  if (code == VAK_SUCCESS) code = exec("UPDATE vak_info SET value=2 WHERE name='schema'");
  return code;
}

void Store::enter_read() {
  if (read_batches_ == 0 || reading_ || !db_) return;
  // A deferred transaction takes its snapshot at its first read. When it cannot begin, every
  // read goes on in a transaction of its own.
  reading_ = sqlite3_exec(db_, "BEGIN DEFERRED", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void Store::leave_read() {
  if (!reading_) return;
  reading_ = false;
  // The transaction has read only; ending it cannot lose anything.
  if (db_ && !sqlite3_get_autocommit(db_) &&
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Store::begin_read(VAK_Status* st) {
  ++read_batches_;
  set_status(st, VAK_SUCCESS);
}

void Store::end_read(VAK_Status* st) {
  if (read_batches_ == 0) return set_status(st, VAK_INVALID_ARGUMENT);
  if (--read_batches_ == 0) leave_read();
  set_status(st, VAK_SUCCESS);
}

bool Store::begin() {
  // A change is a transaction of its own even inside a batch of reads.
  leave_read();
  return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

int32_t Store::finish(int32_t code) {
  if (code == VAK_SUCCESS) return commit();
  rollback();
  return code;
}

int32_t Store::commit() {
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return VAK_SUCCESS;
  rollback();
  return VAK_STORE_ERROR;
}

void Store::rollback() {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

int32_t Store::resolve(const char* user, const char* path, Target& t) {
  if (!db_) return VAK_NOT_OPEN;
  if (!split_path(path, t.common, false)) return VAK_INVALID_PATH;
  t.user = user ? user : "";
  if (t.user.empty()) {
    t.parts = t.common;
    return VAK_SUCCESS;
  }
  if (!valid_user(t.user)) return VAK_INVALID_PATH;
  t.parts = {"Users", t.user};
  t.parts.insert(t.parts.end(), t.common.begin(), t.common.end());
  return VAK_SUCCESS;
}

int32_t Store::fetch(const std::string& key, Entry& e, bool& found) {
  if (!fetch_statement_ && db_ &&
      sqlite3_prepare_v3(db_, "SELECT " VAK_ROW_COLUMNS " FROM entries WHERE key=?1", -1,
                         SQLITE_PREPARE_PERSISTENT, &fetch_statement_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(fetch_statement_);
    fetch_statement_ = nullptr;
  }
  Statement s(fetch_statement_);
  if (!s.ok()) return VAK_STORE_ERROR;
  s.bind(1, key);
  int rc = s.step();
  found = rc == SQLITE_ROW;
  if (found) {
    // The row found must be the one asked for: a damaged key can lead the search to another.
    if (!read_row(s, e) || e.key != key) {
      found = false;
      return VAK_STORE_ERROR;
    }
    return VAK_SUCCESS;
  }
  return rc == SQLITE_DONE ? VAK_SUCCESS : VAK_STORE_ERROR;
}

int32_t Store::update(const Entry& e) {
  Statement s(db_, "UPDATE entries SET type=?2, data=?3, sum=?4 WHERE key=?1");
  if (!s.ok()) return VAK_STORE_ERROR;
  s.bind(1, e.key);
  s.bind(2, int64_t{e.type});
  s.bind(3, e.data);
  s.bind(4, row_sum(e));
  return s.step() == SQLITE_DONE ? VAK_SUCCESS : VAK_STORE_ERROR;
}

int32_t Store::fetch_for_read(const Target& t, Entry& e, bool& found) {
  int32_t code = fetch(fold(join(t.parts, t.parts.size())), e, found);
  if (code == VAK_SUCCESS && !found && !t.user.empty())
    code = fetch(fold(join(t.common, t.common.size())), e, found);
  return code;
}

int32_t Store::read_entry(const Target& t, Entry& e) {
  enter_read();
  bool found = false;
  int32_t code = fetch_for_read(t, e, found);
  return code == VAK_SUCCESS && !found ? VAK_NOT_FOUND : code;
}

int32_t Store::child_count(const std::string& key, int64_t& n) {
  Statement s(db_, "SELECT count(*) FROM entries WHERE parent=?1");
  if (!s.ok()) return VAK_STORE_ERROR;
  s.bind(1, key);
  if (s.step() != SQLITE_ROW) return VAK_STORE_ERROR;
  n = s.column_int(0);
  return VAK_SUCCESS;
}

int32_t Store::insert(const std::vector<std::string>& parts, int32_t type, std::string_view data) {
  Entry e;
  e.path = join(parts, parts.size());
  e.key = fold(e.path);
  e.parent = fold(join(parts, parts.size() - 1));
  e.type = type;
  e.data = std::string(data);
  Statement s(db_, "INSERT INTO entries(" VAK_ROW_COLUMNS ") VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  if (!s.ok()) return VAK_STORE_ERROR;
  s.bind(1, e.key);
  s.bind(2, e.parent);
  s.bind(3, e.path);
  s.bind(4, int64_t{e.type});
  s.bind(5, e.data);
  s.bind(6, row_sum(e));
  return s.step() == SQLITE_DONE ? VAK_SUCCESS : VAK_STORE_ERROR;
}

// The parent of an entry must be an existing key.
int32_t Store::check_parent(const std::vector<std::string>& parts) {
  if (parts.size() < 2) return VAK_SUCCESS;
  Entry p;
  bool found = false;
  int32_t code = fetch(fold(join(parts, parts.size() - 1)), p, found);
  if (code != VAK_SUCCESS) return code;
  if (!found) return VAK_NO_PARENT;
  return p.type == VAK_TYPE_KEY ? VAK_SUCCESS : VAK_NOT_A_KEY;
}

// A user's own entries live under "Users\<user>", which comes into being with the first one.
int32_t Store::ensure_user_key(const std::string& user) {
  if (user.empty()) return VAK_SUCCESS;
  std::vector<std::string> parts{"Users"};
  for (int level = 0; level < 2; ++level) {
    if (level == 1) parts.push_back(user);
    Entry e;
    bool found = false;
    int32_t code = fetch(fold(join(parts, parts.size())), e, found);
    if (code != VAK_SUCCESS) return code;
    if (found && e.type != VAK_TYPE_KEY) return VAK_NOT_A_KEY;
    if (!found && (code = insert(parts, VAK_TYPE_KEY, {})) != VAK_SUCCESS) return code;
  }
  return VAK_SUCCESS;
}

int32_t Store::subtree(const std::string& key, std::vector<Entry>& out) {
  out.clear();
  Statement s(db_, "SELECT " VAK_ROW_COLUMNS " FROM entries WHERE key=?1 OR (key>=?2 AND key<?3)");
  if (!s.ok()) return VAK_STORE_ERROR;
  bind_subtree(s, key);
  return collect_entries(s, out);
}

int32_t Store::delete_subtree(const std::string& key) {
  Statement s(db_, "DELETE FROM entries WHERE key=?1 OR (key>=?2 AND key<?3)");
  if (!s.ok()) return VAK_STORE_ERROR;
  bind_subtree(s, key);
  return s.step() == SQLITE_DONE ? VAK_SUCCESS : VAK_STORE_ERROR;
}

int32_t Store::all_entries(std::vector<Entry>& out) {
  out.clear();
  Statement s(db_, "SELECT " VAK_ROW_COLUMNS " FROM entries");
  if (!s.ok()) return VAK_STORE_ERROR;
  return collect_entries(s, out);
}

void Store::write_data(VAK_Status* st, const char* user, const char* path, const void* data,
                       int32_t len) {
  Target t;
  int32_t code = resolve(user, path, t);
  if (code == VAK_SUCCESS && (len < 0 || (len > 0 && !data))) code = VAK_INVALID_ARGUMENT;
  if (code != VAK_SUCCESS) return set_status(st, code);
  if (!begin()) return set_status(st, VAK_STORE_ERROR);
  Entry e;
  bool found = false;
  std::string key = fold(join(t.parts, t.parts.size()));
  code = fetch(key, e, found);
  if (code == VAK_SUCCESS && !found) code = VAK_NOT_FOUND;
  if (code == VAK_SUCCESS && e.type == VAK_TYPE_KEY) code = VAK_NOT_A_KEY;
  if (code == VAK_SUCCESS) {
    e.data.assign(static_cast<const char*>(data), size_t(len));
    code = update(e);
  }
  code = finish(code);
  set_status(st, code);
}

int32_t Store::read_data(VAK_Status* st, const char* user, const char* path, void* buf, int32_t len) {
  Target t;
  int32_t code = resolve(user, path, t);
  if (code == VAK_SUCCESS && (len < 0 || (len > 0 && !buf))) code = VAK_INVALID_ARGUMENT;
  if (code != VAK_SUCCESS) {
    set_status(st, code);
    return 0;
  }
  Entry e;
  code = read_entry(t, e);
  int32_t n = 0;
  if (code == VAK_SUCCESS) {
    n = int32_t(std::min<size_t>(e.data.size(), size_t(len)));
    if (n > 0) std::memcpy(buf, e.data.data(), size_t(n));
  }
  set_status(st, code);
  return n;
}

int32_t Store::data_size(VAK_Status* st, const char* user, const char* path) {
  Target t;
  int32_t code = resolve(user, path, t);
  Entry e;
  if (code == VAK_SUCCESS) code = read_entry(t, e);
  set_status(st, code);
  if (code != VAK_SUCCESS) return -1;
  return e.type == VAK_TYPE_KEY ? 0 : int32_t(e.data.size());
}

int32_t Store::entry_type(VAK_Status* st, const char* user, const char* path) {
  Target t;
  int32_t code = resolve(user, path, t);
  Entry e;
  if (code == VAK_SUCCESS) code = read_entry(t, e);
  set_status(st, code);
  return code == VAK_SUCCESS ? e.type : -1;
}

int32_t Store::entry_exists(VAK_Status* st, const char* user, const char* path) {
  return entry_type(st, user, path) > 0 ? 1 : 0;
}

void Store::delete_entry(VAK_Status* st, const char* user, const char* path, bool whole_tree,
                         VAK_Logger* logger) {
  Target t;
  int32_t code = resolve(user, path, t);
  if (code != VAK_SUCCESS) return set_status(st, code);
  if (!begin()) return set_status(st, VAK_STORE_ERROR);
  std::string key = fold(join(t.parts, t.parts.size()));
  std::vector<Entry> doomed;
  code = subtree(key, doomed);
  if (code == VAK_SUCCESS && doomed.empty()) code = VAK_NOT_FOUND;
  if (code == VAK_SUCCESS && !whole_tree && doomed.size() > 1) code = VAK_NOT_EMPTY;
  if (code == VAK_SUCCESS) code = delete_subtree(key);
  code = finish(code);
  set_status(st, code);
  if (code == VAK_SUCCESS && logger && logger->ops && logger->ops->Log_Path) {
    std::sort(doomed.begin(), doomed.end(),
              [](const Entry& a, const Entry& b) { return path_less(b.key, a.key); });
    for (const Entry& e : doomed) logger->ops->Log_Path(logger, ("\\" + e.path).c_str());
  }
}

void Store::create_entry(VAK_Status* st, const char* user, const char* path, int32_t type) {
  Target t;
  int32_t code = resolve(user, path, t);
  if (code == VAK_SUCCESS && (type < VAK_TYPE_KEY || type > VAK_TYPE_BINARY)) code = VAK_INVALID_ARGUMENT;
  if (code != VAK_SUCCESS) return set_status(st, code);
  if (!begin()) return set_status(st, VAK_STORE_ERROR);
  code = ensure_user_key(t.user);
  Entry e;
  bool found = false;
  if (code == VAK_SUCCESS) code = fetch(fold(join(t.parts, t.parts.size())), e, found);
  if (code == VAK_SUCCESS && found) code = VAK_EXISTS;
  if (code == VAK_SUCCESS) code = check_parent(t.parts);
  if (code == VAK_SUCCESS) code = insert(t.parts, type, {});
  code = finish(code);
  set_status(st, code);
}

void Store::set_value(VAK_Status* st, const char* user, const char* path, int32_t type,
                      const void* data, int32_t len) {
  Target t;
  int32_t code = resolve(user, path, t);
  if (code == VAK_SUCCESS && (type < VAK_TYPE_KEY || type > VAK_TYPE_BINARY)) code = VAK_INVALID_ARGUMENT;
  if (code == VAK_SUCCESS && (len < 0 || (len > 0 && !data))) code = VAK_INVALID_ARGUMENT;
  if (code != VAK_SUCCESS) return set_status(st, code);
  std::string_view bytes;
  if (type != VAK_TYPE_KEY && len > 0) bytes = std::string_view(static_cast<const char*>(data), size_t(len));
  if (!begin()) return set_status(st, VAK_STORE_ERROR);
  code = ensure_user_key(t.user);
  std::string key = fold(join(t.parts, t.parts.size()));
  Entry e;
  bool found = false;
  if (code == VAK_SUCCESS) code = fetch(key, e, found);
  if (code == VAK_SUCCESS && !found) {
    code = check_parent(t.parts);
    if (code == VAK_SUCCESS) code = insert(t.parts, type, bytes);
  } else if (code == VAK_SUCCESS) {
    int64_t children = 0;
    if (e.type == VAK_TYPE_KEY && type != VAK_TYPE_KEY) {
      code = child_count(key, children);
      if (code == VAK_SUCCESS && children > 0) code = VAK_NOT_A_KEY;
    }
    if (code == VAK_SUCCESS) {
      e.type = type;
      e.data = std::string(bytes);
      code = update(e);
    }
  }
  code = finish(code);
  set_status(st, code);
}

void Store::rename_entry(VAK_Status* st, const char* old_path, const char* new_path) {
  Target from, to;
  int32_t code = resolve("", old_path, from);
  if (code == VAK_SUCCESS) code = resolve("", new_path, to);
  if (code != VAK_SUCCESS) return set_status(st, code);
  std::string old_key = fold(join(from.parts, from.parts.size()));
  std::string new_key = fold(join(to.parts, to.parts.size()));
  // An entry cannot move below itself.
  if (new_key.size() > old_key.size() && new_key.compare(0, old_key.size(), old_key) == 0 &&
      new_key[old_key.size()] == '\\')
    return set_status(st, VAK_INVALID_PATH);
  if (!begin()) return set_status(st, VAK_STORE_ERROR);
  std::vector<Entry> moving;
  code = subtree(old_key, moving);
  if (code == VAK_SUCCESS && moving.empty()) code = VAK_NOT_FOUND;
  if (code == VAK_SUCCESS && new_key != old_key) {
    Entry e;
    bool found = false;
    code = fetch(new_key, e, found);
    if (code == VAK_SUCCESS && found) code = VAK_EXISTS;
  }
  if (code == VAK_SUCCESS) code = check_parent(to.parts);
  if (code == VAK_SUCCESS) {
    code = delete_subtree(old_key);
    for (size_t i = 0; code == VAK_SUCCESS && i < moving.size(); ++i) {
      std::vector<std::string> parts = to.parts;
      std::vector<std::string> rest;
      split_path(moving[i].path.c_str(), rest, false);
      parts.insert(parts.end(), rest.begin() + std::min(rest.size(), from.parts.size()), rest.end());
      code = insert(parts, moving[i].type, moving[i].data);
    }
  }
  code = finish(code);
  set_status(st, code);
}

void Store::query_value(VAK_Status* st, const char* user, const char* path, int32_t* type,
                        int32_t* size, const void** data) {
  Target t;
  int32_t code = resolve(user, path, t);
  Entry e;
  if (code == VAK_SUCCESS) code = read_entry(t, e);
  if (code == VAK_SUCCESS) {
    query_data_ = std::move(e.data);
    if (type) *type = e.type;
    if (size) *size = int32_t(query_data_.size());
    if (data) *data = query_data_.empty() ? nullptr : query_data_.data();
  } else {
    if (type) *type = 0;
    if (size) *size = -1;
    if (data) *data = nullptr;
  }
  set_status(st, code);
}

// Matches the names of a path against the names of a pattern; a "..." name takes any number
// of levels. Memoised over (pattern position, path position).
bool match_names(const std::vector<std::string>& pat, const std::vector<std::string>& names) {
  const size_t P = pat.size(), N = names.size();
  std::vector<signed char> memo((P + 1) * (N + 1), -1);
  auto rec = [&](auto&& self, size_t i, size_t j) -> bool {
    signed char& m = memo[i * (N + 1) + j];
    if (m >= 0) return m != 0;
    bool r;
    if (i == P) {
      r = j == N;
    } else if (pat[i] == "...") {
      r = false;
      for (size_t k = j; k <= N && !r; ++k) r = self(self, i + 1, k);
    } else {
      r = j < N && platform::wildcard_match(pat[i], names[j]) && self(self, i + 1, j + 1);
    }
    m = r ? 1 : 0;
    return r;
  };
  return rec(rec, 0, 0);
}

const char* Store::enumerate(VAK_Status* st, const char* pattern, int32_t selector) {
  if (!db_) {
    set_status(st, VAK_NOT_OPEN);
    return nullptr;
  }
  if (pattern && *pattern) {
    matches_.clear();
    next_match_ = 0;
    std::vector<std::string> pat;
    if (!split_path(pattern, pat, true) || selector < -1 || selector > VAK_TYPE_BINARY) {
      set_status(st, VAK_INVALID_PATH);
      return nullptr;
    }
    // The names before the first wildcard narrow the search to one subtree.
    size_t fixed = 0;
    while (fixed < pat.size() && !has_wildcard(pat[fixed])) ++fixed;
    std::vector<Entry> candidates;
    enter_read();
    int32_t code = fixed ? subtree(fold(join(pat, fixed)), candidates) : all_entries(candidates);
    if (code != VAK_SUCCESS) {
      set_status(st, code);
      return nullptr;
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Entry& a, const Entry& b) { return path_less(a.key, b.key); });
    std::vector<std::string> names;
    for (const Entry& e : candidates) {
      bool wanted = selector == VAK_SELECT_ALL || (selector == VAK_SELECT_VALUES && e.type != VAK_TYPE_KEY) ||
                    e.type == selector;
      if (!wanted) continue;
      split_path(e.path.c_str(), names, false);
      if (match_names(pat, names)) matches_.push_back("\\" + e.path);
    }
  }
  if (next_match_ >= matches_.size()) {
    set_status(st, VAK_NOT_FOUND);
    return nullptr;
  }
  match_text_ = matches_[next_match_++];
  set_status(st, VAK_SUCCESS);
  return match_text_.c_str();
}

// The table of operations. Each entry keeps exceptions (memory) inside the library.
template <typename F>
auto guarded(VAK_Status* st, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    set_status(st, VAK_STORE_ERROR);
    return decltype(f())();
  }
}

Store* self_of(VAK_Interface* v) { return static_cast<Store*>(v); }

const VAK_Operations kOperations = {
    /* 0 */ [](VAK_Interface* v, VAK_Status* st) { guarded(st, [&] { self_of(v)->open_default(st); }); },
    /* 1 */ [](VAK_Interface* v) { self_of(v)->close(); },
    /* 2 */ [](VAK_Interface* v, VAK_Status* st, const char* name) {
      guarded(st, [&] { self_of(v)->open_file(st, name); });
    },
    /* 3 */ [](VAK_Interface*, VAK_Status* st) -> int32_t {
      set_status(st, VAK_SUCCESS);
      return kStoreVersion;
    },
    /* 4 */ [](VAK_Interface* v, VAK_Status* st, const char* path, const void* data, int32_t len) {
      guarded(st, [&] { self_of(v)->write_data(st, "", path, data, len); });
    },
    /* 5 */ [](VAK_Interface* v, VAK_Status* st, const char* path, void* buf, int32_t len) -> int32_t {
      return guarded(st, [&] { return self_of(v)->read_data(st, "", path, buf, len); });
    },
    /* 6 */ [](VAK_Interface* v, VAK_Status* st, const char* path) -> int32_t {
      return guarded(st, [&] { return self_of(v)->data_size(st, "", path); });
    },
    /* 7 */ [](VAK_Interface* v, VAK_Status* st, const char* path) -> int32_t {
      return guarded(st, [&] { return self_of(v)->entry_type(st, "", path); });
    },
    /* 8 */ [](VAK_Interface* v, VAK_Status* st, const char* path) -> int32_t {
      return guarded(st, [&] { return self_of(v)->entry_exists(st, "", path); });
    },
    /* 9 */ [](VAK_Interface* v, VAK_Status* st, const char* path) -> int32_t {
      return guarded(st, [&] { return self_of(v)->entry_exists(st, "", path); });
    },
    /* 10 */ [](VAK_Interface* v, VAK_Status* st, const char* pattern, int32_t selector) -> const char* {
      return guarded(st, [&] { return self_of(v)->enumerate(st, pattern, selector); });
    },
    /* 11 */ [](VAK_Interface* v, VAK_Status* st, const char* path) {
      guarded(st, [&] { self_of(v)->delete_entry(st, "", path, true, nullptr); });
    },
    /* 12 */ [](VAK_Interface* v, VAK_Status* st, const char* path, int32_t type) {
      guarded(st, [&] { self_of(v)->create_entry(st, "", path, type); });
    },
    /* 13 */ [](VAK_Interface* v, VAK_Status* st, const char* path, int32_t type, const void* data, int32_t len) {
      guarded(st, [&] { self_of(v)->set_value(st, "", path, type, data, len); });
    },
    /* 14 */ [](VAK_Interface* v, VAK_Status* st, const char* old_path, const char* new_path) {
      guarded(st, [&] { self_of(v)->rename_entry(st, old_path, new_path); });
    },
    /* 15 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path, const void* data, int32_t len) {
      guarded(st, [&] { self_of(v)->write_data(st, user, path, data, len); });
    },
    /* 16 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path, void* buf, int32_t len) -> int32_t {
      return guarded(st, [&] { return self_of(v)->read_data(st, user, path, buf, len); });
    },
    /* 17 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path) -> int32_t {
      return guarded(st, [&] { return self_of(v)->data_size(st, user, path); });
    },
    /* 18 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path) -> int32_t {
      return guarded(st, [&] { return self_of(v)->entry_type(st, user, path); });
    },
    /* 19 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path) -> int32_t {
      return guarded(st, [&] { return self_of(v)->entry_exists(st, user, path); });
    },
    /* 20 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path) {
      guarded(st, [&] { self_of(v)->delete_entry(st, user, path, false, nullptr); });
    },
    /* 21 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path, int32_t type) {
      guarded(st, [&] { self_of(v)->create_entry(st, user, path, type); });
    },
    /* 22 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path, int32_t type,
                const void* data, int32_t len) {
      guarded(st, [&] { self_of(v)->set_value(st, user, path, type, data, len); });
    },
    /* 23 */ [](VAK_Interface* v, VAK_Status* st) { self_of(v)->open_status(st); },
    /* 24 */ [](VAK_Interface* v, VAK_Status* st, const char* user, const char* path, int32_t* type,
                int32_t* size, const void** data) {
      guarded(st, [&] { self_of(v)->query_value(st, user, path, type, size, data); });
    },
    /* 25 */ [](VAK_Interface* v, VAK_Status* st, const char* path, VAK_Logger* logger) {
      guarded(st, [&] { self_of(v)->delete_entry(st, "", path, true, logger); });
    },
    /* 26 */ [](VAK_Interface* v, VAK_Status* st) { guarded(st, [&] { self_of(v)->begin_read(st); }); },
    /* 27 */ [](VAK_Interface* v, VAK_Status* st) { guarded(st, [&] { self_of(v)->end_read(st); }); },
};

const VAK_Operations* operations() { return &kOperations; }

}  // namespace

VELDARO_EXPORT VAK_Interface* Create_VAK_Interface(void) {
  try {
    return new Store();
  } catch (...) {
    return nullptr;
  }
}

VELDARO_EXPORT void Free_VAK_Interface(VAK_Interface* vak) {
  delete static_cast<Store*>(vak);
}
