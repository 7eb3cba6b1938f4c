// The command of a button or menu item carried out on the current pane, on the nearest pane that
// runs the command's window template, from the window under the mouse, or program-wide.
#include "app_core/button_commands.h"
#include "app_core/main_window.h"
#include "app_core/pane_framework.h"
#include "app_core/program_globals.h"
#include "app_script/button_command_target.h"
#include "road_test_support.h"
#include "null_pane_framework.h"

namespace {

using road_test::Road;
using road_test::Trecording_control;

// A pane of a window template that records the commands that reach it.
class Tpane final : public Trecording_control, public app_core::TPane_Face {
 public:
  Tpane(const std::string& script_name, std::vector<std::string>& heard) : Trecording_control(script_name, heard) {
    Set_Script_Name(script_name);
  }
  std::string Script_Class_Name() const override { return Script_Name(); }
  std::string Pane_Caption_Text() const override { return ""; }
  bool Active_Mark() const override { return false; }
  void Activate(intptr_t) override {}
  void Set_Pane_Caption(const std::string&) override {}
};

// The framework's answer that matters here: the tabbed interface's current pane.
class Tframework final : public pane_test::Tnull_pane_framework {
 public:
  QWidget* Last_Active_Pane() const override { return current; }
  QWidget* current = nullptr;
};

// A window holding a Commentary pane; inside it a Bible pane with a text control.
class Button_Commands : public Road {
 protected:
  Button_Commands() {
    saved_classic_ = app_core::Classic_UI;
    app_core::Classic_UI = false;
    previous_ = app_core::Set_Pane_Framework(&framework);
    app_script::Start_Button_Command_Target();
    app_core::Set_Main_Window(&main_window);
    Record({-1});
    bible.setParent(&commentary);
    text.setParent(&bible);
    other_window_text.setParent(&other);
  }
  ~Button_Commands() override {
    app_core::Set_Main_Window(nullptr);
    app_script::Stop_Button_Command_Target();
    app_core::Set_Pane_Framework(previous_);
    app_core::Classic_UI = saved_classic_;
    bible.setParent(nullptr);
    other_window_text.setParent(nullptr);
    text.setParent(nullptr);
  }
  QWidget main_window;
  Tframework framework;
  Tpane commentary{"Commentary", heard};
  Tpane bible{"Bible", heard};
  Tpane other{"Dictionary", heard};
  QWidget text;
  QWidget other_window_text;

 private:
  app_core::TPane_Framework* previous_ = nullptr;
  bool saved_classic_ = false;
};

TEST_F(Button_Commands, WhereTheCommandRuns) {
  enum Who { NONE, BIBLE, COMMENTARY, DICTIONARY, MAIN_WINDOW, TEXT_IN_DICTIONARY };
  auto who = [&](Who w) -> QWidget* {
    switch (w) {
      case BIBLE: return &bible;
      case COMMENTARY: return &commentary;
      case DICTIONARY: return &other;
      case MAIN_WINDOW: return &main_window;
      case TEXT_IN_DICTIONARY: return &other_window_text;
      default: return nullptr;
    }
  };
  struct Case {
    const char* what;
    Who current;
    std::string class_name;
    Who window;
    std::string heard;  // empty: nothing ran
    Who answer;         // what ran it: a pane or the main window; NONE: nil
  } cases[] = {
      {"no class: the current pane", BIBLE, "", NONE, "Bible 40 nesting 1 stack (-1,40)", BIBLE},
      {"no class and no current pane: program-wide", NONE, "", NONE, "-1:40 (-1,40)", MAIN_WINDOW},
      {"the current pane runs the class", BIBLE, "Bible", NONE, "Bible 40 nesting 1 stack (-1,40)", BIBLE},
      {"an enclosing pane runs the class", BIBLE, "Commentary", NONE, "Commentary 40 nesting 1 stack (-1,40)",
       COMMENTARY},
      {"\"*\" with no pane of that class: program-wide", BIBLE, "*", NONE, "-1:40 (-1,40)", MAIN_WINDOW},
      {"no pane of the class, no window: nothing", BIBLE, "Dictionary", NONE, "", NONE},
      {"no pane of the class: from the window under the mouse", BIBLE, "Dictionary", TEXT_IN_DICTIONARY,
       "Dictionary 40 nesting 1 stack (-1,40)", DICTIONARY},
      {"the window's panes do not run it either: nothing", BIBLE, "Maps", TEXT_IN_DICTIONARY, "", NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    framework.current = who(c.current);
    QWidget* ran = app_core::Execute_Button_Command({-1, 40}, c.class_name, nullptr, who(c.window));
    if (c.heard.empty()) {
      EXPECT_TRUE(heard.empty()) << heard.front();
    } else {
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0], c.heard);
    }
    EXPECT_EQ(ran, who(c.answer));
  }
}

// The component travels in the command's cell.
TEST_F(Button_Commands, TheComponentIsTheCommandsData) {
  QObject component;
  app_script::TScript_Cell seen = 0;
  bible.action = [&](int32_t, app_script::TScript_Cell& cell) { seen = cell; };
  framework.current = &bible;
  app_core::Execute_Button_Command({-1, 40}, "", &component, nullptr);
  EXPECT_EQ(seen, reinterpret_cast<app_script::TScript_Cell>(&component));
}

TEST_F(Button_Commands, NoTargetRaises) {
  app_script::Stop_Button_Command_Target();
  framework.current = &bible;
  EXPECT_THROW(app_core::Execute_Button_Command({-1, 40}, "", nullptr, nullptr), app_core::ENo_Button_Command_Target);
}

}  // namespace
