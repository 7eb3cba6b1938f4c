#include "app_core/control_tree.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "app_core/main_window.h"
#include "app_core/pane_framework.h"

namespace app_core {

namespace {

QWidget* first_child_control(const QWidget* control) {
  for (QObject* child : control->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) return widget;
  return nullptr;
}

bool is_window_or_panel(const QWidget* control) {
  const TControl_Role role = Control_Role_Of(control);
  return role == TControl_Role::Document_Window || role == TControl_Role::Resizable_Panel;
}

}  // namespace

QWidget* Parent_Of_Control(const QWidget* control) {
  if (!control) return nullptr;
  if (QWidget* parent = control->parentWidget()) return parent;
  // A form of its own: the form whose window it is shown for.
  const QWindow* handle = control->windowHandle();
  const QWindow* owner = handle ? handle->transientParent() : nullptr;
  if (!owner) return nullptr;
  for (QWidget* form : QApplication::topLevelWidgets())
    if (form->windowHandle() == owner) return form;
  return nullptr;
}

QWidget* Find_Owner_Window(const QWidget* control) {
  for (QWidget* c = const_cast<QWidget*>(control); c; c = Parent_Of_Control(c))
    if (Is_Document_Window(c)) return c;
  return nullptr;
}

bool Is_Window_Level_Control(const QWidget* control) {
  if (!control) return true;
  if (is_window_or_panel(control)) return true;
  const QWidget* parent = control->parentWidget();
  if (parent && is_window_or_panel(parent)) return true;
  if (Control_Role_Of(control) == TControl_Role::Tab_Sheet && parent) {
    const QWidget* grandparent = parent->parentWidget();
    const QWidget* great = grandparent ? grandparent->parentWidget() : nullptr;
    return Is_Pane(grandparent) && great && great == Main_Window();
  }
  return false;
}

bool Stands_In_Window(const QWidget* pane) {
  if (!pane) return false;
  if (Is_Document_Window(pane->parentWidget())) return true;
  const TDocument_Window_Face* window = Document_Window_Face_Of(Find_Owner_Window(pane));
  return window && window->Content_Pane() == pane;
}

void Set_Window_Caption(QWidget* control, const std::string& text) {
  if (!control) return;
  if (TDocument_Window_Face* window = Document_Window_Face_Of(control)) {
    window->Set_Window_Caption(text);
    return;
  }
  QWidget* pane = Is_Pane(control) ? control : first_child_control(control);
  if (TPane_Face* face = Pane_Face_Of(pane)) face->Set_Pane_Caption(text);
}

QWidget* Window_Content_Control(const QWidget* window) {
  if (!window) return nullptr;
  if (const TDocument_Window_Face* face = Document_Window_Face_Of(window)) return face->Content_Pane();
  return first_child_control(window);
}

QWidget* Parent_Pane(const QWidget* pane) {
  if (!pane) return nullptr;
  for (QWidget* c = pane->parentWidget(); c; c = c->parentWidget())
    if (Is_Pane(c)) return c;
  return nullptr;
}

}  // namespace app_core
