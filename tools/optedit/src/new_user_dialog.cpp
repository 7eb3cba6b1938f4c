// The New User dialog.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_parts.h"
#include "dialogs.h"

namespace optedit {

// Builds a form that asks for a user name and, when a box is ticked, for a file path. The edits
// and the box all report to Check_OK, which sets whether OK can be pressed; the box also greys or
// enables the path group.
TNew_User_Dialog::TNew_User_Dialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New User");
  auto* layout = new QVBoxLayout(this);
  User_Name = Add_Labelled_Edit(layout, "User Name:");
  Create_File = new QCheckBox("Create user VAK file");
  layout->addWidget(Create_File);
  Path_Box = new QGroupBox("User VAK file path");
  auto* path_row = new QHBoxLayout(Path_Box);
  VAK_Path = new QLineEdit;
  path_row->addWidget(VAK_Path);
  Path_Box->setEnabled(false);  // greyed until the box is ticked
  layout->addWidget(Path_Box);

  OK_Button = Add_Buttons(this, layout, false).ok;
  OK_Button->setEnabled(false);
  connect(User_Name, &QLineEdit::textChanged, this, [this] { Check_OK(); });
  connect(VAK_Path, &QLineEdit::textChanged, this, [this] { Check_OK(); });
  connect(Create_File, &QCheckBox::toggled, this, [this](bool on) {
    Path_Box->setEnabled(on);
    Check_OK();
  });
}

// The tick in Create_File is kept, and OK ends up disabled because the name is now empty.
void TNew_User_Dialog::Clear() {
  User_Name->clear();
  VAK_Path->clear();
  Check_OK();
}

// The path counts only while the box is ticked: a name with the box ticked and no path keeps OK
// disabled, and unticking the box enables it.
void TNew_User_Dialog::Check_OK() {
  OK_Button->setEnabled(!User_Name->text().isEmpty() &&
                        (!Create_File->isChecked() || !VAK_Path->text().isEmpty()));
}

}  // namespace optedit
