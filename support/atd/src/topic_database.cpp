#include "atd/topic_database.h"

#include <algorithm>
#include <map>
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

class Database final : public TTopic_Database {
 public:
  uint32_t Count() override { return uint32_t(_records.size()); }

  uint32_t New_Topic(const char* name) override {
    if (!name || !*name) return 0xFFFFFFFFu;
    try {
      std::string key = folded(name);
      const auto found = _order.find(key);
      if (found != _order.end()) return found->second;
      const uint32_t id = uint32_t(_records.size());
      if (id == 0xFFFFFFFFu) return 0xFFFFFFFFu;
      _records.push_back(std::make_unique<Record>(id, name));
      try {
        _order.emplace(std::move(key), id);
      } catch (...) {
        _records.pop_back();
        throw;
      }
      return id;
    } catch (...) {
      // A name that cannot be stored (no memory) gets no id; the database stays as it was.
      return 0xFFFFFFFFu;
    }
  }

  int32_t Find(const char* name) override {
    if (!name || !*name) return -1;
    const auto found = _order.find(folded(name));
    return found == _order.end() ? -1 : int32_t(found->second);
  }

  int32_t Find_Wildcard(const char* prefix) override {
    const std::string key = folded(prefix ? prefix : "");
    const auto found = _order.lower_bound(key);
    if (found == _order.end()) return -1;
    return found->first.compare(0, key.size(), key) == 0 ? int32_t(found->second) : -1;
  }

  TTopic_Record* Fast_Get_ID(uint32_t id) override {
    return id < _records.size() ? _records[id].get() : nullptr;
  }

  TTopic_Record* Next(const TTopic_Record* record) override {
    if (!record || record->Get_ID() >= _records.size()) return nullptr;
    const auto next = _order.upper_bound(_records[record->Get_ID()]->key());
    return next == _order.end() ? nullptr : _records[next->second].get();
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
  std::vector<std::unique_ptr<Record>> _records;
  // The folded names in name order (std::string compares its bytes as unsigned), each with its id.
  std::map<std::string, uint32_t> _order;
};

}  // namespace
}  // namespace atd

VELDARO_EXPORT TTopic_Database* Create_DB() {
  return new (std::nothrow) atd::Database();
}

VELDARO_EXPORT void Delete_DB(TTopic_Database* database) {
  delete static_cast<atd::Database*>(database);
}
