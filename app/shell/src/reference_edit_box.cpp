// TVLDR_Reference_Edit_Box.
#include "app_shell/reference_edit_box.h"

#include <QAction>
#include <QEvent>

#include "platform/cp1252.h"

namespace app_shell {

namespace {

void enable_all(const std::vector<QObject*>& controls, bool enabled) {
  for (QObject* control : controls) {
    if (auto* widget = qobject_cast<QWidget*>(control))
      widget->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(control))
      action->setEnabled(enabled);
  }
}

}  // namespace

TVLDR_Reference_Edit_Box::TVLDR_Reference_Edit_Box(QWidget* owner) : TVLDR_Reference_Edit(owner) {
  edit_ = new QLineEdit(this);
  Add_Part(edit_, 1);
  edit_->installEventFilter(this);
  // Enter ends a reference the user typed.
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    Take_Typed_Text();
    if (On_Change) On_Change();
  });
}

std::string TVLDR_Reference_Edit_Box::Box_Text() const {
  return platform::utf8_to_cp1252(edit_->text().toStdString());
}

void TVLDR_Reference_Edit_Box::Set_Box_Text(const std::string& text) {
  edit_->setText(QString::fromStdString(platform::cp1252_to_utf8(text)));
}

void TVLDR_Reference_Edit_Box::Set_Box_Enabled(bool enabled) {
  setEnabled(enabled);
  enable_all(Linked_Items(), enabled);
}

void TVLDR_Reference_Edit_Box::Enable_Next_Controls(bool enabled) {
  next_enabled_ = enabled;
  enable_all(Next_Controls(), enabled);
}

void TVLDR_Reference_Edit_Box::Enable_Previous_Controls(bool enabled) {
  previous_enabled_ = enabled;
  enable_all(Previous_Controls(), enabled);
}

bool TVLDR_Reference_Edit_Box::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusIn && On_Focus) On_Focus();
  return TVLDR_Reference_Edit::eventFilter(watched, event);
}

}  // namespace app_shell
