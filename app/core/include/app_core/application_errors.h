#pragma once
// Application errors (program faults the user should report) and error lines of the message log.
//
// An application error goes to the main window's error report, which the shell registers at
// start (Set_Error_Report_Face): during start-up it lands in the error file, later in the message
// log. Reporting with no error report registered raises EError_Report_Missing, so that no fault
// goes unreported without anyone noticing.
#include <stdexcept>
#include <string>

namespace app_core {

class EError_Report_Missing : public std::logic_error {
 public:
  EError_Report_Missing() : std::logic_error("No error report is registered") {}
};

// The main window's error report: takes one finished error line.
class TError_Report_Face {
 public:
  virtual void Report_Error(const std::string& text) = 0;

 protected:
  ~TError_Report_Face() = default;
};

// Registers the report (nullptr: none); answers the one registered before.
TError_Report_Face* Set_Error_Report_Face(TError_Report_Face* face);

// Hands message 74 ("Application error: ") followed by the text to the error report.
void Report_Application_Error(const std::string& text);
// One line in the message log, category Errors (the level it opens is closed again); nothing is
// shown.
void Log_Error(const std::string& text);

}  // namespace app_core
