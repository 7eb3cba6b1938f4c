// A kvdb writer killed at random moments. A child process opens the database with writing
// enabled and runs a seeded mixed workload (new records, growth by 1 to 64 bytes, shrinking,
// rewrites from 10 bytes to 4 MB, deletions; now and then it ends its session and opens the
// database again), telling the parent after each change. The parent kills it with SIGKILL at a
// random moment, opens the database and checks every record: each holds the value its last
// finished change gave it, and the one record whose change was under way holds either that or
// its previous value; never a mix, and the file always opens.
//
// 100 kills by default; VELDARO_CRASH_ROUNDS=1000 (or any number) sets how many.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>

#include "client.h"

namespace {

using kvdb_test_support::key;
using kvdb_test_support::records;

constexpr int32_t SECTIONS = 6;
constexpr int32_t KEYS = 40;
constexpr size_t BIG = 4u << 20;

// One change of the workload.
struct change {
  key k;
  std::string value;  // empty: deletion
};

// Bytes that say which change wrote them, so that a mix of two values shows.
std::string pattern(uint32_t round, uint32_t n, size_t size) {
  std::string tag = "<" + std::to_string(round) + "." + std::to_string(n) + ">";
  std::string s;
  s.reserve(size + tag.size());
  while (s.size() < size) s += tag;
  s.resize(size);
  return s;
}

// The n-th change of a round, given what the database holds before it. The same round, state
// and n always give the same change.
change next_change(std::mt19937& rng, const records& db, uint32_t round, uint32_t n) {
  size_t total = 0;
  for (const auto& [k, v] : db) total += v.size();
  change c;
  auto any_existing = [&]() {
    auto it = db.begin();
    std::advance(it, rng() % db.size());
    return it;
  };
  uint32_t kind = db.empty() ? 0 : rng() % 20;
  if (kind < 5) {  // a new record, or a rewrite of whatever is at a random place
    c.k = {static_cast<int32_t>(rng() % SECTIONS), static_cast<int32_t>(rng() % KEYS)};
    c.value = pattern(round, n, 10 + rng() % 3000);
  } else if (kind < 9) {  // growth by 1 to 64 bytes
    auto it = any_existing();
    c.k = it->first;
    c.value = it->second + pattern(round, n, 1 + rng() % 64);
  } else if (kind < 12) {  // shrinking
    auto it = any_existing();
    c.k = it->first;
    c.value = it->second.substr(0, 1 + it->second.size() / 3);
  } else if (kind < 15) {  // a rewrite of the same size
    auto it = any_existing();
    c.k = it->first;
    c.value = pattern(round, n, it->second.size());
  } else if (kind < 17) {  // a rewrite from 10 bytes to 4 MB, each power of two as likely
    auto it = any_existing();
    c.k = it->first;
    size_t limit = total < 2 * BIG ? BIG : 1000;  // large ones while there is room
    size_t size = std::min<size_t>(limit, 10 + rng() % (size_t{10} << (rng() % 20)));
    c.value = pattern(round, n, size);
  } else {  // deletion
    c.k = any_existing()->first;
  }
  return c;
}

void apply_change(records& db, const change& c) {
  if (c.value.empty())
    db.erase(c.k);
  else
    db[c.k] = c.value;
}

class kvdb_crash : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lib.loaded()) << platform::last_loader_message(); }

  TKavrel_DB* open(TUEC& status) { return lib.open_db(path.c_str(), OPEN_DB_WRITABLE, &status); }

  // The child: changes until it is killed, telling the parent the number of each finished one.
  [[noreturn]] void writer(records db, uint32_t round, int report) {
    std::mt19937 rng(round);
    TUEC status{0, 0};
    TKavrel_DB* kv = open(status);
    if (kv == nullptr || status.Code != 0) _exit(3);
    for (uint32_t n = 1;; ++n) {
      change c = next_change(rng, db, round, n);
      TUEC done = c.value.empty() ? kv->Delete(c.k.first, c.k.second)
                                  : kv->Update(c.k.first, c.k.second, c.value.data(), static_cast<int32_t>(c.value.size()));
      if (done.Code != 0) _exit(4);
      apply_change(db, c);
      if (write(report, &n, sizeof n) != sizeof n) _exit(5);
      if (n % 25 == 0) {  // the session ends and a new one begins
        kv->Terminate();
        kv = open(status);
        if (kv == nullptr || status.Code != 0) _exit(6);
      }
    }
  }

  kvdb_test_support::library lib;
  platform::MemoryFolder dir;
  std::string path = dir.native("notes.kdr");
};

TEST_F(kvdb_crash, writer_killed_at_random_moments_leaves_each_record_old_or_new) {
  int rounds = 100;
  if (const char* env = std::getenv("VELDARO_CRASH_ROUNDS")) rounds = std::max(1, std::atoi(env));
  TUEC created{0, 0};
  lib.create_db(&created, path.c_str(), 0);
  ASSERT_EQ(created, (TUEC{30, 0}));

  std::mt19937 timing(20240613);
  records state;  // what the database holds before each round
  int big_changes = 0;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE(round);
    platform::WriterProcess child =
        platform::start_writer([&](int report) { writer(state, static_cast<uint32_t>(round), report); });
    ASSERT_GE(child.pid, 0);
    // Let it finish a few changes, then kill it at a random moment.
    uint32_t wanted = timing() % 8;
    platform::KilledWriter killed = platform::kill_writer_after(child.pid, child.report, wanted, timing() % 4000);
    ASSERT_TRUE(killed.signaled) << "the writer ended by itself: " << killed.exit_code;
    uint32_t done = killed.last;

    // What the finished changes made, and the change that was under way.
    std::mt19937 rng(static_cast<uint32_t>(round));
    records expected = state;
    for (uint32_t i = 1; i <= done; ++i) apply_change(expected, next_change(rng, expected, static_cast<uint32_t>(round), i));
    change pending = next_change(rng, expected, static_cast<uint32_t>(round), done + 1);
    records if_finished = expected;
    apply_change(if_finished, pending);
    if (pending.value.size() > 100000) ++big_changes;

    TUEC opened{99, 99};
    TKavrel_DB* kv = open(opened);
    ASSERT_NE(kv, nullptr);
    ASSERT_EQ(opened, (TUEC{26, 0}));  // never a refused file
    records found = kvdb_test_support::read_records(kv, SECTIONS, KEYS);
    kv->Terminate();
    auto value = [](const records& r, const key& at) {
      auto it = r.find(at);
      return it == r.end() ? std::string("<none>") : it->second;
    };
    for (int32_t s = 0; s < SECTIONS; ++s)
      for (int32_t k = 0; k < KEYS; ++k) {
        key at{s, k};
        std::string got = value(found, at);
        if (at == pending.k)
          ASSERT_TRUE(got == value(expected, at) || got == value(if_finished, at))
              << "the record under way " << s << "," << k << " is neither its old nor its new value";
        else
          ASSERT_EQ(got, value(expected, at)) << "record " << s << "," << k;
      }
    state = found;
  }
  std::cout << rounds << " kills; " << big_changes << " during a rewrite of more than 100,000 bytes\n";
}

}  // namespace
