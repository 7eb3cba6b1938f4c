// The record store as a client sees it: the library loaded by its DLL name, its exports and
// the database object.
#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "dbapi/kavrel_db.h"
#include "foundation/debug.h"
#include "foundation/error_master.h"
#include "foundation/files.h"
#include "foundation/units.h"
#include "kvl.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/loader.h"
#include "platform/test_support.h"
#include "test_support.h"

namespace {

using kvx_test::Bytes;

class Kvx_Database : public kvx_test::Temp_Folder_Test {
 protected:
  void SetUp() override {
    Temp_Folder_Test::SetUp();
    uint32_t err = 0;
    lib_ = platform::load_library("Kvx.DLL", &err);
    ASSERT_NE(lib_, nullptr) << "error " << err << ": " << platform::last_loader_message();
    open_ = platform::get_proc<TOpen_DB>(lib_, OPEN_DB_EXPORT);
    create_ = platform::get_proc<TCreate_DB>(lib_, CREATE_DB_EXPORT);
    version_ = platform::get_proc<TVersion>(lib_, VERSION_EXPORT);
    ASSERT_TRUE(open_ && create_ && version_);
    file_ = Path("cache.dat");
  }
  void TearDown() override {
    if (lib_) platform::free_library(lib_);
    Temp_Folder_Test::TearDown();
  }

  TKavrel_DB* Open(const std::string& path, TUEC& status, uint32_t flags = 0) {
    return open_(path.c_str(), flags, &status);
  }
  // Opens a database that must open cleanly.
  TKavrel_DB* Open_Ok(const std::string& path) {
    TUEC status{99, 99};
    TKavrel_DB* db = Open(path, status);
    EXPECT_NE(db, nullptr);
    EXPECT_EQ(status.Code, 0u) << "facility " << status.Facility;
    return db;
  }
  // Opens a file that must be refused with the pair, and checks that the object still ends
  // and that the file was not touched.
  void Expect_Refused(const std::string& path, TUEC expected) {
    Bytes before = platform::read_file_bytes(path);
    TUEC status{0, 0};
    TKavrel_DB* db = Open(path, status);
    EXPECT_EQ(status.Facility, expected.Facility);
    EXPECT_EQ(status.Code, expected.Code);
    ASSERT_NE(db, nullptr);
    db->Terminate();
    EXPECT_EQ(platform::read_file_bytes(path), before);
  }
  std::string Read_Record(TKavrel_DB* db, int32_t section, int32_t key) {
    int32_t size = db->Record_Size(section, key);
    EXPECT_GE(size, 0);
    std::string data(static_cast<size_t>(std::max(size, 0)), '\0');
    TUEC st = db->Read(section, key, data.data(), size);
    EXPECT_EQ(st.Code, 0u);
    return data;
  }

  platform::LibraryHandle lib_ = nullptr;
  TOpen_DB open_ = nullptr;
  TCreate_DB create_ = nullptr;
  TVersion version_ = nullptr;
  std::string file_;
};

TEST_F(Kvx_Database, ExportsAndVersion) {
  EXPECT_EQ(version_(), 11);
  TKavrel_DB* db = Open_Ok(file_);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->Version(), 0);
  db->Terminate();
}

// A new database: the header, the descriptor, the identification record and the allocation
// table, byte for byte.
TEST_F(Kvx_Database, NewFileLayout) {
  TUEC status{0, 0};
  create_(&status, file_.c_str(), 0);
  EXPECT_EQ(status.Facility, 17u);
  EXPECT_EQ(status.Code, 0u);
  EXPECT_EQ(platform::read_file_bytes(file_).size(), 0u);

  status = TUEC{0, 0};
  TKavrel_DB* db = Open(file_, status);
  EXPECT_EQ(status.Facility, 5u);  // a successful open keeps the file heap's pair
  EXPECT_EQ(status.Code, 0u);
  db->Terminate();

  const Bytes expected = {
      // header: Allocation_Size 16, Root 0, Version 0, Extension 32
      16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0,
      // descriptor: 0xFFFF, 1, 0, Offset 128, table size 1, 0
      0xFF, 0xFF, 1, 0, 128, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
      // identification record: Size 22, ID 0, 13, "Larkmoors KVL"
      22, 0, 0, 0, 0, 0, 0, 0, 13, 'L', 'a', 'r', 'k', 'm', 'o', 'o', 'r', 's', ' ', 'K', 'V', 'L'};
  Bytes file = platform::read_file_bytes(file_);
  ASSERT_EQ(file.size(), 129u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), expected);
  EXPECT_TRUE(std::all_of(file.begin() + 54, file.begin() + 128, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(file[128], 15);  // units 0 to 3 used: root, descriptor, identification record

  // The index of the first record: a root of count 1, a level-2 node of 63, a level-1 node of 1
  // and a level-0 node of 128, in the file as the header leads to them.
  db = Open_Ok(file_);
  const char one = 'x';
  EXPECT_EQ(db->Add(0, 0, &one, 1).Code, 0u);
  db->Terminate();
  file = platform::read_file_bytes(file_);
  uint32_t node = platform::le32(file, 4);
  const uint32_t counts[4] = {1, 63, 1, 128};
  for (int level = 0; level < 4; ++level) {
    ASSERT_GT(node, 0u);
    EXPECT_EQ(platform::le32(file, node), counts[level]) << "level " << 3 - level;
    node = platform::le32(file, node + 4);
  }
  EXPECT_EQ(platform::le32(file, node), 1u);  // record block: length 1, then the byte
  EXPECT_EQ(file.at(node + 4), 'x');
}

// Many records over many sections and keys, added, updated, deleted and read, then read back
// from the reopened file.
TEST_F(Kvx_Database, TenThousandRecordsSurviveReopen) {
  std::mt19937 rng(20261213);
  const int32_t sections[] = {0, 1, 2, 10, 63, 64, 127, 128, 70000, 0x7FFF0001, -5, -1};
  const int32_t keys[] = {0, 1, 127, 128, 255, 256, 70000, 0x7FFFFFFF, -1, 65535, 65536};
  using Address = std::pair<int32_t, int32_t>;
  std::map<Address, std::string> model;
  std::set<uint32_t> sections_used;
  auto random_size = [&rng]() -> int32_t {
    switch (rng() % 4) {
      case 0: return static_cast<int32_t>(rng() % 8);
      case 1: return static_cast<int32_t>(rng() % 300);
      case 2: return static_cast<int32_t>(rng() % 1500);
      default: return static_cast<int32_t>(rng() % 6000);
    }
  };
  auto random_bytes = [&rng](int32_t n) {
    std::string s(static_cast<size_t>(n), '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
  };
  while (model.size() < 10000) {
    int32_t section, key;
    // Fully random pairs are few: each one costs index nodes sized to its digits.
    switch (rng() % 100) {
      case 0:
        section = static_cast<int32_t>(rng());
        key = static_cast<int32_t>(rng());
        break;
      case 1:
      case 2:
        section = sections[rng() % std::size(sections)];
        key = static_cast<int32_t>(rng());
        break;
      default:
        section = sections[rng() % std::size(sections)];
        key = rng() % 4 ? static_cast<int32_t>(rng() % 100000) : keys[rng() % std::size(keys)];
    }
    model.emplace(Address{section, key}, random_bytes(random_size()));
  }

  TUEC status{0, 0};
  create_(&status, file_.c_str(), 0);
  ASSERT_EQ(status.Code, 0u);
  TKavrel_DB* db = Open_Ok(file_);
  for (const auto& [a, data] : model) {
    TUEC st = db->Add(a.first, a.second, data.data(), static_cast<int32_t>(data.size()));
    ASSERT_EQ(st.Code, 0u) << a.first << "," << a.second;
    sections_used.insert(static_cast<uint32_t>(a.first));
  }
  // Update every fifth record with a new size, delete every seventh.
  int n = 0, updates = 0, deletes = 0;
  for (auto it = model.begin(); it != model.end(); ++n) {
    if (n % 7 == 3) {
      ASSERT_EQ(db->Delete(it->first.first, it->first.second).Code, 0u);
      it = model.erase(it);
      ++deletes;
      continue;
    }
    if (n % 5 == 1) {
      it->second = random_bytes(random_size());
      ASSERT_EQ(db->Update(it->first.first, it->first.second, it->second.data(),
                           static_cast<int32_t>(it->second.size()))
                    .Code,
                0u);
      ++updates;
    }
    ++it;
  }
  auto check_all = [&](TKavrel_DB* d) {
    for (const auto& [a, data] : model) {
      ASSERT_TRUE(d->Record_Exists(a.first, a.second));
      ASSERT_EQ(d->Record_Size(a.first, a.second), static_cast<int32_t>(data.size()));
      ASSERT_EQ(Read_Record(d, a.first, a.second), data) << a.first << "," << a.second;
    }
  };
  check_all(db);
  EXPECT_EQ(db->Stats_Add_Count(), 10000);
  EXPECT_EQ(db->Stats_Update_Count(), updates);
  EXPECT_EQ(db->Stats_Delete_Count(), deletes);
  EXPECT_EQ(db->Stats_Error_Count(), 0);
  EXPECT_GT(db->Stats_Extension_Count(), 0);
  db->Terminate();

  db = Open_Ok(file_);
  check_all(db);
  // What was deleted stays deleted.
  n = 0;
  std::mt19937 probe(7);
  for (int i = 0; i < 200; ++i) {
    int32_t s = sections[probe() % std::size(sections)], k = static_cast<int32_t>(probe());
    if (!model.count({s, k})) {
      EXPECT_FALSE(db->Record_Exists(s, k));
      EXPECT_EQ(db->Record_Size(s, k), -1);
    }
  }
  // First and last sections in the order of their unsigned numbers; first and last keys.
  EXPECT_EQ(static_cast<uint32_t>(db->First_Section()), *sections_used.begin());
  EXPECT_EQ(static_cast<uint32_t>(db->Last_Section()), *sections_used.rbegin());
  for (int32_t s : sections) {
    std::set<uint32_t> ks;
    for (const auto& [a, data] : model)
      if (a.first == s) ks.insert(static_cast<uint32_t>(a.second));
    if (ks.empty()) {
      EXPECT_EQ(db->First_Key(s), -1);
    } else {
      EXPECT_EQ(static_cast<uint32_t>(db->First_Key(s)), *ks.begin()) << s;
      EXPECT_EQ(static_cast<uint32_t>(db->Last_Key(s)), *ks.rbegin()) << s;
    }
  }
  db->Terminate();
}

TEST_F(Kvx_Database, ErrorPairsAndTheDatabaseGoesOn) {
  TKavrel_DB* db = Open_Ok(file_);
  const std::string a = "first", b = "second";
  EXPECT_EQ(db->Add(3, 9, a.data(), 5).Code, 0u);

  struct Case {
    const char* what;
    TUEC got;
    uint32_t code;
  };
  char buffer[8] = "unset!!";
  const Case cases[] = {
      {"duplicate add", db->Add(3, 9, b.data(), 6), KVX_RECORD_EXISTS},
      {"negative length add", db->Add(3, 10, b.data(), -1), KVX_INVALID_RECORD_SIZE},
      {"negative length update", db->Update(3, 9, b.data(), -2), KVX_INVALID_RECORD_SIZE},
      {"update of a missing record", db->Update(3, 10, b.data(), 6), KVX_RECORD_NOT_FOUND},
      {"delete of a missing record", db->Delete(4, 9), KVX_RECORD_NOT_FOUND},
      {"read of a missing record", db->Read(3, 8, buffer, 8), KVX_RECORD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.Facility, 17u) << c.what;
    EXPECT_EQ(c.got.Code, c.code) << c.what;
  }
  EXPECT_STREQ(buffer, "unset!!");  // a failed read leaves the buffer alone
  EXPECT_EQ(db->Stats_Error_Count(), static_cast<int32_t>(std::size(cases)));
  EXPECT_EQ(Read_Record(db, 3, 9), "first");  // the duplicate add changed nothing
  EXPECT_EQ(db->Add(3, 10, b.data(), 6).Code, 0u);
  db->Terminate();
  db = Open_Ok(file_);
  EXPECT_EQ(Read_Record(db, 3, 10), "second");
  db->Terminate();
}

// Files that are not sound databases are refused with the pair and left as they were.
TEST_F(Kvx_Database, DamagedFilesAreRefusedUntouched) {
  TKavrel_DB* db = Open_Ok(file_);
  const std::string rec = "payload";
  ASSERT_EQ(db->Add(1, 1, rec.data(), 7).Code, 0u);
  db->Terminate();
  const Bytes good = platform::read_file_bytes(file_);
  const uint32_t extension = platform::le32(good, 12), root = platform::le32(good, 4);

  struct Case {
    const char* what;
    void (*damage)(Bytes&, uint32_t extension, uint32_t root);
    TUEC expected;
  };
  const Case cases[] = {
      {"version 1", [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 8, 1); }, {17, 5}},
      {"identification string",
       [](Bytes& f, uint32_t ext, uint32_t) { f.at(ext + 9) = 'X'; }, {17, 6}},
      {"identification id", [](Bytes& f, uint32_t ext, uint32_t) { kvx_test::Put_U32(f, ext + 4, 7); },
       {17, 6}},
      {"identification size", [](Bytes& f, uint32_t ext, uint32_t) { kvx_test::Put_U32(f, ext, 21); },
       {17, 6}},
      {"no extension", [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 12, 0); }, {17, 6}},
      {"extension outside the file",
       [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 12, 0x7FFFFFF0); }, {17, 6}},
      {"root outside the file",
       [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 4, 0x10000000); }, {17, 6}},
      {"root count too large",
       [](Bytes& f, uint32_t, uint32_t r) { kvx_test::Put_U32(f, r, 0x40000000); }, {17, 6}},
      {"allocation size 8", [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 0, 8); }, {17, 6}},
      {"allocation size 24", [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 0, 24); }, {5, 10}},
      {"descriptor mark", [](Bytes& f, uint32_t, uint32_t) { f.at(16) = 0; }, {5, 2}},
      {"descriptor offset", [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 20, 256); }, {5, 2}},
      {"descriptor table size",
       [](Bytes& f, uint32_t, uint32_t) { kvx_test::Put_U32(f, 24, platform::le32(f, 24) + 1); }, {5, 2}},
      {"bytes after the table", [](Bytes& f, uint32_t, uint32_t) { f.push_back(0); }, {5, 2}},
      {"file cut short", [](Bytes& f, uint32_t, uint32_t) { f.resize(f.size() - 1); }, {5, 2}},
      {"descriptor units free",
       [](Bytes& f, uint32_t, uint32_t) { f.at(platform::le32(f, 20)) &= 0xFC; }, {5, 2}},
      {"31 bytes", [](Bytes& f, uint32_t, uint32_t) { f.resize(31); }, {17, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes damaged = good;
    c.damage(damaged, extension, root);
    platform::write_file_bytes(file_, damaged);
    Expect_Refused(file_, c.expected);
  }
}

// A damaged index below the root gives {17, 6} on the operations that meet it, and the file
// stays as it was.
TEST_F(Kvx_Database, DamagedIndexGivesInvalidFormat) {
  TKavrel_DB* db = Open_Ok(file_);
  const std::string rec = "payload";
  ASSERT_EQ(db->Add(1, 1, rec.data(), 7).Code, 0u);
  db->Terminate();
  Bytes file = platform::read_file_bytes(file_);
  const uint32_t root = platform::le32(file, 4);
  const uint32_t level2 = platform::le32(file, root + 4);
  kvx_test::Put_U32(file, level2 + 4 + 4 * 1, 0x00FFFFF0);  // section 1's level-1 node
  platform::write_file_bytes(file_, file);

  db = Open_Ok(file_);
  char buffer[16];
  EXPECT_EQ(db->Read(1, 1, buffer, 16).Code, KVX_INVALID_FILE_FORMAT);
  EXPECT_EQ(db->Add(1, 2, rec.data(), 7).Code, KVX_INVALID_FILE_FORMAT);
  EXPECT_EQ(db->Update(1, 1, rec.data(), 7).Code, KVX_INVALID_FILE_FORMAT);
  EXPECT_EQ(db->Delete(1, 1).Code, KVX_INVALID_FILE_FORMAT);
  EXPECT_FALSE(db->Record_Exists(1, 1));
  EXPECT_EQ(db->Record_Size(1, 1), -1);
  EXPECT_EQ(db->First_Key(1), -1);
  db->Terminate();
  EXPECT_EQ(platform::read_file_bytes(file_), file);
}

TEST_F(Kvx_Database, ReadLengthsAndZeroLengthRecords) {
  TKavrel_DB* db = Open_Ok(file_);
  const std::string rec = "0123456789";
  ASSERT_EQ(db->Add(5, 5, rec.data(), 10).Code, 0u);
  ASSERT_EQ(db->Add(5, 6, nullptr, 0).Code, 0u);

  char big[20];
  std::memset(big, '#', sizeof big);
  EXPECT_EQ(db->Read(5, 5, big, 20).Code, 0u);  // a longer buffer gets only the record
  EXPECT_EQ(std::string(big, 11), "0123456789#");
  std::memset(big, '#', sizeof big);
  EXPECT_EQ(db->Read(5, 5, big, 4).Code, 0u);  // a shorter one that many bytes
  EXPECT_EQ(std::string(big, 5), "0123#");
  std::memset(big, '#', sizeof big);
  EXPECT_EQ(db->Read(5, 5, big, -1).Code, 0u);  // a negative length the whole record
  EXPECT_EQ(std::string(big, 11), "0123456789#");

  EXPECT_TRUE(db->Record_Exists(5, 6));
  EXPECT_EQ(db->Record_Size(5, 6), 0);
  std::memset(big, '#', sizeof big);
  EXPECT_EQ(db->Read(5, 6, big, 20).Code, 0u);
  EXPECT_EQ(big[0], '#');
  EXPECT_EQ(db->Record_Size(5, 7), -1);
  db->Terminate();
}

TEST_F(Kvx_Database, KeysAndSectionsAtDigitBoundaries) {
  TKavrel_DB* db = Open_Ok(file_);
  const char x = 'x';
  ASSERT_EQ(db->Add(2, 70000, &x, 1).Code, 0u);
  EXPECT_EQ(db->First_Key(2), 70000);
  EXPECT_EQ(db->Last_Key(2), 70000);
  // Key 127 then 128 in one section: the level-0 node grows from 128 to 256 entries and
  // both records stay reachable.
  ASSERT_EQ(db->Add(9, 127, &x, 1).Code, 0u);
  ASSERT_EQ(db->Add(9, 128, &x, 1).Code, 0u);
  EXPECT_EQ(db->First_Key(9), 127);
  EXPECT_EQ(db->Last_Key(9), 128);
  EXPECT_EQ(db->First_Section(), 2);
  EXPECT_EQ(db->Last_Section(), 9);
  // Deleting a section's only record leaves the section counted.
  ASSERT_EQ(db->Delete(2, 70000).Code, 0u);
  EXPECT_EQ(db->First_Section(), 2);
  EXPECT_EQ(db->First_Key(2), -1);
  // Key -1 of section 0 is a record like any other, also while nothing is remembered.
  ASSERT_EQ(db->Add(0, -1, &x, 1).Code, 0u);
  db->Terminate();
  db = Open_Ok(file_);
  EXPECT_TRUE(db->Record_Exists(0, -1));
  EXPECT_EQ(db->Record_Size(0, -1), 1);
  EXPECT_EQ(db->Last_Key(0), -1);  // as a number: 0xFFFFFFFF
  db->Terminate();
}

TEST_F(Kvx_Database, RecordCache) {
  TKavrel_DB* db = Open_Ok(file_);
  std::string small(256, 's'), large(257, 'l');
  ASSERT_EQ(db->Add(1, 0, small.data(), 256).Code, 0u);
  ASSERT_EQ(db->Add(1, 1, large.data(), 257).Code, 0u);
  std::string buf(300, '\0');

  db->Read(1, 1, buf.data(), -1);
  db->Read(1, 1, buf.data(), -1);
  EXPECT_EQ(db->Stats_Cache_Hits(), 0);  // 257 bytes are never cached
  db->Read(1, 0, buf.data(), 10);
  db->Read(1, 0, buf.data(), 10);
  EXPECT_EQ(db->Stats_Cache_Hits(), 0);  // nor is a part of a record
  db->Read(1, 0, buf.data(), 256);
  EXPECT_EQ(db->Read(1, 0, buf.data(), 256).Code, 0u);
  EXPECT_EQ(db->Stats_Cache_Hits(), 1);
  EXPECT_EQ(db->Stats_Read_Count(), 5);  // the hit is not a read from the file

  // An update keeps the cached copy current.
  std::string changed(100, 'c');
  ASSERT_EQ(db->Update(1, 0, changed.data(), 100).Code, 0u);
  EXPECT_EQ(Read_Record(db, 1, 0), changed);
  EXPECT_EQ(db->Stats_Cache_Hits(), 3);  // Record_Size and Read both from the cache

  // 64 more small records read whole: the 65th distinct one pushes (1, 0) out.
  for (int32_t k = 100; k < 164; ++k) {
    ASSERT_EQ(db->Add(1, k, &k, 4).Code, 0u);
    int32_t v = 0;
    ASSERT_EQ(db->Read(1, k, &v, 4).Code, 0u);
  }
  int32_t hits = db->Stats_Cache_Hits();
  db->Read(1, 163, buf.data(), -1);
  EXPECT_EQ(db->Stats_Cache_Hits(), hits + 1);
  db->Read(1, 0, buf.data(), -1);
  EXPECT_EQ(db->Stats_Cache_Hits(), hits + 1);
  // A deleted record is gone from the cache too.
  ASSERT_EQ(db->Delete(1, 163).Code, 0u);
  EXPECT_FALSE(db->Record_Exists(1, 163));
  db->Terminate();
}

TEST_F(Kvx_Database, CreateMakesRoomAndReplaces) {
  platform::write_file_bytes(file_, Bytes(100, 0xAB));  // whatever was there goes
  TUEC status{0, 0};
  create_(&status, file_.c_str(), 704727);
  EXPECT_EQ(status.Facility, 17u);
  EXPECT_EQ(status.Code, 0u);
  Bytes file = platform::read_file_bytes(file_);
  EXPECT_GT(file.size(), 704727u);
  EXPECT_EQ(platform::le32(file, 0), 16u);
  TKavrel_DB* db = Open_Ok(file_);
  std::string big(600000, 'b');
  ASSERT_EQ(db->Add(0, 0, big.data(), static_cast<int32_t>(big.size())).Code, 0u);
  EXPECT_EQ(db->Stats_Extension_Count(), 0);  // the room was there already
  db->Terminate();
  EXPECT_EQ(platform::read_file_bytes(file_).size(), file.size());

  create_(&status, Path("no/such/folder/x.dat").c_str(), 0);
  EXPECT_EQ(status.Facility, 17u);
  EXPECT_NE(status.Code, 0u);
}

TEST_F(Kvx_Database, OpenFailuresStillGiveAnObject) {
  TUEC status{0, 0};
  TKavrel_DB* db = Open(Path("no/such/folder/x.dat"), status);
  EXPECT_EQ(status.Facility, 1u);
  EXPECT_EQ(status.Code, 3u);  // path not found
  ASSERT_NE(db, nullptr);
  const char x = 'x';
  EXPECT_EQ(db->Add(0, 0, &x, 1).Code, KVX_INVALID_FILE_FORMAT);  // nothing to work on
  EXPECT_EQ(db->First_Section(), -1);
  db->Terminate();
}

// A file that another handle holds for writing cannot be opened: what the refusal says depends
// on what the file is (a file of 1 to 31 bytes is no database at all), the writer's file stays as
// it is, and the database opens once the writer has let it go.
TEST_F(Kvx_Database, FileHeldByAWriterIsRefusedForWhatItIs) {
  TKavrel_DB* db = Open_Ok(file_);
  const std::string rec = "payload";
  ASSERT_EQ(db->Add(1, 1, rec.data(), 7).Code, 0u);
  db->Terminate();
  const Bytes sound = platform::read_file_bytes(file_);
  const struct Case {
    const char* what;
    Bytes content;
    TUEC expected;
  } cases[] = {
      {"a database", sound, {1, platform::ERR_SHARING_VIOLATION}},
      {"20 bytes", Bytes(20, 0x41), {kvx::KVL_FACILITY, KVX_INVALID_FILE_FORMAT}},
      {"an empty file", Bytes(), {1, platform::ERR_SHARING_VIOLATION}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::write_file_bytes(file_, c.content);
    {
      platform::File writer;
      uint32_t err = 0;
      ASSERT_TRUE(writer.open(file_, platform::ACCESS_READ_WRITE, platform::SHARE_READ,
                              platform::OPEN_EXISTING, &err));
      Expect_Refused(file_, c.expected);
    }
    if (c.content.size() >= 32) {
      TKavrel_DB* reopened = Open_Ok(file_);
      EXPECT_EQ(Read_Record(reopened, 1, 1), rec);
      reopened->Terminate();
    }
  }
}

// Lengths whose record block cannot fit in a heap file are refused at once: nothing of the
// caller's (small) buffer is read and the file does not grow.
TEST_F(Kvx_Database, OversizedRecordsAreRefusedAndTheFileStays) {
  TKavrel_DB* db = Open_Ok(file_);
  ASSERT_EQ(db->Add(1, 1, "original", 8).Code, 0u);
  db->Terminate();
  const Bytes before = platform::read_file_bytes(file_);
  db = Open_Ok(file_);
  char small[8] = "1234567";
  struct Case {
    int32_t length;
    bool update;
    uint32_t code;
  };
  const Case cases[] = {
      {INT32_MAX, false, KVX_CANNOT_EXTEND},      {INT32_MAX - 3, false, KVX_CANNOT_EXTEND},
      {INT32_MAX - 4, false, KVX_CANNOT_EXTEND},  {INT32_MAX, true, KVX_REALLOCATION_FAILED},
      {INT32_MAX - 3, true, KVX_REALLOCATION_FAILED}, {INT32_MAX - 4, true, KVX_REALLOCATION_FAILED},
  };
  for (const Case& c : cases) {
    TUEC st = c.update ? db->Update(1, 1, small, c.length) : db->Add(1, 2, small, c.length);
    EXPECT_EQ(st.Facility, 17u) << c.length << (c.update ? " update" : " add");
    EXPECT_EQ(st.Code, c.code) << c.length << (c.update ? " update" : " add");
  }
  EXPECT_EQ(db->Stats_Error_Count(), static_cast<int32_t>(std::size(cases)));
  EXPECT_EQ(db->Stats_Extension_Count(), 0);
  EXPECT_FALSE(db->Record_Exists(1, 2));
  EXPECT_EQ(Read_Record(db, 1, 1), "original");
  db->Terminate();
  EXPECT_EQ(platform::read_file_bytes(file_), before);
}

TEST_F(Kvx_Database, ErrorInterfacesAreRegistered) {
  EXPECT_STREQ(foundation::Error_Message_Text({17, 2}, 3), "Error 2: KVL - Record already exists");
  EXPECT_STREQ(foundation::Error_Message_Text({17, 8}, -1), "KVL - Unknown error code 8");
  EXPECT_STREQ(foundation::Error_Message_Text({5, 1}, 2), "Warning 1: FH - No Room On Device");
  EXPECT_STREQ(foundation::Error_Message_Text({3, 26}, -1), "FS - Timeout");
  EXPECT_STREQ(foundation::Error_Message_Text({3, static_cast<uint32_t>(-2)}, -1),
               "FS - File not found");
  EXPECT_STREQ(foundation::Error_Message_Text({3, 30}, -1), "FS - Unknown error number 30");
}

TEST_F(Kvx_Database, Debugger) {
  TKavrel_DB* db = Open_Ok(file_);
  const std::string rec = "ab\ncd";
  ASSERT_EQ(db->Add(4, 2, rec.data(), 5).Code, 0u);
  foundation::TDebug_Interface* d = db->Debugger();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Child_Count(), 11);
  auto child_text = [](foundation::TDebug_Interface* parent, int i) {
    foundation::TDebug_Interface* c = parent->Child(i);
    std::string t = c ? c->Get_Text() : "";
    if (c) c->Release();
    return t;
  };
  foundation::TDebug_Interface* header = d->Child(1);
  EXPECT_EQ(child_text(header, 0), "Allocation_Size = 16");
  EXPECT_EQ(child_text(header, 6), "ID_String = \"Larkmoors KVL\"");
  header->Release();
  foundation::TDebug_Interface* sections = d->Child(7);
  ASSERT_EQ(sections->Child_Count(), 1);
  foundation::TDebug_Interface* keys = sections->Child(0);
  EXPECT_STREQ(keys->Get_Text(), "Section 4");
  foundation::TDebug_Interface* key = keys->Child(0);
  EXPECT_STREQ(key->Get_Text(), "Key 2");
  EXPECT_EQ(child_text(key, 1), "Data = \"ab.cd\"");
  EXPECT_EQ(child_text(key, 2), "Size = 5");
  key->Release();
  keys->Release();
  sections->Release();
  EXPECT_EQ(child_text(d, 5), "_Last_Key = 2");
  d->Release();
  db->Terminate();
}

// A damaged index whose root reaches one level-2 node twice: the debugger lists that node's
// sections once (a small file could otherwise make it list billions of numbers).
TEST_F(Kvx_Database, DebuggerListsASharedNodeOnce) {
  TKavrel_DB* db = Open_Ok(file_);
  const char x = 'x';
  ASSERT_EQ(db->Add(0, 0, &x, 1).Code, 0u);
  ASSERT_EQ(db->Add(65536, 0, &x, 1).Code, 0u);  // root digit 1: the root grows to count 2
  foundation::TDebug_Interface* d = db->Debugger();
  foundation::TDebug_Interface* sections = d->Child(7);
  EXPECT_EQ(sections->Child_Count(), 2);
  sections->Release();
  d->Release();
  db->Terminate();

  Bytes file = platform::read_file_bytes(file_);
  const uint32_t root = platform::le32(file, 4);
  ASSERT_EQ(platform::le32(file, root), 2u);
  kvx_test::Put_U32(file, root + 8, platform::le32(file, root + 4));
  platform::write_file_bytes(file_, file);
  db = Open_Ok(file_);
  d = db->Debugger();
  sections = d->Child(7);
  ASSERT_EQ(sections->Child_Count(), 1);
  foundation::TDebug_Interface* first = sections->Child(0);
  EXPECT_STREQ(first->Get_Text(), "Section 0");
  first->Release();
  sections->Release();
  d->Release();
  db->Terminate();
}

}  // namespace

namespace {

// Loading the library registers its error interfaces and traces its start under its own name;
// unloading it traces its end and removes them.
TEST(Kvx_Library, StartAndEndAreTracedAndRegistered) {
  char templ[] = "/tmp/kvx-trace-XXXXXX";
  ASSERT_NE(::mkdtemp(templ), nullptr);
  const std::string dir = templ, log = dir + "/cc.log";
  ::setenv("LARKMOOR_ROOT", dir.c_str(), 1);
  ::setenv("CCLOG", log.c_str(), 1);
  // The trace writer reads CCLOG once per start of the foundation's units.
  foundation::Foundation_Stop();
  foundation::Foundation_Start();

  platform::LibraryHandle lib = platform::load_library("kvx.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(foundation::Find_Error_Interface(3), nullptr);
  EXPECT_NE(foundation::Find_Error_Interface(5), nullptr);
  EXPECT_NE(foundation::Find_Error_Interface(17), nullptr);
  platform::free_library(lib);
  EXPECT_EQ(foundation::Find_Error_Interface(3), nullptr);
  EXPECT_EQ(foundation::Find_Error_Interface(5), nullptr);
  EXPECT_EQ(foundation::Find_Error_Interface(17), nullptr);
  EXPECT_STREQ(foundation::Error_Message_Text({17, 2}, -1), "Facility 17 - Error 2");

  ::unsetenv("CCLOG");
  foundation::Foundation_Stop();
  foundation::Foundation_Start();
  Bytes bytes = platform::read_file_bytes(log);
  std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    if (text.compare(at, 8, "Kvx.DLL ") == 0) lines.push_back(text.substr(at, nl - at));
  ASSERT_EQ(lines.size(), 4u) << text;
  const char* steps[] = {"Entering KVL.initialization", "Exiting KVL.initialization",
                         "Entering KVL.finalization", "Exiting KVL.finalization"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].rfind("Kvx.DLL V1.1 on ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(std::string(": ") + steps[i]), std::string::npos) << lines[i];
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

namespace {

// The store's object seen from inside: the options of its heap and a heap that cannot grow.
class Kvx_Store : public kvx_test::Temp_Folder_Test {
 protected:
  static kvx::T4_Level_Index_Kavrel_DRW* Store(TKavrel_DB* db) {
    return static_cast<kvx::T4_Level_Index_Kavrel_DRW*>(db);
  }
};

// Only the low byte of the flags is read; bit 0 replaces the heap's options by 4 after a
// successful open, and a failed open leaves them.
TEST_F(Kvx_Store, OpenFlagsResetTheHeapOptions) {
  const std::string file = Path("store.dat"), old = Path("version1.dat");
  TUEC status{0, 0};
  kvx::Create_Database(&status, file.c_str(), 0);
  ASSERT_EQ(status.Code, 0u);
  TKavrel_DB* db = kvx::Open_Database(file.c_str(), 0, &status);
  ASSERT_EQ(status.Code, 0u);
  db->Terminate();
  Bytes bytes = platform::read_file_bytes(file);
  kvx_test::Put_U32(bytes, 8, 1);  // header Version 1: refused with {17, 5}
  platform::write_file_bytes(old, bytes);

  struct Case {
    const std::string* path;
    uint32_t flags;
    uint32_t code;
    uint32_t heap_flags;
  };
  const Case cases[] = {
      {&file, 0, 0, 0},     {&file, 1, 0, 4},     {&file, 0x100, 0, 0}, {&file, 0x301, 0, 4},
      {&file, 2, 0, 0},     {&file, 0xFF, 0, 4},  {&old, 1, KVX_ADVANCED_VERSION, 0},
  };
  for (const Case& c : cases) {
    status = TUEC{99, 99};
    db = kvx::Open_Database(c.path->c_str(), c.flags, &status);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(status.Code, c.code) << c.flags;
    ASSERT_NE(Store(db)->Heap(), nullptr);
    EXPECT_EQ(Store(db)->Heap()->Flags, c.heap_flags) << c.flags;
    db->Terminate();
  }
}

// A heap that may not grow: Add reports {17, 4} once the room is used up, Update {17, 8} for a
// record that must move, and neither changes a stored record or the file's size.
TEST_F(Kvx_Store, FullHeapRefusesAddAndUpdateAndKeepsTheRecords) {
  const std::string file = Path("full.dat");
  TUEC status{0, 0};
  kvx::Create_Database(&status, file.c_str(), 100000);
  ASSERT_EQ(status.Code, 0u);
  TKavrel_DB* db = kvx::Open_Database(file.c_str(), 0, &status);
  ASSERT_EQ(status.Code, 0u);
  ASSERT_EQ(db->Add(1, 1, "original", 8).Code, 0u);
  kvx::TFile_Handle* heap = Store(db)->Heap();
  heap->Flags |= kvx::FH_OPTION_NO_EXTENSION;
  const int64_t size = heap->FH_Store->Size();

  const std::string chunk(4000, 'c');
  TUEC st{17, 0};
  int32_t added = 0;
  while (added < 1000 && (st = db->Add(2, added, chunk.data(), 4000)).Code == 0) ++added;
  EXPECT_EQ(st.Facility, 17u);
  EXPECT_EQ(st.Code, KVX_CANNOT_EXTEND);
  EXPECT_GT(added, 10);
  EXPECT_LT(added, 30);
  EXPECT_FALSE(db->Record_Exists(2, added));

  const std::string longer(5000, 'l');
  st = db->Update(1, 1, longer.data(), 5000);
  EXPECT_EQ(st.Code, KVX_REALLOCATION_FAILED);
  EXPECT_EQ(db->Record_Size(1, 1), 8);
  char buffer[16] = {};
  ASSERT_EQ(db->Read(1, 1, buffer, 16).Code, 0u);
  EXPECT_EQ(std::string(buffer, 8), "original");
  // A new length of the same number of units needs no room.
  EXPECT_EQ(db->Update(1, 1, "new", 3).Code, 0u);
  EXPECT_EQ(db->Stats_Error_Count(), 2);
  EXPECT_EQ(heap->FH_Store->Size(), size);
  db->Terminate();

  db = kvx::Open_Database(file.c_str(), 0, &status);
  ASSERT_EQ(status.Code, 0u);
  EXPECT_EQ(db->Record_Size(1, 1), 3);
  EXPECT_EQ(db->Last_Key(2), added - 1);
  db->Terminate();
}

}  // namespace

namespace {

// Every code of the three error interfaces with its text; codes past the lists and the DOS and
// Windows ranges of the file system's interface.
TEST(Kvx_Error_Texts, EveryCodeHasItsText) {
  kvx::TKVL_EI kvl;
  kvx::tFH_EI fh;
  kvx::tFS_EI fs;
  struct Interface {
    foundation::tError_Interface* ei;
    int32_t id;
    const char* name;
    int32_t ranking;
    std::vector<const char*> texts;
    const char* unknown;
  };
  const Interface interfaces[] = {
      {&kvl, 17, "KVL", 11,
       {"Success", "Invalid record size", "Record already exists", "Record not found",
        "Cannot extend", "Advanced version", "Invalid file format", "Cannot initialize file"},
       "Unknown error code "},
      {&fh, 5, "FH", 10,
       {"Success", "No Room On Device", "Corrupted File Structure", "Invalid Pointer Operation",
        "Deallocation Error", "Size Mismatch", "Read Out Of Range", "Read Size Error",
        "Write Out Of Range", "Write Size Error", "Bad minimum"},
       "Unknown error code "},
      {&fs, 3, "FS", 10,
       {"Success", "I/O operation on unopened channel", "File lookup failed",
        "Attempt to read past end of file", "Error in size of file name",
        "Error in file name contents", "Directory lookup failed",
        "Path contained reference to non-directory", "Device has no room",
        "Protection violation", "Directory already exists", "File is not empty",
        "Directory is not empty", "File structure corruption found", "File already exists",
        "Illegal operation for file type", "Text line is too long", "Invalid device",
        "Internal Duplicate", "Invalid Open Mode", "Unsupported File System", "Device In Use",
        "Unknown Device Type", "Internal error on add", "Invalid record size",
        "Internal corruption", "Timeout", "Invalid handle", "Data format error",
        "File system is read-only"},
       "Unknown error number "},
  };
  for (const Interface& i : interfaces) {
    SCOPED_TRACE(i.name);
    EXPECT_EQ(i.ei->Get_Id(), i.id);
    EXPECT_STREQ(i.ei->Get_Name(), i.name);
    EXPECT_EQ(i.ei->Get_Version(), 0);
    EXPECT_EQ(i.ei->Get_Revision(), i.ranking);
    for (size_t code = 0; code < i.texts.size(); ++code)
      EXPECT_STREQ(i.ei->Get_Text(static_cast<uint32_t>(code)), i.texts[code]) << code;
    const uint32_t past = static_cast<uint32_t>(i.texts.size());
    EXPECT_EQ(std::string(i.ei->Get_Text(past)), i.unknown + std::to_string(past));
  }
  EXPECT_STREQ(kvl.Get_Text(8), "Unknown error code 8");  // reallocation failed in Update
  EXPECT_STREQ(fs.Get_Text(65536), "Unknown error number 65536");
}

// Through the error master: the file system's negative codes are DOS errors and codes above
// 65536 are system errors counted from 65536.
TEST_F(Kvx_Database, FileSystemTextsOfOtherFacilities) {
  EXPECT_EQ(std::string(foundation::Error_Message_Text({3, 65536 + 5}, -1)),
            "FS - " + platform::error_text(5));
  EXPECT_EQ(std::string(foundation::Error_Message_Text({3, static_cast<uint32_t>(-3)}, -1)),
            std::string("FS - ") + foundation::Find_Error_Interface(foundation::EI_DOS)->Get_Text(3));
}

// While the library is loaded the program's file processor can create and mount volumes of the
// file system in a heap file; unloading takes the class back together with its volumes.
TEST(Kvx_Library, FileSystemIsOfferedToTheFileProcessorWhileLoaded) {
  platform::TempRoot root;
  ASSERT_TRUE(platform::create_directories("C:\\Data"));
  foundation::TFile_Processor* processor = foundation::File_Processor();
  ASSERT_NE(processor, nullptr);
  platform::LibraryHandle lib = platform::load_library("Kvx.DLL");
  ASSERT_NE(lib, nullptr);
  foundation::TError_Pair status;
  processor->Create_Volume("C:\\Data\\vol.xfs", "LABEL", status, 0);
  EXPECT_EQ(status.Code, 0u);
  EXPECT_TRUE(platform::file_exists("C:\\Data\\vol.xfs"));
  foundation::TError_Pair error;
  foundation::TFile_System* device = processor->Mount("C:\\Data\\vol.xfs\\x", 0, error);
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->Type_Name(), "TXFile_System");
  EXPECT_TRUE(processor->Is_Mounted("C:\\Data\\vol.xfs"));
  platform::free_library(lib);
  EXPECT_FALSE(processor->Is_Mounted("C:\\Data\\vol.xfs"));
}

}  // namespace
