// The script control's road: the order of notifications and body, suppression and indirect
// commands, combined codes, bound and user commands, destruction while commands run, the guards
// on the exception path, and the misuse the control logs and survives.
#include <QPointer>

#include "app_script/command_names.h"
#include "app_script/window_templates.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;
using road_test::Trecording_control;

// A sender with a pre- and a post-notification target for command 23.
class Notified : public Road {
 protected:
  // Road is built before this class's members, so heard already exists when the three controls
  // take their references to it. The controls are also destroyed before Road tears down the script
  // stack and the log.
  Notified() {
    sender.Set_Script_Name("Sender");
    before.Set_Script_Name("Before");
    after.Set_Script_Name("After");
    // The pre-notification code is combined and the post-notification code is plain, so the two
    // show up differently on the stack: 1059 is 1000 + 59 and is pushed as (-3,59), while 59 is
    // pushed as (-1,59). Both targets receive the bare 59.
    sender.Set_Pre_Notification(23, Make_Notification_Target(&before, 1059));
    sender.Set_Post_Notification(23, Make_Notification_Target(&after, 59));
    // Each notification target records what its cell held: the notifying control.
    for (Trecording_control* target : {&before, &after})
      target->action = [this](int32_t, TScript_Cell& cell) {
        // The cell carries the sender's address as an integer, so the cast has to name
        // TScript_Control, the base type, before the pointers are compared.
        heard.push_back(reinterpret_cast<TScript_Control*>(cell) == &sender ? "cell: sender" : "cell: other");
      };
  }
  Trecording_control sender{"body", heard};
  Trecording_control before{"pre", heard};
  Trecording_control after{"post", heard};
};

// The nesting figure in each line belongs to the control that records it, so the targets' 1 is
// their own count, not the sender's. The sender's entry (-1,23) stays at the bottom of the stack
// through all three steps, and each target's entry is gone before the next step begins.
TEST_F(Notified, PreNotificationBodyNestingDownPostNotification) {
  TScript_Cell cell = 77;
  // The caller's 77 does not reach the targets: their cells hold the sender instead.
  sender.Send_Command(23, cell);
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "pre 59 nesting 1 stack (-1,23)(-3,59)",
                       "cell: sender",
                       "body 23 nesting 1 stack (-1,23)",
                       "post 59 nesting 1 stack (-1,23)(-1,59)",
                       "cell: sender",
                   }));
  EXPECT_EQ(sender.Nesting_Count(), 0);
  EXPECT_EQ(Script_Stack().Count(), 0);
  // Setting a notification on the named sender writes a line at once, with the target's code
  // reduced to 59 even where 1059 was given. Sending the command adds no line of its own.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Script_Set_Reference pre-notification to (Before,59) for Sender",
                           "Script_Set_Reference post-notification to (After,59) for Sender",
                       }));
}

// The nesting count seen by the post-notification target is the sender's after the body.
TEST_F(Notified, ThePostNotificationRunsOutsideTheNestingCount) {
  // Both start at -1, a value distinct from the expected 1 and 0, so a target that was not called
  // makes the test fail.
  int32_t nesting_in_pre = -1, nesting_in_post = -1;
  before.action = [&](int32_t, TScript_Cell&) { nesting_in_pre = sender.Nesting_Count(); };
  after.action = [&](int32_t, TScript_Cell&) { nesting_in_post = sender.Nesting_Count(); };
  sender.Send_Command(23);
  EXPECT_EQ(nesting_in_pre, 1);
  EXPECT_EQ(nesting_in_post, 0);
}

// A negative code is the indirect form: -23 reaches the body as -23, yet it stands on the stack as
// 23 and uses the notifications of 23. Suppressing 23 therefore stops the body for 23 but not for
// -23.
TEST_F(Notified, SuppressionStopsTheBodyButNeitherNotificationNorAnIndirectCommand) {
  struct Tcase {
    int32_t code;
    bool suppressed;
    std::string body;  // the body's line, "" when it must not run
  } cases[] = {
      {23, false, "body 23 nesting 1 stack (-1,23)"},
      {23, true, ""},
      {-23, true, "body -23 nesting 1 stack (-1,23)"},
      {-23, false, "body -23 nesting 1 stack (-1,23)"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.suppressed ? " suppressed" : ""));
    // The flag is written in every case, also when false, because the same sender serves all four
    // and would otherwise keep the previous case's setting.
    sender.Set_Command_Suppressed(23, c.suppressed);
    // Dropping the constructor's actions keeps the "cell:" lines out of heard, leaving just the
    // notification and body lines to compare.
    before.action = after.action = nullptr;
    heard.clear();
    sender.Send_Command(c.code);
    std::vector<std::string> expected = {"pre 59 nesting 1 stack (-1,23)(-3,59)"};
    if (!c.body.empty()) expected.push_back(c.body);
    expected.push_back("post 59 nesting 1 stack (-1,23)(-1,59)");
    EXPECT_EQ(heard, expected);
  }
}

// The handler gets the code without its block: 523 is 500 + 23 and gives category -2 with command
// 23, and 1155 is 1000 + 155 and gives category -3 with command 155. Each leaves a single stack
// entry, not a second one under -1.
TEST_F(Road, ACombinedCodeIsItsCommandWithTheCategoryOnTheStackOnce) {
  Trecording_control pane("pane", heard);
  pane.Send_Command(523);
  pane.Send_Command(1000 + 155);
  EXPECT_EQ(heard, (std::vector<std::string>{"pane 23 nesting 1 stack (-2,23)", "pane 155 nesting 1 stack (-3,155)"}));
}

// A user command, and a built-in command bound to a script, end in the template's executor as
// command (base + n) of its block, with the command once on the stack.
TEST_F(Road, BoundAndUserCommandsReachTheTemplatesExecutor) {
  Register_Window_Templates();
  // With -57 recorded as well, a command that went to that category would appear in heard and
  // break the comparison.
  Record({-56, -57});
  Trecording_control pane("pane", heard);
  pane.Set_Script_Name("Music Window");
  pane.Send_Command(200);
  pane.Bind_Command_Script(0, -1, 28000);
  pane.Send_Command(0);
  // Command 156 is the first user command, as the log's "Script_User + 44" for 200 shows. Binding
  // it is refused without a log line, and its binding number stays -1.
  pane.Bind_Command_Script(156, -1, 28000);
  EXPECT_EQ(pane.Get_Command_Binding(156).Number, -1);
  EXPECT_EQ(heard, (std::vector<std::string>{"-56:200 (-1,200)", "-56:0 (-1,0)"}));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Script_200 (Script_User + 44) execution for Music Window",
                                                 "Script_Init execution for Music Window"}));
}

// Execute_Command hands each per-command operation the cell as its command carries it, and the
// answer comes back through the cell.
TEST_F(Road, PerCommandOperationsPassAndAnswerThroughTheCell) {
  Register_Window_Templates();
  Record({-3});
  Trecording_control pane("pane", heard);
  pane.Set_Script_Name("Bible Pane");
  // Script 1000 + n is command n of category -3, so each bound command arrives at the recording
  // executor under its own number.
  for (int32_t n : {4, 13, 21, 78, 101, 144}) pane.Bind_Command_Script(n, -1, 1000 + n);
  TScript_Cell seen = 0;
  Executor(-3).action = [&](int32_t number, TScript_Control*, TScript_Cell& data) {
    // The incoming value is saved before the answers below overwrite the cell.
    seen = data;
    static const char contents[] = "In the beginning";
    if (number == 4) data = reinterpret_cast<TScript_Cell>(contents);
    if (number == 78 || number == 101) data = 5;
  };
  TScript_Cell cell = 1;
  pane.Send_Command(4, cell);
  EXPECT_EQ(seen, 1);
  // The answer is copied into the control's own Contents_Text and the cell points there, not at
  // the executor's buffer. The pointer is thus good only while that string is unchanged.
  EXPECT_EQ(reinterpret_cast<const char*>(cell), pane.Contents_Text.c_str());
  EXPECT_EQ(pane.Contents_Text, "In the beginning");
  cell = 1;
  pane.Send_Command(21, cell);
  // For command 21 the executor sees the control itself, not the 1 the caller passed.
  EXPECT_EQ(seen, reinterpret_cast<TScript_Cell>(static_cast<TScript_Control*>(&pane)));
  cell = 0;
  pane.Send_Command(78, cell);
  // The executor answers 5 to both 78 and 101. Command 78 turns it into -1, while 101 hands the 5
  // back unchanged.
  EXPECT_EQ(cell, -1);
  cell = 0;
  pane.Send_Command(101, cell);
  EXPECT_EQ(cell, 5);
  const char text[] = "Gen 1:1";
  cell = reinterpret_cast<TScript_Cell>(text);
  pane.Send_Command(144, cell);
  // The executor leaves the cell alone for 144, so the 0 comes from the control's own handling and
  // the caller's text pointer does not come back.
  EXPECT_EQ(cell, 0);
}

// A post-notification target may destroy the sender, unless another command on the sender is
// still running: then the destruction is refused with an application error and happens once the
// outer command has ended.
TEST_F(Road, APostNotificationTargetMayDestroyTheSender) {
  // The sender lives on the heap because Destroy frees it; the QPointer turns null when that
  // happens, so the test can ask without touching freed memory.
  auto* sender = new Trecording_control("sender", heard);
  QPointer<QWidget> watch(sender);
  Trecording_control target("target", heard);
  sender->Set_Script_Name("Sender");
  target.Set_Script_Name("Target");
  target.action = [](int32_t, TScript_Cell& cell) { reinterpret_cast<TScript_Control*>(cell)->Destroy(); };
  sender->Set_Post_Notification(2, Make_Notification_Target(&target, 2));
  sender->Send_Command(2);
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(log.lines, std::vector<std::string>{"Script_Install post-notification to (Target,2) for Sender"});
  // The sender's stack entry is removed even though the sender is gone by the time Send_Command
  // returns.
  EXPECT_EQ(Script_Stack().Count(), 0);
}

// Command 1's body sends command 2, whose post-notification target calls Destroy while command 1
// still counts as nested. The sender is then marked pending and is freed as command 1 unwinds.
TEST_F(Road, ADestructionRefusedWhileACommandRunsHappensWhenItEnds) {
  auto* sender = new Trecording_control("sender", heard);
  QPointer<QWidget> watch(sender);
  Trecording_control target("target", heard);
  sender->Set_Script_Name("Sender");
  target.Set_Script_Name("Target");
  target.action = [](int32_t, TScript_Cell& cell) { reinterpret_cast<TScript_Control*>(cell)->Destroy(); };
  sender->Set_Post_Notification(2, Make_Notification_Target(&target, 2));
  bool alive_after_inner = false;
  sender->action = [&](int32_t code, TScript_Cell&) {
    // The action also runs for the inner command 2; without this return it would send command 2
    // again without end.
    if (code != 1) return;
    sender->Send_Command(2);
    // The null check comes first so that Destroy_Pending is not called on a freed sender.
    alive_after_inner = !watch.isNull() && sender->Destroy_Pending();
  };
  sender->Send_Command(1);
  EXPECT_TRUE(alive_after_inner);
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Script_Install post-notification to (Target,2) for Sender",
                           "    Application error: Attempt to destroy TScript_Control in unsynchronized manner",
                       }));
}

TEST_F(Road, AnExceptionInABodyLeavesStackAndNestingAsBefore) {
  Trecording_control pane("pane", heard);
  pane.action = [](int32_t code, TScript_Cell&) {
    if (code == 23) throw std::runtime_error("failed");
  };
  // An entry that was there beforehand shows that unwinding removes just the failed command's own
  // entry: (-1,163) must remain.
  Script_Stack().Push(-1, 163);
  EXPECT_THROW(pane.Send_Command(23), std::runtime_error);
  EXPECT_EQ(pane.Nesting_Count(), 0);
  EXPECT_FALSE(pane.Is_Busy());
  EXPECT_EQ(road_test::Stack_Text(), "(-1,163)");
  Script_Stack().Delete_Last();
  heard.clear();
  pane.Send_Command(24);
  EXPECT_EQ(heard, std::vector<std::string>{"pane 24 nesting 1 stack (-1,24)"});
}

// Indexes 500 and -1 are out of range for setting and for reading. A target code must be plain or
// belong to the target's class: for the Bible Pane, 523 is refused, while 1024 and 25 are taken.
// Refused settings leave the slot empty, and out-of-range reads return an empty target.
TEST_F(Road, MisuseIsLoggedAndChangesNothing) {
  Register_Window_Templates();
  Trecording_control pane("pane", heard);
  Trecording_control bible("bible", heard);
  bible.Set_Script_Name("Bible Pane");
  pane.Set_Post_Notification(500, Make_Notification_Target(&bible, 1023));
  pane.Set_Post_Notification(-1, Make_Notification_Target(&bible, 1023));
  pane.Set_Post_Notification(23, Make_Notification_Target(&bible, 523));
  EXPECT_EQ(pane.Get_Post_Notification(23).Target, nullptr);
  pane.Set_Post_Notification(24, Make_Notification_Target(&bible, 1024));
  pane.Set_Post_Notification(25, Make_Notification_Target(&bible, 25));
  EXPECT_EQ(pane.Get_Post_Notification(24).Target, &bible);
  EXPECT_EQ(pane.Get_Post_Notification(25).Code, 25);
  EXPECT_EQ(pane.Get_Post_Notification(500).Target, nullptr);
  EXPECT_EQ(pane.Get_Pre_Notification(-1).Target, nullptr);
  pane.Set_Script_Name("*Starred");
  pane.Set_Script_Name("No Such Template");
  pane.Ensure_Script_Class();
  EXPECT_EQ(pane.Script_Class(), nullptr);
  // The lines follow the order of the calls above. Reading slot 23 and the two accepted settings
  // add none.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Attempt to set out-of-range post-notification",
                           "Attempt to set out-of-range post-notification",
                           "Attempt to set post-notification for another class",
                           "Attempt to get out-of-range post-notification",
                           "Attempt to get out-of-range pre-notification",
                           "Class_Name starts with asterisk(s)",
                           "Class No Such Template not defined",
                       }));
}

// A class may accept more than one block of codes: this one takes both 18000 and 1000, but not
// 500. A control without a name gets a class of its own that is not entered in the class list.
TEST_F(Road, ClassCodesAndThePrivateClass) {
  Register_Window_Templates();
  Trecording_control fixed("fixed", heard);
  fixed.Set_Script_Name("Fixed Bible Pane");
  EXPECT_TRUE(fixed.Is_Class_Code(18000));
  EXPECT_TRUE(fixed.Is_Class_Code(1000));
  EXPECT_FALSE(fixed.Is_Class_Code(500));
  Trecording_control unnamed("unnamed", heard);
  unnamed.Ensure_Script_Class();
  ASSERT_NE(unnamed.Script_Class(), nullptr);
  EXPECT_EQ(Script_Class_List().Find_Name(""), -1);
  EXPECT_FALSE(unnamed.Is_Command_Suppressed(-5));
  // 499 is the last index with a suppression flag; asking about -5 or 500 simply answers false.
  unnamed.Set_Command_Suppressed(499, true);
  EXPECT_TRUE(unnamed.Is_Command_Suppressed(499));
  EXPECT_FALSE(unnamed.Is_Command_Suppressed(500));
}

}  // namespace
