// The shell's script stack, its list of document windows and the main window's error report.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_script/script_class.h"
#include "app_shell/category_pane_host.h"
#include "app_shell/error_report.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "foundation/error_file.h"
#include "foundation/message_log.h"
#include "platform/test_support.h"

namespace {

// These tests drive shell parts that live as global objects: the script stack, the list of
// windows, the error report and the choice of a new window for a template. The first three are
// started, reached through an accessor and finished inside each test, so no state passes to the
// next one. The error report tests also install a message window, and one a message box, that
// record what they are given, and they point the global error file name at a temporary folder. The
// last test answers option reads from a map and fills the global script class list itself.
TEST(Shell_Script_Stack, PushDeleteAndRunningNumbers) {
  app_shell::Start_Script_Stack();
  app_script::TScript_Stack_Face& stack = app_script::Script_Stack();
  stack.Push(-2, 7);
  stack.Push(-1, 8);
  // Push takes the category first and the number second, so the entries are now 0: (-2, 7), 1:
  // (-1, 8), 2: (-3, 23). Is_Running looks at numbers only, which is why 8 is found and -1,
  // present only as a category, is not.
  stack.Push(-3, 23);
  EXPECT_TRUE(stack.Is_Running(8));
  EXPECT_FALSE(stack.Is_Running(-1));
  // Deleting the middle entry moves the one above it down, so index 1 now holds (-3, 23).
  app_shell::Script_Stack().Delete(1);
  EXPECT_FALSE(stack.Is_Running(8));
  EXPECT_EQ(stack.Category(1), -3);
  EXPECT_EQ(stack.Number(1), 23);
  // Two entries are left, so index 5 names none and the call must change nothing. Of the three
  // Delete_Last calls that follow, the third meets an empty stack, and the count must stay at 0.
  app_shell::Script_Stack().Delete(5);
  stack.Delete_Last();
  stack.Delete_Last();
  stack.Delete_Last();
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_THROW(stack.Category(0), std::out_of_range);
  app_shell::Finish_Script_Stack();
  EXPECT_THROW(app_script::Script_Stack(), app_script::EScript_Stack_Missing);
}

TEST(Shell_Window_List, TheNewestWindowIsTheLast) {
  app_shell::Start_Window_List();
  app_shell::TWindow_List& list = app_shell::Window_List();
  // These addresses point at no object. They serve only as distinct values to store and compare,
  // so the list must never dereference its entries.
  auto* first = reinterpret_cast<app_script::TScript_Control*>(0x10);
  auto* second = reinterpret_cast<app_script::TScript_Control*>(0x20);
  EXPECT_EQ(list.Newest_Root_Pane(), nullptr);
  list.Add(first);
  list.Add(second);
  EXPECT_EQ(list.Open_Window_Count(), 2);
  EXPECT_EQ(list.Newest_Root_Pane(), second);
  list.Remove(second);
  // The second removal finds nothing to remove and must leave the first window in place.
  list.Remove(second);
  EXPECT_EQ(list.Newest_Root_Pane(), first);
  app_shell::Finish_Window_List();
}

class Tlog_lines final : public foundation::TMessage_Window {
 public:
  void Add_Line(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class Tboxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    shown.push_back(text);
    // The kind is handed back merely as some answer; the tests look only at the recorded text.
    return kind;
  }
  std::vector<std::string> shown;
};

// After start-up an application error is a line of the message log; while the program starts it
// goes to the error file, or into a message box when there is no error file.
TEST(Shell_Error_Report, WhereAnApplicationErrorGoes) {
  Tlog_lines log;
  Tboxes boxes;
  foundation::Set_Message_Window(&log);
  app_core::Set_Message_Box_Face(&boxes);
  // This must come before Start_Error_Report, because the exception is expected only while no
  // error report is installed.
  EXPECT_THROW(app_core::Report_Application_Error("early"), app_core::EError_Report_Missing);
  app_shell::Start_Error_Report();

  app_core::Report_Application_Error("later");
  EXPECT_EQ(log.lines, std::vector<std::string>{"Application error: later"});
  // Reporting must leave the nesting count of the log where it began.
  EXPECT_EQ(foundation::Log_Nesting, 0);

  platform::TempRoot root;
  const std::string saved = foundation::Error_Log_Name;
  foundation::Error_Log_Name = root.native("VLDR.ERR");
  std::ofstream(foundation::Error_Log_Name).close();  // the start made it, empty
  app_shell::Main_Error_Report().Starting_Up = true;
  app_core::Report_Application_Error("while starting");
  std::ifstream file(foundation::Error_Log_Name);
  std::stringstream text;
  text << file.rdbuf();
  // The text is searched for, not compared whole, because the line in the file has something
  // before the message.
  EXPECT_NE(text.str().find(" Application error: while starting"), std::string::npos) << text.str();

  // An empty name stands for having no error file. Starting_Up is still true, so the error goes to
  // the message box and the log keeps its single line from before.
  foundation::Error_Log_Name.clear();
  app_core::Report_Application_Error("no file");
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Application error: no file"});
  EXPECT_EQ(log.lines.size(), 1u);

  foundation::Error_Log_Name = saved;
  // The log and the boxes are locals of this test, so the globals that refer to them have to be
  // reset before it returns.
  app_shell::Finish_Error_Report();
  app_core::Set_Message_Box_Face(nullptr);
  foundation::Forget_Message_Window();
}

// The prefix of the phase stands before every line, in the error file while starting and in the
// message log afterwards.
TEST(Shell_Error_Report, ThePhasePrefixStandsBeforeEachLine) {
  Tlog_lines log;
  foundation::Set_Message_Window(&log);
  app_shell::Start_Error_Report();
  platform::TempRoot root;
  const std::string saved = foundation::Error_Log_Name;
  foundation::Error_Log_Name = root.native("VLDR.ERR");
  std::ofstream(foundation::Error_Log_Name).close();
  struct Tcase {
    const char* prefix;
    bool starting;
    std::string line;
  } cases[] = {{"[Starting up] ", true, "[Starting up] first"},
               {"", false, "second"},
               {"[Shutting down] ", false, "[Shutting down] third"},
               {"[Exception] ", false, "[Exception] fourth"}};
  const char* texts[] = {"first", "second", "third", "fourth"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Tcase& c = cases[i];
    SCOPED_TRACE(c.line);
    app_shell::Main_Error_Report().Log_Prefix = c.prefix;
    app_shell::Main_Error_Report().Starting_Up = c.starting;
    // Clearing the lines lets each case compare the whole log with its own line.
    log.lines.clear();
    // Report_Error is called directly here, so the expected lines lack the "Application error: "
    // that Report_Application_Error puts in front.
    app_shell::Main_Error_Report().Report_Error(texts[i]);
    std::ifstream file(foundation::Error_Log_Name);
    std::stringstream text;
    text << file.rdbuf();
    if (c.starting) {
      EXPECT_NE(text.str().find(" " + c.line + "\n"), std::string::npos) << text.str();
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
  }
  foundation::Error_Log_Name = saved;
  app_shell::Finish_Error_Report();
  foundation::Forget_Message_Window();
}

}  // namespace

namespace {

// Options of the test's own: booleans by name, nothing else.
class Tbooleans_store final : public app_core::TOption_Store {
 public:
  // The store is in use exactly as long as it exists; the destructor withdraws it so that no
  // pointer to a dead object remains.
  Tbooleans_store() { app_core::Use_Option_Store(this); }
  ~Tbooleans_store() override { app_core::Use_Option_Store(nullptr); }
  bool Read_Value(int32_t, int32_t, const std::string& name, int32_t& type, std::string& bytes) override {
    const auto found = values.find(name);
    if (found == values.end()) return false;
    type = app_core::STORED_BOOLEAN;
    // A boolean is stored as one byte. The count constructor is needed because false is a zero
    // byte, which a C string would turn into an empty value.
    bytes = std::string(1, found->second ? '\1' : '\0');
    return true;
  }
  void Write_Boolean(int32_t, int32_t, const std::string& name, bool value) override { values[name] = value; }
  void Write_Integer(int32_t, int32_t, const std::string&, int32_t) override {}
  void Write_String(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Write_Binary(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Delete_Value(int32_t, int32_t, const std::string& name) override { values.erase(name); }
  std::map<std::string, bool> values;
};

}  // namespace

// Whether a link's template opens a new window in the classic arrangement: the stored preference
// "Windows\New Window\" + the template's name, else true for a template a category entry opens,
// with the Strong's and multipane Bible windows false and the picture, timeline and interlinear
// windows true; an index that names no template is false.
TEST(Shell_Category_Pane_Host, TheNewWindowChoiceOfATemplate) {
  app_script::TScript_Class_List& classes = app_script::Script_Class_List();
  // The list takes ownership of the new class, and the returned index is what the host is asked
  // about.
  const auto add = [&](const std::string& name, bool listed) {
    auto made = std::make_unique<app_script::TScript_Class>();
    made->Name = name;
    made->Listed_In_Category = listed ? 1 : 0;
    return classes.Add(std::move(made));
  };
  Tbooleans_store store;
  app_shell::TShell_Category_Pane_Host host;
  const struct {
    const char* name;
    bool listed;
    int stored;  // -1: nothing stored
    bool new_window;
  } cases[] = {
      {"Test Commentary", true, -1, true},          {"Test Bible Pane", false, -1, false},
      {"Multipane Bible Window", true, -1, false},  {"Strongs Enhanced", true, -1, false},
      {"Strongs Window", true, -1, false},          {"Maps Template", false, -1, true},
      {"Interlinear Window", false, -1, true},      {"Timeline Template", false, -1, true},
      {"Photo Template", false, -1, true},          {"Test Dictionary", true, 0, false},
      {"Test Book Pane", false, 1, true},
  };
  for (const auto& c : cases) {
    const int32_t index = add(c.name, c.listed);
    // A stored value wins over the default: "Test Dictionary" is listed, which alone would give
    // true, but the stored 0 makes it false, and the unlisted "Test Book Pane" becomes true
    // through its stored 1.
    if (c.stored >= 0) store.values["Windows\\New Window\\" + std::string(c.name)] = c.stored == 1;
    EXPECT_EQ(host.New_Window_Flag(index), c.new_window) << c.name;
  }
  EXPECT_FALSE(host.New_Window_Flag(0));
  EXPECT_FALSE(host.New_Window_Flag(-1));
  // Count() lies just past the last template: "Test Book Pane", added last, answered true at its
  // own index.
  EXPECT_FALSE(host.New_Window_Flag(classes.Count()));
}
