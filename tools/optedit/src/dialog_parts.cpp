// Pieces of the dialogs.
#include "dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace optedit {

// Builds the widgets that the dialogs share and appends them to a layout the caller passes in. The
// widgets are made without a parent; Qt gives them to the dialog that the layout is installed on,
// so callers keep plain pointers and delete nothing.
QLineEdit* Add_Labelled_Edit(QBoxLayout* layout, const QString& label) {
  layout->addWidget(new QLabel(label));
  auto* edit = new QLineEdit;
  layout->addWidget(edit);
  return edit;
}

Dialog_Buttons Add_Buttons(QDialog* dialog, QBoxLayout* layout, bool with_help) {
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton("OK");
  auto* cancel = new QPushButton("Cancel");
  // Enter in an edit box of the dialog presses OK, unless the caller has disabled the button.
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  QPushButton* help = nullptr;
  if (with_help) {
    help = new QPushButton("Help");
    row->addWidget(help);
  }
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {ok, help};
}

}  // namespace optedit
