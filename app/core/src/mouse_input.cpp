/*
 * Discards mouse input already waiting in the event queue while other events pass. A filter on the
 * application object swallows it until a queued call, posted behind the waiting events, counts the
 * purge as finished.
 */
#include "app_core/mouse_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace app_core {

namespace {

bool is_mouse_input(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

// Swallows mouse input until the end marker it posted behind the queued events comes back.
class Tmouse_purge final : public QObject {
 public:
  // End markers still queued: one per purge.
  int pending = 0;

  bool eventFilter(QObject*, QEvent* event) override { return pending > 0 && is_mouse_input(event->type()); }
};

Tmouse_purge* purge() {
  static Tmouse_purge* filter = nullptr;
  if (!filter && QCoreApplication::instance()) {
    filter = new Tmouse_purge;
    // Qt needs the filter in the application's thread, and the first call may come from another
    // one. The queued end marker runs in that thread too.
    filter->moveToThread(QCoreApplication::instance()->thread());
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
      delete filter;
      filter = nullptr;
    });
  }
  return filter;
}

}  // namespace

void Purge_Mouse_Input() {
  Tmouse_purge* filter = purge();
  if (!filter) return;
  // Overlapping purges share one installation: two calls raise pending to 2, the first marker
  // lowers it to 1, and the second removes the filter.
  if (filter->pending == 0) QCoreApplication::instance()->installEventFilter(filter);
  ++filter->pending;
  QMetaObject::invokeMethod(
      filter,
      [filter] {
        if (--filter->pending == 0) QCoreApplication::instance()->removeEventFilter(filter);
      },
      Qt::QueuedConnection);
}

bool Mouse_Purge_Pending() {
  Tmouse_purge* filter = purge();
  return filter && filter->pending > 0;
}

}  // namespace app_core
