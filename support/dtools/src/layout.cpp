#include "layout.h"

#include <algorithm>
#include <map>
#include <utility>

namespace dTools::layout {

namespace {
struct walked {
  uint32_t position;
  uint32_t total_size;
  int32_t row;
  int32_t column;
};

bool key_less(int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
  return r1 < r2 || (r1 == r2 && c1 < c2);
}
}  // namespace

result scan(source& src, uint64_t length) {
  result res;
  if (length < 8 || length > UINT32_MAX) return res;
  uint8_t header[8];
  src.read(0, header, 8);
  uint32_t count = le32(header);
  uint32_t allocation = le32(header + 4);
  if (8ull + allocation > length || 12ull * count > allocation) return res;
  res.count = count;
  res.index_allocation = allocation;

  // Walk the records.
  std::vector<walked> chain;
  uint64_t pos = 8ull + allocation;
  while (pos < length) {
    uint64_t avail = length - pos;
    uint8_t h[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    src.read(pos, h, static_cast<uint32_t>(avail < 8 ? avail : 8));
    uint32_t total = le32(h);
    if (total == 0) break;
    uint32_t used = le32(h + 4);
    if (avail < 16 || total < 16 || total > avail || used > total - 16) return res;
    uint8_t f[8];
    src.read(pos + total - 8, f, 8);
    chain.push_back(walked{static_cast<uint32_t>(pos), total, static_cast<int32_t>(le32(f)),
                           static_cast<int32_t>(le32(f + 4))});
    pos += total;
  }
  res.logical_end = static_cast<uint32_t>(pos);

  // Read the index.
  std::vector<entry> index(count);
  if (count != 0) {
    std::vector<uint8_t> raw(12ull * count);
    src.read(8, raw.data(), static_cast<uint32_t>(raw.size()));
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = raw.data() + 12ull * i;
      index[i] = entry{static_cast<int32_t>(le32(e)), static_cast<int32_t>(le32(e + 4)), le32(e + 8)};
    }
  }

  // Does the index list exactly the walked records?
  auto at_position = [&chain](uint32_t p) -> const walked* {
    auto it = std::lower_bound(chain.begin(), chain.end(), p,
                               [](const walked& w, uint32_t v) { return w.position < v; });
    return it != chain.end() && it->position == p ? &*it : nullptr;
  };
  bool clean = index.size() == chain.size();
  for (uint32_t i = 0; clean && i < count; ++i) {
    if (i > 0 && !key_less(index[i - 1].row, index[i - 1].column, index[i].row, index[i].column))
      clean = false;
    const walked* w = at_position(index[i].position);
    if (w == nullptr || w->row != index[i].row || w->column != index[i].column) clean = false;
  }
  if (clean) {
    res.st = state::clean;
    return res;
  }

  // Repair: choose one record per (row, column).
  std::map<std::pair<int32_t, int32_t>, uint32_t> pointed;  // key -> position the index names
  for (const entry& e : index) pointed.emplace(std::make_pair(e.row, e.column), e.position);
  std::map<std::pair<int32_t, int32_t>, size_t> keeper;  // key -> chain element kept
  for (size_t i = 0; i < chain.size(); ++i) {
    auto key = std::make_pair(chain[i].row, chain[i].column);
    auto p = pointed.find(key);
    auto k = keeper.find(key);
    if (k == keeper.end()) {
      keeper.emplace(key, i);
    } else {
      bool current_pointed = p != pointed.end() && p->second == chain[k->second].position;
      if (!current_pointed) k->second = i;  // the later copy, unless the index names the earlier
    }
  }
  std::vector<bool> kept(chain.size(), false);
  for (const auto& k : keeper) kept[k.second] = true;

  uint64_t new_allocation = allocation;
  size_t last_kept = SIZE_MAX;
  std::vector<uint64_t> grown(chain.size(), 0);
  for (size_t i = 0; i < chain.size(); ++i) {
    if (kept[i]) {
      last_kept = i;
      grown[i] = chain[i].total_size;
    } else if (last_kept == SIZE_MAX) {
      new_allocation += chain[i].total_size;
    } else {
      grown[last_kept] += chain[i].total_size;
    }
  }
  res.index.reserve(keeper.size());
  for (const auto& k : keeper) {
    const walked& w = chain[k.second];
    res.index.push_back(entry{w.row, w.column, w.position});
  }
  if (12ull * res.index.size() > new_allocation) return res;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (kept[i] && grown[i] != chain[i].total_size)
      res.merges.push_back(merge{chain[i].position, static_cast<uint32_t>(grown[i]), chain[i].row,
                                 chain[i].column});
  }
  res.new_index_allocation = static_cast<uint32_t>(new_allocation);
  res.st = state::repaired;
  return res;
}

}  // namespace dTools::layout
