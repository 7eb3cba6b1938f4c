// The Find dialog; the search itself belongs to the main window.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs.h"

namespace optedit {

TFind_Dialog::TFind_Dialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Find");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Find what:"));
  Search_Text = new QLineEdit;
  layout->addWidget(Search_Text);

  auto* groups = new QHBoxLayout;
  auto* look_at = new QGroupBox("Look at");
  auto* look_column = new QVBoxLayout(look_at);
  Keys = new QCheckBox("Keys");
  Values = new QCheckBox("Values");
  Data = new QCheckBox("Data");
  for (QCheckBox* b : {Keys, Values, Data}) {
    b->setChecked(true);
    look_column->addWidget(b);
  }
  auto* options = new QGroupBox("Search options");
  auto* option_column = new QVBoxLayout(options);
  Whole_String = new QCheckBox("Match whole string");
  Case_Sensitive = new QCheckBox("Case sensitive");
  option_column->addWidget(Whole_String);
  option_column->addWidget(Case_Sensitive);
  groups->addWidget(look_at);
  groups->addWidget(options);
  layout->addLayout(groups);

  auto* buttons = new QHBoxLayout;
  OK_Button = new QPushButton("OK");
  auto* cancel = new QPushButton("Cancel");
  auto* help = new QPushButton("Help");
  help->setEnabled(false);
  OK_Button->setDefault(true);
  OK_Button->setEnabled(false);
  buttons->addStretch();
  for (QPushButton* b : {OK_Button, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Search_Text, &QLineEdit::textChanged, this,
          [this](const QString& text) { OK_Button->setEnabled(!text.isEmpty()); });
}

}  // namespace optedit
