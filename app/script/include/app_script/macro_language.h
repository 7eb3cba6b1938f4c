#pragma once
// The macro language's interpreter: a line-oriented command language that opens, focuses and
// commands the program, reads program values, keeps variables, branches and jumps. Statements are
// read token by token from a source object (macro_source.h), which receives every report.
//
// Tokens: a quoted string (double or single quotes, the quotes kept), a word of
// "$_A-Z0-9." or any other single character; words are upper-cased. An at sign opens a comment
// that ends at the next run of as many at signs as opened it, across lines if needed.
#include <cstdint>
#include <istream>
#include <string>

#include "app_script/macro_source.h"
#include "app_core/macro_text.h"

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
  // OPEN ... EXISTING: the first document window whose template has the kind and whose main pane
  // shows the work is brought to the front (and focused when it can take the focus); its main
  // pane, nullptr when there is no such window.
  virtual TScript_Control* Bring_Existing_Window_To_Front(uint8_t /*kind*/, int32_t /*work*/) { return nullptr; }
  // OPEN ... EXISTING with a key, just before the pane that came to the front is sent to the key:
  // the program keeps where the pane's window stood (a back/forward entry of its tab).
  virtual void Before_Go_To(TScript_Control* /*pane*/) {}
  // FOCUS: the pane search from the current pane up through its enclosing panes, each level's
  // subtree searched (the pane itself, its child panes in order, the first pane on each page of
  // each page control) for a pane of the kind whose work is the work and whose current key is the
  // key (-1: any work, any key); nullptr when none matches.
  virtual TScript_Control* Find_Matching_Pane(uint8_t /*kind*/, int32_t /*work*/, int32_t /*key*/) { return nullptr; }
  // EXECUTE of an editor command (0 .. 60): runs it on the virtual editor found from the current
  // control up its parents, else from the active control up its parents; false when there is
  // no virtual editor.
  virtual bool Run_Editor_Command(int32_t /*command*/) { return false; }
  // EXECUTE MACRO: the number of the user's own editor macro of that name (217 and up); -1.
  virtual int32_t User_Macro_Number(const std::string& /*name*/) { return -1; }
};

// Registers the program's host (nullptr: the doing-nothing base); answers the one before.
TMacro_Host* Set_Macro_Host(TMacro_Host* host);
// The registered host, or the base.
TMacro_Host& Macro_Host();

// Runs the source's statements until the source ends, END, HALT or an error that ends the macro.
// One macro runs at a time: a run started inside another raises std::logic_error.
void Run_Macro_Text(TBSM_Interface& source);
// Carries out one OPEN statement whose parts are the values (never read as macro text), reporting
// to the source as a run does; one macro at a time as Run_Macro_Text.
void Run_Open_Values(TBSM_Interface& source, const app_core::TOpen_Values& values);

// The editor macro of the name, compared without regard to case: "_" and an editor command's
// name for 0 to 60 ("_COMMAND_TOP"), "_" and a global command's name for 61 to 216 (the global
// commands 156 to 311), then the stored macros' names (217 and up, editor_macros.h), then the
// host's user macros; -1 when unknown.
int32_t Macro_Number(const std::string& name);

// The abort request (the macro dialog's Abort): every further token is empty, so the macro stops
// at its next statement. Cleared when a run ends.
void Request_Macro_Abort();
bool Macro_Abort_Requested();
// A macro is running (a caller that must not start one inside it waits until it has ended).
bool Macro_Running();

// The bounds of a macro from another program or from a reference work: stored settings (integers
// above 0) of the configuration store, else these defaults.
inline constexpr const char* MACRO_STEP_LIMIT_SETTING = "Software\\Larkmoor\\Veldaro\\Application Options\\Macro Step Limit";
inline constexpr const char* MACRO_TIME_LIMIT_SETTING = "Software\\Larkmoor\\Veldaro\\Application Options\\Macro Time Limit";
inline constexpr int32_t DEFAULT_MACRO_STEP_LIMIT = 100000;
inline constexpr int32_t DEFAULT_MACRO_TIME_LIMIT = 10;  // seconds

// The statement bound of a macro from another program (the stored setting, else the default); the
// start-up macro has the same.
int32_t Macro_Step_Limit();

// The deepest INCLUDE nesting.
inline constexpr int32_t MAXIMUM_INCLUDE_DEPTH = 16;
// The longest line a macro may have, and the largest file INCLUDE reads (a larger one, or one that
// is no regular file, fails to open).
inline constexpr int32_t MAXIMUM_MACRO_LINE_LENGTH = 65536;
inline constexpr int64_t MAXIMUM_INCLUDE_SIZE = 1 << 20;

// The next line of a macro file without its line end, read up to one character past
// MAXIMUM_MACRO_LINE_LENGTH (the rest of a longer line is left unread); false at the end.
bool Get_Macro_Line(std::istream& in, std::string& line);

}  // namespace app_script
