#pragma once
// The central road of commands: Execute_Script runs one script id (or a category with a combined
// code) through the executor of its category, keeps the script stack and counts window-opening
// commands.
//
// Categories with an executor: -1 and -58 (the global commands), the template categories -2 to
// -57 listed in window_templates.h (and -19, "Reference List"), -34 (the popup template: the
// command goes to the given control's own Send_Command with its raw code, 16500 + number) and the
// macro category. Until a template's
// own executor is registered, its category's executor reports every number as the executors do
// for a number they do not handle. A category without an executor is an application error
// (message 355 with the category); the program goes on.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_script/script_ids.h"

namespace app_script {

class TScript_Control;

// A category's executor: (number below 500 after the split, the control the command is for or
// nullptr, the command's data cell).
class TScript_Executor {
 public:
  virtual void Execute(int32_t number, TScript_Control* control, TScript_Cell& data) = 0;

 protected:
  ~TScript_Executor() = default;
};

// Registers the executor of a category that has one (nullptr gives the category back its
// reporting executor); answers the one before. A category without an executor raises
// std::invalid_argument.
TScript_Executor* Set_Script_Executor(int32_t category, TScript_Executor* executor);
// Whether the category has an executor.
bool Has_Script_Executor(int32_t category);
// Whether an executor of the program's own is registered for the category (not only the one that
// reports every number).
bool Has_Registered_Executor(int32_t category);
// The name under which the category's executor reports ("Specials", "Bible Pane", ...); "" for a
// category without one.
std::string Script_Executor_Name(int32_t category);

// Runs editor macro number (any number, never split) with the data cell.
class TMacro_Runner {
 public:
  virtual void Execute_Macro(int32_t number, TScript_Cell& data) = 0;

 protected:
  ~TMacro_Runner() = default;
};
class EMacro_Runner_Missing : public std::logic_error {
 public:
  EMacro_Runner_Missing() : std::logic_error("No macro runner is registered") {}
};
TMacro_Runner* Set_Macro_Runner(TMacro_Runner* runner);

// The open document windows as the road needs them: how many are open, and the root pane of the
// newest (nullptr when it has none). The shell registers its window list; a window-opening
// command with none registered raises EWindow_List_Missing.
class TDocument_Windows {
 public:
  virtual int32_t Open_Window_Count() const = 0;
  virtual TScript_Control* Newest_Root_Pane() const = 0;

 protected:
  ~TDocument_Windows() = default;
};
class EWindow_List_Missing : public std::logic_error {
 public:
  EWindow_List_Missing() : std::logic_error("No window list is registered") {}
};
TDocument_Windows* Set_Document_Windows(TDocument_Windows* windows);

// The open request a template's Script_Open receives (the data cell holds a pointer to it).
struct TScript_Open_Record {
  int32_t Reference_Work = -1;
  uint8_t Data_Kind = 0;
  int32_t Category = -1;
  // The pane that is to show the reference; nullptr: the executor decides (usually a new window).
  TScript_Control* Target = nullptr;
  int32_t Key = -1;
  std::string Text;
  // Lines that go with the text (the parsing lines of a word for the parsings pane).
  std::vector<std::string> Lines;
};

// Runs one command (see the top of this file). Number 500 or more in a negative category other
// than the macro category is split into category -(number div 500) - 1 and number mod 500. The
// id is pushed on the script stack unless Send_Command pushed it already, and taken off again on
// every path. For Script_Open (7): the open depth counts it while it runs, and when it made a new
// document window without naming a target pane, the newest window's root pane is sent
// Script_Finalization (82). Exceptions of an executor pass on to the caller.
void Execute_Script(int32_t category, int32_t number, TScript_Control* control, TScript_Cell& data);
// Execute_Script of the id's category with the id's code (Script_Code_Of).
void Run_Script_For_Command(const TScript_Id& id, TScript_Control* control, TScript_Cell& data);

// Window-opening commands now running, in any category.
int32_t Open_Depth();
// Commands now running through Execute_Script.
int32_t Script_Execution_Depth();

// Message 356 ("Invalid script passed to $1: $2", the number in decimal) as an application error.
void Report_Invalid_Script(const std::string& class_name, int32_t number);
// Message 520 ("Unimplemented $1 Script: $2", the command's name) in the message log, Errors.
void Report_Unimplemented_Script(const std::string& class_name, int32_t number);
// What an executor does with a number it does not handle: 500 to 32767 invalid, others
// unimplemented.
void Report_Unhandled_Script(const std::string& class_name, int32_t number);

}  // namespace app_script
