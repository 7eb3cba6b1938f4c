#pragma once
// What the program does with an exception that reaches the application (a handler of a window
// event, a timer, the message loop): its text goes to the error file VLDR.ERR and to the message
// log, the fatal-error dialog shows it (not in a silent start), the engine's error state is
// cleared, and the run ends. The run still ends through its ordinary close, so the engine
// closes its works and study notes already written are kept; the exit status is then 1.
#include <QApplication>
#include <string>

namespace kavrel {

// The program's application object: it counts the handlers that run one inside another
// (app_core/handler_depth.h), and an exception that leaves an event handler (a window event, a
// timer, a queued call) goes to the main window's exception handler while it has one, else to
// Handle_Exception, instead of through the message loop.
class TKavrel_Application final : public QApplication {
 public:
  TKavrel_Application(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// The text shown: the engine state's text, a line break (CR LF) and the exception's message;
// unless the engine state is 7 (no engine error), a line break and each line of the engine's
// error message.
std::string Exception_Text(const std::string& message);

// Reports the exception as above and asks the application to end with status 1.
void Handle_Exception(const std::string& message);
// Whether Handle_Exception ended this run.
bool Ended_By_Exception();

// Reports a failure in a plain message box (or only in the error file and the log when the start
// is silent).
void Report_Failure(const std::string& text);

}  // namespace kavrel
