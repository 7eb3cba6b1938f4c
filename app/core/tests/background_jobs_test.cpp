// The queue of cooperative background jobs: which job's step each idle pass runs, and what holds,
// releases and waiting repaints do to it. Each case builds a queue of named jobs, runs a script of
// idle passes and events, and compares the trace of steps, step handlers and freed jobs.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"

namespace {

using app_core::TFake_Thread;

std::vector<std::string> trace;
bool paint_waits = false;

// A job that records its steps and its end; an action may run inside its step.
class Tnamed_job final : public TFake_Thread {
 public:
  Tnamed_job(std::string name, uint8_t priority, bool finished) : TFake_Thread(priority), name_(std::move(name)) {
    Finished = finished;
    On_Step = [this](TFake_Thread&) { trace.push_back(name_ + " done"); };
  }
  ~Tnamed_job() override { trace.push_back(name_ + " freed"); }
  void Step() override {
    trace.push_back(name_ + " step");
    if (during_step) during_step(*this);
  }
  std::function<void(Tnamed_job&)> during_step;

 private:
  std::string name_;
};

class Jobs : public ::testing::Test {
 protected:
  Jobs() {
    trace.clear();
    paint_waits = false;
    app_core::Set_Paint_Pending_Test([] { return paint_waits; });
    app_core::Set_Pending_Events_Handler([] { trace.push_back("events"); });
  }
  ~Jobs() override {
    app_core::Thread_Manager().Release_All();
    app_core::Resume_Background_Jobs();
    app_core::Set_Paint_Pending_Test(nullptr);
    app_core::Set_Pending_Events_Handler(nullptr);
  }
};

struct Tqueued {
  std::string name;
  uint8_t priority;
  bool finished;
};

struct Tcase {
  const char* what;
  std::vector<Tqueued> queue;
  // Before the passes: "hold" holds the jobs, "paint" makes a repaint wait, "release-inside"
  // releases the first queued job from inside its own step.
  std::vector<std::string> setup;
  int passes;
  std::vector<std::string> expected;
  // What the passes answered, in order (true: the queue was empty).
  std::vector<bool> answers;
};

TEST_F(Jobs, IdlePassesRunOneStepOfTheRightJob) {
  const std::vector<Tcase> cases = {
      {"three jobs of priority 0 run in the order queued, one per pass",
       {{"A", 0, true}, {"B", 0, true}, {"C", 0, true}}, {}, 4,
       {"A step", "A done", "A freed", "B step", "B done", "B freed", "C step", "C done", "C freed"},
       {false, false, false, true}},
      {"a job of priority 5 queued after two of priority 0 runs first",
       {{"A", 0, true}, {"B", 0, true}, {"P", 5, true}}, {}, 1, {"P step", "P done", "P freed"}, {false}},
      {"a job that is not finished stays for the next pass",
       {{"A", 0, false}}, {}, 2, {"A step", "A done", "A step", "A done"}, {false, false}},
      {"with a repaint waiting no step runs and the job stays queued",
       {{"A", 0, true}}, {"paint"}, 2, {}, {false, false}},
      {"held jobs do not run", {{"A", 0, true}}, {"hold"}, 2, {}, {false, false}},
      {"a job released inside its step finishes the step, is not reported and is freed after it",
       {{"A", 0, true}, {"B", 0, true}}, {"release-inside"}, 2,
       {"A step", "events", "A terminated", "A freed", "B step", "B done", "B freed"}, {false, false}},
      {"an empty queue answers true", {}, {}, 1, {}, {true}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    trace.clear();
    std::vector<Tnamed_job*> jobs;
    for (const Tqueued& q : c.queue) jobs.push_back(new Tnamed_job(q.name, q.priority, q.finished));
    for (const std::string& s : c.setup) {
      if (s == "hold") app_core::Suspend_Background_Jobs();
      if (s == "paint") paint_waits = true;
      if (s == "release-inside")
        jobs.front()->during_step = [](Tnamed_job& self) {
          TFake_Thread::Release(&self);
          if (self.Check_Terminated()) trace.push_back("A terminated");
        };
    }
    std::vector<bool> answers;
    for (int i = 0; i < c.passes; ++i) answers.push_back(app_core::Run_Background_Job());
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(answers, c.answers);
    app_core::Thread_Manager().Release_All();
    app_core::Resume_Background_Jobs();
    paint_waits = false;
  }
}

TEST_F(Jobs, AfterResumingTheNextPassRunsOneStep) {
  new Tnamed_job("A", 0, true);
  new Tnamed_job("B", 0, true);
  app_core::Suspend_Background_Jobs();
  EXPECT_FALSE(app_core::Run_Background_Job());
  EXPECT_TRUE(trace.empty());
  app_core::Resume_Background_Jobs();
  EXPECT_FALSE(app_core::Run_Background_Job());
  EXPECT_EQ(trace, (std::vector<std::string>{"A step", "A done", "A freed"}));
  EXPECT_EQ(app_core::Thread_Manager().Jobs().size(), 1u);
}

TEST_F(Jobs, AnIdlePassFromInsideAStepRunsNothing) {
  auto* a = new Tnamed_job("A", 0, true);
  new Tnamed_job("B", 0, true);
  a->during_step = [](Tnamed_job&) { trace.push_back(app_core::Run_Background_Job() ? "empty" : "nothing"); };
  app_core::Run_Background_Job();
  EXPECT_EQ(trace, (std::vector<std::string>{"A step", "nothing", "A done", "A freed"}));
}

TEST_F(Jobs, AStepThatRaisesLeavesTheJobQueuedAndTheManagerFree) {
  auto* a = new Tnamed_job("A", 0, true);
  a->during_step = [](Tnamed_job&) { throw std::runtime_error("broken"); };
  EXPECT_THROW(app_core::Run_Background_Job(), std::runtime_error);
  EXPECT_EQ(app_core::Thread_Manager().Running(), nullptr);
  ASSERT_EQ(app_core::Thread_Manager().Jobs().size(), 1u);
  // Released during a step that then raises: it goes as promised, not stepped again.
  a->during_step = [](Tnamed_job& self) {
    TFake_Thread::Release(&self);
    throw std::runtime_error("broken");
  };
  trace.clear();
  EXPECT_THROW(app_core::Run_Background_Job(), std::runtime_error);
  EXPECT_EQ(trace, (std::vector<std::string>{"A step", "A freed"}));
  EXPECT_TRUE(app_core::Thread_Manager().Jobs().empty());
}

TEST_F(Jobs, ReleasingAJobThatDoesNotRunFreesItAtOnce) {
  auto* a = new Tnamed_job("A", 0, true);
  TFake_Thread::Release(nullptr);
  TFake_Thread::Release(a);
  EXPECT_EQ(trace, (std::vector<std::string>{"A freed"}));
  EXPECT_TRUE(app_core::Run_Background_Job());
}

}  // namespace
