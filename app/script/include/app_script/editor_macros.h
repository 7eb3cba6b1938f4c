#pragma once
// Editor macros: the numbered commands that keys and mouse actions of the text views are bound
// to. A macro number names one of three things:
//
//   0 .. 60     one editor command (the number is the command), named "_" + its name
//               ("_COMMAND_BOL");
//   61 .. 216   global command 156 + (number - 61), run for the current pane, named "_" + the
//               command's name ("_Script_Help_Button" for 61);
//   217 and up  stored macro number - 217: a list of steps, named by the stored name.
//
// The program defines 34 stored macros of its own at start (217 "_Caret_Line_Up_Select" to 250
// "_Right_Click"); the key-binding dialogs and start-up add more after them.
#include <cstdint>
#include <string>
#include <vector>

#include "app_script/script_ids.h"

namespace app_script {

inline constexpr int32_t LAST_EDITOR_MACRO = 60;
inline constexpr int32_t FIRST_GLOBAL_MACRO = 61;
inline constexpr int32_t LAST_GLOBAL_MACRO = 216;
inline constexpr int32_t FIRST_STORED_MACRO = 217;

// Step kinds of a stored macro. Other values: below 1, a template command of template category
// -(kind + 1) (its base code is category * 500); 1 and up, a script category of its own.
inline constexpr int32_t STEP_EDITOR_COMMAND = int32_t(0x80000002u);
inline constexpr int32_t STEP_PANE_COMMAND = int32_t(0x80000003u);

// One stored macro: its steps, each a kind and an argument.
class TScript_List {
 public:
  void Add_Step(int32_t kind, int32_t argument);
  int32_t Step_Count() const { return int32_t(kinds_.size()); }
  // Raise std::out_of_range outside the steps.
  int32_t Kind(int32_t step) const { return kinds_.at(size_t(step)); }
  int32_t Argument(int32_t step) const { return arguments_.at(size_t(step)); }
  void Set_Kind(int32_t step, int32_t kind) { kinds_.at(size_t(step)) = kind; }
  void Set_Argument(int32_t step, int32_t argument) { arguments_.at(size_t(step)) = argument; }
  void Clear();

 private:
  std::vector<int32_t> kinds_;
  std::vector<int32_t> arguments_;
};

// The stored macros, made with the program's own 34 on first use.
int32_t Stored_Macro_Count();
// Raise std::out_of_range outside 0 .. Stored_Macro_Count() - 1.
TScript_List& Stored_Macro(int32_t index);
const std::string& Stored_Macro_Name(int32_t index);
// The index of the last of the program's own stored macros (33).
int32_t Last_Predefined_Macro();
// Appends a new empty stored macro of that name; its number is 217 + its index.
TScript_List& Add_Macro(const std::string& name);
// Drops the stored macros added after the program's own (the program's end, and tests).
void Forget_Added_Macros();

// The macro's name as the table above gives it; "Unknown macro: " + the number outside
// 0 .. 216 + the number of stored macros.
std::string Macro_Name(int32_t number);

// Runs the macro with the argument cell. A number outside 0 .. 216 + the number of stored macros
// raises std::out_of_range with "Invalid macro index in Execute_Macro: " + the number. The line
// "Executing macro " + its name goes to the message log (Scripts) and its level is closed when
// the macro ends. The editor is the first program editor at or above the focused control, else
// the first plain editor there; the pane is the current pane (the macro host's).
//   editor macros: the editor runs the command (nothing without an editor);
//   global macros: the global command runs for the current pane (nothing without one);
//   stored macros, step by step: an editor step as above; a pane step runs its command on the
//   current pane; a template step runs on the nearest pane at or above the current one whose
//   class has the template's base code, with that pane's base added; a pane or template step
//   without its pane, and any other step, runs the script id (kind, argument).
void Execute_Macro(int32_t number, TScript_Cell& data);

// Registers Execute_Macro as the command road's runner of the macro category.
void Install_Editor_Macro_Runner();
void Remove_Editor_Macro_Runner();

}  // namespace app_script
