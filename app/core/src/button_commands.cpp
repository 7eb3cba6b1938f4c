// The command of a menu item or button carried out on the right pane.
#include "app_core/button_commands.h"

#include <QPointer>

#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/main_window.h"
#include "app_core/pane_framework.h"

namespace app_core {

namespace {

TButton_Command_Target* target_ = nullptr;
// Guarded: a control that goes away leaves nullptr behind.
QPointer<QObject> invoking_control_;

TButton_Command_Target& target() {
  if (target_ == nullptr) throw ENo_Button_Command_Target();
  return *target_;
}

// From the pane outwards, the first pane that runs the class; nullptr when none.
QWidget* pane_running(QWidget* pane, const std::string& class_name) {
  for (QWidget* at = pane; at != nullptr; at = Parent_Pane(at))
    if (target().Runs_Script_Class(at, class_name)) return at;
  return nullptr;
}

// The control itself when it is a pane, else the nearest pane around it.
QWidget* pane_at(QWidget* control) {
  if (control == nullptr) return nullptr;
  return Is_Pane(control) ? control : Parent_Pane(control);
}

QWidget* program_wide(TCommand_Id command, QObject* component) {
  target().Run_Program_Wide(command, component);
  return Main_Window();
}

}  // namespace

TButton_Command_Target* Set_Button_Command_Target(TButton_Command_Target* target) {
  TButton_Command_Target* before = target_;
  target_ = target;
  return before;
}

QWidget* Execute_Button_Command(TCommand_Id command, const std::string& class_name, QObject* component,
                                QWidget* window) {
  QWidget* current = Get_Current_Pane();
  if (class_name.empty()) {
    if (current == nullptr) return program_wide(command, component);
    target().Send_Command(current, command, component);
    return current;
  }
  if (QWidget* pane = pane_running(current, class_name)) {
    target().Send_Command(pane, command, component);
    return pane;
  }
  if (class_name == "*") return program_wide(command, component);
  if (window != nullptr) {
    if (QWidget* pane = pane_running(pane_at(window), class_name)) {
      target().Send_Command(pane, command, component);
      return pane;
    }
  }
  return nullptr;
}

int32_t Button_Command_Reach(const std::string& class_name) {
  if (class_name.empty()) return BUTTON_COMMAND_ANYWHERE;
  if (target_ == nullptr) return -1;
  int32_t steps = 0;
  for (QWidget* at = Get_Current_Pane(); at != nullptr; at = Parent_Pane(at), ++steps)
    if (target_->Runs_Script_Class(at, class_name)) return steps;
  return class_name == "*" ? BUTTON_COMMAND_ANYWHERE : -1;
}

void Send_Pane_Command(QWidget* pane, TCommand_Id command, QObject* component) {
  target().Send_Command(pane, command, component);
}

}  // namespace app_core

namespace app_core {

void Run_Script_For_Command(TCommand_Id command, QWidget* control, intptr_t request) {
  if (target_ != nullptr) target_->Run_Command_Script(command, control, request);
}

}  // namespace app_core

namespace app_core {

QObject* Invoking_Control() { return invoking_control_.data(); }

void Set_Invoking_Control(QObject* control) { invoking_control_ = control; }

}  // namespace app_core
