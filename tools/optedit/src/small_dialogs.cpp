// The Overwrite question of an import, and the About box.
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs.h"

namespace optedit {

// Builds two small dialogs with fixed texts. In the overwrite question each answer button closes
// the dialog with its own RESULT_ code, which becomes the result of running it and is what
// Ask_Overwrite translates; Help has no action connected here and is only kept in Help_Button. The
// About box just closes on OK.
TOverwrite_Dialog::TOverwrite_Dialog(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Value already exists.  Do you want to replace it?"));
  auto* buttons = new QHBoxLayout;
  struct Button {
    const char* caption;
    int result;
  };
  for (const Button& b : {Button{"&Yes", RESULT_YES}, Button{"&All", RESULT_YES_TO_ALL},
                          Button{"&No", RESULT_NO}, Button{"None", RESULT_NO_TO_ALL},
                          Button{"Cancel", RESULT_CANCEL}}) {
    auto* button = new QPushButton(b.caption);
    // Copied so that the lambda holds its own value; b refers to an element of the temporary list,
    // which is gone by the time a button is clicked.
    const int result = b.result;
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons->addWidget(button);
  }
  Help_Button = new QPushButton("Help");
  buttons->addWidget(Help_Button);
  layout->addLayout(buttons);
}

TAbout_Form::TAbout_Form(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About OptEdit");
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel("OptEdit");
  // A copy of the label's font, so the changes show only once setFont hands it back.
  QFont big = name->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  name->setFont(big);
  layout->addWidget(name);
  layout->addWidget(new QLabel("Editor of the configuration store"));
  layout->addWidget(new QLabel("Version 1.0"));
  auto* ok = new QPushButton("OK");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace optedit
