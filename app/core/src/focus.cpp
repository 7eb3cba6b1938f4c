#include "app_core/focus.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace app_core {

namespace {

// Destroyed controls leave the list by themselves (their pointers become null).
std::vector<QPointer<QWidget>>& barred() {
  static std::vector<QPointer<QWidget>> controls;
  return controls;
}

}  // namespace

bool Can_Focus_Control(const QWidget* control) {
  if (!control) return false;
  const QWidget* form = control->window();
  if (!form || form->isHidden() || !form->isEnabled()) return false;
  return control->isEnabled() && control->isVisibleTo(form);
}

bool Can_Focus(const QWidget* control) { return Can_Focus_Control(control) && !Is_Barred_Control(control); }

void Bar_Control(QWidget* control) {
  if (!control || Is_Barred_Control(control)) return;
  auto& list = barred();
  std::erase_if(list, [](const QPointer<QWidget>& p) { return p.isNull(); });
  list.emplace_back(control);
}

bool Is_Barred_Control(const QWidget* control) {
  if (!control) return false;
  const auto& list = barred();
  return std::any_of(list.begin(), list.end(), [control](const QPointer<QWidget>& p) { return p.data() == control; });
}

}  // namespace app_core
