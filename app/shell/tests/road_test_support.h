#pragma once
// What the command road's tests share: one application on the offscreen platform, the shell's
// script stack, window list and error report registered for each test, the message log's lines
// kept as they were written, recording executors and controls that record what reached them.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/script_control.h"
#include "app_script/script_stack.h"
#include "app_shell/error_report.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "foundation/message_log.h"

namespace road_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "app_script_tests";
  static char* argv[] = {name, nullptr};
  // Made once and never destroyed: Qt's own statics are gone by the time static objects end.
  static QApplication* application = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *application;
}

class Tlog_lines final : public foundation::TMessage_Window {
 public:
  void Add_Line(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// The stack's entries as "(category,number)" texts, innermost last.
inline std::string Stack_Text() {
  app_script::TScript_Stack_Face& stack = app_script::Script_Stack();
  std::string text;
  for (int32_t i = 0; i < stack.Count(); ++i)
    text += "(" + std::to_string(stack.Category(i)) + "," + std::to_string(stack.Number(i)) + ")";
  return text;
}

// Records "category:number" and the stack at that moment; runs an action when one is given.
class Trecording_executor final : public app_script::TScript_Executor {
 public:
  Trecording_executor(int32_t category, std::vector<std::string>& heard) : category_(category), heard_(heard) {}
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override {
    heard_.push_back(std::to_string(category_) + ":" + std::to_string(number) + " " + Stack_Text());
    if (action) action(number, control, data);
  }
  std::function<void(int32_t, app_script::TScript_Control*, app_script::TScript_Cell&)> action;

 private:
  int32_t category_;
  std::vector<std::string>& heard_;
};

class Trecording_macros final : public app_script::TMacro_Runner {
 public:
  explicit Trecording_macros(std::vector<std::string>& heard) : heard_(heard) {}
  void Execute_Macro(int32_t number, app_script::TScript_Cell&) override {
    heard_.push_back("macro:" + std::to_string(number) + " " + Stack_Text());
  }

 private:
  std::vector<std::string>& heard_;
};

// A control whose built-in handler records "<name> <code> nesting <n> stack <entries>" and then
// runs an action when one is given.
class Trecording_control : public app_script::TScript_Control {
 public:
  Trecording_control(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}
  void Handle_Command(int32_t code, app_script::TScript_Cell& cell) override {
    heard_.push_back(name_ + " " + std::to_string(code) + " nesting " + std::to_string(Nesting_Count()) + " stack " +
                     Stack_Text());
    if (action) action(code, cell);
  }
  // Sets a pre-notification, which the program's own templates never do.
  void Set_Pre_Notification(int32_t index, const app_script::TNotification_Target& target) {
    pre_notifications_[size_t(index)] = target;
  }
  std::function<void(int32_t, app_script::TScript_Cell&)> action;

 private:
  std::string name_;
  std::vector<std::string>& heard_;
};

// Every test starts with the shell's stack, window list and error report registered, the log's
// lines kept, and ends with them gone, the executors back to the reporting ones and the registry
// freed.
class Road : public ::testing::Test {
 protected:
  Road() {
    App();
    foundation::Set_Message_Window(&log);
    app_shell::Start_Script_Stack();
    app_shell::Start_Window_List();
    app_shell::Start_Error_Report();
  }
  ~Road() override {
    for (int32_t category : recorded) app_script::Set_Script_Executor(category, nullptr);
    app_script::Set_Macro_Runner(nullptr);
    app_script::Free_Script_Class_List();
    app_shell::Finish_Error_Report();
    app_shell::Finish_Window_List();
    app_shell::Finish_Script_Stack();
    foundation::Forget_Message_Window();
  }
  // Replaces the executors of these categories by recording ones.
  void Record(std::initializer_list<int32_t> categories) {
    for (int32_t category : categories) {
      executors.push_back(std::make_unique<Trecording_executor>(category, heard));
      app_script::Set_Script_Executor(category, executors.back().get());
      recorded.push_back(category);
    }
  }
  Trecording_executor& Executor(int32_t category) {
    for (size_t i = 0; i < recorded.size(); ++i)
      if (recorded[i] == category) return *executors[i];
    throw std::logic_error("not recorded");
  }

  Tlog_lines log;
  std::vector<std::string> heard;
  std::vector<std::unique_ptr<Trecording_executor>> executors;
  std::vector<int32_t> recorded;
};

}  // namespace road_test
