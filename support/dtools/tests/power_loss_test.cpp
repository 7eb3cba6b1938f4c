// A machine that stops. Every write, size change and flush that the array makes to its file and
// to its journal during a workload is recorded; then the two files are made again as a disk
// could hold them after a stop at a random moment: everything flushed before that moment, and
// any subset of the 512-byte pieces written after the last flush of each file. Opened after a
// restart, the array must hold exactly what the last finished series of changes left (or, when
// the stop came while a series was finishing, what that series made), and be a clean file.
#include <algorithm>
#include <memory>
#include <random>

#include "dTools/spblbarr.h"
#include "dTools/storage_events.h"
#include "journal.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "test_support.h"

namespace dtools_test {
namespace {

using dTools::blob_interface;
using dTools::sparse_blob_array;

struct event {
  enum kind_t { write, resize, sync, remove } kind;
  int file;  // 0 the array, 1 its journal
  uint64_t offset = 0;  // write: where; resize: the new size
  bytes data;
};

class recorder : public dTools::storage_observer {
 public:
  recorder(std::string array, std::string journal) : _paths{std::move(array), std::move(journal)} {}
  void wrote(const std::string& path, uint64_t offset, const uint8_t* b, size_t n) override {
    if (int f = which(path); f >= 0) events.push_back(event{event::write, f, offset, bytes(b, b + n)});
  }
  void resized(const std::string& path, uint64_t size) override {
    if (int f = which(path); f >= 0) events.push_back(event{event::resize, f, size, {}});
  }
  void synced(const std::string& path) override {
    if (int f = which(path); f >= 0) events.push_back(event{event::sync, f, 0, {}});
  }
  void removed(const std::string& path) override {
    if (int f = which(path); f >= 0) events.push_back(event{event::remove, f, 0, {}});
  }
  std::vector<event> events;

 private:
  int which(const std::string& path) const {
    for (int i = 0; i < 2; ++i)
      if (path == _paths[i]) return i;
    return -1;
  }
  std::string _paths[2];
};

// A file as a disk holds it.
struct disk_file {
  bool exists = false;
  bytes b;
  // Applies the whole event, or with `keep` only some of its 512-byte pieces.
  void apply(const event& e, const std::function<bool()>& keep = nullptr) {
    switch (e.kind) {
      case event::write: {
        exists = true;
        for (uint64_t at = 0; at < e.data.size(); at = (e.offset + at) / 512 * 512 + 512 - e.offset) {
          uint64_t end = std::min<uint64_t>(e.data.size(), (e.offset + at) / 512 * 512 + 512 - e.offset);
          if (keep && !keep()) continue;
          if (b.size() < e.offset + end) b.resize(e.offset + end, 0);
          std::copy(e.data.begin() + at, e.data.begin() + end, b.begin() + e.offset + at);
        }
        break;
      }
      case event::resize:
        if (keep && !keep()) break;
        exists = true;
        b.resize(e.offset, 0);
        break;
      case event::remove:
        if (keep && !keep()) break;
        exists = false;
        b.clear();
        break;
      case event::sync:
        break;
    }
  }
};

std::string pattern(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  char c = static_cast<char>('a' + rng() % 26);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(c + i % 7);
  return s;
}

TEST(power_loss, a_restart_finds_the_last_finished_series_whatever_reached_the_disk) {
  memory_folder folder;
  std::string file = folder.native("work.kix");
  std::string journal = dTools::change_journal::path_for(file);
  std::mt19937 rng(4242);
  contents model;

  // The starting state, a little over 1 MB, so that the journal keeps it in pieces.
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    a.enable_write(true);
    for (int i = 0; i < 24; ++i) {
      key k{i % 3, i};
      std::string v = pattern(rng, i % 4 == 0 ? 200000 : 10 + rng() % 2000);
      a.write(k.first, k.second, blob_interface(reinterpret_cast<uint8_t*>(v.data()), static_cast<uint32_t>(v.size())));
      model[k] = v;
    }
    a.enable_write(false);
    ASSERT_EQ(a.get_last_error().Code, 0u);
  }
  disk_file start[2];
  start[0].exists = true;
  start[0].b = file_bytes(file);

  // The workload: series of mixed changes; every few series the array is closed and opened.
  recorder rec(platform::resolve_path(file), platform::resolve_path(journal));
  dTools::set_storage_observer(&rec);
  std::vector<contents> committed = {model};  // the state after each finished series
  std::vector<size_t> finished_at;            // the event count when each series had finished
  auto a = std::make_unique<sparse_blob_array>(file.c_str(), true, 4096);
  key last_written{0, 0};
  for (int series = 0; series < 14; ++series) {
    if (series % 4 == 3) {
      a.reset();
      a = std::make_unique<sparse_blob_array>(file.c_str(), true, 4096);
    }
    a->enable_write(true);
    if (series % 3 == 1) {
      // A series that only removes the record at the end of the file: it ends by cutting the
      // file short of the length it began with.
      bytes now = file_bytes(file);
      key last{0, 0};
      uint32_t at = 0;
      for (uint32_t e = 0; e < le32(now, 0); ++e)
        if (le32(now, 16 + 12 * e) > at) {
          at = le32(now, 16 + 12 * e);
          last = {static_cast<int32_t>(le32(now, 8 + 12 * e)), static_cast<int32_t>(le32(now, 12 + 12 * e))};
        }
      a->remove(last.first, last.second);
      model.erase(last);
    }
    for (int i = 0; i < (series % 3 == 1 ? 0 : 10); ++i) {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      key k = it->first;
      std::string v;
      switch (rng() % 6) {
        case 0: k = {static_cast<int32_t>(rng() % 3), 100 + series * 10 + i}; v = pattern(rng, 10 + rng() % 30000); break;
        case 1: v = it->second + pattern(rng, 1 + rng() % 64); break;             // growth by 1 to 64 bytes
        case 2: v = it->second.substr(0, it->second.size() / 2 + 1); break;     // shrink
        case 3: v = pattern(rng, it->second.size()); break;                     // rewrite in place
        case 4: v = pattern(rng, 100000 + rng() % 100000); break;               // a large rewrite
        default:                                                                // removal, often of
          if (rng() % 2 == 0 && model.count(last_written)) k = last_written;     // the last record
          break;
      }
      if (v.empty())
        a->remove(k.first, k.second);
      else
        a->write(k.first, k.second, blob_interface(reinterpret_cast<uint8_t*>(v.data()), static_cast<uint32_t>(v.size())));
      ASSERT_EQ(a->get_last_error().Code, 0u);
      if (v.empty())
        model.erase(k);
      else
        model[k] = v;
      last_written = k;
    }
    a->enable_write(false);
    ASSERT_EQ(a->get_last_error().Code, 0u);
    committed.push_back(model);
    finished_at.push_back(rec.events.size());
  }
  a.reset();
  dTools::set_storage_observer(nullptr);
  const std::vector<event>& events = rec.events;
  ASSERT_GT(events.size(), 100u);

  // Stops at random moments, and right after each change of the array file's size (the end of
  // a series cuts the file before it is flushed), taken in order so that the disk's state is
  // carried forward.
  std::vector<size_t> stops;
  for (int i = 0; i < 150; ++i) stops.push_back(rng() % (events.size() + 1));
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].kind == event::resize && events[i].file == 0) stops.push_back(i + 1);
  std::sort(stops.begin(), stops.end());
  disk_file flushed[2] = {start[0], start[1]};  // what each file held at its last flush
  disk_file written[2] = {start[0], start[1]};  // what each file held in the system's cache
  size_t last_sync[2] = {0, 0};                 // events up to here are in `flushed`
  size_t done = 0;
  std::string restarted = "the machine started again";
  int rolled_back = 0;
  for (size_t stop : stops) {
    SCOPED_TRACE(stop);
    for (; done < stop; ++done) {
      const event& e = events[done];
      written[e.file].apply(e);
      if (e.kind == event::sync) {
        flushed[e.file] = written[e.file];
        last_sync[e.file] = done + 1;
      }
    }
    // What the disk holds: each file as flushed, then any subset of the pieces written since.
    int mode = static_cast<int>(rng() % 4);  // 0 none of them, 1 all of them, else each by chance
    auto keep = [&]() { return mode == 1 || (mode > 1 && rng() % 2 == 0); };
    disk_file now[2] = {flushed[0], flushed[1]};
    for (int f = 0; f < 2; ++f)
      for (size_t i = last_sync[f]; i < stop; ++i)
        if (events[i].file == f) now[f].apply(events[i], keep);

    // The disk's state goes into the same file (the journal names the file it belongs to).
    const std::string& replay = file;
    const std::string& replay_journal = journal;
    std::remove(replay_journal.c_str());
    put_file(replay, now[0].b);
    if (now[1].exists) put_file(replay_journal, now[1].b);
    if (now[1].exists && now[1].b.size() >= 64 && now[1].b[0] == 'd') ++rolled_back;

    dTools::change_journal::override_boot_id(&restarted);
    contents found;
    TUEC opened{99, 99};
    {
      sparse_blob_array r(replay.c_str(), false, 4096);
      opened = r.get_last_error();
      if (opened.Code == 0) {
        for (int32_t row = 0; row < 3; ++row) {
          int32_t c = 0;
          if (!r.get_first(c, row)) continue;
          do {
            blob_interface view;
            if (r.read(view, row, c)) found[{row, c}] = std::string(reinterpret_cast<const char*>(view.base()), view.size());
          } while (r.find_next(c, row, c, 1));
        }
      }
    }
    dTools::change_journal::override_boot_id(nullptr);
    ASSERT_EQ(opened.Code, 0u) << "facility " << opened.Facility;
    EXPECT_FALSE(platform::file_exists(replay_journal));
    parsed p = parse_file(file_bytes(replay));
    ASSERT_TRUE(p.ok) << p.why;
    size_t j = std::upper_bound(finished_at.begin(), finished_at.end(), stop) - finished_at.begin();
    bool last_finished = found == committed[j];
    bool finishing = j + 1 < committed.size() && found == committed[j + 1];
    ASSERT_TRUE(last_finished || finishing) << "series finished before the stop: " << j;
  }
  EXPECT_GT(rolled_back, 50);  // many stops came in the middle of a series
}

}  // namespace
}  // namespace dtools_test
