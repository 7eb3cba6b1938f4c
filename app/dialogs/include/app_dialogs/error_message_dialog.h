#pragma once
// The fatal-error dialog, shown before the program ends after an exception that reached the event
// loop. A read-only memo holds the exception's text and, when the engine has a pending error,
// the engine's state text and the engine's message line by line. Buttons: OK (default; the caller
// then ends the program), Close (ends the program at once), Save (writes the memo to a file
// chosen in a save dialog, by default "Error Log.err" in the user's documents folder, and then
// shows "Error saved to FILE" as the caption) and Help (help context 19).
//
// The saved file holds the memo's lines, each ended by a line feed, in the program's own text;
// it is written beside its name and renamed into place, so a file there is never half written.
#include <QFileDialog>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace app_dialogs {

// How the user left the dialog.
enum class TError_Dialog_Answer {
  Continue,   // OK, Esc or the close button: the caller ends the program in order
  Terminate,  // Close: the caller ends the program at once
};

class TErrorMessageDlg : public app_shell::TDialog {
 public:
  TErrorMessageDlg();

  // Writes the memo's lines to the file; on success the caption becomes message 290 with the
  // file's name. False, with a message box naming the file and the reason and the caption kept,
  // when the file cannot be written.
  bool Save_Error_Text(const std::string& path);
  // The lines of the memo.
  std::vector<std::string> Error_Lines() const;

  QPlainTextEdit* Error_Text = nullptr;
  QPushButton* Error_OK = nullptr;
  QPushButton* Error_Close = nullptr;
  QPushButton* Error_Save = nullptr;
  QPushButton* Error_Help = nullptr;
  QFileDialog* Error_Save_Dialog = nullptr;
  TError_Dialog_Answer Answer = TError_Dialog_Answer::Continue;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The one way the error dialog is shown: caption the engine's state text, the memo the text and,
// when the engine has a pending error, its state text and message lines; shown modally, then the
// engine's pending error is cleared. A watcher, when one is set, is handed the dialog once it is
// shown, so that a test can read and drive it. Without a screen (the offscreen platform) and
// without a watcher the dialog is made and filled but not shown: the memo's lines go to the
// platform's message box (headless: written to standard error) and the answer is Continue, so
// that an unattended run still ends.
TError_Dialog_Answer Show_Error_Message(const std::string& text);
void Set_Error_Dialog_Watcher(std::function<void(TErrorMessageDlg&)> watcher);

// The folder the save dialog starts in: the user's documents folder.
std::string Error_Log_Folder();

}  // namespace app_dialogs
