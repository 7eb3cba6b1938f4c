// The Find dialog; the search itself belongs to the main window.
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

// Collects the search text and options, which the main window reads from the public controls after
// OK. The dialog is made once and reused, so text and options carry over from one search to the
// next, and Find next relies on them too.
TFind_Dialog::TFind_Dialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Find");
  auto* layout = new QVBoxLayout(this);
  Search_Text = Add_Labelled_Edit(layout, "Find what:");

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

  const Dialog_Buttons buttons = Add_Buttons(this, layout, true);
  OK_Button = buttons.ok;
  Help_Button = buttons.help;
  // OK follows the text from here on: an empty target is contained in every string, so a search
  // for it would stop at the first entry looked at. The box starts empty, and textChanged has not
  // fired yet, hence the explicit call.
  OK_Button->setEnabled(false);
  connect(Search_Text, &QLineEdit::textChanged, this,
          [this](const QString& text) { OK_Button->setEnabled(!text.isEmpty()); });
}

}  // namespace optedit
