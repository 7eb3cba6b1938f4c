#pragma once
// The macro dialog: the user types macro commands and runs them one at a time against the
// program, with a log of commands and outputs that can also be appended to a file. It keeps one
// command source for its whole life, so a variable set by one command is there for the next
// until Clear. The program makes it on the first use of its command, shows it modeless and keeps
// it to the end.
//
// The log: each command as ">" and the command (the even lines), then the source's output after
// it (the odd lines; the last value, warning or error reported, which may be an earlier
// command's when this one reported none). A double click on a command line puts it back into
// the command box. With "Log to file" checked each line is also appended to the chosen file,
// which is opened and closed again for every line.
#include <QDialog>
#include <fstream>
#include <string>

#include "app_core/pane_framework.h"
#include "app_script/macro_source.h"

class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace display {
class TScrolling_ListBox;
}

namespace app_script {

// Help contexts of the dialog and its controls.
enum : int32_t {
  MACRO_DIALOG_HELP = 26800,
  MACRO_COMMAND_BOX_HELP = 26801,
  MACRO_CLOSE_HELP = 26802,
  MACRO_CLEAR_HELP = 26803,
  MACRO_EXECUTE_HELP = 26804,
  MACRO_HELP_BUTTON_HELP = 26805,
  MACRO_LOG_HELP = 26806,
};

class TMacro_Dialog : public QDialog, public app_core::TControl_Role_Face {
 public:
  explicit TMacro_Dialog(QWidget* parent = nullptr);
  ~TMacro_Dialog() override;
  // The core's current pane asks whether the active form is the macro dialog.
  app_core::TControl_Role Control_Role() const override { return app_core::TControl_Role::Macro_Dialog; }

  // The controls, by their names.
  QFrame* Top_Panel;
  QLabel* Label1;
  QLineEdit* Command_Box;
  QFrame* Result_Panel;
  QFrame* Panel1;
  QPushButton* Close_Button;
  QPushButton* Clear_Button;
  QPushButton* Execute_Button;
  QPushButton* Help_Button;
  QCheckBox* Log_To_File;
  // Made for each use, so that the user sees the folder last chosen; nullptr while none shows.
  QFileDialog* File_Dialog = nullptr;
  display::TScrolling_ListBox* Log_List;

  TMacro_Command_Interface Interpreter;

  // The event handlers.
  void Command_BoxChange();
  void Execute_ButtonClick();
  void Clear_ButtonClick();
  void Log_Double_Click();
  void Log_To_FileClick();

  // The file the log is appended to while Log_To_File is checked.
  const std::string& Log_File_Name() const { return log_file_name_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Write_Log_Line(const std::string& line);

  std::string log_file_name_;
};

// The pane that commands apply to while the macro dialog is active: the control entered when the
// dialog took the focus; nullptr when the dialog is not active.
QWidget* Macro_Dialog_Pane();

}  // namespace app_script
