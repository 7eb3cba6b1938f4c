// cache.dat across crashes. A workload of adds, updates and deletes that grows the file (and so
// moves the allocation table) many times, and commits every few operations, is run three ways:
// with every change to the file and to its undo journal recorded, so that both can be rebuilt as
// a killed process (every prefix of the writes) or a power loss (each file: everything up to its
// last sync, then any subset of its later writes) would leave them; and in a child process
// killed at random moments. Each rebuilt or left file must open, and hold every record as it was
// when the last completed operation (killed process) or the last commit (power loss) returned;
// a record that was being changed since may show an old or a later value, never a mix, never an
// error.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kvl.h"
#include "kvx_file.h"
#include "platform/byte_order.h"
#include "platform/test_support.h"
#include "test_support.h"
#include "undo_journal.h"

namespace {

using kvx_test::Bytes;

// --- the workload ------------------------------------------------------------------------

struct Key {
  int32_t section, key;
  bool operator<(const Key& o) const { return section != o.section ? section < o.section : key < o.key; }
};

struct Op {
  enum Kind { ADD, UPDATE, DELETE } kind;
  Key key;
  uint32_t version;  // which value an add or update writes
  int32_t size;
};

// The bytes of a value: they tell the key, the version and the position, so that a mix of two
// values or a record read from the wrong place never passes for a value.
std::string Value(const Key& k, uint32_t version, int32_t size) {
  std::string v(static_cast<size_t>(size), '\0');
  uint32_t x = static_cast<uint32_t>(k.section) * 2654435761u ^ static_cast<uint32_t>(k.key) * 40503u ^
               version * 2246822519u;
  for (size_t i = 0; i < v.size(); ++i) {
    x = x * 1103515245u + 12345u;
    v[i] = static_cast<char>(x >> 24);
  }
  return v;
}

// A value in the model: version and size; absent when missing from the map.
using State = std::map<Key, std::pair<uint32_t, int32_t>>;

std::vector<Op> Make_Workload(uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::vector<Op> ops;
  State state;
  const int32_t sections[] = {0, 5, 63, 64, 70000};
  for (int i = 0; i < count; ++i) {
    const uint32_t roll = rng() % 100;
    int32_t size = static_cast<int32_t>(10 + rng() % 300);
    if (roll % 5 == 0) size = static_cast<int32_t>(300 + rng() % 4000);
    if (roll % 17 == 0) size = static_cast<int32_t>(20000 + rng() % 50000);
    if (state.empty() || roll < 55) {
      Key k{sections[rng() % 5], static_cast<int32_t>(rng() % 700)};
      if (rng() % 10 == 0) k.key = 70000 + static_cast<int32_t>(rng() % 3);
      if (state.count(k)) {
        --i;
        continue;
      }
      ops.push_back({Op::ADD, k, uint32_t(i), size});
      state[k] = {uint32_t(i), size};
      continue;
    }
    auto it = state.begin();
    std::advance(it, static_cast<long>(rng() % state.size()));
    if (roll < 82) {
      ops.push_back({Op::UPDATE, it->first, uint32_t(i), size});
      it->second = {uint32_t(i), size};
    } else {
      ops.push_back({Op::DELETE, it->first, 0, 0});
      state.erase(it);
    }
  }
  return ops;
}

State State_After(const std::vector<Op>& ops, size_t done) {
  State s;
  for (size_t i = 0; i < done && i < ops.size(); ++i) {
    if (ops[i].kind == Op::DELETE)
      s.erase(ops[i].key);
    else
      s[ops[i].key] = {ops[i].version, ops[i].size};
  }
  return s;
}

// The workload commits after every this many operations (and Terminate at its end).
constexpr size_t COMMIT_EVERY = 10;

// Creates the database and runs the operations; after each one returns, done(i + 1), and after
// each commit returns, committed(operations done).
template <typename Done, typename Committed>
void Run_Workload(const std::string& path, const std::vector<Op>& ops, Done done, Committed committed) {
  TUEC status{0, 0};
  kvx::Create_Database(&status, path.c_str(), 0);
  ASSERT_EQ(status.Code, 0u);
  TKavrel_DB* db = kvx::Open_Database(path.c_str(), 0, &status);
  ASSERT_EQ(status.Code, 0u);
  for (size_t i = 0; i < ops.size(); ++i) {
    const Op& op = ops[i];
    const std::string v = Value(op.key, op.version, op.size);
    TUEC r{0, 0};
    if (op.kind == Op::ADD) r = db->Add(op.key.section, op.key.key, v.data(), op.size);
    if (op.kind == Op::UPDATE) r = db->Update(op.key.section, op.key.key, v.data(), op.size);
    if (op.kind == Op::DELETE) r = db->Delete(op.key.section, op.key.key);
    ASSERT_EQ(r.Code, 0u) << "operation " << i;
    done(i + 1);
    if ((i + 1) % COMMIT_EVERY == 0) {
      ASSERT_TRUE(static_cast<kvx::T4_Level_Index_Kavrel_DRW*>(db)->Commit());
      committed(i + 1);
    }
  }
  db->Terminate();
  done(ops.size() + 1);  // everything synced
  committed(ops.size());
}

template <typename Done>
void Run_Workload(const std::string& path, const std::vector<Op>& ops, Done done) {
  Run_Workload(path, ops, done, [](size_t) {});
}

// Opens the file and checks every key that the workload uses: it holds its value after the
// first `done` operations, unless one of the operations from `done` up to `last` touched it; then
// it holds that value or one that a touching operation left (absent included).
void Check_File(const std::string& path, const std::vector<Op>& ops, size_t done, size_t last,
                const std::string& what) {
  SCOPED_TRACE(what);
  const State base = State_After(ops, done);
  std::map<Key, std::set<std::pair<uint32_t, int32_t>>> later;  // (0, -1) stands for absent
  std::set<Key> keys;
  for (const Op& op : ops) keys.insert(op.key);
  State s = base;
  for (size_t i = done; i <= last && i < ops.size(); ++i) {
    const Op& op = ops[i];
    if (op.kind == Op::DELETE)
      s.erase(op.key);
    else
      s[op.key] = {op.version, op.size};
    later[op.key].insert(s.count(op.key) ? s[op.key] : std::make_pair(0u, -1));
  }
  TUEC status{0, 0};
  TKavrel_DB* db = kvx::Open_Database(path.c_str(), 0, &status);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(status.Code, 0u) << "facility " << status.Facility << ": the file must open";
  for (const Key& k : keys) {
    const auto expected = base.count(k) ? base.at(k) : std::make_pair(0u, -1);
    const bool touched = later.count(k) != 0;
    const int32_t size = db->Record_Size(k.section, k.key);
    std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
    const TUEC r = size < 0 ? TUEC{17, 3} : db->Read(k.section, k.key, bytes.data(), size);
    std::pair<uint32_t, int32_t> got{0, -1};
    if (r.Code == 0) {
      got = {~0u, size};
      // Which value is it?
      if (expected.second == size && bytes == Value(k, expected.first, size)) got = expected;
      for (const auto& v : later[k])
        if (v.second == size && bytes == Value(k, v.first, size)) got = v;
    } else if (r.Code != 3) {
      ADD_FAILURE() << "section " << k.section << " key " << k.key << ": error " << r.Code;
      continue;
    }
    if (got == expected) continue;
    EXPECT_TRUE(touched && later[k].count(got))
        << "section " << k.section << " key " << k.key << ": size " << size << " expected version "
        << expected.first << " size " << expected.second;
  }
  db->Terminate();
}

// --- the recorded changes ------------------------------------------------------------------

enum File_Id { DATA = 0, JOURNAL = 1 };

struct Event {
  enum Kind { WRITE, RESIZE, SYNC, COMMIT } kind;
  File_Id file;
  int64_t position;
  std::string bytes;  // WRITE
  int64_t size;       // RESIZE
  size_t done;        // operations completed before the event (COMMIT: committed)
};

class Recorder : public kvx::TKvx_File::TJournal {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)), journal_(kvx::TUndo_Journal::Path_For(name_)) {
    kvx::TKvx_File::Journal = this;
  }
  ~Recorder() override { kvx::TKvx_File::Journal = nullptr; }
  void Wrote(const std::string& name, int64_t position, const void* bytes, int64_t count) override {
    if (Known(name))
      events.push_back({Event::WRITE, Id(name), position, std::string(static_cast<const char*>(bytes), size_t(count)), 0, done});
  }
  void Resized(const std::string& name, int64_t size) override {
    if (Known(name)) events.push_back({Event::RESIZE, Id(name), 0, {}, size, done});
  }
  void Synced(const std::string& name) override {
    if (Known(name)) events.push_back({Event::SYNC, Id(name), 0, {}, 0, done});
  }
  void Committed(size_t d) { events.push_back({Event::COMMIT, DATA, 0, {}, 0, d}); }
  std::vector<Event> events;
  size_t done = 0;

 private:
  bool Known(const std::string& name) const { return name == name_ || name == journal_; }
  File_Id Id(const std::string& name) const { return name == name_ ? DATA : JOURNAL; }
  std::string name_, journal_;
};

// A write as the disk may keep it: pieces that do not cross a 4 KB page.
std::vector<std::pair<int64_t, std::string>> Pieces(const Event& e) {
  std::vector<std::pair<int64_t, std::string>> out;
  for (int64_t at = e.position; at < e.position + int64_t(e.bytes.size());) {
    const int64_t end = std::min<int64_t>(e.position + int64_t(e.bytes.size()), (at / 4096 + 1) * 4096);
    out.push_back({at, e.bytes.substr(size_t(at - e.position), size_t(end - at))});
    at = end;
  }
  return out;
}

// Bytes written past the file's end are lost with a size change that did not last; a write
// that extends the file extends it.
void Apply(Bytes& image, const Event& e, bool may_extend) {
  if (e.kind == Event::RESIZE) image.resize(size_t(e.size), 0);
  if (e.kind != Event::WRITE) return;
  for (const auto& [at, piece] : Pieces(e)) {
    const size_t end = size_t(at) + piece.size();
    if (end > image.size()) {
      if (!may_extend) continue;
      image.resize(end, 0);
    }
    std::copy(piece.begin(), piece.end(), image.begin() + at);
  }
}

// The database file and its journal as a crash left them; the journal exists once written.
struct Images {
  Bytes file[2];
  bool exists[2] = {true, false};
  void Write(const std::string& path) const {
    platform::write_file_bytes(path, file[DATA]);
    const std::string journal = kvx::TUndo_Journal::Path_For(path);
    if (exists[JOURNAL])
      platform::write_file_bytes(journal, file[JOURNAL]);
    else
      std::filesystem::remove(journal);
  }
};

// Opening after a power loss: the machine was started again.
class Another_Boot {
 public:
  Another_Boot() { kvx::TUndo_Journal::Override_Boot_Id(&id_); }
  ~Another_Boot() { kvx::TUndo_Journal::Override_Boot_Id(nullptr); }

 private:
  std::string id_ = "a-later-start-of-the-machine";
};

class Kvx_Crash : public kvx_test::Temp_Folder_Test {
 protected:
  void Record(uint32_t seed, int count) {
    ops_ = Make_Workload(seed, count);
    const std::string path = Recorded_Path();
    Recorder recorder(path);
    Run_Workload(
        path, ops_, [&](size_t d) { recorder.done = d; }, [&](size_t d) { recorder.Committed(d); });
    events_ = std::move(recorder.events);
    final_ = platform::read_file_bytes(path);
    for (const Event& e : events_) extensions_ += e.kind == Event::RESIZE && e.file == DATA;
  }
  // The files after the first k events, with the first `pieces` pieces of event k.
  Images Prefix(size_t k, size_t pieces) const {
    Images images;
    for (size_t i = 0; i < k; ++i) {
      Apply(images.file[events_[i].file], events_[i], true);
      images.exists[events_[i].file] = true;
    }
    if (pieces > 0 && events_[k].kind == Event::WRITE) {
      Event part = events_[k];
      const auto all = Pieces(part);
      part.bytes.resize(size_t(all[pieces - 1].first - part.position) + all[pieces - 1].second.size());
      Apply(images.file[part.file], part, true);
      images.exists[part.file] = true;
    }
    return images;
  }

  // The journal names the file it belongs to (its device and file numbers): rebuilt states are
  // written over the recorded file, which keeps them.
  std::string Recorded_Path() const { return Path("recorded.dat"); }

  std::vector<Op> ops_;
  std::vector<Event> events_;
  Bytes final_;
  int extensions_ = 0;
};

TEST_F(Kvx_Crash, TheRecordedWorkloadGrowsTheFileOftenAndEndsAsRun) {
  Record(11, 140);
  EXPECT_GE(extensions_, 8);
  platform::write_file_bytes(Path("final.dat"), final_);
  Check_File(Path("final.dat"), ops_, ops_.size(), ops_.size(), "the finished file");
}

TEST_F(Kvx_Crash, AProcessKilledAfterAnyWriteLeavesEveryRecordItWasToldWasStored) {
  Record(12, 100);
  const std::string path = Recorded_Path();
  int states = 0;
  for (size_t k = 0; k <= events_.size(); ++k) {
    // Before the first complete operation the file may be anything a creation leaves.
    if (k < events_.size() && (events_[k].done == 0 || events_[k].kind == Event::COMMIT)) continue;
    const size_t pieces = k < events_.size() && events_[k].kind == Event::WRITE ? Pieces(events_[k]).size() : 1;
    for (size_t p = 0; p < pieces; ++p) {
      // The journal is found as the killed writer left it, on the machine's same running start,
      // where it leaves the file as it stands. Opening then syncs the file, which costs: every
      // 32nd state takes that way, the others come without the journal.
      Images images = Prefix(k, p);
      images.exists[JOURNAL] = images.exists[JOURNAL] && states % 32 == 0;
      images.Write(path);
      const size_t done = k < events_.size() ? events_[k].done : ops_.size() + 1;
      Check_File(path, ops_, std::min(done, ops_.size()), std::min(done, ops_.size()),
                 "killed before event " + std::to_string(k) + " piece " + std::to_string(p));
      ++states;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(states, 300);
}

TEST_F(Kvx_Crash, APowerLossLeavesEveryRecordAsTheLastCommitLeftIt) {
  Record(13, 140);
  size_t commits = 0, first = events_.size();
  for (size_t i = 0; i < events_.size(); ++i) {
    commits += events_[i].kind == Event::COMMIT;
    if (events_[i].done > 0) first = std::min(first, i);
  }
  ASSERT_GE(commits, 10u);
  std::mt19937 rng(13);
  const std::string path = Recorded_Path();
  Another_Boot restart;
  for (int trial = 0; trial < 300; ++trial) {
    // The power goes before event c. Each file holds what it had at its last sync before that,
    // and any subset of what was written to it since, page by page; a size change that does not
    // last hides what was written past the old end of the database file.
    const size_t c = first + rng() % (events_.size() - first + 1);
    size_t last_sync[2] = {0, 0};
    size_t committed = 0;
    for (size_t i = 0; i < c; ++i) {
      if (events_[i].kind == Event::SYNC) last_sync[events_[i].file] = i + 1;
      if (events_[i].kind == Event::COMMIT) committed = events_[i].done;
    }
    Images images;
    for (size_t i = 0; i < c; ++i) {
      const Event& e = events_[i];
      if (e.kind != Event::WRITE && e.kind != Event::RESIZE) continue;
      if (i < last_sync[e.file]) {
        Apply(images.file[e.file], e, true);
        images.exists[e.file] = true;
        continue;
      }
      if (e.kind == Event::RESIZE) {
        if (rng() % 2) Apply(images.file[e.file], e, false);
        continue;
      }
      for (const auto& [at, piece] : Pieces(e))
        if (rng() % 2) {
          Apply(images.file[e.file], Event{Event::WRITE, e.file, at, piece, 0, 0}, e.file == JOURNAL);
          images.exists[e.file] = true;
        }
    }
    images.Write(path);
    const size_t in_progress = c < events_.size() ? events_[c].done : ops_.size();
    Check_File(path, ops_, committed, in_progress,
               "power lost before event " + std::to_string(c) + ", trial " + std::to_string(trial));
    if (HasFailure()) return;
  }
}

// A record added after the last commit into an index node already on the disk, and of what was
// written since only the index entry reached the disk, not the allocation table: the entry must
// not name space that is free, which would be handed out again under another record.
TEST_F(Kvx_Crash, APowerLossNeverLeavesAnEntryOverFreeSpace) {
  const std::string path = Path("entry.dat");
  const auto value = [](int32_t key, uint32_t version) { return Value(Key{0, key}, version, 100); };
  TUEC status{0, 0};
  kvx::Create_Database(&status, path.c_str(), 0);
  TKavrel_DB* db = kvx::Open_Database(path.c_str(), 0, &status);
  ASSERT_EQ(status.Code, 0u);
  for (int32_t k = 0; k < 30; ++k) ASSERT_EQ(db->Add(0, k, value(k, 1).data(), 100).Code, 0u);
  db->Terminate();

  Images images;
  images.file[DATA] = platform::read_file_bytes(path);
  const int64_t table = platform::get_le32(images.file[DATA].data() + kvx::KVL_RESOLUTION + 4);
  std::vector<Event> events;
  {
    Recorder recorder(path);
    db = kvx::Open_Database(path.c_str(), 0, &status);
    ASSERT_EQ(status.Code, 0u);
    ASSERT_EQ(db->Add(0, 30, value(30, 2).data(), 100).Code, 0u);
    events = std::move(recorder.events);
  }
  db->Terminate();
  int entry_writes = 0;
  for (const Event& e : events) {
    if (e.kind != Event::WRITE) continue;
    if (e.file == JOURNAL || e.position < table) {
      Apply(images.file[e.file], e, true);
      images.exists[e.file] = true;
    }
    entry_writes += e.file == DATA && e.position < table;
  }
  ASSERT_GE(entry_writes, 2);  // the record and the entry
  images.Write(path);

  {
    Another_Boot restart;
    db = kvx::Open_Database(path.c_str(), 0, &status);
    ASSERT_EQ(status.Code, 0u);
  }
  // Records added now take the lowest free space.
  for (int32_t k = 31; k < 60; ++k) ASSERT_EQ(db->Add(0, k, value(k, 3).data(), 100).Code, 0u);
  db->Terminate();
  db = kvx::Open_Database(path.c_str(), 0, &status);
  ASSERT_EQ(status.Code, 0u);
  std::string bytes(100, '\0');
  for (int32_t k = 0; k < 60; ++k) {
    SCOPED_TRACE(k);
    if (k == 30) {
      const TUEC r = db->Read(0, k, bytes.data(), 100);
      EXPECT_TRUE(r.Code == 3 || (r.Code == 0 && bytes == value(30, 2))) << "error " << r.Code;
      continue;
    }
    ASSERT_EQ(db->Read(0, k, bytes.data(), 100).Code, 0u);
    EXPECT_EQ(bytes, value(k, k < 30 ? 1 : 3));
  }
  db->Terminate();
}

TEST_F(Kvx_Crash, AWriterKilledAtRandomMomentsLeavesEveryRecordItWasToldWasStored) {
  const std::vector<Op> ops = Make_Workload(14, 100);
  std::mt19937 rng(14);
  // How long the operations run, to spread the kills over them.
  const auto start = std::chrono::steady_clock::now();
  auto first_done = start;
  Run_Workload(Path("timed.dat"), ops, [&](size_t d) {
    if (d == 1) first_done = std::chrono::steady_clock::now();
  });
  const auto run_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - first_done).count();
  const std::string path = Path("killed.dat");
  int kills = 0;
  for (int round = 0; round < 20; ++round) {
    std::filesystem::remove(path);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Run_Workload(path, ops, [&](size_t d) {
        const uint32_t n = uint32_t(d);
        if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(2);
      });
      ::_exit(0);
    }
    ::close(fds[1]);
    // The kill comes at a random moment after the first operation returned.
    uint32_t done = 0, n = 0;
    if (::read(fds[0], &n, sizeof n) == sizeof n) done = n;
    ::usleep(static_cast<useconds_t>(rng() % std::max<int64_t>(run_us, 1)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fds[0], &n, sizeof n) == sizeof n) done = n;
    ::close(fds[0]);
    if (done == 0) continue;  // the child failed before its first operation
    ++kills;
    const size_t d = std::min<size_t>(done, ops.size());
    Check_File(path, ops, d, d, "killed after " + std::to_string(done) + " operations");
    if (HasFailure()) return;
  }
  EXPECT_GE(kills, 10);
}

}  // namespace
