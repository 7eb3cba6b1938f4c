/*
 * A dialog for entering a link's text and address, with OK enabled only while at least one field
 * holds something. The caller fills it with Start, runs it, and reads both fields after it was
 * accepted; as Start overwrites both, one form can serve many times.
 */
#include "app_dialogs/edit_link_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {
QString message(const std::string& text) { return platform::ui::toolkit_text(text); }
}  // namespace

TEdit_Link_Form::TEdit_Link_Form(QWidget* parent) : QDialog(parent) {
  setObjectName("Edit_Link_Dialog");
  setWindowTitle(message(foundation::Msg_Edit_Link_1533()));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  Link_Text = new QLineEdit(this);
  Link_Text->setObjectName("Link_Text");
  URL = new QLineEdit(this);
  URL->setObjectName("URL");
  fields->addWidget(new QLabel(message(foundation::Msg_Link_Text_1534()), this), 0, 0);
  fields->addWidget(Link_Text, 0, 1);
  fields->addWidget(new QLabel(message(foundation::Msg_URL_1535()), this), 1, 0);
  fields->addWidget(URL, 1, 1);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  OK_Button = new QPushButton(message(foundation::Msg_OK_145()), this);
  Cancel_Button = new QPushButton(message(foundation::Msg_Cancel_128()), this);
  Help_Button = new QPushButton(message(foundation::Msg_Help_138()), this);
  OK_Button->setDefault(true);
  // The button panel's width is spread evenly over its buttons.
  for (QPushButton* button : {OK_Button, Cancel_Button, Help_Button}) buttons->addWidget(button, 1);
  layout->addLayout(buttons);
  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  connect(Link_Text, &QLineEdit::textChanged, this, [this] { update_ok(); });
  connect(URL, &QLineEdit::textChanged, this, [this] { update_ok(); });
  // Both fields start empty and no change signal has fired yet, so the button's first state is set
  // by hand.
  OK_Button->setEnabled(false);
}

void TEdit_Link_Form::Start(const QString& text, const QString& address) {
  Link_Text->setText(text);
  URL->setText(address);
  // QLineEdit sends textChanged only when the text differs, so refilling with the same values
  // would not reach update_ok through the signals.
  update_ok();
  Link_Text->setFocus();
}

// The joined text is empty only when both fields are. A blank counts as content, so a single space
// enables OK.
void TEdit_Link_Form::update_ok() { OK_Button->setEnabled(!(Link_Text->text() + URL->text()).isEmpty()); }

}  // namespace app_dialogs
