// 200,000 seeded random writes, resizes and removals mirrored in a map. Every 1,000 operations
// the array is closed, the file is read by an independent reader (contents, index order, length)
// and reopened; regularly the same answers are read back through the positioned-read form with
// the file-space budgets spent.
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "dTools/database.h"
#include "dTools/file_spblbarr.h"
#include "dTools/spblbarr.h"
#include "platform/mapping.h"
#include "test_support.h"

namespace dtools_test {
namespace {
// Grown in larger units than the 4096 of db_open, so that the file is mapped anew less often.
constexpr uint32_t ALLOC = 65536;

using dTools::blob_interface;
using dTools::sparse_blob_array;
using dTools::sparse_blob_array_base;

std::string read_record(sparse_blob_array_base& a, const key& k, bool& found) {
  blob_interface v;
  found = a.read(v, k.first, k.second);
  return found ? std::string(reinterpret_cast<const char*>(v.base()), v.size()) : std::string();
}

// Every answer of the reading operations against the model.
void check_answers(sparse_blob_array_base& a, const contents& model, std::mt19937& rng) {
  std::map<int32_t, std::vector<int32_t>> rows;
  for (const auto& [k, v] : model) {
    rows[k.first].push_back(k.second);
    bool found = false;
    std::string got = read_record(a, k, found);
    ASSERT_TRUE(found) << k.first << "," << k.second;
    ASSERT_EQ(got, v) << k.first << "," << k.second;
  }
  for (int32_t r = -1; r <= 8; ++r) {
    const std::vector<int32_t>& cols = rows[r];
    ASSERT_EQ(a.count(r), cols.size()) << r;
    ASSERT_EQ(a.has_row(r), !cols.empty()) << r;
    int32_t c = 0;
    if (cols.empty()) {
      ASSERT_FALSE(a.get_first(c, r));
      continue;
    }
    ASSERT_TRUE(a.get_first(c, r));
    ASSERT_EQ(c, cols.front());
    ASSERT_TRUE(a.get_last(c, r));
    ASSERT_EQ(c, cols.back());
    // Walk the row forwards from its first column and backwards from its last.
    int32_t at = cols.front();
    for (size_t i = 1; i < cols.size(); ++i) {
      ASSERT_TRUE(a.find_next(at, r, at, 1));
      ASSERT_EQ(at, cols[i]);
    }
    ASSERT_FALSE(a.find_next(at, r, at, 1));
    at = cols.back();
    for (size_t i = cols.size() - 1; i > 0; --i) {
      ASSERT_TRUE(a.find_previous(at, r, at, 1));
      ASSERT_EQ(at, cols[i - 1]);
    }
    // Column ranges and steps from places that hold no record.
    for (int t = 0; t < 4; ++t) {
      int32_t c1 = static_cast<int32_t>(rng() % 340) - 30, c2 = c1 + static_cast<int32_t>(rng() % 120);
      auto lo = std::lower_bound(cols.begin(), cols.end(), c1);
      auto hi = std::upper_bound(cols.begin(), cols.end(), c2);
      ASSERT_EQ(a.count(r, c1, c2), static_cast<uint32_t>(hi - lo)) << r << ":" << c1 << ".." << c2;
      uint32_t n = 1 + rng() % 3;
      auto after = std::upper_bound(cols.begin(), cols.end(), c1);
      bool exists = static_cast<size_t>(after - cols.begin()) + n - 1 < cols.size();
      int32_t got = 0;
      ASSERT_EQ(a.find_next(got, r, c1, n), exists);
      if (exists) {
        ASSERT_EQ(got, *(after + (n - 1)));
      }
    }
  }
}

TEST(torture, random_changes_survive_reopening_and_read_the_same_unmapped) {
  platform::TempRoot root;
  std::string file = root.native("torture.kix");
  std::mt19937 rng(20240611);
  contents model;
  auto a = std::make_unique<sparse_blob_array>(file.c_str(), true, ALLOC);
  a->enable_write(true);
  const int operations = 200000, every = 1000;
  int reopened = 0;
  auto random_bytes = [&rng](size_t n) {
    std::string s(n, '\0');
    for (char& ch : s) ch = static_cast<char>(rng() % 7 == 0 ? 0 : rng());
    return s;
  };
  for (int op = 1; op <= operations; ++op) {
    key k{static_cast<int32_t>(rng() % 8), static_cast<int32_t>(rng() % 320) - 20};
    unsigned kind = rng() % 10;
    if (kind < 5) {
      std::string v = random_bytes(rng() % 32);
      a->write(k.first, k.second, blob_interface(reinterpret_cast<uint8_t*>(v.data()), static_cast<uint32_t>(v.size())));
      ASSERT_EQ(a->get_last_error().Code, 0u) << op;
      if (v.empty())
        model.erase(k);
      else
        model[k] = v;
    } else if (kind < 7) {
      uint32_t n = rng() % 32;
      blob_interface v = a->resize(k.first, k.second, n);
      if (n == 0) {
        ASSERT_FALSE(v.has_data());
        model.erase(k);
      } else {
        ASSERT_EQ(v.size(), n) << op;
        std::string& m = model[k];
        size_t kept = std::min<size_t>(m.size(), n);
        std::string tail = random_bytes(n - kept);
        std::memcpy(v.base() + kept, tail.data(), tail.size());
        m = m.substr(0, kept) + tail;
      }
    } else {
      if (!model.empty() && rng() % 4 != 0) {
        auto it = model.lower_bound(k);
        if (it == model.end()) it = model.begin();
        k = it->first;
      }
      a->remove(k.first, k.second);
      model.erase(k);
    }
    if (op % every != 0) continue;

    a->enable_write(false);
    a.reset();
    platform::MappedFile b;
    ASSERT_TRUE(b.open(file, false));
    parsed p = parse_file(b.data(), b.size());
    ASSERT_TRUE(p.ok) << "after " << op << ": " << p.why;
    ASSERT_EQ(p.records, model) << op;
    std::vector<key> order;
    for (const auto& m : model) order.push_back(m.first);
    ASSERT_EQ(p.index_order, order) << op;
    ++reopened;
    if (reopened % 10 == 0 || op == operations) {
      budgets spent(0, 0);
      dTools::db_array twin = dTools::db_open(file.c_str(), false);
      ASSERT_NE(dynamic_cast<dTools::file_sparse_blob_array*>(twin), nullptr);
      ASSERT_EQ(dTools::db_last_error(twin).Code, 0u);
      check_answers(*twin, model, rng);
      ASSERT_EQ(static_cast<dTools::file_sparse_blob_array*>(twin)->file_length(), b.size());
      dTools::db_close(twin);
    }
    a = std::make_unique<sparse_blob_array>(file.c_str(), true, ALLOC);
    ASSERT_EQ(a->get_last_error().Code, 0u);
    ASSERT_EQ(a->file_length(), b.size());
    check_answers(*a, model, rng);
    a->enable_write(true);
  }
  a->enable_write(false);
}

}  // namespace
}  // namespace dtools_test
