// The kinds of child pane made from the pane shell's parts, and the focus handed back as a pane
// is hidden.
#include <QApplication>
#include <QPointer>

#include "app_core/focus.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"

namespace app_script {

namespace {

constexpr const char* WORK_CHILD_CAPTION = "Gen 1:1";
// The combination pane's template category.
constexpr int32_t COMBINATION_PANE_CATEGORY = -23;

}  // namespace

// Every pane that the focus enters from outside remembers the control of its window that had it,
// so that the focus can go back there when the pane is hidden.
void TVLDR_Control::Follow_Focus_Changes() {
  static bool following = false;
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (following || !application) return;
  following = true;
  QObject::connect(application, &QApplication::focusChanged, application, [](QWidget* old, QWidget* now) {
    if (!old || !now) return;
    for (QWidget* up = now; up; up = up->parentWidget()) {
      auto* pane = dynamic_cast<TVLDR_Control*>(up);
      if (!pane || pane == old || pane->isAncestorOf(old)) continue;
      if (old->window() != pane->window()) continue;
      pane->Remember_Focus(old);
    }
  });
}

void TVLDR_Control::Remember_Focus(QWidget* control) {
  if (control == &Caption()) return;
  remembered_focus_ = control;
}

TVLDR_Control* TVLDR_Control::Add_Work_Child(int32_t work, bool combination) {
  if (!combination) return Add_Editor_Child(work, WORK_CHILD_CAPTION);
  // A combination pane, built at once by its template; none while that template is not there.
  if (!Has_Registered_Executor(COMBINATION_PANE_CATEGORY)) return nullptr;
  TVLDR_Control* child = Add_Child_Pane(work, false, true);
  TScript_Cell cell = No_Argument;
  Execute_Script(COMBINATION_PANE_CATEGORY, Script_Init, child, cell);
  return child;
}

TVLDR_Control* TVLDR_Control::Add_Bible_Child(int32_t work, bool caption_shown, bool border) {
  TVLDR_Control* child = Add_Child_Pane(work, caption_shown, border);
  if (child && Has_Pane_Builders()) Pane_Builders().Build_Bible_Pane(child);
  return child;
}

TVLDR_Control* TVLDR_Control::Add_List_Child(int32_t work, bool caption_shown) {
  QWidget* list = Pane_Shell().Create_List_Box(nullptr);
  if (!list) return nullptr;
  TVLDR_Control* child = Add_Child_Pane(work, caption_shown, false);
  list->setEnabled(true);
  list->setFocusPolicy(Qt::StrongFocus);
  child->Insert_Content(list);
  return child;
}

void TVLDR_Control::Visible_Changing() {
  if (Flags & PANE_DESTROYING) return;
  QWidget* focused = QApplication::focusWidget();
  QWidget* back = remembered_focus_;
  if (!focused || !(focused == this || isAncestorOf(focused))) return;
  if (!back || back == this || isAncestorOf(back) || !app_core::Can_Focus(back)) return;
  if (QApplication::activeModalWidget()) return;
  back->setFocus();
}

}  // namespace app_script
