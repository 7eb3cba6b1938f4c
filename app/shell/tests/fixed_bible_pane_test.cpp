// The Fixed Bible pane over the command road: built like a Bible pane, it leaves Script_Toggle_Info
// and Script_Current_Context to the pane's built-in handling while a Bible pane answers them
// through its template; every other command reaches the Bible pane's template, whose reports it
// carries.
#include "app_panes/bible_pane.h"
#include "app_panes/fixed_bible_pane.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using pane_test::Panes;
using pane_test::Trecording_pane;

class Fixed_Bible : public Panes {
 protected:
  Fixed_Bible() {
    app_panes::Start_Bible_Pane();
    app_panes::Start_Fixed_Bible_Pane();
  }
  ~Fixed_Bible() override {
    app_panes::Finish_Fixed_Bible_Pane();
    app_panes::Finish_Bible_Pane();
  }
};

TEST_F(Fixed_Bible, ContextAndInfoGoToTheBuiltInHandlingEverythingElseToTheBibleTemplate) {
  std::vector<std::string> fixed_heard, bible_heard;
  Trecording_pane fixed(fixed_heard), bible(bible_heard);
  TScript_Cell cell = No_Argument;
  Execute_Script(app_panes::FIXED_BIBLE_PANE_CATEGORY, Script_Init, &fixed, cell);
  Execute_Script(app_panes::BIBLE_PANE_CATEGORY, Script_Init, &bible, cell);
  EXPECT_EQ(fixed.Script_Name(), "Fixed Bible Pane");
  EXPECT_EQ(bible.Script_Name(), "Bible Pane");
  EXPECT_NE(fixed.Editor(), nullptr);
  ASSERT_NE(app_panes::Bible_Pane_Data(&fixed), nullptr);

  const struct {
    int32_t number;
    bool fixed_built_in, bible_built_in;  // whether the pane's own handler received it
  } cases[] = {
      {68, true, false},  // Script_Current_Context
      {56, true, true},   // Script_Toggle_Info: the Bible pane does not route it either
      {93, false, false}, // Script_Reset_Context: the Bible template's for both
      {33, false, false}, // Script_Caret_Moved
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    fixed_heard.clear();
    bible_heard.clear();
    fixed.Send_Command(c.number);
    bible.Send_Command(c.number);
    const std::string code = "pane " + std::to_string(c.number);
    EXPECT_EQ(std::count(fixed_heard.begin(), fixed_heard.end(), code), c.fixed_built_in ? 1 : 0);
    EXPECT_EQ(std::count(bible_heard.begin(), bible_heard.end(), code), c.bible_built_in ? 1 : 0);
  }
}

// The template's reports are the Bible pane's: a block code reaching its executor unsplit is
// invalid under "Bible_Pane", a number nobody handles unimplemented under "Bible Pane".
TEST_F(Fixed_Bible, ItsReportsNameTheBiblePane) {
  app_panes::TFixed_Bible_Pane_Template fixed;
  const struct {
    int32_t number;
    std::string line;
  } cases[] = {
      {1157, "Application error: Invalid script passed to Bible_Pane: 1157"},
      {171, "Unimplemented Bible Pane Script: Script_171 (Script_User + 15)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    log.lines.clear();
    TScript_Cell data = 0;
    fixed.Execute(c.number, nullptr, data);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  }
}

}  // namespace
