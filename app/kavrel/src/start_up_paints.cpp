/*
 * Watches the application's events for paints inside one window, child widgets included, and
 * traces two start-up steps: the first paint, and the first paint after Start_Up_Work_Done, when
 * the filter removes itself.
 */
#include "app_kavrel/start_up_paints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "foundation/start_up_trace.h"

namespace kavrel {

TStart_Up_Paints::TStart_Up_Paints(const QWidget* window) : window_(window) {
  QCoreApplication::instance()->installEventFilter(this);
}

void TStart_Up_Paints::Start_Up_Work_Done() { work_done_ = true; }

bool TStart_Up_Paints::eventFilter(QObject* object, QEvent* event) {
  if (event->type() != QEvent::Paint || !object->isWidgetType() || static_cast<QWidget*>(object)->window() != window_)
    return false;
  if (!painted_) {
    painted_ = true;
    foundation::Trace_Start_Up_Step("main window painted");
  }
  // If the work is done before the first paint, that one paint writes both steps.
  if (work_done_) {
    foundation::Trace_Start_Up_Step("painted after the start-up work");
    QCoreApplication::instance()->removeEventFilter(this);
  }
  return false;
}

}  // namespace kavrel
