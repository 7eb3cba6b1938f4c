#pragma once
// The exception report: every exception that reaches the program's handler is shown in this
// form, with the engine's own error kind and text when the engine has one. The form is made once
// when the program starts and kept; its memo keeps the lines of every report of the run.
//
// A report adds, below the earlier ones: the exception's message; then, when the engine holds
// an error, the caption (messages 13 to 19 by the engine's error kind 0 to 6) and the pieces of
// the engine's text, whose first character separates them (one line each, an empty piece an
// empty line). Afterwards the engine's error is cleared.
#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace compiler {

class TCompiler_Host;

class TExceptionForm : public QDialog {
 public:
  explicit TExceptionForm(TCompiler_Host& host);
  void Show_Exception(const std::string& message);
  // The memo's lines.
  std::vector<std::string> Lines() const;

  QPlainTextEdit* ErrorMemo;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 private:
  TCompiler_Host& host_;
};

// The lines a report adds for an engine text: its pieces after the separator that its first
// character is.
std::vector<std::string> Engine_Text_Pieces(const std::string& text);

// The program's exception handler: the report of the form made by Make_Exception_Form, or the
// message on standard error before there is one.
void Application_Exception(const std::string& message);
void Make_Exception_Form(TCompiler_Host& host);
void Free_Exception_Form();
TExceptionForm* Exception_Form();

}  // namespace compiler
