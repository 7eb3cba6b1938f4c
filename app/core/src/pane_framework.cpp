#include "app_core/pane_framework.h"

#include <QDialog>
#include <QToolBar>
#include <QWidget>

namespace app_core {

namespace {
TPane_Framework* framework_ = nullptr;
}  // namespace

TControl_Role Control_Role_Of(const QWidget* control) {
  if (!control) return TControl_Role::Other;
  if (const auto* face = dynamic_cast<const TControl_Role_Face*>(control)) return face->Control_Role();
  if (qobject_cast<const QDialog*>(control)) return TControl_Role::Dialog;
  if (qobject_cast<const QToolBar*>(control)) return TControl_Role::Toolbar;
  return TControl_Role::Other;
}

TPane_Face* Pane_Face_Of(const QWidget* control) {
  return control ? dynamic_cast<TPane_Face*>(const_cast<QWidget*>(control)) : nullptr;
}

TDocument_Window_Face* Document_Window_Face_Of(const QWidget* control) {
  return control ? dynamic_cast<TDocument_Window_Face*>(const_cast<QWidget*>(control)) : nullptr;
}

bool Is_Pane(const QWidget* control) { return Pane_Face_Of(control) != nullptr; }

bool Is_Document_Window(const QWidget* control) { return Document_Window_Face_Of(control) != nullptr; }

QWidget* TPane_Framework::Open_Document_Window(int32_t, const std::string& caption, int32_t) {
  return Add_Window_Page(nullptr, caption, true);
}

TPane_Framework* Set_Pane_Framework(TPane_Framework* framework) {
  TPane_Framework* before = framework_;
  framework_ = framework;
  return before;
}

TPane_Framework& Pane_Framework() {
  if (!framework_) throw ENo_Pane_Framework();
  return *framework_;
}

}  // namespace app_core
