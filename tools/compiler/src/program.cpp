/*
 * Prepares the texts and file kinds, runs the main form inside the Qt event loop and turns the
 * recorded outcome into the exit status. A bad command line ends the run before the form is built.
 * A command from the command line is queued on the form and taken out again by a timer, so it
 * starts only once the loop is running.
 */
#include "program.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>

#include "commands.h"
#include "exception_form.h"
#include "foundation/options.h"
#include "foundation/startup.h"
#include "main_form.h"
#include "platform/msgbox.h"
#include "texts.h"

namespace compiler {

void Initialize_Units() {
  // Get_Option below searches this text, so it has to be filled first.
  foundation::Argument_Text = foundation::Program_Arguments();
  std::string language;
  if (foundation::Get_Option("L|ANGUAGE", "", foundation::Argument_Text, language) !=
      foundation::OPTION_GIVEN)
    language.clear();
  Load_Language_Texts(language);
  Fill_File_Kinds();
}

int Exit_Status(const TRun_Outcome& outcome, bool command_line) {
  if (!command_line) return outcome.closed_while_busy ? 3 : 0;
  // The order of the tests ranks the outcomes: a run that reported errors and was then stopped
  // gives 3, not 2.
  if (outcome.aborted || outcome.closed_while_busy || outcome.exception) return 3;
  if (outcome.extension_refused) return 1;
  if (outcome.errors) return 2;
  return 0;
}

int Run_Compiler(const std::vector<std::string>& parameters, TCompiler_Host& host,
                 const std::function<void(TMainForm&)>& on_form) {
  const TCommand_Line line = Parse_Command_Line(parameters);
  if (!line.error.empty()) {
    platform::message_box(Command_Line_Error_Text(line.error).c_str(), "Error", platform::MB_OK);
    return 1;
  }
  QGuiApplication::setApplicationDisplayName("Veldaro Compiler");
  // Closing the last window does not end the loop by itself; it runs until something calls quit.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The log files lie in the current directory of the start.
  std::string work_directory = QDir::currentPath().toStdString();
  if (work_directory.empty() || work_directory.back() != '/') work_directory += '/';

  int status = 0;
  {
    TMainForm form(host, work_directory);
    if (line.given) {
      form.Queue_Command(line.command, line.file);
      QTimer::singleShot(0, &form, [&form] {
        // Idle_Run: the pending command, then the end of the program.
        TCommand command;
        std::string file;
        if (form.Take_Pending_Command(command, file))
          form.Guarded([&] { form.Run_Command_Line_Command(file, command); });
        QCoreApplication::quit();
      });
    }
    Make_Exception_Form(host);
    form.show();
    if (on_form) on_form(form);
    QApplication::exec();
    // The outcome belongs to the form, so it is read before the block ends and destroys it.
    status = Exit_Status(form.Outcome(), line.given);
  }
  Free_Exception_Form();
  return status;
}

}  // namespace compiler
