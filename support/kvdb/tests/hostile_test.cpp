// Damaged database files: a good file cut at many lengths, with random bytes changed, and with
// each 4 KB page zeroed. Every opening either fails ({26, 1}) or gives every record that the
// damage did not touch exactly as it was; and opening and closing never changes the file.
//
// A file cut to nothing is left out: an empty file is what Create_DB makes, a new database.
#include <algorithm>
#include <random>
#include <set>

#include "client.h"
#include "platform/byte_order.h"

namespace {

using kvdb_test_support::key;
using kvdb_test_support::records;
using bytes = std::vector<uint8_t>;

constexpr int32_t SECTIONS = 8;
constexpr int32_t KEYS = 12;

// Where each record of a good file lies: its key and the bytes [begin, end) of its header, data
// and footer, found by walking the records as the file format lays them out.
struct extent {
  key k;
  size_t begin, end;
};

std::vector<extent> extents(const bytes& b) {
  std::vector<extent> out;
  size_t pos = 8 + platform::get_le32(b.data() + 4);
  while (pos + 16 <= b.size()) {
    uint32_t total = platform::get_le32(b.data() + pos);
    out.push_back(extent{{static_cast<int32_t>(platform::get_le32(b.data() + pos + total - 8)),
                          static_cast<int32_t>(platform::get_le32(b.data() + pos + total - 4))},
                         pos, pos + total});
    pos += total;
  }
  return out;
}

class kvdb_hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.loaded()) << platform::last_loader_message();
    TUEC status{0, 0};
    lib.create_db(&status, path.c_str(), 0);
    ASSERT_EQ(status, (TUEC{30, 0}));
    TKavrel_DB* db = lib.open_db(path.c_str(), OPEN_DB_WRITABLE, &status);
    ASSERT_EQ(status, (TUEC{26, 0}));
    std::mt19937 rng(77);
    for (int i = 0; i < 40; ++i) {
      key k{static_cast<int32_t>(rng() % SECTIONS), static_cast<int32_t>(rng() % KEYS)};
      std::string v(i % 9 == 0 ? 4000 + rng() % 6000 : 1 + rng() % 300, '\0');
      for (char& c : v) c = static_cast<char>('a' + rng() % 26);
      ASSERT_EQ(db->Update(k.first, k.second, v.data(), static_cast<int32_t>(v.size())), (TUEC{39, 0}));
      good[k] = v;
    }
    // Some changes leave free space inside records and in the index.
    for (int i = 0; i < 6; ++i) {
      auto it = good.begin();
      std::advance(it, rng() % good.size());
      if (i % 2 == 0) {
        db->Delete(it->first.first, it->first.second);
        good.erase(it);
      } else {
        it->second.resize(it->second.size() / 2);
        db->Update(it->first.first, it->first.second, it->second.data(), static_cast<int32_t>(it->second.size()));
      }
    }
    db->Terminate();
    original = platform::read_file_bytes(path);
    laid_out = extents(original);
    ASSERT_EQ(laid_out.size(), good.size());
    ASSERT_GT(original.size(), 3 * 4096u);
  }

  // Opens the spoiled file; true when it opened. Fails the test when an untouched record is
  // missing or wrong, or when opening and closing changed the file.
  bool check(const bytes& spoiled, const std::set<key>& touched) {
    platform::write_file_bytes(path, spoiled);
    TUEC status{99, 99};
    TKavrel_DB* db = lib.open_db(path.c_str(), OPEN_DB_WRITABLE, &status);
    EXPECT_NE(db, nullptr);
    if (db == nullptr) return false;
    bool opened = status == TUEC{26, 0};
    if (!opened) {
      EXPECT_EQ(status, (TUEC{26, 1}));
    } else {
      records found = kvdb_test_support::read_records(db, SECTIONS, KEYS);
      for (const auto& [k, v] : good) {
        if (touched.count(k)) continue;
        auto it = found.find(k);
        EXPECT_TRUE(it != found.end() && it->second == v) << "untouched record " << k.first << "," << k.second;
      }
      EXPECT_LE(found.size(), good.size());
    }
    db->Terminate();
    EXPECT_TRUE(platform::read_file_bytes(path) == spoiled) << "opening and closing changed the file";
    return opened;
  }

  // The records whose bytes lie in [begin, end).
  std::set<key> touched_by(size_t begin, size_t end) const {
    std::set<key> out;
    for (const extent& e : laid_out)
      if (e.begin < end && begin < e.end) out.insert(e.k);
    return out;
  }

  kvdb_test_support::library lib;
  platform::MemoryFolder dir;
  std::string path = dir.native("hostile.kdr");
  records good;
  bytes original;
  std::vector<extent> laid_out;
};

TEST_F(kvdb_hostile, a_cut_file_never_opens) {
  // Every length near the ends and at the records' bounds, and every 97th in between.
  std::set<size_t> lengths;
  for (size_t n = 1; n < original.size(); ++n)
    if (n < 300 || original.size() - n < 300 || n % 97 == 0) lengths.insert(n);
  for (const extent& e : laid_out)
    for (size_t n : {e.begin - 1, e.begin, e.begin + 1, e.begin + 8, e.end - 8, e.end - 1})
      if (n > 0 && n < original.size()) lengths.insert(n);
  for (size_t n : lengths) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(check(bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n)), {}));
  }
}

TEST_F(kvdb_hostile, changed_bytes_give_an_error_or_every_untouched_record) {
  std::mt19937 rng(5150);
  int opened = 0, refused = 0;
  for (int i = 0; i < 1000; ++i) {
    bytes b = original;
    std::set<key> touched;
    int changes = 1 + static_cast<int>(rng() % 3);
    for (int j = 0; j < changes; ++j) {
      size_t at = rng() % b.size();
      b[at] = static_cast<uint8_t>(b[at] ^ (1 + rng() % 255));
      for (const key& k : touched_by(at, at + 1)) touched.insert(k);
    }
    SCOPED_TRACE(i);
    if (check(b, touched))
      ++opened;
    else
      ++refused;
  }
  // Both kinds occur: a changed data byte leaves a file that holds together, a changed size,
  // index entry or footer one that does not.
  EXPECT_GT(opened, 100);
  EXPECT_GT(refused, 10);
}

TEST_F(kvdb_hostile, a_zeroed_page_gives_an_error_or_every_untouched_record) {
  for (size_t page = 0; page * 4096 < original.size(); ++page) {
    SCOPED_TRACE(page);
    bytes b = original;
    size_t begin = page * 4096, end = std::min(b.size(), begin + 4096);
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(begin), b.begin() + static_cast<std::ptrdiff_t>(end), 0);
    check(b, touched_by(begin, end));
  }
}

}  // namespace
