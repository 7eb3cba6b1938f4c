// The program itself: a second lectoplan ends at once while one runs, and a lock left by a killed
// one does not keep the next from starting.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>

#include "lectoplan/startup.h"
#include "lectoplan_window_test.h"
#include "platform/single_instance.h"

using namespace lectoplan_window_test;

namespace {

pid_t start_lectoplan() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string program = platform::build_dir() + "/bin/lectoplan";
    ::execl(program.c_str(), program.c_str(), "/USERNAME:reader", nullptr);
    ::_exit(127);
  }
  return pid;
}

// True once some process holds the program's lock (waits at most 20 s for it).
bool lock_taken() {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 20000) {
    platform::SingleInstanceLock probe;
    if (!probe.acquire(lectoplan::kInstance_Lock_Name, 0)) return true;
    probe.release();
    QTest::qWait(20);
  }
  return false;
}

TEST(Lectoplan_Program, ASecondInstanceEndsAndAKilledOnesLockDoesNotBlock) {
  App();
  platform::TempRoot root;
  const pid_t first = start_lectoplan();
  ASSERT_TRUE(lock_taken());

  // A second start ends by itself, with status 1, showing nothing.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const platform::ProgramRun second = platform::run_program({platform::build_dir() + "/bin/lectoplan", "/USERNAME:reader"});
  EXPECT_EQ(second.exit_code, 1) << second.out;

  // The first is killed: its lock goes with it, and the next start runs.
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  const pid_t third = start_lectoplan();
  EXPECT_TRUE(lock_taken());
  int status = 0;
  EXPECT_EQ(::waitpid(third, &status, WNOHANG), 0);  // still running
  ::kill(third, SIGKILL);
  ::waitpid(third, nullptr, 0);
}

}  // namespace
