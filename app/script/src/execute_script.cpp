#include "app_script/execute_script.h"

#include <map>
#include <utility>

#include "app_core/application_errors.h"
#include "app_script/command_failure.h"
#include "app_script/command_names.h"
#include "app_script/script_control.h"
#include "app_script/script_stack.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

// Reports every number as unhandled, under the name of its template.
class Treporting_executor final : public TScript_Executor {
 public:
  explicit Treporting_executor(std::string name) : name_(std::move(name)) {}
  void Execute(int32_t number, TScript_Control*, TScript_Cell&) override { Report_Unhandled_Script(name_, number); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

struct Tslot {
  Treporting_executor reporting;
  TScript_Executor* executor = nullptr;
};

constexpr int32_t POPUP_CATEGORY = -34;

std::map<int32_t, Tslot>& slots() {
  static std::map<int32_t, Tslot> table = [] {
    const std::pair<int32_t, const char*> names[] = {
        {-1, "Specials"},
        {-2, "Multipane Bible Window"},
        {-3, "Bible Pane"},
        {-4, "Interlinear Window"},
        {-5, "Interlinear Pane"},
        {-6, "Photo Template"},
        {-7, "Photo Pane"},
        {-10, "Commentary"},
        {-11, "Commentary Pane"},
        {-12, "Encyclopedia"},
        {-13, "Encyclopedia Pane"},
        {-15, "Search Results Pane"},
        {-16, "Dictionary Window"},
        {-17, "Dictionary Pane"},
        {-18, "Treasury"},
        {-19, "Reference List"},
        {-20, "StatusBar"},
        {-21, "Timeline StatusBar"},
        {-23, "Combination Pane"},
        {-25, "Maps Template"},
        {-28, "Help Pane"},
        {-35, "Photo Legend"},
        {-36, "Maps As Photos Legend"},
        {-37, "Fixed Bible Pane"},
        {-38, "Phrase Pane"},
        {-39, "RefList Pane"},
        {-40, "Footnote Pane"},
        {-41, "Tabbed Commentary Pane"},
        {-42, "Search Pane"},
        {-43, "Popup List"},
        {-44, "Book Window"},
        {-45, "Book Combo Pane"},
        {-46, "Book Pane"},
        {-47, "Outline Pane"},
        {-48, "Concordance Window"},
        {-49, "Englishmans Window"},
        {-50, "Strongs Enhanced"},
        {-51, "Strongs Enhanced Pane"},
        {-52, "Timeline Template"},
        {-53, "Timeline Pane"},
        {-55, "Parsings Pane"},
        {-56, "Music Window"},
        {-57, "Music Pane"},
        {-58, "Specials"},
    };
    std::map<int32_t, Tslot> made;
    for (const auto& [category, name] : names) made.emplace(category, Tslot{Treporting_executor(name), nullptr});
    return made;
  }();
  return table;
}

TMacro_Runner* macro_runner_ = nullptr;
TDocument_Windows* windows_ = nullptr;
int32_t open_depth_ = 0;
int32_t execution_depth_ = 0;
// An exception left the outermost command run last (cleared when the next one starts).
bool command_failed_ = false;

TDocument_Windows& windows() {
  if (!windows_) throw EWindow_List_Missing();
  return *windows_;
}

// Raises a counter for the time of one command, on every path.
class Tcount {
 public:
  explicit Tcount(int32_t& counter) : counter_(counter) { ++counter_; }
  ~Tcount() { --counter_; }
  Tcount(const Tcount&) = delete;
  Tcount& operator=(const Tcount&) = delete;

 private:
  int32_t& counter_;
};

void run_executor(int32_t category, int32_t number, TScript_Control* control, TScript_Cell& data) {
  if (category == MACRO_CATEGORY) {
    if (!macro_runner_) throw EMacro_Runner_Missing();
    macro_runner_->Execute_Macro(number, data);
    return;
  }
  if (category == POPUP_CATEGORY) {
    // The popup panel takes its template's commands with their raw codes: it tells its own
    // commands (16656) from bare global numbers (156) by them.
    if (control) control->Send_Command(-(POPUP_CATEGORY + 1) * CODES_PER_CATEGORY + number, data);
    return;
  }
  auto slot = slots().find(category);
  if (slot == slots().end()) {
    app_core::Report_Application_Error(
        foundation::Substitute_1(foundation::Msg_Invalid_Reference_Work_355(), std::to_string(category)));
    return;
  }
  TScript_Executor& executor = slot->second.executor ? *slot->second.executor : slot->second.reporting;
  executor.Execute(number, control, data);
}

}  // namespace

TScript_Executor* Set_Script_Executor(int32_t category, TScript_Executor* executor) {
  auto slot = slots().find(category);
  if (slot == slots().end())
    throw std::invalid_argument("Category " + std::to_string(category) + " has no executor");
  TScript_Executor* before = slot->second.executor;
  slot->second.executor = executor;
  return before;
}

bool Has_Script_Executor(int32_t category) {
  return category == MACRO_CATEGORY || category == POPUP_CATEGORY || slots().count(category) > 0;
}

bool Has_Registered_Executor(int32_t category) {
  auto slot = slots().find(category);
  return slot != slots().end() && slot->second.executor != nullptr;
}

std::string Script_Executor_Name(int32_t category) {
  if (category == POPUP_CATEGORY) return "Popup Template";
  auto slot = slots().find(category);
  return slot == slots().end() ? std::string() : slot->second.reporting.Name();
}

TMacro_Runner* Set_Macro_Runner(TMacro_Runner* runner) {
  TMacro_Runner* before = macro_runner_;
  macro_runner_ = runner;
  return before;
}

TDocument_Windows* Set_Document_Windows(TDocument_Windows* windows) {
  TDocument_Windows* before = windows_;
  windows_ = windows;
  return before;
}

namespace {

void execute(int32_t category, int32_t number, TScript_Control* control, TScript_Cell& data);

}  // namespace

void Execute_Script(int32_t category, int32_t number, TScript_Control* control, TScript_Cell& data) {
  const bool outermost = execution_depth_ == 0;
  if (outermost) command_failed_ = false;
  try {
    execute(category, number, control, data);
  } catch (...) {
    // The exception leaves the outermost command: whoever catches it in the end (the event loop)
    // knows that a command failed, not the program.
    if (outermost) command_failed_ = true;
    throw;
  }
}

bool Take_Command_Failure() { return std::exchange(command_failed_, false); }

namespace {

void execute(int32_t category, int32_t number, TScript_Control* control, TScript_Cell& data) {
  if (category < 0 && category != MACRO_CATEGORY && number >= CODES_PER_CATEGORY) {
    category = Script_Category_Of(number);
    number = Script_Number_Of(number);
  }
  TScript_Stack_Entry entry;
  TScript_Stack_Face& stack = Script_Stack();
  if (!stack.Already_Pushed()) entry.Push(category, number);
  stack.Set_Already_Pushed(false);
  Tcount running(execution_depth_);

  if (number != Script_Open) {
    run_executor(category, number, control, data);
    return;
  }
  Tcount opening(open_depth_);
  const int32_t windows_before = windows().Open_Window_Count();
  run_executor(category, number, control, data);
  const auto* request = reinterpret_cast<const TScript_Open_Record*>(data);
  if ((!request || !request->Target) && windows().Open_Window_Count() > windows_before) {
    if (TScript_Control* root = windows().Newest_Root_Pane()) {
      TScript_Cell cell = No_Argument;
      root->Send_Command(Script_Finalization, cell);
    }
  }
}

}  // namespace

void Run_Script_For_Command(const TScript_Id& id, TScript_Control* control, TScript_Cell& data) {
  Execute_Script(id.Category, Script_Code_Of(id), control, data);
}

int32_t Open_Depth() { return open_depth_; }
int32_t Script_Execution_Depth() { return execution_depth_; }

void Report_Invalid_Script(const std::string& class_name, int32_t number) {
  app_core::Report_Application_Error(
      foundation::Substitute_2(foundation::Msg_Invalid_Script_Passed_To_356(), class_name, std::to_string(number)));
}

void Report_Unimplemented_Script(const std::string& class_name, int32_t number) {
  app_core::Log_Error(
      foundation::Substitute_2(foundation::Msg_Unimplemented_Script_520(), class_name, Script_Command_Name(number)));
}

void Report_Unhandled_Script(const std::string& class_name, int32_t number) {
  if (number >= 500 && number <= 32767)
    Report_Invalid_Script(class_name, number);
  else
    Report_Unimplemented_Script(class_name, number);
}

}  // namespace app_script
