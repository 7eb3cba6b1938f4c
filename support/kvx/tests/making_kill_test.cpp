// A database made anew, as the engine makes cache.dat (Create_DB with a size, which formats the
// heap, then Open_DB and the first records), with its writer killed at every step the file
// object reports: a write, a size change or a sync of the file or of its undo journal. The files
// are taken as they stand at each step, which is what a killed process leaves (its writes are in
// the system's cache). From each such state the next opening must succeed and hold every record
// that was told stored; the recovery that opening makes is itself taken at each of its steps, and
// a further opening must finish it the same way.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvl.h"
#include "kvx_file.h"
#include "platform/files.h"
#include "platform/test_support.h"
#include "test_support.h"
#include "undo_journal.h"

namespace {

using kvx_test::Bytes;

// What a process killed at one step leaves: both files (the journal may be missing) and the
// number of records that had been told stored.
struct Left_Behind {
  Bytes file;
  bool journal_exists = false;
  Bytes journal;
  size_t told = 0;
};

class Taker : public kvx::TKvx_File::TJournal {
 public:
  Taker(std::string path, const size_t& told)
      : path_(std::move(path)), journal_(kvx::TUndo_Journal::Path_For(path_)), told_(told) {
    kvx::TKvx_File::Journal = this;
  }
  ~Taker() override { kvx::TKvx_File::Journal = nullptr; }
  void Wrote(const std::string&, int64_t, const void*, int64_t) override { Take(); }
  void Resized(const std::string&, int64_t) override { Take(); }
  void Synced(const std::string&) override { Take(); }
  std::vector<Left_Behind> taken;

 private:
  void Take() {
    Left_Behind s;
    s.file = platform::read_file_bytes(path_);
    s.journal_exists = platform::file_exists(journal_);
    if (s.journal_exists) s.journal = platform::read_file_bytes(journal_);
    s.told = told_;
    taken.push_back(std::move(s));
  }
  std::string path_, journal_;
  const size_t& told_;
};

// The records the run stores after the database is made: a few sizes, as the cache's first
// records are.
const std::map<std::pair<int32_t, int32_t>, std::string>& Records() {
  static const std::map<std::pair<int32_t, int32_t>, std::string> records = {
      {{0, 9}, std::string("\x64\0\0\0", 4)},
      {{0, 0}, "|C:\\works\\one.ksr|C:\\works\\two.ksr"},
      {{0, 1}, std::string(300, 'i')},
      {{1, 3}, std::string(5000, 's')},
      {{0, 8}, std::string("\xFF\xFF\xFF\xFF", 4)}};
  return records;
}

// The size the engine asks Create_DB for when it makes cache.dat.
constexpr int32_t MADE_SIZE = 704727;

class Kvx_Making : public kvx_test::Temp_Folder_Test {
 protected:
  // The database is made at the same path each time, so that the journal's file number names
  // the file that the states are written back over.
  std::string path() const { return Path("cache.dat"); }
  std::string journal() const { return kvx::TUndo_Journal::Path_For(path()); }

  void Restore(const Left_Behind& s) {
    platform::write_file_bytes(path(), s.file);
    if (s.journal_exists)
      platform::write_file_bytes(journal(), s.journal);
    else
      std::filesystem::remove(journal());
  }

  // Makes the database and stores the records, taken at every step.
  std::vector<Left_Behind> Make_At_Every_Step() {
    size_t told = 0;
    Taker taker(path(), told);
    TUEC status{0, 0};
    kvx::Create_Database(&status, path().c_str(), MADE_SIZE);
    EXPECT_EQ(status.Code, 0u);
    TKavrel_DB* db = kvx::Open_Database(path().c_str(), 0, &status);
    EXPECT_EQ(status.Code, 0u);
    if (db == nullptr) return {};
    for (const auto& [k, v] : Records()) {
      EXPECT_EQ(db->Add(k.first, k.second, v.data(), static_cast<int32_t>(v.size())).Code, 0u);
      ++told;
    }
    db->Terminate();
    return std::move(taker.taken);
  }

  // Opens the database and checks it: it opens, holds every record told stored, and nothing
  // but the records of the run (the one under way may be there or not).
  void Expect_Told(size_t told, const std::string& what) {
    SCOPED_TRACE(what);
    TUEC status{99, 99};
    TKavrel_DB* db = kvx::Open_Database(path().c_str(), 0, &status);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(status.Code, 0u) << "facility " << status.Facility << ": the file must open";
    size_t i = 0;
    for (const auto& [k, v] : Records()) {
      const int32_t size = db->Record_Size(k.first, k.second);
      if (i < told || size >= 0) {
        std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
        EXPECT_EQ(size, static_cast<int32_t>(v.size())) << "record " << i;
        if (size == static_cast<int32_t>(v.size())) {
          EXPECT_EQ(db->Read(k.first, k.second, bytes.data(), size).Code, 0u);
          EXPECT_EQ(bytes, v) << "record " << i;
        }
      }
      EXPECT_TRUE(i <= told || size < 0) << "record " << i << " is there before its turn";
      ++i;
    }
    db->Terminate();
    EXPECT_FALSE(platform::file_exists(journal()));
  }
};

TEST_F(Kvx_Making, AWriterKilledAtAnyStepOfTheMakingLeavesADatabaseThatOpens) {
  const std::vector<Left_Behind> kills = Make_At_Every_Step();
  ASSERT_GT(kills.size(), 20u);
  size_t recovery_kills = 0;
  for (size_t n = 0; n < kills.size(); ++n) {
    const std::string killed = "writer killed at step " + std::to_string(n + 1);
    Restore(kills[n]);
    std::vector<Left_Behind> recovery;
    {
      size_t told = kills[n].told;
      Taker taker(path(), told);
      Expect_Told(kills[n].told, killed);
      recovery = std::move(taker.taken);
    }
    for (size_t m = 0; m < recovery.size() && !HasFailure(); ++m) {
      Restore(recovery[m]);
      Expect_Told(kills[n].told, killed + ", its recovery killed at step " + std::to_string(m + 1));
      ++recovery_kills;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(recovery_kills, 0u);
}

}  // namespace
