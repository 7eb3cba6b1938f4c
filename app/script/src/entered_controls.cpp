#include "app_script/entered_controls.h"

#include <QPointer>
#include <vector>

#include "app_core/program_flags.h"
#include "app_display/control_routines.h"
#include "app_display/program_message_delivery.h"
#include "app_script/control_retirement.h"
#include "app_script/execute_script.h"

namespace app_script {

namespace {

QPointer<QWidget> entered_;
bool moving_ = false;
QPointer<QWidget> pending_;
// Set while a walk waits for a request made during it.
bool pending_asked_ = false;

// Clears the moving mark when a walk ends, on every path.
class Tmoving {
 public:
  Tmoving() { moving_ = true; }
  ~Tmoving() { moving_ = false; }
  Tmoving(const Tmoving&) = delete;
  Tmoving& operator=(const Tmoving&) = delete;
};

void send(QWidget* control, int32_t message) { display::Perform_Program_Message(control, message, 0, 0); }

// Sends Exit and swallows what the handler raises.
void send_exit_quietly(QWidget* control) {
  if (display::Is_Destroying(control)) return;
  try {
    send(control, VLDR_MESSAGE_EXIT);
  } catch (...) {
  }
}

}  // namespace

QWidget* Entered_Control() { return entered_.data(); }

bool Is_Inside(const QWidget* c, const QWidget* x) {
  for (const QWidget* w = x; w; w = w->parentWidget())
    if (w == c) return true;
  return false;
}

void Enter_Control(QWidget* target) {
  if (target == entered_.data() || Script_Execution_Depth() > 0 || app_core::Modal_Dialog_Active ||
      app_core::Shutting_Down)
    return;
  if (moving_) {
    pending_ = target;
    pending_asked_ = true;
    return;
  }
  QPointer<QWidget> next;
  {
    Tmoving moving;
    // Leaving: up to the common ancestor, innermost first.
    while (entered_ && !Is_Inside(entered_.data(), target)) {
      pending_asked_ = false;
      QWidget* leaving = entered_.data();
      QWidget* parent = leaving->parentWidget();
      send(leaving, VLDR_MESSAGE_EXIT);
      entered_ = parent;
      if (pending_asked_) {
        next = pending_;
        break;
      }
    }
    if (!pending_asked_) {
      // Entering: from below the entered control down to the target, outermost first.
      std::vector<QPointer<QWidget>> path;
      for (QWidget* w = target; w && w != entered_.data(); w = w->parentWidget()) path.emplace_back(w);
      for (auto step = path.rbegin(); step != path.rend(); ++step) {
        if (!*step) break;
        pending_asked_ = false;
        send(step->data(), VLDR_MESSAGE_ENTER);
        entered_ = *step;
        if (pending_asked_) {
          next = pending_;
          break;
        }
      }
    }
  }
  if (pending_asked_) {
    pending_asked_ = false;
    pending_ = nullptr;
    if (next) Enter_Control(next.data());
  }
}

void Leave_Removed_Control(QWidget* control) {
  if (!entered_) return;
  if (app_core::Shutting_Down) {
    entered_ = nullptr;
    return;
  }
  if (!Is_Inside(control, entered_.data())) return;
  while (entered_ && entered_.data() != control) {
    QWidget* leaving = entered_.data();
    QWidget* parent = leaving->parentWidget();
    send_exit_quietly(leaving);
    entered_ = parent;
  }
  send_exit_quietly(control);
  entered_ = control->parentWidget();
  // Without a focus destination the keyboard would be left with nowhere to go when the program is
  // next idle: the parent the path now ends at takes it.
  if (entered_ && Current_Control() == nullptr) Set_Focus_Destination(entered_.data());
}

}  // namespace app_script
