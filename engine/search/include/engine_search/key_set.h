#pragma once
// The keys that may hold a match of an expression node: a set of record keys kept ascending,
// filled from the presearch index and combined by the operators.
#include <algorithm>
#include <cstdint>
#include <vector>

class Tkey_set {
 public:
  void clear() { _keys.clear(); }
  bool is_empty() const { return _keys.empty(); }
  uint32_t count() const { return uint32_t(_keys.size()); }
  bool contains(uint32_t key) const { return std::binary_search(_keys.begin(), _keys.end(), key); }
  // The smallest member not below from; false when there is none.
  bool find_first(uint32_t& key, uint32_t from) const {
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), from);
    if (at == _keys.end()) return false;
    key = *at;
    return true;
  }
  // The set becomes the keys (ascending, as the presearch index gives them).
  void assign(const std::vector<uint32_t>& ascending) { _keys = ascending; }
  void assign(const Tkey_set& other) { _keys = other._keys; }
  void intersect(const std::vector<uint32_t>& ascending) {
    std::vector<uint32_t> out;
    std::set_intersection(_keys.begin(), _keys.end(), ascending.begin(), ascending.end(),
                          std::back_inserter(out));
    _keys.swap(out);
  }
  void intersect(const Tkey_set& other) { intersect(other._keys); }
  void add(const Tkey_set& other) {
    std::vector<uint32_t> out;
    std::set_union(_keys.begin(), _keys.end(), other._keys.begin(), other._keys.end(),
                   std::back_inserter(out));
    _keys.swap(out);
  }
  void remove(const Tkey_set& other) {
    std::vector<uint32_t> out;
    std::set_difference(_keys.begin(), _keys.end(), other._keys.begin(), other._keys.end(),
                        std::back_inserter(out));
    _keys.swap(out);
  }
  const std::vector<uint32_t>& keys() const { return _keys; }

 private:
  std::vector<uint32_t> _keys;
};
