#include "app_script/control_retirement.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>
#include <vector>

#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/handler_depth.h"
#include "app_script/dispatcher.h"
#include "app_script/entered_controls.h"
#include "app_script/script_control.h"

namespace app_script {

namespace {

std::vector<QPointer<QWidget>> retired;
bool free_queued = false;

void queue_free() {
  if (free_queued || !QCoreApplication::instance()) return;
  free_queued = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { Free_Retired_Controls(); }, Qt::QueuedConnection);
}

}  // namespace

QWidget* Current_Control() { return app_core::Current_Control(); }

std::string Focus_Description(const QWidget* control) { return app_core::Focus_Description(control); }

void Set_Focus_Destination(QWidget* control) { app_core::Set_Focus_Destination(control); }

void Forget_Control(QWidget* control) {
  if (!control) return;
  Leave_Removed_Control(control);
  if (Current_Control() == control) Set_Focus_Destination(nullptr);
  if (Dispatcher_Exists()) Dispatcher().Remove_Links(control);
}

void Retire_Control(QWidget* control) {
  if (!control) return;
  app_core::Bar_Control(control);
  Forget_Control(control);
  control->hide();
  retired.emplace_back(control);
  queue_free();
}

int Retired_Control_Count() {
  int count = 0;
  for (const QPointer<QWidget>& control : retired)
    if (control) ++count;
  return count;
}

void Free_Retired_Controls() {
  free_queued = false;
  // A handler that let events in may still hold a control of the list: the frees wait for the
  // outermost handler (the main window's idle pass frees them then).
  if (app_core::Handler_Depth() > 1) return;
  while (!retired.empty()) {
    QPointer<QWidget> control = retired.front();
    std::erase_if(retired, [&](const QPointer<QWidget>& other) { return other.data() == control.data(); });
    if (!control) continue;
    Forget_Control(control);
    try {
      control->setParent(nullptr);
      if (dynamic_cast<TScript_Control*>(control.data()))
        TScript_Control::Discard_Control(control);
      else
        delete control.data();
    } catch (...) {
      // One control that fails to go must not keep the others.
    }
  }
}

}  // namespace app_script
