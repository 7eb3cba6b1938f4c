/*
 * Routes numbered script commands to pane templates and lists the registered script classes as a
 * text table. A started template is the executor of its category; Execute sends each command to a
 * build, free, register or general handler. A handler that returns false passes the command up the
 * parent chain, and the last template without a parent reports it. The listing is separate and
 * reads the script class list, not the started templates.
 */
#include "app_panes/pane_template.h"

#include "app_display/data_kind_names.h"
#include "app_script/command_names.h"
#include "app_script/script_control.h"
#include "app_script/script_class.h"
#include "app_script/script_ids.h"

namespace app_panes {

TPane_Template::TPane_Template(std::string report_name, int32_t base_code, TPane_Template* parent)
    : report_name_(std::move(report_name)), base_code_(base_code), parent_(parent) {}

TPane_Template::~TPane_Template() { Finish(); }

void TPane_Template::Start() {
  // A second Start would store this template as its own predecessor, and Finish would then put it
  // back instead of the earlier executor.
  if (started_) return;
  before_ = app_script::Set_Script_Executor(Category(), this);
  started_ = true;
}

// Puts back the executor found at Start, so templates sharing a category must finish in the
// reverse order of starting.
void TPane_Template::Finish() {
  if (!started_) return;
  app_script::Set_Script_Executor(Category(), before_);
  started_ = false;
  before_ = nullptr;
}

bool TPane_Template::Register(app_script::TScript_Cell&) { return false; }
bool TPane_Template::Build(app_script::TScript_Control*) { return false; }
bool TPane_Template::Free_Pane_Data(app_script::TScript_Control* pane) {
  if (pane) pane->Pane_Data.reset();
  return true;
}
bool TPane_Template::Handle(int32_t, app_script::TScript_Control*, app_script::TScript_Cell&) { return false; }

TRoutine_Template::TRoutine_Template(std::string report_name, int32_t base_code, TRoutines routines,
                                     TPane_Template* parent)
    : TPane_Template(std::move(report_name), base_code, parent), routines_(std::move(routines)) {}

// A routine left unset counts as unhandled, so Execute goes on to the parent.
bool TRoutine_Template::Register(app_script::TScript_Cell& main_form) {
  return routines_.Register && routines_.Register(main_form);
}
bool TRoutine_Template::Build(app_script::TScript_Control* pane) { return routines_.Build && routines_.Build(pane); }
bool TRoutine_Template::Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) {
  return routines_.Handle && routines_.Handle(number, control, data);
}

bool TPane_Template::Run_Built_In(int32_t number, app_script::TScript_Control* control,
                                  app_script::TScript_Cell& data) {
  // Only numbers below SCRIPT_USER reach the control's own handling; true then means passed on,
  // whatever the control did with it.
  if (control == nullptr || number >= app_script::SCRIPT_USER) return false;
  control->Handle_Command(number, data);
  return true;
}

void TPane_Template::Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) {
  bool handled = false;
  switch (number) {
    case app_script::Script_Init: handled = Build(control); break;
    case app_script::Script_Done: handled = Free_Pane_Data(control); break;
    case app_script::Script_Install: handled = Register(data); break;
    default: handled = Handle(number, control, data); break;
  }
  if (handled) return;
  if (parent_) {
    // The parent gets the same number, not one shifted to its own base code.
    parent_->Execute(number, control, data);
    return;
  }
  app_script::Report_Unhandled_Script(report_name_, number);
}

void Bind_Template_Commands(app_script::TScript_Control& pane, int32_t base_code, const std::vector<int32_t>& numbers) {
  // Numbers outside 0 to 155 are skipped silently; 101 is bound to base_code + 101.
  for (int32_t number : numbers)
    if (number >= 0 && number <= 155) pane.Bind_Command_Script(number, app_script::GLOBAL_CATEGORY, base_code + number);
}

const std::vector<TTemplate_Parent>& Template_Parents() {
  static const std::vector<TTemplate_Parent> parents = {
      {"Dictionary Window", "Encyclopedia"},
      {"Maps Template", "Photo Template"},
      {"Dictionary Pane", "Encyclopedia Pane"},
      {"Fixed Bible Pane", "Bible Pane"},
  };
  return parents;
}

std::vector<TTemplate_Row> Registered_Templates() {
  const app_script::TScript_Class_List& list = app_script::Script_Class_List();
  std::vector<TTemplate_Row> rows;
  // Entry 0 of the list is left out.
  for (int32_t i = 1; i < list.Count(); ++i) {
    const app_script::TScript_Class* script_class = list.Get_Item(i);
    if (!script_class) continue;
    TTemplate_Row row;
    row.Name = script_class->Name;
    row.Base_Code = script_class->Base_Code;
    // The division truncates before the sign changes: base code 1250 gives 2, so category -3, and
    // codes 0 to 499 give -1.
    row.Category = -(script_class->Base_Code / 500) - 1;
    if (script_class->Data_Kind != 0) row.Data_Kind = display::Data_Kind_Name(script_class->Data_Kind);
    row.Default_Pane = script_class->Default_Pane;
    row.Parent_Base_Code = script_class->Alternate_Code;
    if (script_class->Alternate_Code != 0) {
      // If no class has this base code the parent name stays empty, but the table still prints the
      // code. The fixed name pairs are consulted only when the alternate code is 0.
      const int32_t parent = list.Find_Base_Code(script_class->Alternate_Code);
      if (parent >= 0) row.Parent = list.Get_Item(parent)->Name;
    } else {
      for (const TTemplate_Parent& link : Template_Parents())
        if (row.Name == link.Name) row.Parent = link.Parent;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string Template_Table_Text(const std::vector<TTemplate_Row>& rows) {
  std::string text;
  for (const TTemplate_Row& row : rows) {
    text += row.Name + " | " + std::to_string(row.Base_Code) + " | " + std::to_string(row.Category) + " | " +
            row.Data_Kind + " | " + row.Default_Pane + " | " + row.Parent;
    if (row.Parent_Base_Code != 0) text += " (base " + std::to_string(row.Parent_Base_Code) + ")";
    text += "\n";
  }
  return text;
}

}  // namespace app_panes
