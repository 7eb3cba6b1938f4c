#include "app_core/pane_freeze.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace app_core {

namespace {

struct Tfreeze {
  QPointer<QWidget> holder;  // Locked_Pane
  // The control that asked for the freeze: its window can be a parent's (a control not shown yet
  // has none of its own), and it lets go by itself as well.
  QPointer<QWidget> requester;
  QPointer<QWidget> frozen;  // the window whose repainting is stopped
  bool release_pending = false;
  bool suppressed = false;
};

Tfreeze& freeze() {
  static Tfreeze state;
  return state;
}

bool has_window(const QWidget* control) { return control->testAttribute(Qt::WA_WState_Created); }

QWidget* windowed_control(QWidget* control) {
  for (QWidget* c = control; c; c = c->parentWidget())
    if (has_window(c)) return c;
  return nullptr;
}

void thaw(QWidget* window) {
  if (window) window->setUpdatesEnabled(true);
}

}  // namespace

QWidget* Locked_Pane() { return freeze().holder.data(); }
bool Freeze_Release_Pending() { return freeze().release_pending; }
void Set_Freeze_Suppressed(bool suppressed) { freeze().suppressed = suppressed; }
bool Freeze_Suppressed() { return freeze().suppressed; }

void Lock_Pane_Updates(QWidget* control) {
  Tfreeze& f = freeze();
  if (f.suppressed) return;
  QWidget* window = windowed_control(control);
  if (!window) return;
  if (f.holder && (window == f.holder || f.holder->isAncestorOf(window))) return;
  // One window at a time: a window frozen before (held or waiting for the idle pass) is let go.
  if (f.frozen && f.frozen != window) thaw(f.frozen);
  window->setUpdatesEnabled(false);
  f.frozen = window;
  f.holder = window;
  f.requester = control;
  f.release_pending = false;
}

QWidget* Unlock_Pane_Updates(QWidget* control) {
  Tfreeze& f = freeze();
  if (!control || (control != f.holder.data() && control != f.requester.data())) return control;
  f.holder = nullptr;
  f.requester = nullptr;
  f.release_pending = true;
  // The idle pass: once the events waiting now are handled, the window repaints again. Without it
  // a window would stay unpainted until something else lifted the freeze.
  if (QCoreApplication::instance()) QTimer::singleShot(0, QCoreApplication::instance(), [] { Lift_Pending_Freeze(); });
  return nullptr;
}

void Lift_Pending_Freeze() {
  Tfreeze& f = freeze();
  if (!f.release_pending) return;
  f.release_pending = false;
  thaw(f.frozen);
  f.frozen = nullptr;
}

}  // namespace app_core
