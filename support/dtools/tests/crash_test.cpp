// Writers that die: a process killed at each store of one change, a process killed at random
// moments in the middle of batches, and growth that the file-size limit refuses.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <set>

#include "dTools/database.h"
#include "dTools/spblbarr.h"
#include "dTools/storage_events.h"
#include "journal.h"
#include "platform/files.h"
#include "kill_support.h"
#include "test_support.h"

namespace dtools_test {
namespace {

using dTools::blob_interface;
using dTools::sparse_blob_array;

// One change of the table: the record it changes and how.
struct change_case {
  std::string name;
  key k;
  std::string value;  // empty: removal
};

class killed_change : public ::testing::Test {
 protected:
  memory_folder folder;
  std::string file = folder.native("killed.kix");
  contents base;

  void SetUp() override {
    // Physical order after the writes: (1,2) (1,1) (1,3) (2,1) (2,9); the index took the first
    // record's place when it grew.
    std::vector<std::pair<key, std::string>> records = {{{1, 1}, "alpha"},
                                                        {{1, 2}, std::string(40, 'b')},
                                                        {{1, 3}, std::string(300, 'c')},
                                                        {{2, 1}, std::string(5000, 'd')},
                                                        {{2, 9}, "tail-record"}};
    sparse_blob_array a(file.c_str(), true, 4096);
    for (const auto& [k, v] : records) {
      a.write(k.first, k.second, view_of(v));
      base[k] = v;
    }
  }

  // Runs the change in a child process that is killed at its n-th step: first (9, 9) is written
  // in the same batch and returns, then the change runs, then the batch ends. True when the
  // child was killed (false: it finished before its n-th step).
  bool run_killed_at(int n, const change_case& c) {
    pid_t pid = fork();
    if (pid == 0) {
      sparse_blob_array a(file.c_str(), true, 4096);
      if (a.get_last_error().Code != 0) _exit(3);
      a.enable_write(true);
      a.write(9, 9, view_of("before"));
      killer k(n);
      dTools::set_storage_observer(&k);
      if (c.value.empty())
        a.remove(c.k.first, c.k.second);
      else
        a.write(c.k.first, c.k.second, view_of(c.value));
      a.enable_write(false);
      dTools::set_storage_observer(nullptr);
      _exit(a.get_last_error().Code == 0 ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      return false;
    }
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    return true;
  }

  // A writer killed at any store of a change leaves the record as it was or as the change made
  // it, every other record as it was, and the change it finished before in the same batch; the
  // file opens and, closed, holds together.
  void kill_at_each_store(const std::vector<change_case>& cases) {
    bytes original = file_bytes(file);
    std::string journal = dTools::change_journal::path_for(file);
    for (const change_case& c : cases) {
      SCOPED_TRACE(c.name);
      int kills = 0;
      for (int n = 1; n < 400; ++n) {
        SCOPED_TRACE(n);
        put_file(file, original);
        std::remove(journal.c_str());
        if (!run_killed_at(n, c)) break;
        ++kills;
        contents found;
        {
          sparse_blob_array a(file.c_str(), false, 4096);
          ASSERT_EQ(a.get_last_error().Code, 0u);
          found = read_all(a);
        }
        EXPECT_FALSE(platform::file_exists(journal));
        parsed p = parse_file(file_bytes(file));
        ASSERT_TRUE(p.ok) << p.why;
        EXPECT_EQ(p.records, found);
        ASSERT_EQ(found[key(9, 9)], "before");
        found.erase(key(9, 9));
        contents changed = base;
        if (c.value.empty())
          changed.erase(c.k);
        else
          changed[c.k] = c.value;
        EXPECT_TRUE(found == base || found == changed);
      }
      EXPECT_GT(kills, 3);
    }
  }
};

// The last record grows in place by less than its footer: the new footer is written over the
// old one. A kill at any step in between leaves the old record or the new one.
TEST_F(killed_change, growth_of_the_last_record_over_its_own_footer) {
  std::vector<change_case> cases;
  for (int n = 1; n <= 8; ++n)
    cases.push_back({"last record grows by " + std::to_string(n) + " bytes", {2, 9}, "tail-record" + std::string(n, '+')});
  kill_at_each_store(cases);
}

TEST_F(killed_change, at_each_store_leaves_the_old_or_the_new_record) {
  kill_at_each_store({
      {"last record grows by 64 bytes", {2, 9}, "tail-record" + std::string(64, '+')},
      {"rewrite in place", {1, 3}, std::string(300, 'C')},
      {"shrink", {2, 1}, "short"},
      {"a record that takes the space of those behind it", {1, 1}, std::string(900, 'A')},
      {"a new record", {3, 3}, "new"},
      {"removal of the first physical record", {1, 2}, ""},
      {"removal of a record in the middle", {1, 3}, ""},
      {"removal of the last physical record", {2, 9}, ""},
  });
}

// One change of a batch; the same seed always gives the same changes.
struct change {
  key k;
  std::string value;  // empty: removal
};

std::vector<change> batch_changes(uint32_t round, uint32_t batch) {
  std::mt19937 rng(round * 100003u + batch);
  std::vector<change> out;
  for (int i = 0; i < 600; ++i) {
    change ch;
    ch.k = {static_cast<int32_t>(rng() % 4), static_cast<int32_t>(rng() % 1500)};
    if (rng() % 4 != 0) {
      size_t n = 1 + rng() % 60;
      ch.value = std::to_string(round) + "/" + std::to_string(batch) + "/" + std::to_string(i) + ":";
      ch.value.resize(n < ch.value.size() ? ch.value.size() : n, static_cast<char>('a' + rng() % 26));
    }
    out.push_back(ch);
  }
  return out;
}

void apply(dTools::db_array a, const change& ch) {
  dTools::db_save_data(a, ch.k.first, static_cast<uint32_t>(ch.k.second), ch.value.data(),
                       static_cast<uint32_t>(ch.value.size()));
}

// The child writes batches until it is killed, telling the parent after each batch. Either each
// batch is its own series of changes, or one write level stays open for the whole run: changes
// reach the file's pages when they are made, so a process that dies keeps every change it
// completed either way.
[[noreturn]] void writer(const std::string& file, uint32_t round, int report, bool flush_each_batch) {
  dTools::db_array a = dTools::db_open(file.c_str(), true);
  if (dTools::db_last_error(a).Code != 0) _exit(3);
  a->set_allocation(1 << 16);  // fewer growths, so that most of the time goes into the changes
  if (!flush_each_batch) dTools::db_batch_start(a);
  for (uint32_t batch = 1; batch < 100000; ++batch) {
    dTools::db_batch_start(a);
    for (const change& ch : batch_changes(round, batch)) apply(a, ch);
    dTools::db_batch_stop(a);
    if (dTools::db_last_error(a).Code != 0) _exit(4);
    if (write(report, &batch, sizeof batch) != sizeof batch) _exit(5);
  }
  _exit(0);
}

// A writer killed while it makes a new array over an empty file leaves either the empty file or
// the bare array: each opens, read-only or writing, as an array without records.
TEST(crash, writer_killed_while_making_a_new_array_leaves_one_that_opens) {
  memory_folder folder;
  const std::string file = folder.native("new.kix");
  const std::string journal = dTools::change_journal::path_for(file);
  int kills = 0;
  for (int n = 1; n < 100; ++n) {
    SCOPED_TRACE(n);
    put_file(file, bytes());
    std::remove(journal.c_str());
    const pid_t pid = fork();
    if (pid == 0) {
      killer k(n);
      dTools::set_storage_observer(&k);
      sparse_blob_array a(file.c_str(), true, 4096);
      dTools::set_storage_observer(nullptr);
      _exit(a.get_last_error().Code == 0 ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;
    }
    ++kills;
    {
      // Read-only, as the engine's readers open it (an empty file takes the file-read form).
      dTools::db_array ro = dTools::db_open(file.c_str(), false);
      EXPECT_EQ(dTools::db_last_error(ro).Code, 0u) << file_bytes(file).size() << " bytes";
      EXPECT_EQ(dTools::db_first_key(ro, 0), dTools::DB_NO_KEY);
      dTools::db_close(ro);
    }
    {
      sparse_blob_array a(file.c_str(), true, 4096);
      ASSERT_EQ(a.get_last_error().Code, 0u) << file_bytes(file).size() << " bytes";
      EXPECT_TRUE(read_all(a).empty());
    }
    EXPECT_FALSE(platform::file_exists(journal));
  }
  EXPECT_GT(kills, 1);
}

TEST(crash, writer_killed_mid_batch_leaves_a_file_that_opens_with_every_finished_batch) {
  memory_folder folder;
  std::string file = folder.native("killed.kix");
  std::mt19937 timing(7);
  contents state;  // what the file holds before each round
  int hot_journals = 0;
  for (uint32_t round = 1; round <= 30; ++round) {
    SCOPED_TRACE(round);
    platform::WriterProcess child = platform::start_writer([&](int report) { writer(file, round, report, round % 2 == 0); });
    ASSERT_GE(child.pid, 0);
    uint32_t wanted = 1 + timing() % 3;
    platform::KilledWriter killed = platform::kill_writer_after(child.pid, child.report, wanted, timing() % 20000);
    ASSERT_TRUE(killed.signaled) << "the writer ended by itself: " << killed.exit_code;
    uint32_t done = killed.last;

    // Every batch up to `done` was finished; batch done + 1 was under way.
    contents expected = state;
    for (uint32_t b = 1; b <= done; ++b)
      for (const change& ch : batch_changes(round, b)) {
        if (ch.value.empty())
          expected.erase(ch.k);
        else
          expected[ch.k] = ch.value;
      }
    std::set<key> in_flight;
    for (const change& ch : batch_changes(round, done + 1)) in_flight.insert(ch.k);

    if (platform::file_exists(dTools::change_journal::path_for(file))) ++hot_journals;
    contents found;
    {
      sparse_blob_array reader(file.c_str(), false, 4096);
      ASSERT_EQ(reader.get_last_error().Code, 0u);
      found = read_all(reader);
    }
    parsed p = parse_file(file_bytes(file));
    ASSERT_TRUE(p.ok) << p.why;
    EXPECT_EQ(p.records, found);
    for (const auto& [k, v] : expected)
      if (!in_flight.count(k)) {
        auto it = found.find(k);
        ASSERT_TRUE(it != found.end()) << k.first << "," << k.second;
        EXPECT_EQ(it->second, v) << k.first << "," << k.second;
      }
    for (const auto& [k, v] : found) EXPECT_TRUE(expected.count(k) || in_flight.count(k)) << k.first << "," << k.second;
    state = found;
  }
  EXPECT_GT(hot_journals, 0);  // some kills came in the middle of a series
}

// A child process with a small file-size limit writes until neither the file nor its journal
// can grow; each refused change must leave the array as it was.
TEST(crash, growth_refused_by_the_file_size_limit_changes_nothing) {
  platform::TempRoot root;
  std::string file = root.native("limited.kix");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {48 * 1024, 48 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::mt19937 rng(99);
    contents model;
    int refused = 0;
    {
      sparse_blob_array a(file.c_str(), true, 4096);
      a.enable_write(true);
      for (int i = 0; i < 1500; ++i) {
        key k{static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % 150)};
        std::string v(1 + rng() % 400, static_cast<char>('A' + i % 26));
        bool removal = rng() % 5 == 0;
        if (removal)
          a.remove(k.first, k.second);
        else
          a.write(k.first, k.second, view_of(v));
        if (a.get_last_error().Code != 0)
          ++refused;
        else if (removal)
          model.erase(k);
        else
          model[k] = v;
        if (read_all(a) != model) _exit(10);
        // Now and then the series ends, which cuts the file and empties the journal.
        if (i % 100 == 99) {
          a.enable_write(false);
          a.enable_write(true);
        }
      }
      a.enable_write(false);
    }
    if (refused == 0) _exit(11);
    sparse_blob_array again(file.c_str(), false, 4096);
    if (again.get_last_error().Code != 0) _exit(12);
    if (read_all(again) != model) _exit(13);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  parsed p = parse_file(file_bytes(file));
  EXPECT_TRUE(p.ok) << p.why;
}

}  // namespace
}  // namespace dtools_test
