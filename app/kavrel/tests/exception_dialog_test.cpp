// The program's exception handler shows the fatal-error dialog, in a process of its own: once the
// handler has asked the application to end, no modal dialog of that process runs its loop again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app_dialogs/error_message_dialog.h"
#include "app_kavrel/exception_handler.h"
#include "app_script/command_failure.h"
#include "app_script/execute_script.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "foundation/error_file.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"
#include "platform/test_support.h"

namespace {

// The program's application object, with LARKMOOR_ROOT (where the error file goes) in a temporary
// folder of the test's own.
QApplication& App() {
  static platform::TempRoot root;
  static int argc = 1;
  static char name[] = "kavrel_exception_dialog_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new kavrel::TKavrel_Application(argc, argv);
  return *application;
}

// An executor whose every command fails.
class Tfailing_executor final : public app_script::TScript_Executor {
 public:
  void Execute(int32_t, app_script::TScript_Control*, app_script::TScript_Cell&) override {
    throw std::runtime_error("A command broke");
  }
};

// A command that fails (an exception leaves it) ends the command, not the program: the error
// file keeps the failure and the event loop goes on. (It runs before the test below, whose
// exception ends the process's loop.)
TEST(ExceptionDialog, AFailedCommandLeavesTheProgramRunning) {
  App();
  ASSERT_TRUE(foundation::Program_Units_Start());
  app_shell::Start_Pane_Parts();
  app_shell::Start_Script_Stack();
  const bool not_silent = foundation::Not_Silent;
  foundation::Not_Silent = false;  // no message box to wait for
  Tfailing_executor failing;
  app_script::TScript_Executor* before = app_script::Set_Script_Executor(-58, &failing);
  QTimer::singleShot(0, [] {
    app_script::TScript_Cell cell = 0;
    app_script::Execute_Script(-58, 23, nullptr, cell);
  });
  bool later = false;
  QTimer::singleShot(200, [&] { later = true; });
  QElapsedTimer waited;
  waited.start();
  while (!later && !kavrel::Ended_By_Exception() && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  app_script::Set_Script_Executor(-58, before);
  foundation::Not_Silent = not_silent;
  app_shell::Finish_Script_Stack();
  app_shell::Finish_Pane_Parts();
  EXPECT_TRUE(later);
  EXPECT_FALSE(kavrel::Ended_By_Exception());
  EXPECT_FALSE(app_script::Take_Command_Failure());
  std::ifstream in(foundation::Error_Log_Name);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[Command] A command broke"), std::string::npos) << text.str();
  foundation::Program_Units_Stop();
}

// An exception that leaves an event handler shows the fatal-error dialog with the message in its
// memo (the engine not started: no engine state text); the text is in the error file as well, and
// the run ends, whichever button closed the dialog.
TEST(ExceptionDialog, AnExceptionFromAnEventShowsTheErrorDialog) {
  App();
  ASSERT_TRUE(foundation::Program_Units_Start());
  app_shell::Start_Pane_Parts();  // a modal dialog asks for the current pane
  std::string memo;
  app_dialogs::Set_Error_Dialog_Watcher([&](app_dialogs::TErrorMessageDlg& dialog) {
    memo = dialog.Error_Text->toPlainText().toStdString();
    dialog.Error_Close->click();
  });
  QTimer::singleShot(0, [] { throw std::runtime_error("A handler broke"); });
  QElapsedTimer waited;
  waited.start();
  while (!kavrel::Ended_By_Exception() && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  app_dialogs::Set_Error_Dialog_Watcher({});
  app_shell::Finish_Pane_Parts();
  EXPECT_TRUE(kavrel::Ended_By_Exception());
  EXPECT_EQ(memo, "A handler broke");
  std::ifstream in(foundation::Error_Log_Name);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" \r\nA handler broke"), std::string::npos) << text.str();
  foundation::Program_Units_Stop();
}

}  // namespace
