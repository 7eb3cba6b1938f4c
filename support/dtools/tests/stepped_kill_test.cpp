// Writers stopped at every step the storage layer takes. A run of changes (new records that fill
// and grow the index, growth, shrinking, rewrites, removals) is made once with the whole run in
// one series of changes and once with a series per change; at each of its steps (a write, a
// size change, a flush or a removal) the array and its journal are taken as they stand, which is
// what a writer killed at that step leaves behind: its stores are in the system's cache. From
// each such state the next opening's recovery is run, and it too is taken at each of its steps,
// as a recovery killed there leaves it for a further opening to finish. Every time, the file
// opens and holds every change that had returned to its caller, the one under way either
// undone or whole, and nothing else.
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "dTools/spblbarr.h"
#include "dTools/storage_events.h"
#include "journal.h"
#include "kill_support.h"
#include "platform/files.h"
#include "test_support.h"

namespace dtools_test {
namespace {

using dTools::sparse_blob_array;

struct step_change {
  key k;
  std::string value;  // empty: removal
};

// Three rows of 25 columns give new records often enough that the index fills again and again
// (each time the record in front of the data moves to the end to give the index its room), and
// rewrites and removals of records already there.
std::vector<step_change> changes_from(uint32_t seed, int n) {
  std::mt19937 rng(seed);
  std::vector<step_change> out;
  for (int i = 0; i < n; ++i) {
    step_change c;
    c.k = {static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % 25)};
    if (rng() % 4 != 0) {
      c.value = std::to_string(seed) + "." + std::to_string(i) + ":";
      c.value.resize(c.value.size() + rng() % 70, static_cast<char>('a' + i % 26));
    }
    out.push_back(c);
  }
  return out;
}

void apply(sparse_blob_array& a, const step_change& c) {
  if (c.value.empty())
    a.remove(c.k.first, c.k.second);
  else
    a.write(c.k.first, c.k.second, view_of(c.value));
}

void apply(contents& model, const step_change& c) {
  if (c.value.empty())
    model.erase(c.k);
  else
    model[c.k] = c.value;
}

// What a process killed at one step leaves: the array's bytes, the journal's (up to its last
// byte that is not zero, and its length) and the number of changes that had returned.
struct journal_left {
  bool exists = false;
  bytes b;
  uint64_t length = 0;
};
struct left_behind {
  std::shared_ptr<const bytes> array;
  std::shared_ptr<const journal_left> journal;
  uint32_t returned = 0;
  // A series was open: the journal's header is set (an ended series leaves it zero).
  bool series_open() const {
    return journal->b.size() >= 8 && std::string(journal->b.begin(), journal->b.begin() + 8) == "dTjrnl01";
  }
};

// Takes the files as they stand at every step the storage layer reports. A file is read again
// only after a step on it.
class recorder : public dTools::storage_observer {
 public:
  recorder(const std::string& array, const std::string& journal, const uint32_t& returned)
      : _array(array), _journal(journal), _returned(returned) {}
  void wrote(const std::string& path, uint64_t, const uint8_t*, size_t) override { take(path); }
  void resized(const std::string& path, uint64_t) override { take(path); }
  void synced(const std::string& path) override { take(path); }
  void removed(const std::string& path) override { take(path); }
  std::vector<left_behind> taken;

 private:
  void take(const std::string& path) {
    if (!_array_bytes || path == _array) _array_bytes = std::make_shared<const bytes>(file_bytes(_array));
    if (!_journal_bytes || path == _journal) {
      auto j = std::make_shared<journal_left>();
      j->exists = platform::file_exists(_journal);
      if (j->exists) {
        j->b = file_bytes(_journal);
        j->length = j->b.size();
        while (!j->b.empty() && j->b.back() == 0) j->b.pop_back();
      }
      _journal_bytes = std::move(j);
    }
    taken.push_back(left_behind{_array_bytes, _journal_bytes, _returned});
  }
  const std::string& _array;
  const std::string& _journal;
  const uint32_t& _returned;
  std::shared_ptr<const bytes> _array_bytes;
  std::shared_ptr<const journal_left> _journal_bytes;
};

enum class series { one_for_the_run, one_per_change };

class stepped_kill : public ::testing::Test {
 protected:
  memory_folder folder;
  const std::string file = folder.native("stepped.kix");
  const std::string journal = dTools::change_journal::path_for(file);
  bytes base;
  const std::vector<step_change> run = changes_from(2, 60);
  std::vector<contents> states;  // states[k]: the table after the first k changes of the run

  void SetUp() override {
    contents model;
    {
      sparse_blob_array a(file.c_str(), true, 4096);
      for (const step_change& c : changes_from(1, 30)) {
        apply(a, c);
        apply(model, c);
      }
      ASSERT_EQ(read_all(a), model);
    }
    base = file_bytes(file);
    states.push_back(model);
    for (const step_change& c : run) {
      apply(model, c);
      states.push_back(model);
    }
  }

  // Puts the files back as a killed process left them.
  void restore(const left_behind& s) {
    put_file(file, *s.array);
    if (s.journal->exists) {
      put_file(journal, s.journal->b);
      std::filesystem::resize_file(journal, s.journal->length);
    } else {
      std::remove(journal.c_str());
    }
  }

  // The run from the base table, taken at each of its steps.
  std::vector<left_behind> writer_at_every_step(series s) {
    put_file(file, base);
    std::remove(journal.c_str());
    uint32_t returned = 0;
    recorder r(file, journal, returned);
    {
      sparse_blob_array a(file.c_str(), true, 4096);
      EXPECT_EQ(a.get_last_error().Code, 0u);
      if (s == series::one_for_the_run) a.enable_write(true);
      dTools::set_storage_observer(&r);
      for (const step_change& c : run) {
        apply(a, c);
        EXPECT_EQ(a.get_last_error().Code, 0u);
        ++returned;
      }
      if (s == series::one_for_the_run) a.enable_write(false);
      EXPECT_EQ(a.get_last_error().Code, 0u);
    }
    dTools::set_storage_observer(nullptr);
    return std::move(r.taken);
  }

  // Opens the file as a reader does (which puts it right) and checks it: it holds together, has
  // no journal left, and holds the table after the changes that returned, or after the one under
  // way too.
  void expect_the_changes_that_returned(uint32_t returned) {
    contents found;
    {
      sparse_blob_array reader(file.c_str(), false, 4096);
      ASSERT_EQ(reader.get_last_error().Code, 0u);
      found = read_all(reader);
    }
    EXPECT_FALSE(platform::file_exists(journal));
    const parsed p = parse_file(file_bytes(file));
    ASSERT_TRUE(p.ok) << p.why;
    EXPECT_EQ(p.records, found);
    const bool old_or_new = found == states[returned] || (returned < run.size() && found == states[returned + 1]);
    EXPECT_TRUE(old_or_new) << returned << " changes had returned";
  }

  // The writer killed at each of its steps; after each, the recovery in one go, then killed at
  // each of its own steps and finished by a further opening.
  void kill_at_every_step(series s) {
    const std::vector<left_behind> kills = writer_at_every_step(s);
    ASSERT_GT(kills.size(), 400u);
    EXPECT_EQ(kills.back().returned, run.size());
    size_t open_series = 0, recovery_kills = 0;
    for (size_t n = 0; n < kills.size(); ++n) {
      SCOPED_TRACE("writer killed at step " + std::to_string(n + 1));
      const left_behind& w = kills[n];
      if (w.series_open()) ++open_series;
      restore(w);
      uint32_t returned = w.returned;
      recorder r(file, journal, returned);
      dTools::set_storage_observer(&r);
      expect_the_changes_that_returned(w.returned);
      dTools::set_storage_observer(nullptr);
      for (size_t m = 0; m < r.taken.size() && !HasFailure(); ++m) {
        SCOPED_TRACE("recovery killed at step " + std::to_string(m + 1));
        restore(r.taken[m]);
        expect_the_changes_that_returned(w.returned);
        ++recovery_kills;
      }
      if (HasFailure()) return;
    }
    // Most kills came in the middle of a series, and their recoveries had steps to kill.
    EXPECT_GT(open_series, kills.size() / 2);
    EXPECT_GT(recovery_kills, 4 * open_series);
  }
};

TEST_F(stepped_kill, a_run_in_one_series_keeps_every_change_that_returned) {
  kill_at_every_step(series::one_for_the_run);
}

TEST_F(stepped_kill, a_run_of_series_keeps_every_change_that_returned) {
  kill_at_every_step(series::one_per_change);
}

}  // namespace
}  // namespace dtools_test
