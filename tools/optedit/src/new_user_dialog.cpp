// The New User dialog.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs.h"

namespace optedit {

TNew_User_Dialog::TNew_User_Dialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New User");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("User Name:"));
  User_Name = new QLineEdit;
  layout->addWidget(User_Name);
  Create_File = new QCheckBox("Create user VAK file");
  layout->addWidget(Create_File);
  Path_Box = new QGroupBox("User VAK file path");
  auto* path_row = new QHBoxLayout(Path_Box);
  VAK_Path = new QLineEdit;
  path_row->addWidget(VAK_Path);
  Path_Box->setEnabled(false);  // greyed until the box is ticked
  layout->addWidget(Path_Box);

  auto* buttons = new QHBoxLayout;
  OK_Button = new QPushButton("OK");
  auto* cancel = new QPushButton("Cancel");
  OK_Button->setDefault(true);
  OK_Button->setEnabled(false);
  buttons->addStretch();
  buttons->addWidget(OK_Button);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(User_Name, &QLineEdit::textChanged, this, [this] { Check_OK(); });
  connect(VAK_Path, &QLineEdit::textChanged, this, [this] { Check_OK(); });
  connect(Create_File, &QCheckBox::toggled, this, [this](bool on) {
    Path_Box->setEnabled(on);
    Check_OK();
  });
}

void TNew_User_Dialog::Clear() {
  User_Name->clear();
  VAK_Path->clear();
  Check_OK();
}

void TNew_User_Dialog::Check_OK() {
  OK_Button->setEnabled(!User_Name->text().isEmpty() &&
                        (!Create_File->isChecked() || !VAK_Path->text().isEmpty()));
}

}  // namespace optedit
