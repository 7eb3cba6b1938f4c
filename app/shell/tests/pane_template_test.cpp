// The content-pane template pattern over the command road: the registry after start-up against
// the template table, and how commands reach a template's executor, its builder and its parent.
#include <fstream>
#include <sstream>

#include "app_panes/bible_pane.h"
#include "app_panes/multipane_bible_window.h"
#include "app_panes/pane_template.h"
#include "app_script/command_names.h"
#include "app_script/window_templates.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;

std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(Road, TheRegistryAfterStartUpIsTheTemplateTable) {
  Register_Window_Templates();
  const std::string golden = Read_File(std::string(PANES_GOLDEN_DIR) + "/template_table.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(app_panes::Template_Table_Text(app_panes::Registered_Templates()), golden);

  // A second "Bible Pane" is refused and the first stays.
  auto again = std::make_unique<TScript_Class>();
  again->Name = "Bible Pane";
  again->Base_Code = 29500;
  EXPECT_EQ(Register_Class(std::move(again)), -1);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Redefinition of script class Bible Pane"});
  EXPECT_EQ(Script_Class_List().Get_Item(Script_Class_List().Find_Name("Bible Pane"))->Base_Code, 1000);
  // The three commentary panes share one block; its base finds the first of them.
  EXPECT_EQ(Script_Class_List().Get_Item(Script_Class_List().Find_Base_Code(5000))->Name, "Commentary Pane");
}

// Records what its executor receives; handles the numbers it is given, builds and registers.
class Trecording_template final : public app_panes::TPane_Template {
 public:
  Trecording_template(std::string name, int32_t base, std::vector<std::string>& heard,
                      app_panes::TPane_Template* parent = nullptr)
      : TPane_Template(std::move(name), base, parent), heard_(heard) {}
  std::vector<int32_t> handles;

 protected:
  bool Register(TScript_Cell&) override {
    heard_.push_back(Report_Name() + " registers");
    return true;
  }
  bool Build(TScript_Control* pane) override {
    heard_.push_back(Report_Name() + " builds " + (pane ? "the pane" : "nothing"));
    if (pane) pane->Pane_Data = std::make_unique<TPane_Data>();
    return true;
  }
  bool Handle(int32_t number, TScript_Control*, TScript_Cell&) override {
    for (int32_t handled : handles)
      if (handled == number) {
        heard_.push_back(Report_Name() + " " + std::to_string(number));
        return true;
      }
    return false;
  }

 private:
  std::vector<std::string>& heard_;
};

TEST_F(Road, CommandsReachTheTemplateOfTheirBlock) {
  Record({-1});
  Trecording_template bible("Recording Pane", 1000, heard);
  bible.Start();
  Trecording_template fixed("Fixed Recording Pane", 18000, heard, &bible);
  fixed.Start();
  struct Tcase {
    int32_t category, number;
    std::vector<int32_t> handles;  // what the base-1000 template handles
    std::vector<std::string> heard;
    std::vector<std::string> log;
  } cases[] = {
      {-1, 1157, {157}, {"Recording Pane 157"}, {}},
      {-3, 157, {157}, {"Recording Pane 157"}, {}},
      {-1, 157, {157}, {"-1:157 (-1,157)"}, {}},
      {-3, 157, {}, {}, {"Unimplemented Recording Pane Script: Script_157 (Script_User + 1)"}},
      {-3, 1, {}, {}, {}},
      {-1, 1002, {}, {"Recording Pane registers"}, {}},
      {-1, 1000, {}, {"Recording Pane builds nothing"}, {}},
      // The extending template passes on what it does not handle; the reports carry the parent's name.
      {-37, 157, {157}, {"Recording Pane 157"}, {}},
      {-1, 18157, {}, {}, {"Unimplemented Recording Pane Script: Script_157 (Script_User + 1)"}},
      {-37, 0, {}, {"Fixed Recording Pane builds nothing"}, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "," + std::to_string(c.number));
    bible.handles = c.handles;
    heard.clear();
    log.lines.clear();
    TScript_Cell data = 0;
    Execute_Script(c.category, c.number, nullptr, data);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(log.lines, c.log);
  }
  // A code of a block that reaches an executor unsplit is an invalid script.
  struct Tinvalid {
    int32_t number;
    std::string line;
  } invalid[] = {
      {500, "Application error: Invalid script passed to Recording Pane: 500"},
      {1157, "Application error: Invalid script passed to Recording Pane: 1157"},
      {32767, "Application error: Invalid script passed to Recording Pane: 32767"},
      {32768, "Unimplemented Recording Pane Script: Script_32768 (Script_User + 32612)"},
  };
  for (const Tinvalid& c : invalid) {
    log.lines.clear();
    TScript_Cell data = 0;
    fixed.Execute(c.number, nullptr, data);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  }
  // Finishing gives the category back to the road's reporting executor.
  fixed.Finish();
  log.lines.clear();
  TScript_Cell data = 0;
  Execute_Script(-37, 157, nullptr, data);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Unimplemented Fixed Bible Pane Script: Script_157 (Script_User + 1)"});
}

TEST_F(Road, APanesBoundCommandsRunThroughItsTemplate) {
  auto script_class = std::make_unique<TScript_Class>();
  script_class->Name = "Recording Pane";
  script_class->Base_Code = 1000;
  ASSERT_GE(Register_Class(std::move(script_class)), 0);
  Trecording_template bible("Recording Pane", 1000, heard);
  bible.handles = {23};
  bible.Start();
  road_test::Trecording_control pane("pane", heard);
  pane.Set_Script_Name("Recording Pane");
  app_panes::Bind_Template_Commands(pane, 1000, {0, 1, 23, 156});
  pane.Send_Command(Script_Init);
  EXPECT_NE(pane.Pane_Data, nullptr);
  pane.Send_Command(23);
  // A command the pane does not route to its template reaches its built-in handler.
  pane.Send_Command(24);
  pane.Send_Command(Script_Done);
  EXPECT_EQ(pane.Pane_Data, nullptr);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], "Recording Pane builds the pane");
  EXPECT_EQ(heard[1], "Recording Pane 23");
  EXPECT_EQ(heard[2].substr(0, 8), "pane 24 ");
  // The control traces each bound command it runs; nothing is reported as unhandled.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Script_Init execution for Recording Pane",
                                                 "Script_Set_Reference execution for Recording Pane",
                                                 "Script_Done execution for Recording Pane"}));
}

// The Bible templates' reports: a code of the block that reaches the Bible pane's executor
// unsplit is invalid under "Bible_Pane", a number it does not handle unimplemented under "Bible
// Pane"; the multipane window reports both as "Multipane". A template command for no pane does
// nothing.
TEST_F(Road, TheBibleTemplatesReportUnderTheirOwnNames) {
  app_panes::TBible_Pane_Template bible;
  app_panes::TMultipane_Bible_Window multipane;
  const struct {
    app_script::TScript_Executor* executor;
    int32_t number;
    std::vector<std::string> log;
  } cases[] = {
      {&bible, 1157, {"Application error: Invalid script passed to Bible_Pane: 1157"}},
      {&bible, 32767, {"Application error: Invalid script passed to Bible_Pane: 32767"}},
      {&bible, 32768, {"Unimplemented Bible Pane Script: Script_32768 (Script_User + 32612)"}},
      {&bible, 157, {}},
      {&bible, 171, {"Unimplemented Bible Pane Script: Script_171 (Script_User + 15)"}},
      {&multipane, 659, {"Application error: Invalid script passed to Multipane: 659"}},
      {&multipane, 40, {"Unimplemented Multipane Script: Script_Focus_Reference"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    log.lines.clear();
    TScript_Cell data = 0;
    c.executor->Execute(c.number, nullptr, data);
    EXPECT_EQ(log.lines, c.log);
  }
}

}  // namespace
