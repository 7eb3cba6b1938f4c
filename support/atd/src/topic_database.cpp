#include "atd/topic_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace atd {
namespace {

std::string folded(const char* name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

class Record final : public TTopic_Record {
 public:
  Record(uint32_t id, std::string name) : _id(id), _name(std::move(name)), _folded(folded(_name.c_str())) {}
  uint32_t Get_ID() const override { return _id; }
  const char* Get_Name() const override { return _name.c_str(); }
  const std::string& key() const { return _folded; }

 private:
  uint32_t _id;
  std::string _name;
  std::string _folded;
};

// A prepared statement, reset after every use.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return _stmt != nullptr; }
  // Binds the text (and an optional integer) and steps once; the first column of the row, or -1.
  int64_t first_id(const std::string& text) {
    sqlite3_reset(_stmt);
    sqlite3_bind_text(_stmt, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
    const int64_t id = sqlite3_step(_stmt) == SQLITE_ROW ? sqlite3_column_int64(_stmt, 0) : -1;
    sqlite3_reset(_stmt);
    return id;
  }
  bool insert(int64_t id, const std::string& key) {
    sqlite3_reset(_stmt);
    sqlite3_bind_int64(_stmt, 1, id);
    sqlite3_bind_text(_stmt, 2, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(_stmt) == SQLITE_DONE;
    sqlite3_reset(_stmt);
    return done;
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

class Database final : public TTopic_Database {
 public:
  Database() {
    if (sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      return;
    // Names are kept in the records; the table orders their folded forms.
    if (sqlite3_exec(_db,
                     "CREATE TABLE topic (id INTEGER PRIMARY KEY, folded BLOB NOT NULL UNIQUE)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      return;
    _find = std::make_unique<Statement>(_db, "SELECT id FROM topic WHERE folded = ?1");
    _from = std::make_unique<Statement>(
        _db, "SELECT id FROM topic WHERE folded >= ?1 ORDER BY folded LIMIT 1");
    _after = std::make_unique<Statement>(
        _db, "SELECT id FROM topic WHERE folded > ?1 ORDER BY folded LIMIT 1");
    _insert = std::make_unique<Statement>(_db, "INSERT INTO topic (id, folded) VALUES (?1, ?2)");
  }
  ~Database() {
    _find.reset();
    _from.reset();
    _after.reset();
    _insert.reset();
    if (_db) sqlite3_close(_db);
  }
  bool usable() const { return _find && _find->ok() && _from->ok() && _after->ok() && _insert->ok(); }

  uint32_t Count() override { return uint32_t(_records.size()); }

  uint32_t New_Topic(const char* name) override {
    if (!name || !*name) return 0xFFFFFFFFu;
    const std::string key = folded(name);
    const int64_t found = _find->first_id(key);
    if (found >= 0) return uint32_t(found);
    const uint32_t id = uint32_t(_records.size());
    if (id == 0xFFFFFFFFu || !_insert->insert(id, key)) return 0xFFFFFFFFu;
    _records.push_back(std::make_unique<Record>(id, name));
    return id;
  }

  int32_t Find(const char* name) override {
    if (!name || !*name) return -1;
    return int32_t(_find->first_id(folded(name)));
  }

  int32_t Find_Wildcard(const char* prefix) override {
    const std::string key = folded(prefix ? prefix : "");
    const int64_t id = _from->first_id(key);
    if (id < 0) return -1;
    const std::string& found = _records[size_t(id)]->key();
    return found.compare(0, key.size(), key) == 0 ? int32_t(id) : -1;
  }

  TTopic_Record* Fast_Get_ID(uint32_t id) override {
    return id < _records.size() ? _records[id].get() : nullptr;
  }

  TTopic_Record* Next(const TTopic_Record* record) override {
    if (!record || record->Get_ID() >= _records.size()) return nullptr;
    const int64_t id = _after->first_id(_records[record->Get_ID()]->key());
    return id < 0 ? nullptr : _records[size_t(id)].get();
  }

  void Sort(Tnumeric_array_base* ids) override {
    if (!ids || ids->count() < 2) return;
    uint32_t* p = ids->to_pUint();
    const size_t n = _records.size();
    std::stable_sort(p, p + ids->count(), [&](uint32_t a, uint32_t b) {
      if (a >= n || b >= n) return a < n && b >= n;
      const int c = _records[a]->key().compare(_records[b]->key());
      return c != 0 ? c < 0 : a < b;
    });
  }

 private:
  sqlite3* _db = nullptr;
  std::unique_ptr<Statement> _find, _from, _after, _insert;
  std::vector<std::unique_ptr<Record>> _records;
};

}  // namespace
}  // namespace atd

VELDARO_EXPORT TTopic_Database* Create_DB() {
  auto* db = new (std::nothrow) atd::Database();
  if (db && !db->usable()) {
    delete db;
    return nullptr;
  }
  return db;
}

VELDARO_EXPORT void Delete_DB(TTopic_Database* database) {
  delete static_cast<atd::Database*>(database);
}
