#pragma once
// What the tests of the program's buttons, menus and toolbars share: an offscreen application, a
// command frame registered with the core, and the application errors reported meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/command_state.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/toolbar_docking.h"
#include "app_display/fake_reference_work.h"
#include "app_shell/command_frame.h"

namespace command_frame_test {

inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "app_shell_command_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

struct Error_Capture final : app_core::TError_Report_Face {
  std::vector<std::string> lines;
  void Report_Error(const std::string& text) override { lines.push_back(text); }
};

class Command_Frame_Test : public testing::Test {
 protected:
  void SetUp() override {
    Application();
    saved_classic_ = app_core::Classic_UI;
    app_core::Classic_UI = false;
    app_core::Selection_Commands_Frozen = false;
    app_core::Layout_Being_Applied = false;
    previous_report_ = app_core::Set_Error_Report_Face(&errors);
    frame = std::make_unique<app_shell::TCommand_Frame>();
  }
  void TearDown() override {
    frame.reset();
    app_core::Set_Error_Report_Face(previous_report_);
    app_core::Classic_UI = saved_classic_;
    app_core::Set_Callback_Window(0);
  }

  // Active fake works of the names appended to the catalogue, each with the first word of its name
  // as short name.
  static void Add_Works(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto* work = new display::TFake_Reference_Work();
      work->Set_Name(name);
      work->Set_Short_Name(std::string(name).substr(0, std::string(name).find(' ')));
      work->Set_Active(true);
      app_core::Reference_Work_List().Add(work);
    }
  }

  std::unique_ptr<app_shell::TCommand_Frame> frame;
  Error_Capture errors;

 private:
  app_core::TError_Report_Face* previous_report_ = nullptr;
  bool saved_classic_ = false;
};

}  // namespace command_frame_test
