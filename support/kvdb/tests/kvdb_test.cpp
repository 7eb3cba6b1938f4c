// The kvdb library as a client sees it: loaded by its Windows name, reached through Create_DB,
// Open_DB and the database object.
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "dbapi/kavrel_db.h"
#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "platform/loader.h"
#include "platform/test_support.h"

namespace {

// Each test loads the library afresh, looks up its two exports by name and works on database files
// under a temporary root. SetUp keeps the library handle and both function pointers, and the
// helpers create, open and read through them. A test finishes with a database object by calling
// Terminate, which has to come before TearDown unloads the code behind it. In the status pairs the
// first number goes with the operation (30 create, 26 open, 39 record work), and a second number
// of 0 means success.
class kvdb_test : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = platform::load_library("kvdb.dll");
    ASSERT_NE(lib, nullptr) << platform::last_loader_message();
    open_db = platform::get_proc<TOpen_DB>(lib, OPEN_DB_EXPORT);
    create_db = platform::get_proc<TCreate_DB>(lib, CREATE_DB_EXPORT);
    ASSERT_NE(open_db, nullptr);
    ASSERT_NE(create_db, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, so the handle can still be null here.
    if (lib != nullptr) platform::free_library(lib);
  }

  // The status starts at {99, 99}, so a call that leaves it unwritten cannot pass for success. A
  // mismatch does not stop the test, and the object is returned even when opening failed, so the
  // caller checks it for null and still terminates it.
  TKavrel_DB* open(const std::string& path, uint32_t flags, TUEC expected = TUEC{26, 0}) {
    TUEC status{99, 99};
    TKavrel_DB* db = open_db(path.c_str(), flags, &status);
    EXPECT_EQ(status, expected);
    return db;
  }
  std::string created(const std::string& name) {
    std::string p = root.native(name);
    TUEC status{99, 99};
    create_db(&status, p.c_str(), 0);
    EXPECT_EQ(status, (TUEC{30, 0}));
    return p;
  }
  // The buffer gets exactly the size the record reports. A missing record has size -1 and becomes
  // the text "<missing>", which keeps it apart from real contents in comparisons.
  static std::string read(TKavrel_DB* db, int32_t s, int32_t k) {
    int32_t n = db->Record_Size(s, k);
    if (n < 0) return "<missing>";
    std::string out(static_cast<size_t>(n), '\0');
    EXPECT_EQ(db->Read(s, k, out.data(), n), (TUEC{39, 0}));
    return out;
  }

  platform::TempRoot root;
  platform::LibraryHandle lib = nullptr;
  TOpen_DB open_db = nullptr;
  TCreate_DB create_db = nullptr;
};

TEST_F(kvdb_test, exports_open_and_create_only) {
  EXPECT_EQ(platform::get_proc_address(lib, VERSION_EXPORT), nullptr);
}

TEST_F(kvdb_test, create_makes_an_empty_file_that_opens_as_an_empty_database) {
  std::string p = root.native("new.kdr");
  { std::ofstream(p) << "old contents"; }
  TUEC status{99, 99};
  create_db(&status, p.c_str(), 704727);  // the size is not used
  EXPECT_EQ(status, (TUEC{30, 0}));
  // The file held "old contents" before the call, so a size of 0 shows that creating empties an
  // existing file.
  EXPECT_EQ(platform::file_size(p), 0u);
  TKavrel_DB* db = open(p, OPEN_DB_WRITABLE);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->First_Key(10), -1);
  EXPECT_EQ(db->First_Section(), 0);
  // Sections run from 0 to 86 even when no record exists; the bounds do not come from the stored
  // data.
  EXPECT_EQ(db->Last_Section(), 86);
  EXPECT_EQ(db->Version(), 0);
  EXPECT_EQ(db->Debugger(), nullptr);
  EXPECT_EQ(db->Stats_Add_Count(), 0);
  EXPECT_EQ(db->Stats_Cache_Hits(), 0);
  db->Terminate();
  EXPECT_EQ(platform::file_size(p), 8u);  // the bare header of an empty array
}

TEST_F(kvdb_test, create_in_a_missing_folder_fails) {
  TUEC status{99, 99};
  create_db(&status, root.native("no/such/folder/x.kdr").c_str(), 0);
  EXPECT_EQ(status, (TUEC{30, 6}));
}

TEST_F(kvdb_test, windows_paths_reach_the_file_under_the_root) {
  ASSERT_TRUE(platform::create_directories("C:\\Works"));
  TUEC status{99, 99};
  create_db(&status, "C:\\Works\\Notes.KDR", 0);
  ASSERT_EQ(status, (TUEC{30, 0}));
  // The path differs in letter case from the one used to create the file, yet it must reach the
  // same file.
  TKavrel_DB* db = open("c:\\works\\notes.kdr", OPEN_DB_WRITABLE);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->Add(10, 1, "x", 1), (TUEC{39, 0}));
  db->Terminate();
  // Drive C: is the folder "c" under the root, and the names below it keep the case they were
  // created with. More than 8 bytes means that something follows the bare header.
  EXPECT_GT(platform::file_size(root.native("c/Works/Notes.KDR")), 8u);
}

TEST_F(kvdb_test, record_semantics) {
  TKavrel_DB* db = open(created("rec.kdr"), OPEN_DB_WRITABLE);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->Record_Size(3, 4), -1);
  EXPECT_FALSE(db->Record_Exists(3, 4));
  // Reading a missing record is an error, 5, whereas deleting one succeeds.
  EXPECT_EQ(db->Read(3, 4, nullptr, 0), (TUEC{39, 5}));

  EXPECT_EQ(db->Add(3, 4, "first", 5), (TUEC{39, 0}));
  EXPECT_EQ(db->Add(3, 4, "second", 6), (TUEC{39, 0}));  // Add of an existing record replaces it
  EXPECT_EQ(read(db, 3, 4), "second");
  EXPECT_EQ(db->Update(3, 9, "new", 3), (TUEC{39, 0}));  // Update of a missing record adds it
  EXPECT_EQ(read(db, 3, 9), "new");
  EXPECT_TRUE(db->Record_Exists(3, 9));

  char buf[10];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(db->Read(3, 4, buf, 10), (TUEC{39, 0}));  // a longer buffer gets the record's bytes
  EXPECT_EQ(std::string(buf, 10), "second####");
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(db->Read(3, 4, buf, 3), (TUEC{39, 0}));
  // The fourth byte is still '#', so a short read writes just the 3 bytes asked for and adds no
  // terminator.
  EXPECT_EQ(std::string(buf, 4), "sec#");
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(db->Read(3, 4, buf, -1), (TUEC{39, 0}));  // a negative length copies nothing
  EXPECT_EQ(buf[0], '#');

  EXPECT_EQ(db->Add(3, 4, "", 0), (TUEC{39, 0}));  // a zero-length write removes
  EXPECT_EQ(db->Record_Size(3, 4), -1);
  EXPECT_EQ(db->Delete(3, 9), (TUEC{39, 0}));
  EXPECT_EQ(db->Delete(3, 9), (TUEC{39, 0}));  // a missing record is no error
  EXPECT_EQ(db->Record_Size(3, 9), -1);
  // Null data with a positive length and a negative length are both refused with 3; neither counts
  // as the zero-length write that removes a record.
  EXPECT_EQ(db->Add(3, 1, nullptr, 4), (TUEC{39, 3}));
  EXPECT_EQ(db->Add(3, 1, "x", -2), (TUEC{39, 3}));
  db->Terminate();
}

TEST_F(kvdb_test, first_next_previous_and_last_keys) {
  TKavrel_DB* db = open(created("keys.kdr"), OPEN_DB_WRITABLE);
  ASSERT_NE(db, nullptr);
  for (int32_t k : {5, 9, 12}) db->Add(20, k, "v", 1);
  for (int32_t k : {0, 3}) db->Add(21, k, "v", 1);
  db->Add(22, -7, "v", 1);
  EXPECT_EQ(db->First_Key(20), 5);
  EXPECT_EQ(db->Last_Key(20), 12);
  EXPECT_EQ(db->First_Key(21), 0);
  EXPECT_EQ(db->Last_Key(21), 3);
  EXPECT_EQ(db->First_Key(23), -1);
  EXPECT_EQ(db->Last_Key(23), -1);
  EXPECT_EQ(db->First_Key(22), -1);  // keys below 0 are not walked from the first key
  // The search for the last key has no lower bound at 0, so this section answers -1 from one end
  // and -7 from the other.
  EXPECT_EQ(db->Last_Key(22), -7);
  db->Add(20, 5, "", 0);
  EXPECT_EQ(db->First_Key(20), 9);
  db->Terminate();
}

TEST_F(kvdb_test, data_is_kept_across_reopening_with_and_without_the_write_flag) {
  std::string p = created("kept.kdr");
  std::mt19937 rng(5);
  // The map orders its pairs by section and then by key, which the range lookups at the end of the
  // test rely on.
  std::map<std::pair<int32_t, int32_t>, std::string> model;
  for (int round = 0; round < 6; ++round) {
    // Even rounds pass the write flag and odd rounds pass 0; updates must succeed and persist in
    // both.
    TKavrel_DB* db = open(p, round % 2 == 0 ? static_cast<uint32_t>(OPEN_DB_WRITABLE) : 0u);
    ASSERT_NE(db, nullptr);
    for (const auto& [k, v] : model) ASSERT_EQ(read(db, k.first, k.second), v) << round;
    for (int i = 0; i < 300; ++i) {
      std::pair<int32_t, int32_t> k{static_cast<int32_t>(rng() % 87), static_cast<int32_t>(rng() % 500)};
      // Lengths run from 0 to 119. A length of 0 removes the record, so the model erases that key
      // too.
      std::string v(rng() % 120, static_cast<char>('a' + rng() % 26));
      ASSERT_EQ(db->Update(k.first, k.second, v.data(), static_cast<int32_t>(v.size())), (TUEC{39, 0}));
      if (v.empty())
        model.erase(k);
      else
        model[k] = v;
    }
    db->Terminate();
  }
  TKavrel_DB* db = open(p, 0);
  ASSERT_NE(db, nullptr);
  for (const auto& [k, v] : model) EXPECT_EQ(read(db, k.first, k.second), v);
  for (int32_t s = 0; s < 87; ++s) {
    auto lo = model.lower_bound({s, 0});
    // The smallest possible key of the next section marks the end of section s. If s held keys 4
    // and 9, lo would be at 4 and the entry before hi at 9. Equal iterators mean an empty section,
    // and std::prev is then not reached.
    auto hi = model.lower_bound({s + 1, INT32_MIN});
    EXPECT_EQ(db->First_Key(s), lo == hi ? -1 : lo->first.second) << s;
    EXPECT_EQ(db->Last_Key(s), lo == hi ? -1 : std::prev(hi)->first.second) << s;
  }
  db->Terminate();
}

TEST_F(kvdb_test, a_file_that_is_no_database_fails_to_open) {
  std::string p = root.native("junk.kdr");
  { std::ofstream(p, std::ios::binary) << std::string(64, '\x7f'); }
  TKavrel_DB* db = open(p, OPEN_DB_WRITABLE, TUEC{26, 1});
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->Add(1, 1, "x", 1), (TUEC{39, 2}));
  // After a failed open the size is 0, not the -1 that a missing record gives in an open database.
  EXPECT_EQ(db->Record_Size(1, 1), 0);
  EXPECT_FALSE(db->Record_Exists(1, 1));
  db->Terminate();
  std::ifstream in(p, std::ios::binary);
  // The refused Add and Terminate must leave the 64 foreign bytes as they were.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), std::string(64, '\x7f'));
  // A folder cannot be opened as a file.
  db = open(root.path(), 0, TUEC{26, 1});
  ASSERT_NE(db, nullptr);
  db->Terminate();
}

TEST_F(kvdb_test, a_write_that_cannot_grow_the_file_is_reported_and_changes_nothing) {
  TKavrel_DB* db = open(created("full.kdr"), OPEN_DB_WRITABLE);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->Add(1, 1, "kept", 4), (TUEC{39, 0}));
  Set_File_Space(Mapped_Index_Size, 0);
  Set_File_Space(Local_Index_Size, 0);
  std::string big(20000, 'b');
  // With both allowances at 0 the 20000-byte record finds no room, and the write fails with 3.
  EXPECT_EQ(db->Add(1, 2, big.data(), static_cast<int32_t>(big.size())), (TUEC{39, 3}));
  EXPECT_EQ(db->Record_Size(1, 2), -1);
  EXPECT_EQ(read(db, 1, 1), "kept");
  Set_File_Space(Mapped_Index_Size, INT32_MAX);
  Set_File_Space(Local_Index_Size, INT32_MAX);
  // The same write on the same object succeeds once the allowances are raised, so the failure did
  // not leave it unusable.
  EXPECT_EQ(db->Add(1, 2, big.data(), static_cast<int32_t>(big.size())), (TUEC{39, 0}));
  EXPECT_EQ(db->Record_Size(1, 2), 20000);
  db->Terminate();
}

}  // namespace
