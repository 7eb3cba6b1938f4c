// Script ids' combined codes, the start-up script objects and the script manager, over the
// command road with executors of the test's own that record what reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_script/execute_script.h"
#include "app_shell/script_manager.h"
#include "app_shell/script_stack.h"

namespace {

using namespace app_script;

// What reached an executor: "category:number", and the install record's key when one came.
struct Trecorder final : TScript_Executor, TMacro_Runner {
  explicit Trecorder(int32_t category) : category(category) {}
  void Execute(int32_t number, TScript_Control*, TScript_Cell& data) override {
    std::string line = std::to_string(category) + ":" + std::to_string(number);
    if ((number == 2 || number == 3) && data)
      line += " key " + std::to_string(reinterpret_cast<const app_shell::TScript_Install_Record*>(data)->Key);
    seen.push_back(line);
  }
  void Execute_Macro(int32_t number, TScript_Cell&) override { seen.push_back("macro:" + std::to_string(number)); }
  int32_t category;
  std::vector<std::string> seen;
};

// Records the global category, category -11 and the macro category while it lives.
struct Troad {
  Troad() {
    app_shell::Start_Script_Stack();
    Set_Script_Executor(-1, &global);
    Set_Script_Executor(-11, &eleven);
    Set_Macro_Runner(&global);
  }
  ~Troad() {
    Set_Macro_Runner(nullptr);
    Set_Script_Executor(-11, nullptr);
    Set_Script_Executor(-1, nullptr);
    app_shell::Finish_Script_Stack();
  }
  Trecorder global{-1}, eleven{-11};
};

// The codes as one table: each code's category and number, and the id that runs it reaches that
// category's executor with that number.
TEST(Script_Manager, CombinedCodesReachTheirCategory) {
  Troad road;
  struct Tcase {
    int32_t code, category, number;
  } cases[] = {{0, -1, 0}, {499, -1, 499}, {500, -2, 0}, {1007, -3, 7}, {5000, -11, 0}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Script_Category_Of(c.code), c.category);
    EXPECT_EQ(Script_Number_Of(c.code), c.number);
    EXPECT_EQ(Script_Code_Of(Make_Script_Id(c.category, c.number)), c.code);
  }
  TScript_Cell cell = 0;
  app_shell::Run_Script(Make_Script_Id(-11, 0), nullptr, cell);
  app_shell::Run_Script(Make_Script_Id(-1, 499), nullptr, cell);
  // The macro category keeps its number as the code, however large.
  EXPECT_EQ(Script_Code_Of(Make_Script_Id(MACRO_CATEGORY, 5000)), 5000);
  app_shell::Run_Script(Make_Script_Id(MACRO_CATEGORY, 5000), nullptr, cell);
  EXPECT_EQ(road.eleven.seen, std::vector<std::string>{"-11:0"});
  EXPECT_EQ(road.global.seen, (std::vector<std::string>{"-1:499", "macro:5000"}));
  EXPECT_EQ(app_shell::Script_Stack().Count(), 0);
}

// A negative key runs the global install (2), deinstall (3) and preferences (14) commands with
// its key; a key of 0 or above runs nothing.
TEST(Script_Manager, ScriptObjectsRunTheirCategoryCommands) {
  Troad road;
  struct Tcase {
    int32_t key;
    std::vector<std::string> seen;
  } cases[] = {{-1, {"-1:2 key -1", "-1:3 key -1", "-1:14"}}, {-7, {"-1:2 key -7", "-1:3 key -7", "-1:14"}}, {0, {}}, {3, {}}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.key);
    road.global.seen.clear();
    app_shell::TScript script(c.key);
    EXPECT_TRUE(script.Persistent);
    script.Install(nullptr);
    script.Deinstall(nullptr);
    script.Initialise();
    EXPECT_EQ(road.global.seen, c.seen);
  }
}

// Acquire counts uses; release of an unknown key or a count at 0 does nothing; a persistent
// object stays at 0, any other goes.
TEST(Script_Manager, AcquireAndReleaseByKey) {
  app_shell::TScript_Manager manager;
  manager.Release(-4);
  EXPECT_EQ(manager.Count(), 0);
  app_shell::TScript& first = manager.Acquire(-4);
  EXPECT_EQ(&manager.Acquire(-4), &first);
  EXPECT_EQ(manager.Use_Count(-4), 2);
  manager.Release(-4);
  manager.Release(-4);
  manager.Release(-4);
  EXPECT_EQ(manager.Use_Count(-4), 0);
  EXPECT_EQ(manager.Count(), 1);
  manager.Acquire(-5).Persistent = false;
  EXPECT_EQ(manager.Count(), 2);
  manager.Release(-5);
  EXPECT_EQ(manager.Use_Count(-5), -1);
  EXPECT_EQ(manager.Count(), 1);
  EXPECT_EQ(manager.Use_Count(-4), 0);
}

// The managed run acquires the category's object around the command and leaves it there.
TEST(Script_Manager, AManagedRunHoldsItsCategoryWhileItRuns) {
  Troad road;
  TScript_Cell cell = 0;
  app_shell::Run_Managed_Script(Make_Script_Id(-11, 4), nullptr, cell);
  EXPECT_EQ(road.eleven.seen, std::vector<std::string>{"-11:4"});
  EXPECT_EQ(app_shell::Script_Manager().Use_Count(-11), 0);
  app_shell::Finish_Script_Manager();
}

}  // namespace
