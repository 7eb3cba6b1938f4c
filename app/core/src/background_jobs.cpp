#include "app_core/background_jobs.h"

#include "app_core/application_errors.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>

namespace app_core {

namespace {

TPaint_Pending_Test paint_pending_test = nullptr;
TPending_Events_Handler pending_events_handler;

// Counts the repaint requests and paints delivered while it watches the application.
class Tpaint_watch final : public QObject {
 public:
  int Delivered = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) ++Delivered;
    return false;
  }
};

// Whether a window waited for its repaint: the toolkit posts a window's repaint as an update
// request, and those waiting are delivered here, so the paint has gone first when this answers
// true.
bool Toolkit_Paint_Pending() {
  QCoreApplication* application = QCoreApplication::instance();
  if (qobject_cast<QGuiApplication*>(application) == nullptr) return false;
  Tpaint_watch watch;
  application->installEventFilter(&watch);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  application->removeEventFilter(&watch);
  return watch.Delivered > 0;
}

bool Paint_Pending() { return paint_pending_test ? paint_pending_test() : Toolkit_Paint_Pending(); }

QMetaObject::Connection idle_connection;
bool in_idle_pass = false;

void Idle_Pass() {
  if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
  Run_Background_Job_Idle_Step();
}

}  // namespace

TFake_Thread::TFake_Thread(uint8_t priority) : priority_(priority) { Thread_Manager().Add_Job(this); }

TFake_Thread::~TFake_Thread() { Thread_Manager().Remove_Job(this); }

void TFake_Thread::Release(TFake_Thread* job) {
  if (!job) return;
  if (Thread_Manager().Running() == job) {
    job->On_Step = nullptr;
    job->Finished = true;
    job->Terminated = true;
    return;
  }
  delete job;
}

bool TFake_Thread::Check_Terminated() {
  if (pending_events_handler)
    pending_events_handler();
  else if (QCoreApplication::instance())
    QCoreApplication::processEvents();
  return Terminated;
}

TThread_Manager::~TThread_Manager() { Release_All(); }

void TThread_Manager::Add_Job(TFake_Thread* job) {
  auto at = std::find_if(jobs_.begin(), jobs_.end(),
                         [job](const TFake_Thread* queued) { return queued->Priority() >= job->Priority(); });
  jobs_.insert(at, job);
}

void TThread_Manager::Remove_Job(TFake_Thread* job) {
  auto at = std::find(jobs_.begin(), jobs_.end(), job);
  if (at != jobs_.end()) jobs_.erase(at);
  if (running_ == job) running_ = nullptr;
}

bool TThread_Manager::Run_One_Step() {
  if (running_ || Hold) return false;
  if (jobs_.empty()) return true;
  // Painting goes first: the job waits for the next idle pass.
  if (Paint_Pending()) return false;
  TFake_Thread* job = jobs_.back();
  running_ = job;
  try {
    job->Step();
  } catch (...) {
    running_ = nullptr;
    // A job released during the step was promised to go once the step returned.
    if (job->Terminated) delete job;
    throw;
  }
  const bool finished = job->Finished;
  if (job->On_Step) job->On_Step(*job);
  running_ = nullptr;
  if (finished) delete job;
  return false;
}

void TThread_Manager::Release_All() {
  running_ = nullptr;
  while (!jobs_.empty()) TFake_Thread::Release(jobs_.back());
}

TThread_Manager& Thread_Manager() {
  static TThread_Manager manager;
  return manager;
}

bool Run_Background_Job() { return Thread_Manager().Run_One_Step(); }

void Run_Background_Job_Idle_Step() {
  if (in_idle_pass) return;
  in_idle_pass = true;
  // A step may handle events itself; the loop blocks again inside it: no nested pass.
  struct Tleave {
    ~Tleave() { in_idle_pass = false; }
  } leave;
  try {
    Run_Background_Job();
  } catch (const std::exception& error) {
    // The job stays queued; the failure goes to the message log, as nothing called the pass.
    Log_Error(std::string("Background job: ") + error.what());
  }
  TThread_Manager& manager = Thread_Manager();
  if (!manager.Jobs().empty() && !manager.Hold && QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), [] {});
}

void Install_Background_Job_Idle_Pass() {
  if (idle_connection) return;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return;
  idle_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &Idle_Pass);
}

void Remove_Background_Job_Idle_Pass() {
  if (idle_connection) QObject::disconnect(idle_connection);
  idle_connection = {};
}

void Suspend_Background_Jobs() { Thread_Manager().Hold = true; }

void Resume_Background_Jobs() { Thread_Manager().Hold = false; }

namespace {
int32_t job_hold_count = 0;
}  // namespace

void Hold_Background_Jobs() {
  if (job_hold_count++ == 0) Suspend_Background_Jobs();
}

void Release_Background_Jobs() {
  if (job_hold_count == 0) return;
  if (--job_hold_count == 0) Resume_Background_Jobs();
}

int32_t Background_Job_Hold_Count() { return job_hold_count; }

TPaint_Pending_Test Set_Paint_Pending_Test(TPaint_Pending_Test test) {
  TPaint_Pending_Test before = paint_pending_test;
  paint_pending_test = test;
  return before;
}

TPending_Events_Handler Set_Pending_Events_Handler(TPending_Events_Handler handler) {
  TPending_Events_Handler before = std::move(pending_events_handler);
  pending_events_handler = std::move(handler);
  return before;
}

foundation::TBoolean_List& Pathmark_Category_Hits() {
  static foundation::TBoolean_List hits;
  return hits;
}

foundation::TBoolean_List& Cross_Reference_Category_Hits() {
  static foundation::TBoolean_List hits;
  return hits;
}

}  // namespace app_core
