#pragma once
// The macro language's interpreter: a line-oriented command language that opens, focuses and
// commands the program, reads program values, keeps variables, branches and jumps. Statements are
// read token by token from a source object (macro_source.h), which receives every report.
//
// Tokens: a quoted string (double or single quotes, the quotes kept), a word of
// "$_A-Z0-9." or any other single character; words are upper-cased. An at sign opens a comment
// that ends at the next run of as many at signs as opened it, across lines if needed.
#include <cstdint>
#include <string>

#include "app_script/macro_source.h"

namespace app_script {

class TScript_Control;

// What the interpreter needs from the running program. The base does nothing and has no values
// and no pane, as when no program is around.
class TMacro_Host {
 public:
  virtual ~TMacro_Host() = default;
  // Called before every statement: the program handles its pending window messages.
  virtual void Handle_Pending_Messages() {}
  // The program's value for a value word (APPLICATION_ACTIVE, CLIPBOARD_COUNT, GET_CA with its
  // work name as argument, GET_REF_INFO, INFO_VISIBLE, LAST_LESSON_RW, LAST_LESSON,
  // SYSTEM_KEY_TEXT, WINDOW_COUNT, CALLBACK, CALLBACK_HINT); "" when it has none.
  virtual std::string Program_Value(const std::string& /*word*/, const std::string& /*argument*/) {
    return "";
  }
  // OUTPUT's message box.
  virtual void Show_Message(const std::string& /*text*/) {}
  // LAUNCH: the program's checked, confirmed opening of a web address.
  virtual void Launch_Program(const std::string& /*address*/) {}
  virtual void Show_Help(int32_t /*context*/) {}
  virtual void Lock_Pane_Updates() {}
  virtual void Unlock_Pane_Updates() {}
  virtual void Close_Main_Window() {}
  virtual void Focus_Application() {}
  // A setting assignment the program carries out: CALLBACK (already checked as an integer),
  // CALLBACK_HINT, CURRENT_LANGUAGE, MAIN.HEIGHT and MAIN.WIDTH (checked integers),
  // MAIN.MAXIMIZED, MAIN.MINIMIZED, MAIN.NORMAL.
  virtual void Assign_Setting(const std::string& /*target*/, const std::string& /*value*/) {}
  // The current pane, nullptr when there is none.
  virtual TScript_Control* Current_Pane() { return nullptr; }
};

// Registers the program's host (nullptr: the doing-nothing base); answers the one before.
TMacro_Host* Set_Macro_Host(TMacro_Host* host);
// The registered host, or the base.
TMacro_Host& Macro_Host();

// Runs the source's statements until the source ends, END, HALT or an error that ends the macro.
// One macro runs at a time: a run started inside another raises std::logic_error.
void Run_Macro_Text(TBSM_Interface& source);

// The abort request (the macro dialog's Abort): every further token is empty, so the macro stops
// at its next statement. Cleared when a run ends.
void Request_Macro_Abort();
bool Macro_Abort_Requested();

// The deepest INCLUDE nesting.
inline constexpr int32_t MAXIMUM_INCLUDE_DEPTH = 16;

}  // namespace app_script
