// The reference-list template over the command road: its open command makes a document window of
// kind 0 captioned "Reference_List" whose pane leaves the built-in work and reference steps alone;
// 3 is ignored; every other number, its buttons' code among them, is reported under "Reference
// List". The main window is a stand-in that records the windows asked of it; Qt's offscreen
// platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_core/pane_framework.h"
#include "app_dialogs/treasury_window.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_shell/pane_parts.h"
#include "road_test_support.h"
#include "null_pane_framework.h"

namespace {

using app_script::TVLDR_Control;

constexpr int32_t REFERENCE_LIST_CATEGORY = -19;

// A document window of the stand-in main window: a pane for its content, its caption kept.
class Twindow final : public QWidget, public app_core::TDocument_Window_Face {
 public:
  Twindow() : pane(new TVLDR_Control(this)) {}
  QWidget* Content_Pane() const override { return pane; }
  QWidget* Remembered_Pane() const override { return nullptr; }
  void Set_Window_Caption(const std::string& text) override { caption = text; }
  TVLDR_Control* pane;
  std::string caption;
};

struct Topened {
  int32_t work;
  std::string caption;
  int32_t kind;
};

class Tframework final : public pane_test::Tnull_pane_framework {
 public:
  std::vector<QWidget*> Document_Windows() const override {
    std::vector<QWidget*> made;
    for (const auto& window : windows) made.push_back(window.get());
    return made;
  }
  QWidget* Open_Document_Window(int32_t work, const std::string& caption, int32_t kind) override {
    opened.push_back({work, caption, kind});
    windows.push_back(std::make_unique<Twindow>());
    return windows.back().get();
  }
  int32_t Open_Window_Count() const override { return int32_t(windows.size()); }
  std::vector<Topened> opened;
  std::vector<std::unique_ptr<Twindow>> windows;
};

class Reference_List : public road_test::Road {
 protected:
  Reference_List() {
    app_shell::Start_Pane_Parts();
    previous_ = app_core::Set_Pane_Framework(&framework);
    app_dialogs::Start_Treasury_Templates();
  }
  ~Reference_List() override {
    app_dialogs::Finish_Treasury_Templates();
    framework.windows.clear();
    app_core::Set_Pane_Framework(previous_);
    app_shell::Finish_Pane_Parts();
  }
  void run(int32_t number) {
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(REFERENCE_LIST_CATEGORY, number, nullptr, cell);
  }
  Tframework framework;

 private:
  app_core::TPane_Framework* previous_ = nullptr;
};

TEST_F(Reference_List, OpenMakesTheListWindowWhosePaneLeavesTheStepsAlone) {
  run(app_script::Script_Open);
  ASSERT_EQ(framework.opened.size(), 1u);
  EXPECT_EQ(framework.opened[0].work, -1);
  EXPECT_EQ(framework.opened[0].caption, "Reference_List");
  EXPECT_EQ(framework.opened[0].kind, 0);
  TVLDR_Control* pane = framework.windows[0]->pane;
  EXPECT_TRUE(pane->isVisibleTo(framework.windows[0].get()));
  // The next and previous reference work (25, 26) and reference (27, 28).
  for (int32_t number : {25, 26, 27, 28}) EXPECT_FALSE(pane->Is_Command_Enabled(number)) << number;
  EXPECT_TRUE(pane->Is_Command_Enabled(29));
  EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST_F(Reference_List, ThreeIsIgnoredAndTheRestReportedUnderItsName) {
  struct Tcase {
    int32_t code;
    std::vector<std::string> log;
  } cases[] = {
      {9003, {}},
      // The buttons' code.
      {9000, {"Unimplemented Reference List Script: Script_Init"}},
      {9157, {"Unimplemented Reference List Script: Script_157 (Script_User + 1)"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.code);
    log.lines.clear();
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, c.code, nullptr, cell);
    EXPECT_EQ(log.lines, c.log);
  }
  EXPECT_TRUE(framework.opened.empty());
}

}  // namespace
