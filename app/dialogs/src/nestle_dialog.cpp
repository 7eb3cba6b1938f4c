/*
 * Shows a modal notice about one reference and reports whether its check box was ticked when it
 * closed. Show_Nestle_Notice builds the dialog on the stack for each call, so none of its state
 * outlives the answer. A function set beforehand takes the dialog's place entirely, and then no
 * widget is made.
 */
#include "app_dialogs/nestle_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_core/main_window.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// Built at first use, so setting it does not depend on the order in which statics are constructed.
// While it is empty the real dialog is shown.
std::function<bool(const std::string&)>& answer() {
  static std::function<bool(const std::string&)> kept;
  return kept;
}

}  // namespace

TNestle_Dialog::TNestle_Dialog(const std::string& reference, QWidget* parent) : TDialog(parent) {
  using platform::ui::toolkit_text;
  setObjectName("Nestle_Dialog");
  setWindowTitle(toolkit_text(foundation::Msg_INFORMATION_196()));
  std::string text = foundation::Msg_Because_The_Oldest_Manuscripts_Do_376();
  // Only the first '$' gives way to the reference; a text without one stays as it is. "See $."
  // with "John 3:16" becomes "See John 3:16."
  if (const size_t at = text.find('$'); at != std::string::npos) text.replace(at, 1, reference);
  auto* layout = new QVBoxLayout(this);
  Nestle_Message = new QLabel(toolkit_text(text), this);
  Nestle_Message->setObjectName("Nestle_Message");
  Nestle_Message->setWordWrap(true);
  layout->addWidget(Nestle_Message);
  Dont_Show_Again = new QCheckBox(toolkit_text(foundation::Msg_Dont_Show_This_Message_Again_272()), this);
  Dont_Show_Again->setObjectName("Dont_Show_Again");
  layout->addWidget(Dont_Show_Again);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OK_Button = new QPushButton(toolkit_text(foundation::Msg_OK_145()), this);
  OK_Button->setObjectName("OK_Button");
  OK_Button->setDefault(true);
  Help_Button = new QPushButton(toolkit_text(foundation::Msg_Help_138()), this);
  Help_Button->setObjectName("Help_Button");
  buttons->addWidget(OK_Button);
  buttons->addWidget(Help_Button);
  layout->addLayout(buttons);
  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
}

// The tick is read however the dialog was closed, since the result of Show_Modal is not looked at.
bool Show_Nestle_Notice(const std::string& reference) {
  if (answer()) return answer()(reference);
  TNestle_Dialog dialog(reference, app_core::Main_Window());
  dialog.Show_Modal();
  return dialog.Dont_Show_Again->isChecked();
}

// Setting an empty function brings the dialog back.
void Set_Nestle_Notice_Answer(std::function<bool(const std::string&)> set) { answer() = std::move(set); }

}  // namespace app_dialogs
