#pragma once
// Pieces every optedit dialog is built of.
#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;

namespace optedit {

// A label above an edit box, added to the layout; the edit box.
QLineEdit* Add_Labelled_Edit(QBoxLayout* layout, const QString& label);

struct Dialog_Buttons {
  QPushButton* ok;
  QPushButton* help;  // null without one
};

// The row of OK, Cancel and (with_help) a Help button, added to the layout: OK accepts the
// dialog and Cancel rejects it; the main window connects Help to the dialog's help topic.
Dialog_Buttons Add_Buttons(QDialog* dialog, QBoxLayout* layout, bool with_help);

}  // namespace optedit
