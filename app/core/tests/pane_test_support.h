#pragma once
// Panes, document windows and the program-wide pane framework as the core's window routines see
// them, made for the tests: plain widgets with the role faces, a framework that answers from its
// members and a carrier that records each program message it takes (and answers as told). Both are
// registered for the life of a Tpane_world, with the message log's lines kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_core/pane_framework.h"
#include "app_core/program_message_carrier.h"
#include "foundation/message_log.h"

namespace pane_test {

// QApplication keeps references to argc and argv, so they are static and outlive the call. The
// application is built on the first call and never deleted; later calls return the same one.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "app_core_window_tests";
  static char* argv[] = {name, nullptr};
  // The platform is chosen while QApplication is constructed, so the default has to be in the
  // environment before that. A value set from outside is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

class Tpane : public QWidget, public app_core::TPane_Face {
 public:
  // In the initialisers the plain names mean the parameters, so the moves empty the arguments and
  // fill the members.
  explicit Tpane(QWidget* parent = nullptr, std::string script_name = "", std::string caption = "",
                 app_core::TControl_Role role = app_core::TControl_Role::Pane)
      : QWidget(parent), script_name(std::move(script_name)), caption(std::move(caption)), role(role) {}
  app_core::TControl_Role Control_Role() const override { return role; }
  std::string Script_Class_Name() const override { return script_name; }
  std::string Pane_Caption_Text() const override { return caption; }
  bool Active_Mark() const override { return active; }
  // The value is recorded before the hook runs, so a hook finds its own call last in activations.
  // The active mark stays as it was; a test that needs it changed sets it itself.
  void Activate(intptr_t value) override {
    activations.push_back(value);
    if (on_activate) on_activate(value);
  }
  void Set_Pane_Caption(const std::string& text) override { caption = text; }

  std::string script_name, caption;
  app_core::TControl_Role role;
  bool active = false;
  std::vector<intptr_t> activations;
  std::function<void(intptr_t)> on_activate;
};

class Twindow : public QWidget, public app_core::TDocument_Window_Face {
 public:
  explicit Twindow(QWidget* parent = nullptr) : QWidget(parent) {}
  QWidget* Content_Pane() const override { return content; }
  QWidget* Remembered_Pane() const override { return remembered; }
  void Set_Window_Caption(const std::string& text) override { caption = text; }

  QWidget* content = nullptr;
  QWidget* remembered = nullptr;
  std::string caption;
};

// A control with a role and nothing else (a toolbar, a caption bar, a tab sheet, ...).
class Trole_control : public QWidget, public app_core::TControl_Role_Face {
 public:
  Trole_control(app_core::TControl_Role role, QWidget* parent = nullptr) : QWidget(parent), role(role) {}
  app_core::TControl_Role Control_Role() const override { return role; }
  app_core::TControl_Role role;
};

class Tframework final : public app_core::TPane_Framework {
 public:
  explicit Tframework(std::vector<std::string>& steps) : steps(steps) {}
  std::vector<QWidget*> Document_Windows() const override { return windows; }
  QWidget* Current_Tab_Window() const override { return tab_window; }
  QWidget* Last_Activated_Pane() const override { return last_activated; }
  // The step and the reset go together: after this call Last_Activated_Pane answers null until a
  // test sets the member again.
  void Clear_Last_Activated_Pane() override {
    steps.push_back("clear last activated");
    last_activated = nullptr;
  }
  QWidget* Last_Active_Pane() const override { return last_active; }
  QWidget* Macro_Dialog_Pane() const override { return macro_pane; }
  void Leave_Control(QWidget*) override { steps.push_back("leave"); }
  void Remove_Dispatcher_Links(QWidget*) override { steps.push_back("remove links"); }
  // The hook runs first, so steps it causes stand before the "add window" one, and it can still
  // set the widget returned here. The window list is not extended, so Open_Window_Count stays the
  // same unless the hook adds to it.
  QWidget* Add_Window_Page(QWidget*, const std::string& name, bool) override {
    if (on_add) on_add();
    steps.push_back("add window " + name);
    return added;
  }
  int32_t Open_Window_Count() const override { return int32_t(windows.size()); }

  std::vector<std::string>& steps;
  std::vector<QWidget*> windows;
  QWidget* tab_window = nullptr;
  QWidget* last_activated = nullptr;
  QWidget* last_active = nullptr;
  QWidget* macro_pane = nullptr;
  QWidget* added = nullptr;
  std::function<void()> on_add;
};

// Perform and Post keep separate records: a posted message leaves no step, calls no hook and
// always answers true.
class Tcarrier final : public app_core::TProgram_Message_Carrier {
 public:
  struct Tsent {
    QWidget* control;
    int32_t index;
    intptr_t word, parameter;
    // Compares all four fields, so a test can hold a whole list of messages against an expected
    // one.
    bool operator==(const Tsent&) const = default;
  };
  explicit Tcarrier(std::vector<std::string>& steps) : steps(steps) {}
  intptr_t Perform(QWidget* control, int32_t index, intptr_t word, intptr_t parameter) override {
    sent.push_back({control, index, word, parameter});
    steps.push_back("message " + std::to_string(index));
    // Called before the answer is looked up, so the hook can still decide the reply to this very
    // message.
    if (on_perform) on_perform(control, index, word, parameter);
    // Answers go by control alone, whatever the message index. Using find leaves the map unchanged
    // for a control without an entry, which gets 0.
    const auto answer = answers.find(control);
    return answer == answers.end() ? 0 : answer->second;
  }
  bool Post(QWidget* control, int32_t index, intptr_t word, intptr_t parameter) override {
    posted.push_back({control, index, word, parameter});
    return true;
  }
  std::vector<std::string>& steps;
  std::vector<Tsent> sent, posted;
  std::map<QWidget*, intptr_t> answers;
  std::function<void(QWidget*, int32_t, intptr_t, intptr_t)> on_perform;
};

class Tlog_lines final : public foundation::TMessage_Window {
 public:
  void Add_Line(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class Tpane_world : public ::testing::Test {
 protected:
  Tpane_world() {
    App();
    app_core::Set_Pane_Framework(&framework);
    app_core::Set_Program_Message_Carrier(&carrier);
    foundation::Set_Message_Window(&log);
  }
  // The members are destroyed only after this body, so the program-wide pointers are dropped while
  // their targets still exist.
  ~Tpane_world() override {
    foundation::Forget_Message_Window();
    app_core::Set_Program_Message_Carrier(nullptr);
    app_core::Set_Pane_Framework(nullptr);
  }
  // Declared ahead of the framework and the carrier, which hold references to it, so it is built
  // before them and destroyed after them.
  std::vector<std::string> steps;
  Tframework framework{steps};
  Tcarrier carrier{steps};
  Tlog_lines log;
};

}  // namespace pane_test
