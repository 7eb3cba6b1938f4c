// The New value dialog, which also edits a value.
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstring>

#include "dialog_parts.h"
#include "dialogs.h"
#include "platform/byte_order.h"
#include "shown_text.h"
#include "vak/vak.h"
#include "vakcommon/rtl_numbers.h"

namespace optedit {

// Collects a name, a type and a value, and turns the value into the bytes of the chosen type. Each
// change of text or type runs Check_OK, which enables OK only for a non-empty name and a number
// that parses; Data relies on that gate, since it ignores the parse results. The same widgets
// serve for editing: Prepare_Edit fills and locks them, and Finish_Edit or Prepare_New unlocks
// them.
TNew_Value_Dialog::TNew_Value_Dialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New value");
  auto* layout = new QVBoxLayout(this);
  Value_Name = Add_Labelled_Edit(layout, "Name:");

  auto* types = new QGroupBox("Data type");
  auto* type_row = new QHBoxLayout(types);
  String_Button = new QRadioButton("String");
  Integer_Button = new QRadioButton("Integer");
  Float_Button = new QRadioButton("Float");
  Boolean_Button = new QRadioButton("Boolean");
  for (QRadioButton* b : {String_Button, Integer_Button, Float_Button, Boolean_Button}) type_row->addWidget(b);
  String_Button->setChecked(true);
  layout->addWidget(types);

  // The value edit and the True/False group take turns in one place as tall as the taller of
  // them, so that the buttons below stay where they are when the type changes.
  Value_Pages = new QStackedWidget;
  auto* value_page = new QWidget;
  auto* value_column = new QVBoxLayout(value_page);
  value_column->setContentsMargins(0, 0, 0, 0);
  Value_Label = new QLabel("Value:");
  Value_Value = new QLineEdit;
  value_column->addWidget(Value_Label);
  value_column->addWidget(Value_Value);
  value_column->addStretch();
  Boolean_Value = new QGroupBox;
  auto* boolean_row = new QHBoxLayout(Boolean_Value);
  True_Button = new QRadioButton("True");
  False_Button = new QRadioButton("False");
  boolean_row->addWidget(True_Button);
  boolean_row->addWidget(False_Button);
  True_Button->setChecked(true);
  Value_Pages->addWidget(value_page);
  Value_Pages->addWidget(Boolean_Value);
  layout->addWidget(Value_Pages);

  const Dialog_Buttons buttons = Add_Buttons(this, layout, true);
  OK_Button = buttons.ok;
  Help_Button = buttons.help;
  OK_Button->setEnabled(false);
  connect(Value_Name, &QLineEdit::textChanged, this, [this] { Check_OK(); });
  connect(Value_Value, &QLineEdit::textChanged, this, [this] { Check_OK(); });
  for (QRadioButton* b : {String_Button, Integer_Button, Float_Button, Boolean_Button})
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      // A switch of type toggles two buttons, the old one off and the new one on; reacting only to
      // the latter runs type_changed once.
      if (on) type_changed();
    });
}

// The page numbers follow the order of the addWidget calls in the constructor: 0 holds the text
// edit, 1 the True/False group. Text typed before a switch stays in the edit and is judged again
// under the new type.
void TNew_Value_Dialog::type_changed() {
  Value_Pages->setCurrentIndex(Boolean_Button->isChecked() ? 1 : 0);
  Check_OK();
}

int32_t TNew_Value_Dialog::Chosen_Type() const {
  if (Integer_Button->isChecked()) return VAK_TYPE_INTEGER;
  if (Float_Button->isChecked()) return VAK_TYPE_FLOAT;
  if (Boolean_Button->isChecked()) return VAK_TYPE_BOOLEAN;
  return VAK_TYPE_STRING;
}

void TNew_Value_Dialog::Check_OK() {
  const std::string value = Stored(Value_Value->text());
  int32_t n = 0;
  double d = 0;
  bool ok = false;
  switch (Chosen_Type()) {
    case VAK_TYPE_INTEGER: ok = vaktools::Rtl_Integer(value, n); break;
    case VAK_TYPE_FLOAT: ok = vaktools::Rtl_Real(value, d); break;
    // Strings take any text, the empty one included, and a boolean does not use the edit, so
    // neither can fail here.
    default: ok = true; break;
  }
  OK_Button->setEnabled(!Value_Name->text().isEmpty() && ok);
}

// Numbers are laid out in little-endian order whatever the machine: Integer 258 gives the bytes 02
// 01 00 00. A string becomes its code page 1252 bytes with no terminator added.
std::string TNew_Value_Dialog::Data() const {
  const std::string value = Stored(Value_Value->text());
  std::string bytes;
  switch (Chosen_Type()) {
    case VAK_TYPE_INTEGER: {
      int32_t n = 0;
      vaktools::Rtl_Integer(value, n);
      bytes.resize(4);
      platform::put_le32(bytes.data(), static_cast<uint32_t>(n));
      break;
    }
    case VAK_TYPE_FLOAT: {
      double d = 0;
      vaktools::Rtl_Real(value, d);
      uint64_t bits = 0;
      // Copies the bit pattern of the double, not its numeric value, so that put_le64 can order
      // its eight bytes.
      std::memcpy(&bits, &d, 8);
      bytes.resize(8);
      platform::put_le64(bytes.data(), bits);
      break;
    }
    case VAK_TYPE_BOOLEAN:
      // A boolean made here holds four bytes: -1 for True, 0 for False.
      bytes.assign(4, True_Button->isChecked() ? '\xFF' : '\0');
      break;
    default:
      bytes = value;
      break;
  }
  return bytes;
}

// Finish_Edit comes first so that a dialog last used for editing gets its title and name edit
// back. The type and the value text stay as they were last left.
void TNew_Value_Dialog::Prepare_New(const QString& name) {
  Finish_Edit();
  Value_Name->setText(name);
  Check_OK();
}

// Expects data_text in the form Data_Text gives for the same type. The name is disabled so that
// the edit stays with the value it was opened for.
void TNew_Value_Dialog::Prepare_Edit(const QString& name, int32_t type, const QString& data_text) {
  setWindowTitle("Edit value");
  Value_Name->setText(name);
  Value_Name->setEnabled(false);
  Value_Value->setText(data_text);
  switch (type) {
    case VAK_TYPE_INTEGER: Integer_Button->setChecked(true); break;
    case VAK_TYPE_BOOLEAN:
      Boolean_Button->setChecked(true);
      (data_text == "True" ? True_Button : False_Button)->setChecked(true);
      break;
    case VAK_TYPE_FLOAT: Float_Button->setChecked(true); break;
    default:
      // The list shows a string in double quotes.
      String_Button->setChecked(true);
      // Drops the first and last character: the five characters "abc" with its quotes become abc,
      // and a bare pair of quotes becomes empty text.
      Value_Value->setText(data_text.mid(1, data_text.size() - 2));
      break;
  }
  // A button that was already checked emits no toggled signal, so the page and the OK state are
  // set here whatever type was chosen before.
  type_changed();
}

void TNew_Value_Dialog::Finish_Edit() {
  setWindowTitle("New value");
  Value_Name->setEnabled(true);
}

}  // namespace optedit
