#pragma once
// The macro test run: a program started with a first parameter "@name" runs the macro file
// name.BSM (".BSM" added when the name has no extension) and writes every report to name.LOG
// beside it and to a message window. The log is written line by line as the run goes, so a run
// that stops the program leaves its log up to that statement.
//
// Log lines: ">" and the line for every line read; the text of messages (kind 2, which also
// shows the window), of errors (kinds 4 and 5, which also show the window and a message box), of
// warnings and the abort (kinds 3 and 0); output values (kind 7) and lookup reports (kind 6) are
// not written. The log is never written through a symbolic link at its name: a link there fails
// the run's start like any log that cannot be made.
#include <fstream>
#include <string>

#include "app_script/macro_source.h"

namespace app_script {

// Where the run's lines are shown: the program's Messages window and its message boxes.
class TQA_Display {
 public:
  virtual void Add_Line(const std::string& text, bool show) = 0;
  virtual void Show_Error_Box(const std::string& text) = 0;

 protected:
  ~TQA_Display() = default;
};

class TQA_Interface : public TBSM_Interface {
 public:
  // The log file exists already (made empty by the caller); every line is appended to it.
  TQA_Interface(std::ifstream& macro, const std::string& log_name, TQA_Display& display);
  bool At_End() override;
  std::string Next_Line() override;
  void Report(const std::string& text, int32_t kind) override;

 private:
  void Write_Log(const std::string& text, bool show);
  std::ifstream& macro_;
  std::string log_name_;
  TQA_Display& display_;
};

// The macro and log file names of a parameter ("@" first).
std::string QA_Macro_Name(const std::string& parameter);
std::string QA_Log_Name(const std::string& macro_name);

// Runs the macro file of the parameter; false when the macro file or the log could not be opened
// (a message box says which).
bool Run_QA_Macro(const std::string& parameter, TQA_Display& display);

}  // namespace app_script
