// Kvx files damaged on purpose: cut short, with single bytes changed, and with each 4 KB page
// zeroed. Every case must open with an error or read each record whose bytes were not hit (its
// block, the index nodes on its way and the header) as it was stored: an error for it is fine,
// success with wrong bytes or with the record missing is not.
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kvl.h"
#include "test_support.h"

namespace {

using kvx_test::Bytes;
using Key = std::pair<int32_t, int32_t>;
using Range = std::pair<size_t, size_t>;  // [first, end) of file bytes

uint32_t U32(const Bytes& f, size_t at) { return at + 4 <= f.size() ? platform::le32(f, at) : 0; }

class Kvx_Hostile : public kvx_test::Temp_Folder_Test {
 protected:
  void SetUp() override {
    Temp_Folder_Test::SetUp();
    const std::string path = Path("good.dat");
    TUEC status{0, 0};
    kvx::Create_Database(&status, path.c_str(), 0);
    ASSERT_EQ(status.Code, 0u);
    TKavrel_DB* db = kvx::Open_Database(path.c_str(), 0, &status);
    ASSERT_EQ(status.Code, 0u);
    std::mt19937 rng(31);
    const int32_t sections[] = {0, 7, 64, 70000};
    for (int i = 0; i < 160; ++i) {
      const Key k{sections[i % 4], i % 3 == 0 ? 70000 + i : i};
      std::string v(rng() % 6 == 0 ? 2000 + rng() % 3000 : rng() % 200, '\0');
      for (char& c : v) c = static_cast<char>(rng());
      ASSERT_EQ(db->Add(k.first, k.second, v.data(), static_cast<int32_t>(v.size())).Code, 0u);
      records_[k] = v;
    }
    db->Terminate();
    good_ = platform::read_file_bytes(path);
    ASSERT_GT(good_.size(), 8u * 4096);
    // The bytes each record depends on, walked in the good file: the header's root entry, the
    // four index nodes on its way and its block.
    const size_t root = U32(good_, 4);
    for (const auto& [k, v] : records_) {
      const uint32_t s = static_cast<uint32_t>(k.first), key = static_cast<uint32_t>(k.second);
      const uint32_t digits[4] = {s >> 16, s & 0xFFFF, key >> 16, key & 0xFFFF};
      std::vector<Range> ranges{{4, 8}};
      size_t at = root;
      for (uint32_t d : digits) {
        ranges.push_back({at, at + 4 + 4 * size_t{U32(good_, at)}});
        at = U32(good_, at + 4 + 4 * size_t{d});
        ASSERT_NE(at, 0u);
      }
      ranges.push_back({at, at + 4 + v.size()});
      ASSERT_EQ(U32(good_, at), v.size());
      depends_[k] = ranges;
    }
  }

  // Opens the damaged file: an error, or every record not hit as stored.
  void Check(const Bytes& file, Range hit, const std::string& what) {
    SCOPED_TRACE(what);
    const std::string path = Path("damaged.dat");
    platform::write_file_bytes(path, file);
    TUEC status{0, 0};
    TKavrel_DB* db = kvx::Open_Database(path.c_str(), 0, &status);
    ASSERT_NE(db, nullptr);
    if (status.Code == 0) {
      for (const auto& [k, v] : records_) {
        bool touched = false;
        for (const Range& r : depends_[k]) touched |= r.first < hit.second && hit.first < r.second;
        std::string got(v.size() + 8, '\0');
        const TUEC r = db->Read(k.first, k.second, got.data(), static_cast<int32_t>(got.size()));
        if (touched || (r.Code != 0 && r.Code != KVX_RECORD_NOT_FOUND)) continue;
        ASSERT_EQ(r.Code, 0u) << "section " << k.first << " key " << k.second << " went missing";
        EXPECT_EQ(db->Record_Size(k.first, k.second), static_cast<int32_t>(v.size()));
        EXPECT_EQ(got.substr(0, v.size()), v) << "section " << k.first << " key " << k.second;
        ++records_read_;
      }
    }
    db->Terminate();
    ++cases_;
  }

  std::map<Key, std::string> records_;
  std::map<Key, std::vector<Range>> depends_;
  Bytes good_;
  int cases_ = 0;
  int records_read_ = 0;  // untouched records read back in damaged files that opened
};

TEST_F(Kvx_Hostile, TruncationsFlipsAndZeroedPagesGiveAnErrorOrTheStoredRecords) {
  Check(good_, {0, 0}, "the good file");
  for (const platform::DamagedCopy& copy : platform::damaged_copies(good_, 300, 32)) {
    if (copy.bytes.empty()) continue;  // an empty file is a new database, with no records
    Check(copy.bytes, {copy.first, copy.end}, copy.name);
  }
  EXPECT_GT(cases_, 300);
  // Most damage misses most records: the files that open are really read.
  EXPECT_GT(records_read_, 100 * cases_);
}

}  // namespace
