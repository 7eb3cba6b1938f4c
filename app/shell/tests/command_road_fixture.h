#pragma once
// A command frame with a road of commands that records what the buttons and menu items run:
// no panes (so commands run program-wide) and a target that notes each command's number and
// component; a hook may act from inside a command.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app_core/button_commands.h"
#include "app_core/pane_framework.h"
#include "command_frame_fixture.h"
#include "null_pane_framework.h"

namespace command_frame_test {

class Tno_panes final : public pane_test::Tnull_pane_framework {};

class Trecording_target final : public app_core::TButton_Command_Target {
 public:
  void Send_Command(QWidget*, app_core::TCommand_Id command, QObject* component) override { ran(command, component); }
  void Run_Program_Wide(app_core::TCommand_Id command, QObject* component) override { ran(command, component); }
  bool Runs_Script_Class(QWidget*, const std::string&) override { return false; }
  void Run_Command_Script(app_core::TCommand_Id, QWidget*, intptr_t) override {}
  // The numbers run, and each with its component.
  std::vector<int32_t> numbers;
  std::vector<std::pair<int32_t, QObject*>> runs;
  std::function<void()> inside;

 private:
  void ran(app_core::TCommand_Id command, QObject* component) {
    numbers.push_back(command.Number);
    runs.emplace_back(command.Number, component);
    if (inside) inside();
  }
};

class Command_Road_Test : public Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    previous_framework_ = app_core::Set_Pane_Framework(&framework_);
    previous_target_ = app_core::Set_Button_Command_Target(&target);
  }
  void TearDown() override {
    app_core::Set_Button_Command_Target(previous_target_);
    app_core::Set_Pane_Framework(previous_framework_);
    Command_Frame_Test::TearDown();
  }
  Trecording_target target;

 private:
  Tno_panes framework_;
  app_core::TPane_Framework* previous_framework_ = nullptr;
  app_core::TButton_Command_Target* previous_target_ = nullptr;
};

}  // namespace command_frame_test
