/*
 * Keeps the active pane with a value supplied by its caller, and the last active form. Outside
 * direct mode, activating a pane records it and then calls the face of the pane it replaces, with
 * that pane's own old value. The QPointers read as null once their widget is destroyed.
 */
#include "app_core/active_pane.h"

#include <QPointer>
#include <QWidget>

#include "app_core/pane_framework.h"

namespace app_core {

namespace {

QPointer<QWidget> active_pane;
intptr_t active_value = 0;
bool activation_guard = false;
bool activation_direct = false;
QPointer<QWidget> last_active_form;

}  // namespace

QWidget* Active_Pane() { return active_pane.data(); }
intptr_t Active_Pane_Value() { return active_value; }

void Set_Active_Pane(QWidget* pane, intptr_t value) {
  if (activation_guard) return;
  activation_guard = true;
  // Clears the flag on an exception from Activate too; otherwise later calls would be ignored.
  struct Tguard {
    ~Tguard() { activation_guard = false; }
  } release;
  QWidget* before = active_pane.data();
  const intptr_t before_value = active_value;
  // The new pane is stored before the old one's face runs, so Active_Pane() called from there
  // answers the new pane.
  active_pane = pane;
  active_value = value;
  if (before && before != pane)
    if (TPane_Face* face = Pane_Face_Of(before)) face->Activate(before_value);
}

void Set_Pane_Activation_Direct(bool direct) { activation_direct = direct; }

void Activate_Pane(QWidget* pane, intptr_t value) {
  if (activation_direct) {
    if (TPane_Face* face = Pane_Face_Of(pane)) face->Activate(value);
    return;
  }
  Set_Active_Pane(pane, value);
}

void Forget_Active_Pane(const QWidget* control) {
  if (control && active_pane.data() == control) active_pane = nullptr;
}

QWidget* Last_Active_Form() { return last_active_form.data(); }
void Set_Last_Active_Form(QWidget* form) { last_active_form = form; }

void Forget_Active_Form(const QWidget* form) {
  if (form && last_active_form.data() == form) last_active_form = nullptr;
}

}  // namespace app_core
