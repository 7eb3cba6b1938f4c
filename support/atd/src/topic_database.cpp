#include "atd/topic_database.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace atd {
namespace {

constexpr uint32_t NONE = 0xFFFFFFFFu;

// Names compare with the ASCII letters a-z folded to upper case, byte by byte as unsigned.
unsigned char fold(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// FNV-1a over the folded name.
uint64_t hash_of(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) h = (h ^ fold(c)) * 0x100000001b3ull;
  return h;
}

// Below zero, zero or above zero as a comes before, with or after b in name order.
int compare_folded(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool begins_with_folded(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && compare_folded(name.substr(0, prefix.size()), prefix) == 0;
}

// A name as first given, kept in the database's own blocks of text.
class Record final : public TTopic_Record {
 public:
  Record(uint32_t id, const char* name, uint32_t length, uint64_t hash)
      : _name(name), _hash(hash), _id(id), _length(length) {}
  uint32_t Get_ID() const override { return _id; }
  const char* Get_Name() const override { return _name; }
  std::string_view name() const { return {_name, _length}; }
  uint64_t hash() const { return _hash; }

 private:
  const char* _name;
  uint64_t _hash;
  uint32_t _id;
  uint32_t _length;
};

class Database final : public TTopic_Database {
 public:
  uint32_t Count() override { return uint32_t(_records.size()); }

  uint32_t New_Topic(const char* name) override {
    if (!name || !*name) return NONE;
    try {
      const std::string_view given(name);
      if (given.size() >= NONE) return NONE;
      const uint64_t hash = hash_of(given);
      const uint32_t known = find(given, hash);
      if (known != NONE) return known;
      const uint32_t id = uint32_t(_records.size());
      if (id == NONE) return NONE;
      if (2 * (_records.size() + 1) > _slots.size()) grow();
      const char* kept = keep(given);
      _records.emplace_back(id, kept, uint32_t(given.size()), hash);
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
    const std::string_view given(name);
    const uint32_t id = find(given, hash_of(given));
    return id == NONE ? -1 : int32_t(id);
  }

  int32_t Find_Wildcard(const char* prefix) override {
    try {
      const std::string_view key(prefix ? prefix : "");
      const std::vector<uint32_t>& sorted = in_name_order();
      const auto found = std::lower_bound(sorted.begin(), sorted.end(), key, [this](uint32_t id, std::string_view k) {
        return compare_folded(_records[id].name(), k) < 0;
      });
      if (found == sorted.end()) return -1;
      return begins_with_folded(_records[*found].name(), key) ? int32_t(*found) : -1;
    } catch (...) {
      return -1;
    }
  }

  TTopic_Record* Fast_Get_ID(uint32_t id) override { return id < _records.size() ? &_records[id] : nullptr; }

  TTopic_Record* Next(const TTopic_Record* record) override {
    if (!record || record->Get_ID() >= _records.size()) return nullptr;
    try {
      const std::string_view key = _records[record->Get_ID()].name();
      const std::vector<uint32_t>& sorted = in_name_order();
      const auto next = std::upper_bound(sorted.begin(), sorted.end(), key, [this](std::string_view k, uint32_t id) {
        return compare_folded(k, _records[id].name()) < 0;
      });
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
      const int c = compare_folded(_records[a].name(), _records[b].name());
      return c != 0 ? c < 0 : a < b;
    });
  }

 private:
  static constexpr size_t BLOCK = 64 * 1024;

  uint32_t find(std::string_view name, uint64_t hash) const {
    if (_slots.empty()) return NONE;
    const size_t mask = _slots.size() - 1;
    for (size_t at = size_t(hash) & mask;; at = (at + 1) & mask) {
      const uint32_t id = _slots[at];
      if (id == NONE) return NONE;
      const Record& record = _records[id];
      if (record.hash() == hash && compare_folded(record.name(), name) == 0) return id;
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

  // A copy of the name with its NUL in the current block of text, or in a new one; a block never
  // moves, so a record's name stays where it is while the database lives.
  const char* keep(std::string_view name) {
    const size_t size = name.size() + 1;
    if (_blocks.empty() || _block_used + size > _block_size) {
      const size_t block_size = std::max(BLOCK, size);
      _blocks.push_back(std::unique_ptr<char[]>(new char[block_size]));
      _block_size = block_size;
      _block_used = 0;
    }
    char* at = _blocks.back().get() + _block_used;
    name.copy(at, name.size());
    at[name.size()] = '\0';
    _block_used += size;
    return at;
  }

  // The ids in name order, made again after names were added.
  const std::vector<uint32_t>& in_name_order() {
    if (_sorted.size() != _records.size()) {
      std::vector<uint32_t> sorted(_records.size());
      for (uint32_t id = 0; id < sorted.size(); ++id) sorted[id] = id;
      std::sort(sorted.begin(), sorted.end(), [this](uint32_t a, uint32_t b) {
        return compare_folded(_records[a].name(), _records[b].name()) < 0;
      });
      _sorted.swap(sorted);
    }
    return _sorted;
  }

  // The records by id; a deque keeps each record where it is as names are added.
  std::deque<Record> _records;
  // The names' text, in blocks.
  std::vector<std::unique_ptr<char[]>> _blocks;
  size_t _block_size = 0;
  size_t _block_used = 0;
  // Open addressing over the folded names: each slot an id or NONE, never more than half full.
  std::vector<uint32_t> _slots;
  // The ids in name order; empty until asked for, and dropped when a name is added.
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
