/*
 * Stores the editor's macros and runs them by number. The numbers fall into three ranges: single
 * editor commands, global scripts, and stored macros made of steps. The program's own macros are
 * built on first use and stay at the front of the store; added ones follow and can be forgotten
 * together. Running a stored macro sends each step to the focused editor, to the current pane, or
 * to a script of a category. The runner object makes this available to the macro language once it
 * is installed.
 */
#include "app_script/editor_macros.h"

#include <QWidget>
#include <memory>
#include <stdexcept>

#include "app_core/current_pane.h"
#include "app_display/editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/execute_script.h"
#include "app_script/global_command_names.h"
#include "app_script/macro_language.h"
#include "app_script/script_class.h"
#include "app_script/script_control.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_script {

// Step i is kinds_[i] with arguments_[i], so both lists must grow together.
void TScript_List::Add_Step(int32_t kind, int32_t argument) {
  kinds_.push_back(kind);
  arguments_.push_back(argument);
}

void TScript_List::Clear() {
  kinds_.clear();
  arguments_.clear();
}

namespace {

// The editor's selection and activation notifications a macro step may carry.
constexpr int32_t NOTIFY_Ended_Selection = 0xFFFB;
// These values are positive, so Define stores them as editor commands and they reach the editor by
// the same way as a caret move.
constexpr int32_t NOTIFY_Started_Selection = 0xFFFC;
constexpr int32_t NOTIFY_Activate = 0xFFFD;
constexpr int32_t NOTIFY_Select = 0xFFFE;

// The pane command the right click runs: Script_Properties.
constexpr int32_t PANE_Properties = 18;

struct Tstored_macro {
  std::string name;
  TScript_List steps;
};

// Entries before own_count are the program's own, those from it on were added. Each macro is held
// by its own pointer, so a step list keeps its address when the vector grows.
class Tstored_macros {
 public:
  Tstored_macros() { Define_Own(); }
  std::vector<std::unique_ptr<Tstored_macro>> items;
  int32_t own_count = 0;

 private:
  void Define(const char* name, std::initializer_list<int32_t> editor_steps) {
    auto macro = std::make_unique<Tstored_macro>();
    macro->name = name;
    // The sign picks the kind of step: -18 becomes pane command 18, while 0 and above are editor
    // commands.
    for (int32_t step : editor_steps)
      if (step < 0)
        macro->steps.Add_Step(STEP_PANE_COMMAND, -step);
      else
        macro->steps.Add_Step(STEP_EDITOR_COMMAND, step);
    items.push_back(std::move(macro));
  }

  // The program's own macros; a negative step is a pane command (its number negated).
  void Define_Own() {
    using namespace display;
    // The caret macros follow two patterns. The selecting ones start a selection, move and extend
    // it to the new place; the plain ones drop the selections and then move. The start must come
    // before the move, or the selection would begin at the new place.
    const int32_t start = COMMAND_Start_Selection, extend = COMMAND_Extend_Selection, kill = COMMAND_Kill_Selections;
    const int32_t terminate = COMMAND_Terminate_Selection, position = COMMAND_Position_Caret;
    Define("_Caret_Line_Up_Select", {start, COMMAND_Caret_Line_Up, extend});
    Define("_Caret_Line_Up", {kill, COMMAND_Caret_Line_Up});
    Define("_Caret_Line_Down_Select", {start, COMMAND_Caret_Line_Down, extend});
    Define("_Caret_Line_Down", {kill, COMMAND_Caret_Line_Down});
    Define("_Caret_Page_Up_Select", {start, COMMAND_Caret_Page_Up, extend});
    Define("_Caret_Top_Line", {kill, COMMAND_Top_Line});
    Define("_Caret_Top_Line_Select", {start, COMMAND_Top_Line, extend});
    Define("_Caret_Page_Up", {kill, COMMAND_Caret_Page_Up});
    Define("_Caret_Page_Down_Select", {start, COMMAND_Caret_Page_Down, extend});
    Define("_Caret_Bottom_Line", {kill, COMMAND_Bottom_Line});
    Define("_Caret_Bottom_Line_Select", {start, COMMAND_Bottom_Line, extend});
    Define("_Caret_Page_Down", {kill, COMMAND_Caret_Page_Down});
    Define("_Scrollbar_Line_Up", {terminate, COMMAND_Indirect0 + 12});
    Define("_Goto_Top_Select", {start, COMMAND_Top, extend});
    Define("_BOL_Select", {start, COMMAND_BOL, extend});
    Define("_Goto_Top", {kill, COMMAND_Top});
    Define("_BOL", {kill, COMMAND_BOL});
    Define("_Goto_Bottom_Select", {start, COMMAND_Bottom, extend});
    Define("_EOL_Select", {start, COMMAND_EOL, extend});
    Define("_Goto_Bottom", {kill, COMMAND_Bottom});
    Define("_EOL", {kill, COMMAND_EOL});
    Define("_Caret_Left_Select", {start, COMMAND_Caret_Left, extend});
    Define("_Caret_Left", {kill, COMMAND_Caret_Left});
    Define("_Caret_Left_Word_Select", {start, COMMAND_Caret_Left_Word, extend});
    Define("_Caret_Left_Word", {kill, COMMAND_Caret_Left_Word});
    Define("_Caret_Right_Select", {start, COMMAND_Caret_Right, extend});
    Define("_Caret_Right", {kill, COMMAND_Caret_Right});
    Define("_Caret_Right_Word_Select", {start, COMMAND_Caret_Right_Word, extend});
    Define("_Caret_Right_Word", {kill, COMMAND_Caret_Right_Word});
    // The old selection is ended before the caret moves, so that the click does not stretch it;
    // the new one starts at the clicked place, and the two notifications come last.
    Define("_Left_Click", {terminate, position, start, NOTIFY_Select, NOTIFY_Ended_Selection});
    Define("_Left_Click_Select", {position, extend});
    Define("_Left_Down", {terminate, position, NOTIFY_Started_Selection});
    Define("_Select_Word", {COMMAND_Select_Focused_Word, NOTIFY_Activate});
    // The caret is placed first, so the pane command runs with the caret at the clicked spot.
    Define("_Right_Click", {position, -PANE_Properties, COMMAND_Reset_Mouse_State});
    // Taken after the last Define; a macro defined later would count as added and be dropped by
    // Forget_Added_Macros.
    own_count = int32_t(items.size());
  }
};

// Built at the first call, so it does not depend on the order in which static objects are set up.
Tstored_macros& Stored() {
  static Tstored_macros macros;
  return macros;
}

// The sum is right only while the stored macros begin directly after LAST_GLOBAL_MACRO.
int32_t Last_Macro_Number() { return LAST_GLOBAL_MACRO + Stored_Macro_Count(); }

// Runs an editor command on the first program editor at or above the focused control, else on
// the first plain editor there; false when there is neither. The focused control is that of the
// main window while no window is active yet: a click into a window the window manager has not
// activated gives its editor the focus only within its window, and the click's macro must still
// reach that editor.
bool Run_Editor_Command(int32_t command) {
  QWidget* focused = app_core::Focused_Control();
  // The whole parent chain is searched for this type first, so such an editor further up wins over
  // a plain one nearer to the focus.
  for (QWidget* w = focused; w; w = w->parentWidget())
    if (auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(w)) {
      editor->Virtual_Editor().Execute_Command(command);
      return true;
    }
  for (QWidget* w = focused; w; w = w->parentWidget())
    if (auto* editor = dynamic_cast<display::TEditor*>(w)) {
      // The call needs a count to write to; its value is not used here.
      int32_t count = 0;
      editor->Execute_Command(command, count);
      return true;
    }
  return false;
}

void Run_Global_Step(int32_t kind, int32_t argument, TScript_Control* pane, TScript_Cell& data) {
  Run_Script_For_Command(Make_Script_Id(kind, argument), pane, data);
}

// Sends one step where it belongs: an editor command to the focused editor, a pane command to the
// pane, a kind below 1 to a control of a script class, and what is left to a script of the
// category.
void Run_Step(int32_t kind, int32_t argument, TScript_Control* pane, TScript_Cell& data) {
  if (kind == STEP_EDITOR_COMMAND) {
    Run_Editor_Command(argument);
    return;
  }
  if (kind == STEP_PANE_COMMAND) {
    // Without a pane the command still runs, as a script with no control.
    if (pane)
      pane->Send_Command(argument, data);
    else
      Run_Global_Step(kind, argument, pane, data);
    return;
  }
  if (kind < 1) {
    // Turns the kind back into the base code of a script class: -1 gives 0, and -3 gives 2 *
    // CODES_PER_CATEGORY.
    const int32_t base = -(kind + 1) * CODES_PER_CATEGORY;
    const int32_t index = Script_Class_List().Find_Base_Code(base);
    if (index >= 0) {
      TScript_Class* wanted = Script_Class_List().Get_Item(index);
      // The pane itself is tried first and then its parents, so the nearest control of the class
      // gets the command.
      for (QWidget* w = pane; w; w = w->parentWidget()) {
        auto* control = dynamic_cast<TScript_Control*>(w);
        if (control && control->Script_Class() == wanted) {
          // The step's argument counts from the start of the class, so the control's base code is
          // added to give the full code.
          control->Send_Command(argument + control->Base_Code(), data);
          return;
        }
      }
    }
  }
  // Also reached by a kind below 1 when the class is not listed or no control of it is found.
  Run_Global_Step(kind, argument, pane, data);
}

// Closes the log level the macro's line opened, on every path.
class Tlog_level {
 public:
  explicit Tlog_level(const std::string& line) { foundation::Log_Message(line, foundation::LOG_Scripts); }
  ~Tlog_level() { foundation::Log_Outdent(); }
  Tlog_level(const Tlog_level&) = delete;
  Tlog_level& operator=(const Tlog_level&) = delete;
};

class Teditor_macro_runner final : public TMacro_Runner {
 public:
  // The namespace must be given: inside the class the plain name means this method, which would
  // call itself.
  void Execute_Macro(int32_t number, TScript_Cell& data) override { app_script::Execute_Macro(number, data); }
};
Teditor_macro_runner runner;

}  // namespace

int32_t Stored_Macro_Count() { return int32_t(Stored().items.size()); }

// A bad index throws std::out_of_range. The index counts from 0 within the store and is not a
// macro number.
TScript_List& Stored_Macro(int32_t index) { return Stored().items.at(size_t(index))->steps; }

const std::string& Stored_Macro_Name(int32_t index) { return Stored().items.at(size_t(index))->name; }

// An index into the store, not a macro number; added macros come after it.
int32_t Last_Predefined_Macro() { return Stored().own_count - 1; }

// Appends a macro without steps and returns its list for the caller to fill. A name that is
// already there is not refused. The reference holds until the macro is forgotten.
TScript_List& Add_Macro(const std::string& name) {
  auto macro = std::make_unique<Tstored_macro>();
  macro->name = name;
  Stored().items.push_back(std::move(macro));
  return Stored().items.back()->steps;
}

// Frees the added macros with their step lists, so references from Add_Macro end here.
void Forget_Added_Macros() { Stored().items.resize(size_t(Stored().own_count)); }

// Names a macro of any of the three ranges. FIRST_GLOBAL_MACRO + 2 takes the name of global
// command FIRST_GLOBAL_COMMAND + 2 with an underscore before it; a number outside the ranges gives
// a text that says so and does not throw.
std::string Macro_Name(int32_t number) {
  if (number >= 0 && number <= LAST_EDITOR_MACRO) return std::string("_") + display::Editor_Command_Name(number);
  if (number >= FIRST_GLOBAL_MACRO && number <= LAST_GLOBAL_MACRO)
    return "_" + Global_Script_Name(number - FIRST_GLOBAL_MACRO + FIRST_GLOBAL_COMMAND);
  if (number >= FIRST_STORED_MACRO && number <= Last_Macro_Number())
    return Stored_Macro_Name(number - FIRST_STORED_MACRO);
  return "Unknown macro: " + std::to_string(number);
}

void Execute_Macro(int32_t number, TScript_Cell& data) {
  // Tested before anything is logged or run, since the ranges below compare only with upper
  // bounds.
  if (number < 0 || number > Last_Macro_Number())
    throw std::out_of_range("Invalid macro index in Execute_Macro: " + std::to_string(number));
  // Read once, so all steps go to the pane that was current at the start, even if a step makes
  // another one current.
  TScript_Control* pane = Macro_Host().Current_Pane();
  Tlog_level level(foundation::Substitute_1(foundation::Msg_Executing_Macro_1162(), Macro_Name(number)));
  if (number <= LAST_EDITOR_MACRO) {
    Run_Editor_Command(number);
    return;
  }
  if (number <= LAST_GLOBAL_MACRO) {
    // A global macro does nothing without a pane, while a stored macro still runs its steps.
    if (pane) Execute_Script(GLOBAL_CATEGORY, number - FIRST_GLOBAL_MACRO + FIRST_GLOBAL_COMMAND, pane, data);
    return;
  }
  // A copy: a step may add macros (and so move the stored list).
  const TScript_List steps = Stored_Macro(number - FIRST_STORED_MACRO);
  for (int32_t i = 0; i < steps.Step_Count(); ++i) Run_Step(steps.Kind(i), steps.Argument(i), pane, data);
}

void Install_Editor_Macro_Runner() { Set_Macro_Runner(&runner); }

// If another runner had been set in the meantime, it is put back, so that only our own is taken
// off.
void Remove_Editor_Macro_Runner() {
  TMacro_Runner* before = Set_Macro_Runner(nullptr);
  if (before != &runner) Set_Macro_Runner(before);
}

}  // namespace app_script
