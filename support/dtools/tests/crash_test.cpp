// Writers that die: a process killed in the middle of a batch of changes, and growth that the
// file-size limit refuses.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <random>
#include <set>

#include "dTools/database.h"
#include "dTools/spblbarr.h"
#include "test_support.h"

namespace dtools_test {
namespace {

using dTools::blob_interface;
using dTools::sparse_blob_array;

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

contents read_all(sparse_blob_array& a) {
  contents all;
  for (int32_t r = 0; r < 4; ++r) {
    int32_t c = 0;
    if (!a.get_first(c, r)) continue;
    do {
      blob_interface v;
      if (a.read(v, r, c)) all[{r, c}] = std::string(reinterpret_cast<const char*>(v.base()), v.size());
    } while (a.find_next(c, r, c, 1));
  }
  return all;
}

// The child writes batches until it is killed, telling the parent after each batch. Either each
// batch is flushed when it ends, or one write level stays open for the whole run and nothing is
// flushed: changes already reach the file's pages when they are made, so a process that dies
// keeps every change it completed.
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

TEST(crash, writer_killed_mid_batch_leaves_a_file_that_opens_with_every_flushed_record) {
  platform::TempRoot root;
  std::string file = root.native("killed.kix");
  std::mt19937 timing(7);
  contents state;  // what the file holds before each round
  int mid_change = 0;
  for (uint32_t round = 1; round <= 30; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writer(file, round, fds[1], round % 2 == 0);
    }
    close(fds[1]);
    uint32_t wanted = 1 + timing() % 3, done = 0, batch = 0;
    while (done < wanted && read(fds[0], &batch, sizeof batch) == sizeof batch) done = batch;
    usleep(timing() % 20000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << WEXITSTATUS(status);
    while (read(fds[0], &batch, sizeof batch) == sizeof batch) done = batch;
    close(fds[0]);

    // Every batch up to `done` was flushed; batch done + 1 was under way.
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

    if (!parse_file(file_bytes(file), true).ok) ++mid_change;  // killed in the middle of a change
    contents found;
    {
      sparse_blob_array reader(file.c_str(), false, 4096);
      ASSERT_EQ(reader.get_last_error().Code, 0u);
      found = read_all(reader);
    }
    for (const auto& [k, v] : expected)
      if (!in_flight.count(k)) {
        auto it = found.find(k);
        ASSERT_TRUE(it != found.end()) << k.first << "," << k.second;
        EXPECT_EQ(it->second, v) << k.first << "," << k.second;
      }
    for (const auto& [k, v] : found) EXPECT_TRUE(expected.count(k) || in_flight.count(k)) << k.first << "," << k.second;

    // Opening it for writing puts it right; closed, it is a clean file.
    {
      sparse_blob_array w(file.c_str(), true, 4096);
      ASSERT_EQ(w.get_last_error().Code, 0u);
      EXPECT_EQ(read_all(w), found);
    }
    parsed p = parse_file(file_bytes(file));
    ASSERT_TRUE(p.ok) << p.why;
    EXPECT_EQ(p.records, found);
    state = found;
  }
  std::cout << "rounds killed in the middle of a change: " << mid_change << " of 30\n";
}

// A child process with a small file-size limit writes until the file can grow no more; each
// refused change must leave the array as it was.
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
        if (rng() % 5 == 0) {
          a.remove(k.first, k.second);
          model.erase(k);
        } else {
          a.write(k.first, k.second, blob_interface(reinterpret_cast<uint8_t*>(v.data()), static_cast<uint32_t>(v.size())));
          if (a.get_last_error().Code == 0)
            model[k] = v;
          else
            ++refused;
        }
        if (read_all(a) != model) _exit(10);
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
