#pragma once
// The questions and boxes of the main form, apart from the form so that a test can answer them.
// On the offscreen platform nobody can answer: the boxes are written to standard error, a
// question is answered No and a file dialog is cancelled.
#include <string>

namespace lectoplan_window {

class TForm_Prompts {
 public:
  enum TAnswer { Yes, No, Cancel };
  virtual ~TForm_Prompts() = default;
  // A question with Yes, No and Cancel.
  virtual TAnswer Ask(const std::string& text) = 0;
  // A simple message box (Windows-1252 text).
  virtual void Show_Message(const std::string& text) = 0;
  // An error box with an OK button.
  virtual void Show_Error(const std::string& text) = 0;
  // The open and save dialogs: the chosen file's full name, empty when cancelled.
  virtual std::string Open_File_Name(const std::string& filter) = 0;
  virtual std::string Save_File_Name(const std::string& filter) = 0;
};

// Message boxes and file dialogs of the toolkit (or standard error offscreen).
TForm_Prompts& Toolkit_Prompts();

}  // namespace lectoplan_window
