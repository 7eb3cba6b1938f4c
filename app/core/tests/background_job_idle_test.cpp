// The idle pass of the background jobs in the application's event loop: one step each time the
// loop has handled its events, the loop woken again while jobs remain, nothing while they are
// held, and a step that raises leaves an error line and its job queued.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"
#include "foundation/message_log.h"
#include "pane_test_support.h"

namespace {

std::vector<std::string> steps;

class Tjob final : public app_core::TFake_Thread {
 public:
  Tjob(std::string name, bool raises = false) : name_(std::move(name)), raises_(raises) { Finished = true; }
  void Step() override {
    steps.push_back(name_);
    if (raises_) throw std::runtime_error("the step failed");
  }

 private:
  std::string name_;
  bool raises_;
};

class Tlines final : public foundation::TMessage_Window {
 public:
  void Add_Line(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Runs the event loop until the queue is empty or a time runs out (the loop wakes itself while
// jobs wait, so no events need to come from outside).
void Run_Loop_Until_Empty() {
  QElapsedTimer waited;
  waited.start();
  while (!app_core::Thread_Manager().Jobs().empty() && waited.elapsed() < 10000) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// A window that counts its paints.
class Tpainted final : public QWidget {
 public:
  int painted = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++painted; }
};

// Runs the event loop until the window has been painted once (ten seconds at most).
void Run_Loop_Until_Painted(Tpainted& window) {
  QElapsedTimer waited;
  waited.start();
  while (window.painted == 0 && waited.elapsed() < 10000) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

class IdlePass : public ::testing::Test {
 protected:
  IdlePass() {
    pane_test::App();
    steps.clear();
    foundation::Set_Message_Window(&log);
    app_core::Install_Background_Job_Idle_Pass();
  }
  ~IdlePass() override {
    app_core::Remove_Background_Job_Idle_Pass();
    app_core::Thread_Manager().Release_All();
    app_core::Resume_Background_Jobs();
    foundation::Forget_Message_Window();
  }
  Tlines log;
};

TEST_F(IdlePass, TheEventLoopRunsEveryQueuedJobOneStepAtATime) {
  new Tjob("A");
  new Tjob("B");
  new Tjob("C");
  Run_Loop_Until_Empty();
  EXPECT_EQ(steps, (std::vector<std::string>{"A", "B", "C"}));
}

// A window that waits for its repaint is painted before any job step: the step of that pass is
// left for the next one, which runs it once nothing waits.
TEST_F(IdlePass, AWaitingRepaintGoesBeforeTheStep) {
  Tpainted window;
  window.resize(120, 80);
  window.show();
  Run_Loop_Until_Painted(window);
  new Tjob("A");
  window.painted = 0;
  window.update();
  EXPECT_FALSE(app_core::Run_Background_Job());
  EXPECT_TRUE(steps.empty());
  EXPECT_GT(window.painted, 0);
  EXPECT_FALSE(app_core::Run_Background_Job());
  EXPECT_EQ(steps, std::vector<std::string>{"A"});
}

TEST_F(IdlePass, HeldJobsWaitUntilResumed) {
  new Tjob("A");
  app_core::Suspend_Background_Jobs();
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(steps.empty());
  app_core::Resume_Background_Jobs();
  Run_Loop_Until_Empty();
  EXPECT_EQ(steps, std::vector<std::string>{"A"});
}

TEST_F(IdlePass, AStepThatRaisesIsLoggedAndItsJobStays) {
  new Tjob("broken", true);
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(app_core::Thread_Manager().Jobs().size(), 1u);
  bool logged = false;
  for (const std::string& line : log.lines) logged |= line.find("Background job: the step failed") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
