// The Alarms dialog of a value.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_parts.h"
#include "dialogs.h"

namespace optedit {

// Lets the user choose which of four accesses raise an alarm on a value, held as a string of
// letters. The caller sets the path and the box title, loads the stored letters into the check
// boxes, runs the dialog and reads the letters back when it is accepted. Nothing here touches the
// store.
TAlarm_Form::TAlarm_Form(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Alarms");
  auto* layout = new QVBoxLayout(this);
  auto* path_row = new QHBoxLayout;
  path_row->addWidget(new QLabel("Path:"));
  Path = new QLabel;
  path_row->addWidget(Path, 1);
  layout->addLayout(path_row);
  Alarm_Box = new QGroupBox("Alarms");
  auto* column = new QVBoxLayout(Alarm_Box);
  Read = new QCheckBox("Read");
  Write = new QCheckBox("Write");
  Delete = new QCheckBox("Delete");
  Control = new QCheckBox("Control");
  for (QCheckBox* b : {Read, Write, Delete, Control}) column->addWidget(b);
  layout->addWidget(Alarm_Box);

  Help_Button = Add_Buttons(this, layout, true).help;
}

std::string TAlarm_Form::Letters() const {
  std::string letters;
  if (Read->isChecked()) letters += 'R';
  if (Write->isChecked()) letters += 'W';
  if (Delete->isChecked()) letters += 'D';
  if (Control->isChecked()) letters += 'C';
  return letters;
}

// Sets every box, so an empty string clears what an earlier value left behind. Order is ignored
// and other letters are dropped: "DXR" checks Read and Delete, and Letters then gives "RD".
void TAlarm_Form::Show_Letters(const std::string& letters) {
  Read->setChecked(letters.find('R') != std::string::npos);
  Write->setChecked(letters.find('W') != std::string::npos);
  Delete->setChecked(letters.find('D') != std::string::npos);
  Control->setChecked(letters.find('C') != std::string::npos);
}

}  // namespace optedit
