#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/error_file.h"
#include "foundation/message_log.h"
#include "foundation/startup.h"
#include "foundation/traced_window_messages.h"
#include "installation.h"

using namespace foundation;
using foundation_test::Installation;

namespace {

std::string file_text(const std::string& path) {
  std::string text;
  platform::read_whole_file(path, text);
  return text;
}

// The Messages window: keeps the lines it is given.
class Collecting_Window : public TMessage_Window {
 public:
  void Add_Line(const std::string& line) override {
    if (on_line) on_line();
    lines.push_back(line);
  }
  std::vector<std::string> lines;
  void (*on_line)() = nullptr;
};

// A program host with one registered message and one described control.
class Test_Host : public TMessage_Log_Host {
 public:
  bool Program_Closing() const override { return closing; }
  TMessage_Log_Switches* Create_Switches() override { return new TMessage_Log_Switches(); }
  bool Program_Message_Name(uint32_t number, std::string& name) const override {
    if (number == 0xC100) name = "VLDR_Message_Reload_All";
    else if (number == 0xC104) name = "VLDR_Message_Child_Command_Notification";
    else return false;
    return true;
  }
  bool Is_Child_Command_Notification(uint32_t number) const override { return number == 0xC104; }
  std::string Command_Name(intptr_t command) const override {
    return "Script_" + std::to_string(command);
  }
  std::string Control_Description(uintptr_t window) const override {
    return window == 77 ? "Bible_Pane (TVLDR_Pane)" : "";
  }
  bool closing = false;
};

// Every test starts with a fresh log: no switches, no window, no host, depth 0.
class MessageLog : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    Forget_Message_Log_Switches();
    Forget_Message_Window();
    Set_Message_Log_Host(nullptr);
    Log_Nesting = 0;
    Log_Disabled = false;
  }
};

}  // namespace

TEST_F(MessageLog, NestedLinesAreIndentedByFourBlanks) {
  Installation installation;
  Collecting_Window window;
  Set_Message_Window(&window);
  Log_Message("outer", LOG_Scripts);
  Log_Message("middle", LOG_Dispatches);
  Log_Message("inner", LOG_Other);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"outer", "    middle", "        inner"}));
  EXPECT_EQ(Log_Nesting, 3);
  Log_Outdent();
  Log_Message("inner again", LOG_Errors);
  EXPECT_EQ(window.lines.back(), "        inner again");
}

TEST_F(MessageLog, LinesGoToTheLogFileWhenSwitchedOn) {
  Installation installation;
  // Dispatches, Errors, Scripts, Windows, Render calls, Other, Log to file, Traces, Interface.
  installation.program_file("VLDRMO.CFG", "True\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\nFalse\nFalse\n");
  Log_Message("one", LOG_Other);
  Log_Message("two", LOG_Other);
  Log_Message("three", LOG_Other);
  Log_Message("traced", LOG_Traces);  // off: no line, one level more
  Log_Message("four", LOG_Other);
  const std::string log = platform::windows_dir() + "/MESSAGES.LOG";
  EXPECT_EQ(file_text(log), "one\n    two\n        three\n                four\n");
  // Once the Messages window is open the lines go there; after it closes, to the file again.
  Collecting_Window window;
  Set_Message_Window(&window);
  Log_Outdent();
  Log_Message("shown", LOG_Other);
  Forget_Message_Window();
  Log_Message("filed", LOG_Other);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"                shown"}));
  EXPECT_NE(file_text(log).find("\n                    filed\n"), std::string::npos);
}

// A category that is off writes nothing but still opens a level for the caller's outdent.
TEST_F(MessageLog, LevelsOpenAndCloseWhatever_is_written) {
  Installation installation;
  installation.program_file("VLDRMO.CFG", "True\nTrue\nFalse\n");  // Scripts off
  Collecting_Window window;
  Set_Message_Window(&window);
  Log_Message("script", LOG_Scripts);
  EXPECT_TRUE(window.lines.empty());
  EXPECT_EQ(Log_Nesting, 1);
  Log_Outdent();
  EXPECT_EQ(Log_Nesting, 0);
  Log_Outdent();
  EXPECT_EQ(Log_Nesting, 0);
  EXPECT_EQ(Log_Outdent_Result(LOG_Render), LOG_Render);
  Log_Message("x", LOG_Windows);
  Log_Outdent_Windows();
  EXPECT_EQ(Log_Nesting, 0);

  // After shut-down has begun nothing is written and no level is opened; outdents still work.
  Log_Message("a", LOG_Other);
  Log_Disabled = true;
  Log_Message("b", LOG_Other);
  EXPECT_EQ(Log_Nesting, 1);
  Log_Outdent();
  EXPECT_EQ(Log_Nesting, 0);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"x", "a"}));

  // While the program is closing no switches are made, but the level is opened.
  Log_Disabled = false;
  Forget_Message_Log_Switches();
  Test_Host host;
  host.closing = true;
  Set_Message_Log_Host(&host);
  Log_Message("late", LOG_Other);
  EXPECT_EQ(Message_Log_Switches(), nullptr);
  EXPECT_EQ(Log_Nesting, 1);
}

// An exception while writing goes to the caller after the level has been opened.
TEST_F(MessageLog, ExceptionWhileWritingStillOpensTheLevel) {
  Installation installation;
  Collecting_Window window;
  window.on_line = [] { throw std::runtime_error("window gone"); };
  Set_Message_Window(&window);
  EXPECT_THROW(Log_Message("x", LOG_Other), std::runtime_error);
  EXPECT_EQ(Log_Nesting, 1);
}

TEST_F(MessageLog, SwitchesFromTheOptionsFile) {
  struct Case {
    const char* file;  // nullptr: no file
    bool other, scripts, errors, dispatches, render, windows, interfaces, traces, to_file;
  } cases[] = {
      {nullptr, true, true, true, true, true, true, false, false, false},
      // Missing lines at the end read as empty texts, which are true.
      {"False\nFalse\nFalse\n", true, false, false, false, true, true, true, true, true},
      {"no\n0\nyES\nt\nVe\nja\n1\nTRUEX\nsi\n", true, true, false, false, true, true, true,
       false, true},
      {"", true, true, true, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    Installation installation;
    if (c.file) installation.program_file("VLDRMO.CFG", c.file);
    TMessage_Log_Switches s;
    const char* what = c.file ? c.file : "(none)";
    EXPECT_EQ(s.Category_Checked(LOG_Other), c.other) << what;
    EXPECT_EQ(s.Category_Checked(LOG_Scripts), c.scripts) << what;
    EXPECT_EQ(s.Category_Checked(LOG_Errors), c.errors) << what;
    EXPECT_EQ(s.Category_Checked(LOG_Dispatches), c.dispatches) << what;
    EXPECT_EQ(s.Category_Checked(LOG_Render), c.render) << what;
    EXPECT_EQ(s.Category_Checked(LOG_Windows), c.windows) << what;
    EXPECT_EQ(s.Category_Checked(LOG_Interfaces), c.interfaces) << what;
    EXPECT_EQ(s.Category_Checked(LOG_Traces), c.traces) << what;
    EXPECT_EQ(s.Log_To_File(), c.to_file) << what;
  }
}

TEST_F(MessageLog, WindowMessageNames) {
  Test_Host host;
  Set_Message_Log_Host(&host);
  struct Case {
    uint32_t number;
    const char* name;
  } cases[] = {
      {0, "WM_NULL"},          {1, "WM_CREATE"},
      {4, "wm_sizewait"},      {9, "wm_setvisible"},
      {15, "WM_PAINT"},        {37, "WM_37"},
      {160, "WM_NCMOUSEMOVE"}, {273, "WM_COMMAND"},
      {280, "wm_systimer"},    {512, "WM_MOUSEMOVE"},
      {836, "WM_PENWINFIRST"}, {837, "WM_PENWINFIRST+1"},
      {853, "WM_COALESCE_FIRST+1"}, {876, "WM_DDE_EXECUTE"},
      {877, "WM_877"},         {1024, "WM_USER + 0"},
      {1034, "WM_USER + 10"},  {0xAFFF, "WM_USER + 44031"},
      {0xB000, "CM_ACTIVATE"}, {0xB043, "CM_MOUSEWHEEL"},
      {0xB044, "WM_45124"},    {0xBC00 + 273, "CN_COMMAND"},
      {0xBC00 + 15, "CN_PAINT"}, {0xC100, "VLDR_Message_Reload_All"},
      {0x10000, "WM_65536"},   {0xFFFFFFFF, "WM_4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(Window_Message_Name(c.number), c.name) << c.number;
  EXPECT_EQ(Window_Message_Text({77, 15, 0, 0, 0}), "WM_PAINT sent to 77 Bible_Pane (TVLDR_Pane)");
  EXPECT_EQ(Window_Message_Text({5, 0xC104, 140, 0, 0}),
            "VLDR_Message_Child_Command_Notification [Command=Script_140] sent to 5");
}

TEST_F(MessageLog, WindowMessagesAreLoggedWhenSelected) {
  Installation installation;
  Test_Host host;
  Set_Message_Log_Host(&host);
  Collecting_Window window;
  Set_Message_Window(&window);
  for (uint32_t number : {15u, 160u, 280u, 512u}) Log_Control_Message(3, number, 0, 0);
  EXPECT_TRUE(window.lines.empty());
  EXPECT_EQ(Log_Nesting, 0);
  Log_Control_Message(3, 273, 0, 0);
  Log_Outdent_Windows();
  Log_Window_Message({3, 0xC100, 0, 0, 0});
  Log_Outdent_Windows();
  EXPECT_EQ(window.lines, (std::vector<std::string>{"WM_COMMAND sent to 3",
                                                    "VLDR_Message_Reload_All"}));
  // The messages that its own logging causes are not logged.
  window.on_line = [] { Log_Control_Message(3, 273, 0, 0); };
  Log_Control_Message(4, 273, 0, 0);
  EXPECT_EQ(window.lines.size(), 3u);
  // An exception inside is swallowed.
  window.on_line = [] { throw std::runtime_error("repaint failed"); };
  EXPECT_NO_THROW(Log_Control_Message(5, 273, 0, 0));
  // With "Windows" off nothing is logged and no level is opened.
  window.on_line = nullptr;
  Log_Nesting = 0;
  Message_Log_Switches()->Set_Category(LOG_Windows, false);
  Log_Control_Message(6, 273, 0, 0);
  EXPECT_EQ(window.lines.size(), 3u);
  EXPECT_EQ(Log_Nesting, 0);
}

// While a TTraced_Window_Messages lives, window messages go by the Traces switch, not the
// Windows one; nested scopes give the category back as they end.
TEST_F(MessageLog, TracedWindowMessagesFollowTheTracesSwitch) {
  Installation installation;
  Test_Host host;
  Set_Message_Log_Host(&host);
  Collecting_Window window;
  Set_Message_Window(&window);
  struct Case {
    bool windows, traces, traced;
    bool logged;
  } cases[] = {
      {true, false, false, true},  {true, false, true, false}, {false, true, true, true},
      {false, true, false, false}, {true, true, true, true},
  };
  // The first message logged makes the log's switches.
  Log_Control_Message(3, 273, 0, 0);
  Log_Outdent_Windows();
  ASSERT_NE(Message_Log_Switches(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windows << c.traces << c.traced);
    window.lines.clear();
    Log_Nesting = 0;
    Message_Log_Switches()->Set_Category(LOG_Windows, c.windows);
    Message_Log_Switches()->Set_Category(LOG_Traces, c.traces);
    {
      std::optional<TTraced_Window_Messages> traced;
      if (c.traced) traced.emplace();
      Log_Control_Message(3, 273, 0, 0);
    }
    EXPECT_EQ(window.lines.size(), c.logged ? 1u : 0u);
  }
  Message_Log_Switches()->Set_Category(LOG_Windows, true);
  Message_Log_Switches()->Set_Category(LOG_Traces, false);
  window.lines.clear();
  Log_Nesting = 0;
  {
    TTraced_Window_Messages outer;
    { TTraced_Window_Messages inner; }
    Log_Control_Message(3, 273, 0, 0);
  }
  Log_Control_Message(3, 273, 0, 0);
  EXPECT_EQ(window.lines, std::vector<std::string>{"WM_COMMAND sent to 3"});
}

TEST(ErrorFile, GoesToTheWindowsFolderEmptiedAtEachStart) {
  Installation installation;
  const std::string expected = platform::windows_dir() + "/VLDR.ERR";
  platform::create_directories(platform::windows_dir());
  platform::write_file_bytes(expected, "old run\n", 8);
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(Error_Log_Name, expected);
  EXPECT_EQ(file_text(expected), "");
  Append_Error_Log("Unknown category \"X\" referenced in startup for KJV");
  Append_Error_Log("second");
  const std::string text = file_text(expected);
  EXPECT_TRUE(std::regex_match(text, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "
                                                "Unknown category \"X\" referenced in startup "
                                                "for KJV\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:"
                                                "\\d\\d second\n")))
      << text;
  Program_Units_Stop();
  EXPECT_EQ(Error_Log_Name, "");
}

// The Windows folder cannot be written (a file stands where it would be made): the error file is
// VLDR.ERR in the program folder; when that cannot be written either, there is none. The root of
// the drive is never used.
TEST(ErrorFile, FallsBackWhenFoldersCannotBeWritten) {
  Installation installation;
  platform::write_file_bytes(platform::windows_dir(), "not a folder", 12);
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(Error_Log_Name, installation.folder() + "VLDR.ERR");
  Append_Error_Log("line");
  EXPECT_NE(file_text(Error_Log_Name).find(" line\n"), std::string::npos);
  Program_Units_Stop();

  // The program folder's own entry for the file is a folder, so no file can be made there.
  ASSERT_TRUE(platform::delete_file(installation.folder() + "VLDR.ERR"));
  platform::create_directories(installation.folder() + "VLDR.ERR");
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(Error_Log_Name, "");
  Append_Error_Log("lost");
  EXPECT_FALSE(platform::file_exists(installation.root().native("c/VLDR.ERR")));
  EXPECT_FALSE(platform::file_exists(installation.root().native("VLDR.ERR")));
}

// A symbolic link where the error file would be is not followed: its target is left alone and
// the next folder is used.
TEST(ErrorFile, DoesNotFollowLinks) {
  Installation installation;
  platform::create_directories(platform::windows_dir());
  const std::string target = installation.root().native("precious.txt");
  platform::write_file_bytes(target, "keep", 4);
  ASSERT_EQ(::symlink(target.c_str(), (platform::windows_dir() + "/VLDR.ERR").c_str()), 0);
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(Error_Log_Name, installation.folder() + "VLDR.ERR");
  EXPECT_EQ(file_text(target), "keep");
  // Swapped for a link after the start, it is not written through either.
  ASSERT_EQ(::unlink(Error_Log_Name.c_str()), 0);
  ASSERT_EQ(::symlink(target.c_str(), Error_Log_Name.c_str()), 0);
  Append_Error_Log("x");
  EXPECT_EQ(file_text(target), "keep");
}
