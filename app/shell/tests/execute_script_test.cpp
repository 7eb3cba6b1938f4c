// Execute_Script: how script ids and combined codes reach the executors of their categories,
// what the road reports for commands nobody handles, the stack and open depth on every path, and
// the finalization of a new window after an open.
#include <QPointer>

#include "app_script/command_names.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;
using road_test::Trecording_control;

// In category -1 a number from 500 up is a combined code: number / 500 is subtracted from -1 to
// give the category, and the remainder is the number. So 1157 becomes -1 - 2 = -3 with 157, and
// 5007 becomes -11 with 7, while 499 stays in -1. A category given directly keeps its number,
// which is why macro 500 arrives as 500.
TEST_F(Road, ScriptIdsAndCombinedCodesReachTheirCategory) {
  // Category -9 is left out on purpose of the cases below: both -9 with 7 and the combined code
  // 4007, which is 8 * 500 + 7, must end in the same report.
  Record({-1, -2, -3, -11, -58});
  road_test::Trecording_macros macros(heard);
  Set_Macro_Runner(&macros);
  struct Tcase {
    int32_t category, number;
    std::string reached;  // what the executor heard, stack included; "" for nothing
    std::vector<std::string> log;
  } cases[] = {
      {-1, 507, "-2:7 (-2,7)", {}},
      {-2, 7, "-2:7 (-2,7)", {}},
      {-1, 1157, "-3:157 (-3,157)", {}},
      {-1, 499, "-1:499 (-1,499)", {}},
      {-1, 500, "-2:0 (-2,0)", {}},
      {-1, 5007, "-11:7 (-11,7)", {}},
      {-58, 163, "-58:163 (-58,163)", {}},
      {MACRO_CATEGORY, 500, "macro:500 (-2147483647,500)", {}},
      {MACRO_CATEGORY, 7, "macro:7 (-2147483647,7)", {}},
      {-9, 7, "", {"Application error: Invalid reference work -9"}},
      {-1, 4007, "", {"Application error: Invalid reference work -9"}},
      {0, 7, "", {"Application error: Invalid reference work 0"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "," + std::to_string(c.number));
    heard.clear();
    log.lines.clear();
    TScript_Cell data = 0;
    Execute_Script(c.category, c.number, nullptr, data);
    EXPECT_EQ(heard, c.reached.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.reached});
    EXPECT_EQ(log.lines, c.log);
    // Checked for the reported cases too: a command that reaches no executor must still leave the
    // stack and the open depth balanced.
    EXPECT_EQ(Script_Stack().Count(), 0);
    EXPECT_EQ(Open_Depth(), 0);
  }
}

TEST_F(Road, TemplatesWithoutTheirOwnExecutorReportEveryNumber) {
  struct Tcase {
    int32_t category, number;
    // A number with a name of its own is shown by that name; others show their offset from
    // Script_User, which is 156 here: 157 gives + 1 and 499 gives + 343. The number is the one
    // left after splitting, so 28499 reports 499.
    std::string line;
  } cases[] = {
      {-1, 1007, "Unimplemented Bible Pane Script: Script_Open"},
      {-1, 1157, "Unimplemented Bible Pane Script: Script_157 (Script_User + 1)"},
      {-1, 499, "Unimplemented Specials Script: Script_499 (Script_User + 343)"},
      {-1, 9002, "Unimplemented Reference List Script: Script_Install"},
      {-1, 28499, "Unimplemented Music Pane Script: Script_499 (Script_User + 343)"},
  };
  for (const Tcase& c : cases) {
    log.lines.clear();
    TScript_Cell data = 0;
    Execute_Script(c.category, c.number, nullptr, data);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  }
  EXPECT_EQ(Script_Stack().Count(), 0);
}

// Both ends of the invalid range belong to it, hence the pairs 499/500 and 32767/32768. The number
// is reported as given, without splitting off a category, and the negative -21 takes the
// "Indirect" form.
TEST_F(Road, UnhandledNumbersAreInvalidFrom500To32767AndUnimplementedOtherwise) {
  struct Tcase {
    int32_t number;
    std::string line;
  } cases[] = {
      {500, "Application error: Invalid script passed to Bible Pane: 500"},
      {32767, "Application error: Invalid script passed to Bible Pane: 32767"},
      {499, "Unimplemented Bible Pane Script: Script_499 (Script_User + 343)"},
      {32768, "Unimplemented Bible Pane Script: Script_32768 (Script_User + 32612)"},
      {7, "Unimplemented Bible Pane Script: Script_Open"},
      {-21, "Unimplemented Bible Pane Script: Indirect Script_Key_Changed"},
  };
  for (const Tcase& c : cases) {
    log.lines.clear();
    Report_Unhandled_Script("Bible Pane", c.number);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  }
}

TEST_F(Road, TheProgramGoesOnAfterAReportedCommand) {
  Record({-3});
  TScript_Cell data = 0;
  Execute_Script(-9, 7, nullptr, data);
  // 1023 is 2 * 500 + 23 and so reaches -3; the single log line counted below therefore comes from
  // the command before it.
  Execute_Script(-1, 1023, nullptr, data);
  EXPECT_EQ(heard, std::vector<std::string>{"-3:23 (-3,23)"});
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Road, AnExecutorsExceptionLeavesStackAndOpenDepthAsBefore) {
  Record({-2});
  Executor(-2).action = [](int32_t, TScript_Control*, TScript_Cell&) { throw std::runtime_error("failed"); };
  TScript_Cell data = 0;
  // An entry already on the stack shows that unwinding removes just what the failing command
  // pushed, rather than emptying the stack.
  Script_Stack().Push(-1, 163);
  EXPECT_THROW(Execute_Script(-1, 507, nullptr, data), std::runtime_error);
  EXPECT_EQ(road_test::Stack_Text(), "(-1,163)");
  EXPECT_EQ(Open_Depth(), 0);
  EXPECT_EQ(Script_Execution_Depth(), 0);
  // Pushed by hand, so no command takes it off; the test has to.
  Script_Stack().Delete_Last();
}

TEST_F(Road, TheOpenDepthCountsARunningOpen) {
  Record({-2, -3});
  int32_t depth_seen = -1;
  Executor(-2).action = [&](int32_t, TScript_Control*, TScript_Cell&) {
    depth_seen = Open_Depth();
    TScript_Cell inner = 0;
    Execute_Script(-1, 1007, nullptr, inner);
  };
  // Packs both depths into one value: the outer open sees 1, the nested one 2, giving 1 * 10 + 2 =
  // 12. Had the nested open not run, the value would stay 1.
  Executor(-3).action = [&](int32_t, TScript_Control*, TScript_Cell&) { depth_seen = depth_seen * 10 + Open_Depth(); };
  TScript_Cell data = 0;
  Execute_Script(-1, 507, nullptr, data);
  EXPECT_EQ(depth_seen, 12);
  EXPECT_EQ(Open_Depth(), 0);
}

// An open that makes a window without a target pane finalizes the new window's root pane; one
// that names its target, one that makes no window, and any other command do not.
TEST_F(Road, AnOpenThatMadeAWindowFinalizesItsRootPane) {
  Record({-2});
  std::vector<std::unique_ptr<Trecording_control>> roots;
  Executor(-2).action = [&](int32_t, TScript_Control*, TScript_Cell&) {
    // The vector owns the controls, as the window list is handed just a raw pointer. The action
    // adds a window for 510 as well, so that case shows that a new window alone does not bring
    // finalization.
    roots.push_back(std::make_unique<Trecording_control>("root", heard));
    app_shell::Window_List().Add(roots.back().get());
  };
  Trecording_control target("target", heard);
  TScript_Open_Record without_target, with_target;
  with_target.Target = &target;
  struct Tcase {
    int32_t code;
    TScript_Open_Record* request;
    std::vector<std::string> heard;
  } cases[] = {
      {507, &without_target, {"-2:7 (-2,7)", "root 82 nesting 1 stack (-2,7)(-1,82)"}},
      {507, nullptr, {"-2:7 (-2,7)", "root 82 nesting 1 stack (-2,7)(-1,82)"}},
      {507, &with_target, {"-2:7 (-2,7)"}},
      {510, &without_target, {"-2:10 (-2,10)"}},
  };
  for (const Tcase& c : cases) {
    heard.clear();
    // The cell carries the request's address; a null request becomes 0 and counts as an open
    // without a target. Finalization comes after the executor, with the open's own entry (-2,7)
    // still on the stack below (-1,82).
    TScript_Cell data = reinterpret_cast<TScript_Cell>(c.request);
    Execute_Script(-1, c.code, nullptr, data);
    EXPECT_EQ(heard, c.heard) << c.code;
  }
  // The executor still records the command but adds no window, so no 82 may follow.
  Executor(-2).action = nullptr;
  heard.clear();
  TScript_Cell data = reinterpret_cast<TScript_Cell>(&without_target);
  Execute_Script(-1, 507, nullptr, data);
  EXPECT_EQ(heard, std::vector<std::string>{"-2:7 (-2,7)"});
}

TEST_F(Road, ThePopupCategoryGoesToTheControlItself) {
  Trecording_control control("popup", heard);
  TScript_Cell data = 0;
  // 16523 is 33 * 500 + 23, hence category -34 and number 23. The pair appears twice on the stack:
  // once from Execute_Script and once from the control.
  Execute_Script(-1, 16523, &control, data);
  // The control is sent the raw code 16523, which it pushes as (-34,23).
  EXPECT_EQ(heard, std::vector<std::string>{"popup 23 nesting 1 stack (-34,23)(-34,23)"});
}

// A command that a control's own handler answered leaves no mark behind: the next command run
// through Execute_Script is on the stack while it runs.
TEST_F(Road, ACommandHandledByTheControlLeavesNoPushedMarkBehind) {
  Record({-2});
  Trecording_control control("pane", heard);
  // Sent straight to the control, not through Execute_Script, so what it leaves behind would show
  // up in the next command's stack text.
  control.Send_Command(5);
  TScript_Cell data = 0;
  Execute_Script(-1, 510, nullptr, data);
  EXPECT_EQ(heard.back(), "-2:10 (-2,10)");
  EXPECT_FALSE(Script_Stack().Already_Pushed());
}

}  // namespace
