#include "atd/topic_database.h"

#include <algorithm>
#include <deque>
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
  Record(uint32_t id, const char* name, std::string key, uint64_t hash)
      : _id(id), _name(name), _folded(std::move(key)), _hash(hash) {}
  uint32_t Get_ID() const override { return _id; }
  const char* Get_Name() const override { return _name.c_str(); }
  const std::string& key() const { return _folded; }
  uint64_t hash() const { return _hash; }

 private:
  uint32_t _id;
  std::string _name;
  std::string _folded;
  uint64_t _hash;
};

class Database final : public TTopic_Database {
 public:
  uint32_t Count() override { return uint32_t(_records.size()); }

  uint32_t New_Topic(const char* name) override {
    if (!name || !*name) return NONE;
    try {
      std::string key = folded(name);
      const uint64_t hash = hash_of(key);
      const uint32_t known = find(key, hash);
      if (known != NONE) return known;
      const uint32_t id = uint32_t(_records.size());
      if (id == NONE) return NONE;
      if (2 * (_records.size() + 1) > _slots.size()) grow();
      _records.emplace_back(id, name, std::move(key), hash);
      _slots[free_slot(hash)] = id;
      _sorted.clear();
      return id;
    } catch (...) {
      // A name that cannot be stored (no memory) gets no id; the database stays as it was.
      return NONE;
    }
  }

  int32_t Find(const char* name) override {
    if (!name || !*name) return -1;
    try {
      const std::string key = folded(name);
      const uint32_t id = find(key, hash_of(key));
      return id == NONE ? -1 : int32_t(id);
    } catch (...) {
      return -1;
    }
  }

  int32_t Find_Wildcard(const char* prefix) override {
    try {
      const std::string key = folded(prefix ? prefix : "");
      const std::vector<uint32_t>& sorted = in_name_order();
      const auto found = std::lower_bound(sorted.begin(), sorted.end(), key,
                                          [this](uint32_t id, const std::string& k) { return _records[id].key() < k; });
      if (found == sorted.end()) return -1;
      return _records[*found].key().compare(0, key.size(), key) == 0 ? int32_t(*found) : -1;
    } catch (...) {
      return -1;
    }
  }

  TTopic_Record* Fast_Get_ID(uint32_t id) override { return id < _records.size() ? &_records[id] : nullptr; }

  TTopic_Record* Next(const TTopic_Record* record) override {
    if (!record || record->Get_ID() >= _records.size()) return nullptr;
    try {
      const std::string& key = _records[record->Get_ID()].key();
      const std::vector<uint32_t>& sorted = in_name_order();
      const auto next = std::upper_bound(sorted.begin(), sorted.end(), key,
                                         [this](const std::string& k, uint32_t id) { return k < _records[id].key(); });
      return next == sorted.end() ? nullptr : &_records[*next];
    } catch (...) {
      return nullptr;
    }
  }

  void Sort(Tnumeric_array_base* ids) override {
    if (!ids || ids->count() < 2) return;
    uint32_t* p = ids->to_pUint();
    const size_t n = _records.size();
    std::stable_sort(p, p + ids->count(), [&](uint32_t a, uint32_t b) {
      if (a >= n || b >= n) return a < n && b >= n;
      const int c = _records[a].key().compare(_records[b].key());
      return c != 0 ? c < 0 : a < b;
    });
  }

 private:
  static constexpr uint32_t NONE = 0xFFFFFFFFu;

  // FNV-1a over the folded name.
  static uint64_t hash_of(const std::string& key) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : key) h = (h ^ c) * 0x100000001b3ull;
    return h;
  }

  uint32_t find(const std::string& key, uint64_t hash) const {
    if (_slots.empty()) return NONE;
    const size_t mask = _slots.size() - 1;
    for (size_t at = size_t(hash) & mask;; at = (at + 1) & mask) {
      const uint32_t id = _slots[at];
      if (id == NONE) return NONE;
      if (_records[id].hash() == hash && _records[id].key() == key) return id;
    }
  }

  size_t free_slot(uint64_t hash) const {
    const size_t mask = _slots.size() - 1;
    size_t at = size_t(hash) & mask;
    while (_slots[at] != NONE) at = (at + 1) & mask;
    return at;
  }

  // Doubles the table (at most half full, so a probe always ends at an empty slot).
  void grow() {
    std::vector<uint32_t> slots(_slots.empty() ? 64 : 2 * _slots.size(), NONE);
    _slots.swap(slots);
    for (const Record& record : _records) _slots[free_slot(record.hash())] = record.Get_ID();
  }

  // The ids in name order, made again after names were added.
  const std::vector<uint32_t>& in_name_order() {
    if (_sorted.size() != _records.size()) {
      std::vector<uint32_t> sorted(_records.size());
      for (uint32_t id = 0; id < sorted.size(); ++id) sorted[id] = id;
      std::sort(sorted.begin(), sorted.end(),
                [this](uint32_t a, uint32_t b) { return _records[a].key() < _records[b].key(); });
      _sorted.swap(sorted);
    }
    return _sorted;
  }

  // The records by id; a deque keeps each record where it is as names are added.
  std::deque<Record> _records;
  // Open addressing over the folded names: each slot an id or NONE, never more than half full.
  std::vector<uint32_t> _slots;
  // The folded names in name order (std::string compares its bytes as unsigned), by id; empty
  // until asked for, and dropped when a name is added.
  std::vector<uint32_t> _sorted;
};

}  // namespace
}  // namespace atd

VELDARO_EXPORT TTopic_Database* Create_DB() {
  return new (std::nothrow) atd::Database();
}

VELDARO_EXPORT void Delete_DB(TTopic_Database* database) {
  delete static_cast<atd::Database*>(database);
}
