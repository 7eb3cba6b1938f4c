#pragma once
// The main window's error report, registered with the application core: while the program
// starts, an error line goes to the error file (shown in a message box when it cannot be
// written); after start-up it goes to the message log, category Errors.
#include <string>

#include "app_core/application_errors.h"

namespace app_shell {

class TMain_Error_Report final : public app_core::TError_Report_Face {
 public:
  void Report_Error(const std::string& text) override;
  // Set while the main window is being made.
  bool Starting_Up = false;
  // Put before every line: "[Starting up] " while the main window is made, "[Shutting down] "
  // from the start of closing, "[Exception] " in the exception handler, else empty.
  std::string Log_Prefix;
};

// The program's report, made and registered at unit start, unregistered and freed at unit end.
void Start_Error_Report();
void Finish_Error_Report();
TMain_Error_Report& Main_Error_Report();

}  // namespace app_shell
