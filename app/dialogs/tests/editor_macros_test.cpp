// Editor macros: their names and numbers, the range Execute_Macro accepts, a stored macro run in a
// program editor that has the focus, and the steps that reach panes and global commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/main_window.h"
#include "app_core/program_globals.h"
#include "app_display/fake_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/editor_macros.h"
#include "app_script/macro_language.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;

// The pane the macro host answers as the current one.
class Tpane_host final : public TMacro_Host {
 public:
  TScript_Control* Current_Pane() override { return pane; }
  TScript_Control* pane = nullptr;
};

class Macros : public pane_test::Panes {
 protected:
  Macros() {
    Install_Editor_Macro_Runner();
    Set_Macro_Host(&host);
  }
  ~Macros() override {
    Set_Macro_Host(nullptr);
    Forget_Added_Macros();
    Remove_Editor_Macro_Runner();
  }
  // The lines of the scripts log that name a macro.
  std::vector<std::string> Macro_Lines() const {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines)
      if (line.find("Executing macro") != std::string::npos) lines.push_back(line);
    return lines;
  }
  Tpane_host host;
};

TEST_F(Macros, NamesAndNumbersFollowTheThreeRanges) {
  EXPECT_EQ(Stored_Macro_Count(), 34);
  EXPECT_EQ(Last_Predefined_Macro(), 33);
  const struct {
    int32_t number;
    const char* name;
  } cases[] = {
      {0, "_COMMAND_Null"},
      {1, "_COMMAND_BOL"},
      {60, "_COMMAND_View_Caret"},
      {61, "_Script_Help_Button"},
      {181, "_Script_Idle"},
      {217, "_Caret_Line_Up_Select"},
      {218, "_Caret_Line_Up"},
      {250, "_Right_Click"},
      {251, "Unknown macro: 251"},
      {5000, "Unknown macro: 5000"},
      {-1, "Unknown macro: -1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Macro_Name(c.number), c.name) << c.number;
  const struct {
    const char* name;
    int32_t number;
  } numbers[] = {
      {"_command_bol", 1}, {"_Caret_Line_Up", 218}, {"_RIGHT_CLICK", 250}, {"_Script_Exit", 62}, {"Caret_Line_Up", -1},
  };
  for (const auto& c : numbers) EXPECT_EQ(Macro_Number(c.name), c.number) << c.name;
  // An added macro follows the program's own, by number and by name.
  Add_Macro("_Find_In_RW").Add_Step(-1, 181);
  EXPECT_EQ(Macro_Name(251), "_Find_In_RW");
  EXPECT_EQ(Macro_Number("_find_in_rw"), 251);
}

TEST_F(Macros, ANumberOutsideTheMacrosRaisesAndLogsNothing) {
  for (int32_t number : {-1, 251, 5000}) {
    TScript_Cell cell = 0;
    try {
      Execute_Macro(number, cell);
      ADD_FAILURE() << number;
    } catch (const std::out_of_range& error) {
      EXPECT_EQ(std::string(error.what()), "Invalid macro index in Execute_Macro: " + std::to_string(number));
    }
  }
  EXPECT_TRUE(Macro_Lines().empty());
}

// Pane steps go to the current pane, and without one to the global road; a template step goes
// to the nearest pane of the template's class with that pane's base added; a global macro runs
// its global command for the current pane. Each macro writes one line.
TEST_F(Macros, StepsReachTheirPanesAndGlobalCommands) {
  Record({-1, -5});
  auto own = std::make_unique<TScript_Class>();
  own->Name = "Macro Pane";
  own->Base_Code = 2000;
  Register_Class(std::move(own));
  auto* outer = new pane_test::Trecording_pane(heard);
  outer->Set_Script_Name("Macro Pane");
  auto* inner = new pane_test::Trecording_pane(heard, outer);
  host.pane = inner;

  TScript_List& pane_step = Add_Macro("Pane step");
  pane_step.Add_Step(STEP_PANE_COMMAND, 18);
  TScript_List& template_step = Add_Macro("Template step");
  template_step.Add_Step(-5, 160);  // template category 4: base code 2000
  TScript_List& global_step = Add_Macro("Global step");
  global_step.Add_Step(-1, 181);  // category 0 has no pane here: runs (-1, 181)

  const struct {
    const char* what;
    int32_t number;
    bool with_pane;
    std::vector<std::string> heard;
  } cases[] = {
      {"pane step", 251, true, {"pane 18"}},
      // The pane of the template's class runs it as its own command: its template's executor.
      {"template step", 252, true, {"-5:160 (-5,160)"}},
      {"global step", 253, true, {"-1:181 (-1,181)"}},
      {"global macro with a pane", 62, true, {"-1:157 (-1,157)"}},
      {"global macro without a pane", 62, false, {}},
      {"template step without its pane", 252, false, {"-5:160 (-5,160)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    log.lines.clear();
    host.pane = c.with_pane ? inner : nullptr;
    TScript_Cell cell = 0;
    Execute_Macro(c.number, cell);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(Macro_Lines(), std::vector<std::string>{"Executing macro " + Macro_Name(c.number)});
  }
  delete outer;
}

// The program editor that has the focus runs a stored macro's editor commands in order: after
// "_Caret_Line_Up_Select" the caret is one line up and the text between is selected.
class Editor_Macros : public Macros {
 protected:
  Editor_Macros() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    window = std::make_unique<QWidget>();
    window->resize(300, 400);
    control = new display::TVLDR_Virtual_Editor(window.get());
    control->setGeometry(0, 0, 300, 400);
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
  }
  ~Editor_Macros() override {
    control->Virtual_Editor().Set_Data_Source(nullptr);
    delete control;
    window.reset();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  std::unique_ptr<QWidget> window;
  display::TVLDR_Virtual_Editor* control = nullptr;
};

class Tlong_paragraph final : public display::TFake_Iterator {
 public:
  Tlong_paragraph() : TFake_Iterator(nullptr, foundation::DK_Dictionary) {
    Set_Text("In the beginning was the Word, and the Word was with God, and the Word was God. The same was "
             "in the beginning with God. All things were made by him; and without him was not any thing made "
             "that was made. In him was life; and the life was the light of men.");
    _Set_Range(Titerator_range(Titerator_position(7, 0), Titerator_position(7, 0)));
    _Set_Position(Titerator_position(7, 0));
  }
  Titerator_position Index_To_Position(int32_t index) override { return Titerator_position(7, index); }
};

TEST_F(Editor_Macros, ALineUpSelectionRunsItsThreeEditorCommands) {
  Tlong_paragraph source;
  display::TAbstract_Virtual_Editor& ve = control->Virtual_Editor();
  ve.Set_Data_Source(&source);
  // The caret on the last line of the paragraph, which the pane's width wraps into several.
  const int32_t second = ve.Find_Text_From("light", 0);
  ASSERT_GT(second, 0);
  ASSERT_GT(ve.Line_Of(second), ve.Line_Of(ve.Find_Text_From("beginning", 0)));
  ve.Set_Caret_Position(second);
  control->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(QApplication::focusWidget() && (QApplication::focusWidget() == control ||
                                              control->isAncestorOf(QApplication::focusWidget())));
  ASSERT_FALSE(ve.Has_Selection(0));

  TScript_Cell cell = 0;
  Execute_Macro(Macro_Number("_Caret_Line_Up_Select"), cell);
  EXPECT_LT(ve.Get_Caret_Position(), second);
  EXPECT_TRUE(ve.Has_Selection(0));
  // From one line up to the old caret: the text before "light" ends the selection.
  const std::string selected = ve.Get_Selection_Text(0, true);
  EXPECT_GT(selected.size(), 12u);
  EXPECT_NE(selected.find("life was the"), std::string::npos) << selected;
  EXPECT_EQ(Macro_Lines(), std::vector<std::string>{"Executing macro _Caret_Line_Up_Select"});
}

// A click into a window that no window manager has activated yet gives its editor the focus only
// within the window: the application has no focused control. The click's macro still reaches the
// main window's focused editor.
TEST_F(Editor_Macros, EditorStepsReachTheMainWindowsEditorWhileNoWindowIsActive) {
  Tlong_paragraph source;
  display::TAbstract_Virtual_Editor& ve = control->Virtual_Editor();
  ve.Set_Data_Source(&source);
  const int32_t start = ve.Find_Text_From("beginning", 0);
  ASSERT_GT(start, 0);
  ve.Set_Caret_Position(start);
  control->setFocus();
  QApplication::processEvents();
  QApplication::setActiveWindow(nullptr);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  app_core::Set_Main_Window(window.get());
  TScript_Cell cell = 0;
  Execute_Macro(Macro_Number("_Caret_Right"), cell);
  app_core::Set_Main_Window(nullptr);
  EXPECT_EQ(ve.Get_Caret_Position(), start + 1);
}

}  // namespace
