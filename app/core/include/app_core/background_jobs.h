#pragma once
// Cooperative background jobs. The program starts no thread of its own: work that must not block
// the user (finding the cross references and Pathmarks of the current pane's passage) runs as
// jobs queued with one manager, of which the idle pass runs one step at a time, on the main
// thread, between events. A long step lets pending events in itself (Check_Terminated) and learns
// in this way whether it was cancelled meanwhile.
//
// Lifetime: a job is queued by its constructor and leaves the queue when it is freed, after the
// step in which Finished was set or by Release. The program's jobs are made with Finished set,
// so that each runs exactly one step.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/small_collections.h"

namespace app_core {

class TThread_Manager;

class TFake_Thread {
 public:
  // Queues the job with the priority (0 unless given).
  explicit TFake_Thread(uint8_t priority = 0);
  // Leaves the queue.
  virtual ~TFake_Thread();
  TFake_Thread(const TFake_Thread&) = delete;
  TFake_Thread& operator=(const TFake_Thread&) = delete;

  // One unit of the job's work.
  virtual void Step() = 0;

  // Cancels a job; nothing for nullptr. The running job is not freed: its On_Step is cleared,
  // Finished and Terminated are set and the manager frees it when its step returns. Any other
  // job is freed at once.
  static void Release(TFake_Thread* job);
  // Lets every pending event in, then answers Terminated. A long step calls it between units of
  // work and stops when it answers true.
  bool Check_Terminated();

  // When set at the end of a step, the job is freed after that step.
  bool Finished = false;
  // Called after every step with the job; empty for none.
  std::function<void(TFake_Thread&)> On_Step;
  // Set when the job was released while it ran.
  bool Terminated = false;
  uint8_t Priority() const { return priority_; }

 private:
  uint8_t priority_;
};

class TThread_Manager {
 public:
  TThread_Manager() = default;
  // Releases every job (Release_All).
  ~TThread_Manager();
  TThread_Manager(const TThread_Manager&) = delete;
  TThread_Manager& operator=(const TThread_Manager&) = delete;

  // Inserts the job before the first queued job whose priority is greater than or equal to its
  // own; appends it when there is none. The last job of the list runs first: the highest
  // priority, and among equal ones the job queued first.
  void Add_Job(TFake_Thread* job);
  void Remove_Job(TFake_Thread* job);
  // Runs one step of the last job. Nothing (false) while a step is under way (it let events in
  // and this call came from one of them) or while jobs are held; true when the list is empty.
  // No step runs while a repaint waits: the job stays queued. When Finished is set after the
  // step the job is freed, after On_Step was called with it. Running is cleared also when the
  // step raised; the exception goes on to the caller and the job stays queued.
  bool Run_One_Step();
  // Forgets the running job and releases every job from the last to the first.
  void Release_All();

  TFake_Thread* Running() const { return running_; }
  bool Hold = false;
  const std::vector<TFake_Thread*>& Jobs() const { return jobs_; }

 private:
  TFake_Thread* running_ = nullptr;
  std::vector<TFake_Thread*> jobs_;
};

// The program's one manager.
TThread_Manager& Thread_Manager();

// Run_One_Step of the program's manager; the idle pass calls it.
bool Run_Background_Job();
// Set and clear the manager's Hold (the pane framework holds the jobs while a selection is made).
void Suspend_Background_Jobs();
void Resume_Background_Jobs();
// The program's job hold count: each hold is paired with one release. The first hold suspends
// the jobs, the release that brings the count back to zero resumes them; a release without a
// hold changes nothing.
void Hold_Background_Jobs();
void Release_Background_Jobs();
int32_t Background_Job_Hold_Count();

// The idle pass of the jobs: each time the application's event loop has handled its waiting events
// and is about to wait for more, one step runs (Run_Background_Job) unless the left mouse button
// is held (a step that raises leaves its job queued and writes an error line to the message log);
// while jobs stay queued and are not held, the loop is woken again at once, so that the
// next step follows the events that came meanwhile. Nothing without an application; installing
// twice changes nothing.
void Install_Background_Job_Idle_Pass();
void Remove_Background_Job_Idle_Pass();
// One step of that pass without the look at the mouse button (the main window's idle pass, which
// looks at the held inputs itself, runs it): the step's failure goes to the message log, and
// the loop is woken again while jobs stay queued and are not held. Never inside itself.
void Run_Background_Job_Idle_Step();

// Whether a repaint waits for a window, asked before each step (a step never runs while one
// waits): by default the toolkit's waiting repaint requests, which are delivered at that moment,
// so that the step follows on the next idle pass; tests register their own (nullptr: the
// toolkit's again). Answers the one registered before.
using TPaint_Pending_Test = bool (*)();
TPaint_Pending_Test Set_Paint_Pending_Test(TPaint_Pending_Test test);
// What Check_Terminated does to let pending events in (registered by tests to act as an event
// that arrives during a step; nullptr: the application's own event handling). Answers the one
// registered before.
using TPending_Events_Handler = std::function<void()>;
TPending_Events_Handler Set_Pending_Events_Handler(TPending_Events_Handler handler);

// One truth value per reference-work category, in the order of the category list: whether the
// current pane's passage has Pathmarks, respectively cross references, in that category. The
// pane framework clears both when the current pane changes; the Pathmark job fills the first,
// the cross-reference job the second.
foundation::TBoolean_List& Pathmark_Category_Hits();
foundation::TBoolean_List& Cross_Reference_Category_Hits();

}  // namespace app_core
