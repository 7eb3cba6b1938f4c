// The undo journal beside a heap file: what opening does with a series of changes that its
// writer left unfinished, on the machine's same running start and after a restart, and with
// journals that do not belong to the file or are damaged.
#include <filesystem>
#include <functional>
#include <string>

#include "kvx_file.h"
#include "test_support.h"
#include "undo_journal.h"

namespace {

using kvx_test::Bytes;

constexpr size_t COMMITTED = 200000, GROWN = 300000, CHANGED_AT = 70000, CHANGED = 100;

Bytes Committed() { return Bytes(COMMITTED, 'a'); }

// The committed file with 'b' over [70000, 70100).
Bytes Changed() {
  Bytes b = Committed();
  std::fill(b.begin() + CHANGED_AT, b.begin() + CHANGED_AT + CHANGED, 'b');
  return b;
}

// The committed file with the unfinished series' changes: 'b' over [70000, 70100), and 100,000
// bytes of 'c' appended.
Bytes Left_By_The_Writer() {
  Bytes b = Changed();
  b.resize(GROWN, 'c');
  return b;
}

class Kvx_Undo_Journal : public kvx_test::Temp_Folder_Test {
 protected:
  void SetUp() override {
    Temp_Folder_Test::SetUp();
    path_ = Path("heap.dat");
    journal_ = kvx::TUndo_Journal::Path_For(path_);
  }
  // The committed file, then a series that ends without a commit (its writer stops).
  void Leave_Unfinished_Series() {
    platform::write_file_bytes(path_, Committed());
    kvx::TKvx_File f;
    ASSERT_TRUE(f.Open(path_));
    TUEC status{0, 0};
    ASSERT_TRUE(f.Set_Size(GROWN, status));
    const Bytes grown(GROWN - COMMITTED, 'c'), changed(CHANGED, 'b');
    ASSERT_EQ(f.Write(COMMITTED, grown.data(), int64_t(grown.size()), status), int64_t(grown.size()));
    ASSERT_EQ(f.Write(CHANGED_AT, changed.data(), CHANGED, status), int64_t(CHANGED));
    f.Done();
    ASSERT_TRUE(std::filesystem::exists(journal_));
  }
  // The committed file opened by the writer, with 'b' written over [70000, 70100): a series is
  // open.
  void Open_And_Change(kvx::TKvx_File& writer) {
    platform::write_file_bytes(path_, Committed());
    ASSERT_TRUE(writer.Open(path_));
    TUEC status{0, 0};
    const Bytes changed(CHANGED, 'b');
    ASSERT_EQ(writer.Write(CHANGED_AT, changed.data(), CHANGED, status), int64_t(CHANGED));
  }
  std::string path_, journal_;
};

TEST_F(Kvx_Undo_Journal, OpeningUsesAnUnfinishedSeriesAsItsJournalAllows) {
  const std::string restart = "a-later-start-of-the-machine";
  struct Case {
    const char* what;
    bool after_restart;
    std::function<void(const std::string& path, const std::string& journal)> damage;
    Bytes expected;
  };
  const auto flip = [](const std::string& file, size_t at) {
    Bytes b = platform::read_file_bytes(file);
    b.at(at) ^= 0x40;
    platform::write_file_bytes(file, b);
  };
  // Cut at a 64 KB page: the page under the change is kept whole, from offset 65536.
  Bytes kept_page_lost = Committed();
  std::fill(kept_page_lost.begin() + CHANGED_AT, kept_page_lost.begin() + CHANGED_AT + CHANGED, 'b');
  const Case cases[] = {
      {"a restart: the committed state comes back", true, nullptr, Committed()},
      {"the writer died: the file stays as it stands", false, nullptr, Left_By_The_Writer()},
      {"the journal of a file that is gone goes too", true,
       [](const std::string& path, const std::string&) { std::filesystem::remove(path); }, Bytes()},
      {"a journal beside another file of the name is not used", true,
       [](const std::string& path, const std::string&) {
         // Moved aside and not removed, so that the new file cannot take its number.
         std::filesystem::rename(path, path + ".old");
         platform::write_file_bytes(path, Bytes(1000, 'n'));
       },
       Bytes(1000, 'n')},
      {"a header that does not check means no series", true,
       [&](const std::string&, const std::string& journal) { flip(journal, 20); }, Left_By_The_Writer()},
      {"a kept page that does not check is not put back", true,
       [&](const std::string&, const std::string& journal) { flip(journal, 80 + 8 + 100); }, kept_page_lost},
      {"a journal cut inside its entry is used up to there", true,
       [](const std::string&, const std::string& journal) { std::filesystem::resize_file(journal, 80 + 1000); },
       kept_page_lost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Leave_Unfinished_Series();
    if (c.damage) c.damage(path_, journal_);
    if (c.after_restart) kvx::TUndo_Journal::Override_Boot_Id(&restart);
    const TUEC status = kvx::TUndo_Journal::Recover(path_);
    kvx::TUndo_Journal::Override_Boot_Id(nullptr);
    EXPECT_EQ(status.Code, 0u);
    EXPECT_TRUE((std::filesystem::exists(path_) ? platform::read_file_bytes(path_) : Bytes()) == c.expected);
    EXPECT_FALSE(std::filesystem::exists(journal_));
  }
}

TEST_F(Kvx_Undo_Journal, ACommitEndsTheSeriesAndClosingRemovesTheJournal) {
  kvx::TKvx_File f;
  ASSERT_NO_FATAL_FAILURE(Open_And_Change(f));
  ASSERT_TRUE(f.Sync());
  // The journal stays while the file is open, with no series in it: a restart (the journal as
  // the stopped writer left it) keeps the commit.
  ASSERT_TRUE(std::filesystem::exists(journal_));
  const std::string kept = Path("kept-journal");
  std::filesystem::copy_file(journal_, kept);
  f.Done();
  EXPECT_FALSE(std::filesystem::exists(journal_));
  std::filesystem::rename(kept, journal_);
  const std::string restart = "a-later-start-of-the-machine";
  kvx::TUndo_Journal::Override_Boot_Id(&restart);
  EXPECT_EQ(kvx::TUndo_Journal::Recover(path_).Code, 0u);
  kvx::TUndo_Journal::Override_Boot_Id(nullptr);
  EXPECT_TRUE(platform::read_file_bytes(path_) == Changed());
  EXPECT_FALSE(std::filesystem::exists(journal_));
}

// A second opener (another process, or another handle of this one) while the writer's series is
// open finds a live writer, not a stopped one: its journal is neither used nor removed, even
// where a restart would put every kept page back, and the writer commits as if alone.
TEST_F(Kvx_Undo_Journal, ALiveWritersJournalIsNeverRecovered) {
  kvx::TKvx_File writer;
  ASSERT_NO_FATAL_FAILURE(Open_And_Change(writer));
  const Bytes journal = platform::read_file_bytes(journal_);
  ASSERT_FALSE(journal.empty());
  const std::string restart = "a-later-start-of-the-machine";
  for (const std::string* boot : {static_cast<const std::string*>(nullptr), &restart}) {
    SCOPED_TRACE(boot ? "after a restart" : "same start of the machine");
    kvx::TUndo_Journal::Override_Boot_Id(boot);
    EXPECT_EQ(kvx::TUndo_Journal::Recover(path_).Code, uint32_t(platform::ERR_SHARING_VIOLATION));
    kvx::TKvx_File second;
    EXPECT_FALSE(second.Open(path_));
    kvx::TUndo_Journal::Override_Boot_Id(nullptr);
    EXPECT_TRUE(platform::read_file_bytes(journal_) == journal);
  }
  ASSERT_TRUE(writer.Sync());
  writer.Done();
  EXPECT_TRUE(platform::read_file_bytes(path_) == Changed());
  EXPECT_FALSE(std::filesystem::exists(journal_));
}

}  // namespace
