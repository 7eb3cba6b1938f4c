#include "app_kavrel/exception_handler.h"

#include <QCoreApplication>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/handler_depth.h"
#include "app_core/message_boxes.h"
#include "app_dialogs/error_message_dialog.h"
#include "app_script/command_failure.h"
#include "app_shell/main_form.h"
#include "foundation/error_file.h"
#include "foundation/message_log.h"
#include "foundation/startup.h"
#include "platform/msgbox.h"

namespace kavrel {

namespace {
bool ended_by_exception = false;
}  // namespace

std::string Exception_Text(const std::string& message) {
  const int32_t state = app_core::Engine_State();
  std::string text = app_core::Engine_State_Text(state) + "\r\n" + message;
  if (state != 7) {
    std::vector<std::string> lines;
    app_core::Engine_Error_Lines(lines, true);
    for (const std::string& line : lines) text += "\r\n" + line;
  }
  return text;
}

void Report_Failure(const std::string& text) {
  foundation::Append_Error_Log(text);
  foundation::Log_Message(text, foundation::LOG_Errors);
  foundation::Log_Outdent();
  if (foundation::Not_Silent) platform::message_box(text.c_str(), "Veldaro", platform::MB_OK | platform::MB_ICONERROR);
}

void Handle_Exception(const std::string& message) {
  const std::string text = Exception_Text(message);
  foundation::Append_Error_Log(text);
  foundation::Log_Message(text, foundation::LOG_Errors);
  foundation::Log_Outdent();
  // The fatal-error dialog; its Close ends the run as its OK does, through the ordinary close,
  // so that what the user would lose is still put away. A dialog that cannot be shown does not
  // stop the end: the text is in the error file and the log already.
  if (foundation::Not_Silent) {
    try {
      app_dialogs::Show_Error_Message(message);
    } catch (...) {
    }
  }
  app_core::Clear_Engine_Exception();
  ended_by_exception = true;
  if (QCoreApplication::instance()) QCoreApplication::exit(1);
}

bool Ended_By_Exception() { return ended_by_exception; }

namespace {

// The main window's exception handler while it has one, else the program's own.
void Exception_Reached_Loop(const std::string& message) {
  app_shell::TVLDR_Main_Form* form = app_shell::Main_Form();
  if (form && form->Handles_Exceptions())
    form->Application_Exception(message);
  else
    Handle_Exception(message);
}

// A work found damaged on reading ends nothing: the user is told which work and where (once for
// each place, after the event, since the same place may be read again while the window paints),
// and the program goes on with the other works. False when the exception is no such report.
bool Damaged_Work_Reported() {
  const std::string text = app_core::Take_Engine_Damage();
  if (text.empty()) return false;
  foundation::Log_Message("Damaged work: " + text, foundation::LOG_Errors);
  foundation::Log_Outdent();
  static std::set<std::string> told;
  if (told.insert(text).second && foundation::Not_Silent)
    QTimer::singleShot(0, [text] {
      app_core::Message_Box(text + "\n\nThis part of the work cannot be shown; the rest of it and the other works "
                                   "can still be used. Installing the work again mends it.",
                            0);
    });
  return true;
}

// A command the reader gave failed: the user is told what went wrong and the program goes on (the
// window the command was making may stay incomplete; nothing already stored is touched).
void Command_Failed(std::string message, bool engine) {
  // An engine failure says what it was in the engine's own record.
  std::vector<std::string> lines;
  if (engine) app_core::Engine_Error_Lines(lines, true);
  for (const std::string& line : lines)
    if (!line.empty()) message += "\n" + line;
  foundation::Append_Error_Log("[Command] " + message);
  foundation::Log_Message("Command failed: " + message, foundation::LOG_Errors);
  foundation::Log_Outdent();
  app_core::Clear_Engine_Exception();
  if (foundation::Not_Silent)
    app_core::Message_Box("The command could not be carried out:\n\n" + message, 0);
}

}  // namespace

bool TKavrel_Application::notify(QObject* receiver, QEvent* event) {
  app_core::THandler_Scope handler;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    // An exception that left a command ends the command, never the program.
    if (app_script::Take_Command_Failure()) {
      try {
        Command_Failed(e.what(), false);
      } catch (...) {
      }
      return false;
    }
    Exception_Reached_Loop(e.what());
  } catch (...) {
    if (Damaged_Work_Reported()) return false;
    if (app_script::Take_Command_Failure()) {
      try {
        Command_Failed("The engine reported an error.", true);
      } catch (...) {
      }
      return false;
    }
    Exception_Reached_Loop("Unknown exception");
  }
  return false;
}

}  // namespace kavrel
