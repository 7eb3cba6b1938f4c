// The script layer registered as the target of the commands of buttons and menu items.
#include "app_script/button_command_target.h"

#include "app_core/button_commands.h"
#include "app_core/open_requests.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/script_control.h"
#include "app_script/script_ids.h"

namespace app_script {

namespace {

class Script_Button_Commands final : public app_core::TButton_Command_Target {
 public:
  void Send_Command(QWidget* pane, app_core::TCommand_Id command, QObject* component) override {
    auto* control = dynamic_cast<TScript_Control*>(pane);
    if (control == nullptr) return;
    TScript_Cell cell = reinterpret_cast<TScript_Cell>(component);
    control->Send_Command(Script_Code_Of(Make_Script_Id(command.Category, command.Number)), cell);
  }
  void Run_Program_Wide(app_core::TCommand_Id command, QObject* component) override {
    // A control that opens one work (a bookshelf item or button) hands the template's open command
    // an open request made from the request it carries, which is what that command reads.
    const app_core::TOpen_Request* carried = component ? app_core::Open_Request_Of(component) : nullptr;
    if (carried != nullptr && command.Number % 500 == Script_Open) {
      TScript_Open_Record record;
      record.Reference_Work = carried->Work;
      record.Category = carried->Category;
      record.Key = carried->Key;
      TScript_Cell cell = reinterpret_cast<TScript_Cell>(&record);
      Run_Script_For_Command(Make_Script_Id(command.Category, command.Number), nullptr, cell);
      return;
    }
    TScript_Cell cell = reinterpret_cast<TScript_Cell>(component);
    Run_Script_For_Command(Make_Script_Id(command.Category, command.Number), nullptr, cell);
  }
  bool Runs_Script_Class(QWidget* pane, const std::string& class_name) override {
    auto* control = dynamic_cast<TScript_Control*>(pane);
    return control != nullptr && control->Script_Name() == class_name;
  }
  void Run_Command_Script(app_core::TCommand_Id command, QWidget* control, intptr_t request) override {
    TScript_Cell cell = request;
    Run_Script_For_Command(Make_Script_Id(command.Category, command.Number), dynamic_cast<TScript_Control*>(control),
                           cell);
  }
};

Script_Button_Commands target_;

}  // namespace

void Start_Button_Command_Target() { app_core::Set_Button_Command_Target(&target_); }

void Stop_Button_Command_Target() {
  app_core::TButton_Command_Target* before = app_core::Set_Button_Command_Target(nullptr);
  if (before != &target_) app_core::Set_Button_Command_Target(before);
}

}  // namespace app_script
