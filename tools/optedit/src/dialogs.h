#pragma once
// optedit's modal dialogs, made once when the main window is made: New value (also used to
// edit a value), New User, Find, Alarms, Overwrite and About. Each leaves its controls'
// contents for its caller to read.
#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace optedit {

// Results of the Overwrite dialog's buttons (Yes, No and Cancel as the other boxes give them).
enum : int { RESULT_CANCEL = 2, RESULT_YES = 6, RESULT_NO = 7, RESULT_NO_TO_ALL = 9, RESULT_YES_TO_ALL = 10 };

class TNew_Value_Dialog : public QDialog {
 public:
  explicit TNew_Value_Dialog(QWidget* parent);

  // Made for a new value with the name preset.
  void Prepare_New(const QString& name);
  // Made for editing an existing value: the name fixed, the type and value from the list.
  void Prepare_Edit(const QString& name, int32_t type, const QString& data_text);
  // Back to the new-value form.
  void Finish_Edit();

  // The chosen type (2 string, 3 integer, 4 boolean, 5 float) and the value's bytes.
  int32_t Chosen_Type() const;
  std::string Data() const;
  // OK is enabled when the name is given and the value reads as the chosen type.
  void Check_OK();

  QLineEdit* Value_Name;
  QRadioButton* String_Button;
  QRadioButton* Integer_Button;
  QRadioButton* Float_Button;
  QRadioButton* Boolean_Button;
  QStackedWidget* Value_Pages;  // the value edit, or the True/False group for Boolean
  QLabel* Value_Label;
  QLineEdit* Value_Value;
  QGroupBox* Boolean_Value;
  QRadioButton* True_Button;
  QRadioButton* False_Button;
  QPushButton* OK_Button;
  QPushButton* Help_Button;

 private:
  void type_changed();
};

class TNew_User_Dialog : public QDialog {
 public:
  explicit TNew_User_Dialog(QWidget* parent);
  void Clear();
  void Check_OK();

  QLineEdit* User_Name;
  QCheckBox* Create_File;
  QGroupBox* Path_Box;
  QLineEdit* VAK_Path;
  QPushButton* OK_Button;
};

class TFind_Dialog : public QDialog {
 public:
  explicit TFind_Dialog(QWidget* parent);

  QLineEdit* Search_Text;
  QCheckBox* Keys;
  QCheckBox* Values;
  QCheckBox* Data;
  QCheckBox* Whole_String;
  QCheckBox* Case_Sensitive;
  QPushButton* OK_Button;
  QPushButton* Help_Button;
};

class TAlarm_Form : public QDialog {
 public:
  explicit TAlarm_Form(QWidget* parent);
  // The letters of the checked boxes, in the order R, W, D, C.
  std::string Letters() const;
  void Show_Letters(const std::string& letters);

  QLabel* Path;
  QGroupBox* Alarm_Box;
  QCheckBox* Read;
  QCheckBox* Write;
  QCheckBox* Delete;
  QCheckBox* Control;
  QPushButton* Help_Button;
};

class TOverwrite_Dialog : public QDialog {
 public:
  explicit TOverwrite_Dialog(QWidget* parent);

  QPushButton* Help_Button;
};

class TAbout_Form : public QDialog {
 public:
  explicit TAbout_Form(QWidget* parent);
};

}  // namespace optedit
