#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/single_instance.h"
#include "platform/test_support.h"

using namespace platform;

namespace {

// A process that takes the lock of the name, reports 1 (or 0 when it could not take it) and
// then sleeps until it is killed, or ends after hold_ms when that is not 0.
WriterProcess holder(const char* name, unsigned hold_ms) {
  return start_writer([name, hold_ms](int report) {
    SingleInstanceLock lock;
    uint32_t taken = lock.acquire(name, 0) ? 1 : 0;
    if (::write(report, &taken, sizeof taken) != sizeof taken) ::_exit(1);
    ::usleep(hold_ms ? hold_ms * 1000 : 60'000'000);
    ::_exit(0);
  });
}

uint32_t first_report(const WriterProcess& p) {
  uint32_t n = 0;
  return ::read(p.report, &n, sizeof n) == sizeof n ? n : 0;
}

}  // namespace

// A second taker of a held name is refused, also in the same process; after the release the
// name can be taken again; other names are independent.
TEST(SingleInstanceLock, SecondTakerRefusedUntilRelease) {
  TempRoot root;
  SingleInstanceLock first, second, other;
  ASSERT_TRUE(first.acquire("Lectoplan", 0));
  EXPECT_TRUE(file_exists(SingleInstanceLock::lock_file("Lectoplan")));
  uint32_t err = 0;
  EXPECT_FALSE(second.acquire("Lectoplan", 50, &err));
  EXPECT_EQ(err, ERR_SHARING_VIOLATION);
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(other.acquire("Veldaro V3", 0));
  first.release();
  EXPECT_TRUE(second.acquire("Lectoplan", 0));
}

// Another process holding the name keeps it; a holder that is killed leaves no lock behind, and
// a waiter gets the name as soon as its holder ends.
TEST(SingleInstanceLock, HolderProcessKilledOrEnded) {
  TempRoot root;
  WriterProcess p = holder("Lectoplan", 0);
  ASSERT_GT(p.pid, 0);
  ASSERT_EQ(first_report(p), 1u);
  SingleInstanceLock lock;
  EXPECT_FALSE(lock.acquire("Lectoplan", 100));
  ::kill(p.pid, SIGKILL);
  ::waitpid(p.pid, nullptr, 0);
  ::close(p.report);
  EXPECT_TRUE(lock.acquire("Lectoplan", 0));
  lock.release();

  WriterProcess q = holder("Lectoplan", 200);
  ASSERT_GT(q.pid, 0);
  ASSERT_EQ(first_report(q), 1u);
  EXPECT_TRUE(lock.acquire("Lectoplan", 30'000));
  ::waitpid(q.pid, nullptr, 0);
  ::close(q.report);
}

TEST(SingleInstanceLock, NamesThatAreNoFileNameRefused) {
  TempRoot root;
  for (const char* name : {"", ".", "..", "a/b", "..\\x", "../x"}) {
    SingleInstanceLock lock;
    uint32_t err = 0;
    EXPECT_FALSE(lock.acquire(name, 0, &err)) << name;
    EXPECT_EQ(err, ERR_INVALID_NAME) << name;
  }
}

// The lock file lies in the user's own folder and is never opened through a symbolic link.
TEST(SingleInstanceLock, SymbolicLinkAtTheFileRefused) {
  TempRoot root;
  ASSERT_TRUE(create_directories(root.native("windows")));
  ASSERT_EQ(::symlink(root.native("elsewhere").c_str(),
                      SingleInstanceLock::lock_file("Lectoplan").c_str()),
            0);
  SingleInstanceLock lock;
  EXPECT_FALSE(lock.acquire("Lectoplan", 0));
  EXPECT_FALSE(file_exists(root.native("elsewhere")));
}
