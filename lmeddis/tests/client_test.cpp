// A client of liblmeddis.so as an outside program sees it: the library loaded by file name with
// dlopen, its exports bound with dlsym, its objects used through the abstract classes only. A
// fresh library is loaded for each test and unloaded after it; the debug log it writes
// (C:\DEBUG.DBG under a temporary LARKMOOR_ROOT) is read back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_display/display.h"
#include "app_display/editor_interface.h"
#include "app_display/virtual_editor_interface.h"
#include "foundation_ui/shared_handles.h"
#include "lmeddis/lmeddis.h"
#include "platform/test_support.h"
#include "platform/ui/drawing.h"

namespace {

// The 22 exports, bound by name.
struct TLibrary {
  void* handle = nullptr;
  decltype(&::Create_Display) Create_Display = nullptr;
  decltype(&::Create_Editor) Create_Editor = nullptr;
  decltype(&::Create_Virtual_Editor) Create_Virtual_Editor = nullptr;
  decltype(&::Delete_Object) Delete_Object = nullptr;
  decltype(&::Set_Exception_File_Name) Set_Exception_File_Name = nullptr;
  decltype(&::Set_Control_Keys) Set_Control_Keys = nullptr;
  decltype(&::Set_Auto_Scroll_LPS) Set_Auto_Scroll_LPS = nullptr;
  decltype(&::Get_Auto_Scroll_LPS) Get_Auto_Scroll_LPS = nullptr;
  decltype(&::Set_Default_Margin) Set_Default_Margin = nullptr;
  decltype(&::Get_Default_Margin) Get_Default_Margin = nullptr;
  decltype(&::Set_Default_Caret_Width) Set_Default_Caret_Width = nullptr;
  decltype(&::Get_Default_Caret_Width) Get_Default_Caret_Width = nullptr;
  decltype(&::Set_Default_Display_Alignment) Set_Default_Display_Alignment = nullptr;
  decltype(&::Get_Default_Display_Alignment) Get_Default_Display_Alignment = nullptr;
  decltype(&::Set_Default_Deferred_Font_Update) Set_Default_Deferred_Font_Update = nullptr;
  decltype(&::Get_Default_Deferred_Font_Update) Get_Default_Deferred_Font_Update = nullptr;
  decltype(&::Set_Default_Fill_EOL) Set_Default_Fill_EOL = nullptr;
  decltype(&::Get_Default_Fill_EOL) Get_Default_Fill_EOL = nullptr;
  decltype(&::Set_Default_Force_Fill) Set_Default_Force_Fill = nullptr;
  decltype(&::Get_Default_Force_Fill) Get_Default_Force_Fill = nullptr;
  decltype(&::Set_Default_Background_Brush) Set_Default_Background_Brush = nullptr;
  decltype(&::Get_Default_Background_Brush) Get_Default_Background_Brush = nullptr;
};

std::string library_path() { return platform::build_dir() + "/lib/liblmeddis.so"; }

const std::set<std::string> EXPORTS = {
    "Get_Default_Display_Alignment", "Get_Default_Background_Brush", "Get_Default_Force_Fill",
    "Get_Default_Fill_EOL",          "Get_Default_Deferred_Font_Update", "Set_Default_Display_Alignment",
    "Set_Default_Background_Brush",  "Set_Default_Force_Fill",       "Set_Default_Fill_EOL",
    "Set_Default_Deferred_Font_Update", "Get_Default_Caret_Width",   "Get_Auto_Scroll_LPS",
    "Get_Default_Margin",            "Set_Default_Caret_Width",      "Set_Default_Margin",
    "Set_Auto_Scroll_LPS",           "Set_Control_Keys",             "Set_Exception_File_Name",
    "Delete_Object",                 "Create_Virtual_Editor",        "Create_Editor",
    "Create_Display"};

template <typename T>
void bind(void* handle, T& slot, const char* name) {
  slot = reinterpret_cast<T>(::dlsym(handle, name));
  ASSERT_NE(slot, nullptr) << name << ": " << ::dlerror();
}

std::string log_text(const platform::TempRoot& root) {
  std::ifstream in(root.path() + "/c/DEBUG.DBG", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The messages of the log, without the date and time in front (two words).
std::vector<std::string> log_messages(const platform::TempRoot& root) {
  std::vector<std::string> messages;
  static const std::regex stamp(R"(^\S+ \S+ (.*?)\r?$)");
  for (const std::string& line : platform::lines_of(log_text(root))) {
    std::smatch m;
    if (std::regex_match(line, m, stamp)) messages.push_back(m[1]);
  }
  return messages;
}

class LmeddisClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 3;
    static char arg0[] = "lmeddis_client_tests", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }

  void SetUp() override { Load(); }
  void TearDown() override { Unload(); }

  void Load() {
    lib_.handle = ::dlopen(library_path().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_.handle, nullptr) << ::dlerror();
#define BIND(name) bind(lib_.handle, lib_.name, #name)
    BIND(Create_Display); BIND(Create_Editor); BIND(Create_Virtual_Editor); BIND(Delete_Object); BIND(Set_Exception_File_Name);
    BIND(Set_Control_Keys); BIND(Set_Auto_Scroll_LPS); BIND(Get_Auto_Scroll_LPS); BIND(Set_Default_Margin);
    BIND(Get_Default_Margin); BIND(Set_Default_Caret_Width); BIND(Get_Default_Caret_Width);
    BIND(Set_Default_Display_Alignment); BIND(Get_Default_Display_Alignment);
    BIND(Set_Default_Deferred_Font_Update); BIND(Get_Default_Deferred_Font_Update); BIND(Set_Default_Fill_EOL);
    BIND(Get_Default_Fill_EOL); BIND(Set_Default_Force_Fill); BIND(Get_Default_Force_Fill);
    BIND(Set_Default_Background_Brush); BIND(Get_Default_Background_Brush);
#undef BIND
  }

  // Unloads the library and checks that it is gone from the process.
  void Unload() {
    if (!lib_.handle) return;
    ASSERT_EQ(::dlclose(lib_.handle), 0);
    lib_.handle = nullptr;
    EXPECT_EQ(::dlopen(library_path().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
  }

  platform::TempRoot root_;
  TLibrary lib_;
};

TEST_F(LmeddisClient, ExportsExactlyTheTwentyTwoNames) {
  const platform::ProgramRun nm = platform::run_program({"/usr/bin/nm", "-D", "--defined-only", library_path()});
  ASSERT_EQ(nm.exit_code, 0) << nm.err;
  std::set<std::string> names;
  for (const std::string& line : platform::lines_of(nm.out)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) names.insert(name);
  }
  EXPECT_EQ(names, EXPORTS);
}

TEST_F(LmeddisClient, FreshLibraryReportsItsDefaults) {
  EXPECT_EQ(lib_.Get_Default_Margin(), 2);
  EXPECT_EQ(lib_.Get_Default_Caret_Width(), 0);
  EXPECT_EQ(lib_.Get_Auto_Scroll_LPS(), -10);
  EXPECT_EQ(lib_.Get_Default_Display_Alignment(), 0);
  EXPECT_FALSE(lib_.Get_Default_Deferred_Font_Update());
  EXPECT_TRUE(lib_.Get_Default_Fill_EOL());
  EXPECT_FALSE(lib_.Get_Default_Force_Fill());
}

TEST_F(LmeddisClient, EverySetterReadsBackThroughItsGetter) {
  struct TInteger_Case {
    const char* name;
    void (*set)(int32_t);
    int32_t (*get)();
    std::vector<int32_t> values;
  };
  const TInteger_Case integers[] = {
      {"margin", lib_.Set_Default_Margin, lib_.Get_Default_Margin, {7, 0, 2}},
      {"caret width", lib_.Set_Default_Caret_Width, lib_.Get_Default_Caret_Width, {3, 0}},
      {"auto-scroll", lib_.Set_Auto_Scroll_LPS, lib_.Get_Auto_Scroll_LPS, {0, 25, -3}},
      {"alignment", lib_.Set_Default_Display_Alignment, lib_.Get_Default_Display_Alignment, {4, 1, 0}},
  };
  for (const TInteger_Case& c : integers)
    for (int32_t value : c.values) {
      c.set(value);
      EXPECT_EQ(c.get(), value) << c.name;
    }
  struct TBoolean_Case {
    const char* name;
    void (*set)(bool);
    bool (*get)();
  };
  const TBoolean_Case booleans[] = {
      {"deferred font update", lib_.Set_Default_Deferred_Font_Update, lib_.Get_Default_Deferred_Font_Update},
      {"fill EOL", lib_.Set_Default_Fill_EOL, lib_.Get_Default_Fill_EOL},
      {"force fill", lib_.Set_Default_Force_Fill, lib_.Get_Default_Force_Fill},
  };
  for (const TBoolean_Case& c : booleans)
    for (bool value : {true, false, true}) {
      c.set(value);
      EXPECT_EQ(c.get(), value) << c.name;
    }
  // The brush: a new holder whose brush has the colour given.
  platform::ui::GdiHandle red = platform::ui::create_solid_brush(0x0000FF);
  foundation::TXBrush* before = lib_.Get_Default_Background_Brush();
  lib_.Set_Default_Background_Brush(red);
  foundation::TXBrush* after = lib_.Get_Default_Background_Brush();
  EXPECT_NE(after, before);
  platform::ui::BrushInfo info;
  ASSERT_TRUE(platform::ui::brush_info(after->Handle(), info));
  EXPECT_EQ(info.colour, 0x0000FFu);
  platform::ui::delete_object(red);
  // The setters reach new objects: a display made now takes the alignment and fill switches.
  lib_.Set_Default_Force_Fill(true);
  display::TAbstract_Display* made = lib_.Create_Display();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Force_Fill());
  lib_.Delete_Object(made);
}

// Each "Created" line of a class has its "Deleted" line for the same object.
void expect_all_deleted(const std::vector<std::string>& messages, const std::string& class_name, int at_least) {
  const std::regex line("^(Created|Deleted) " + class_name + R"( \((\d+)\) \(\$([0-9A-F]+)\)(, serial number \d+)?$)");
  std::multiset<std::string> live;
  int created = 0;
  for (const std::string& message : messages) {
    std::smatch m;
    if (!std::regex_match(message, m, line)) continue;
    if (m[1] == "Created") {
      live.insert(m[2]);
      ++created;
    } else {
      auto it = live.find(m[2]);
      ASSERT_NE(it, live.end()) << "deleted before it was created: " << message;
      live.erase(it);
    }
  }
  EXPECT_GE(created, at_least) << class_name;
  EXPECT_TRUE(live.empty()) << live.size() << " " << class_name << " left live";
}

TEST_F(LmeddisClient, ObjectsMadeAndFreedLeaveNoLiveDisplayOrParagraph) {
  display::TAbstract_Display* made_display = lib_.Create_Display();
  display::TAbstract_Editor* made_editor = lib_.Create_Editor();
  display::TAbstract_Virtual_Editor* made_virtual = lib_.Create_Virtual_Editor();
  ASSERT_NE(made_display, nullptr);
  ASSERT_NE(made_editor, nullptr);
  ASSERT_NE(made_virtual, nullptr);
  made_editor->Add_Text("In the beginning", -1);
  made_editor->Begin_Paragraph();
  made_editor->Add_Text("was the Word", -1);
  lib_.Delete_Object(made_editor);
  lib_.Delete_Object(made_virtual);
  lib_.Delete_Object(made_display);
  const std::size_t lines_before = log_messages(root_).size();
  lib_.Delete_Object(nullptr);
  EXPECT_EQ(log_messages(root_).size(), lines_before) << "deleting null did something";
  Unload();
  const std::vector<std::string> messages = log_messages(root_);
  // The display, the editor's and the virtual editor's.
  expect_all_deleted(messages, "TDisplay", 3);
  expect_all_deleted(messages, "TParagraph", 3);
}

TEST_F(LmeddisClient, DisplayLinesCarryIdentityAndSerialNumber) {
  display::TAbstract_Display* made = lib_.Create_Display();
  ASSERT_NE(made, nullptr);
  lib_.Delete_Object(made);
  std::vector<std::string> displays;
  for (const std::string& message : log_messages(root_))
    if (message.find(" TDisplay ") != std::string::npos) displays.push_back(message);
  ASSERT_EQ(displays.size(), 2u);
  const std::regex line(R"(^(Created|Deleted) TDisplay \((\d+)\) \(\$([0-9A-F]+)\), serial number (\d+)$)");
  std::smatch created, deleted;
  ASSERT_TRUE(std::regex_match(displays[0], created, line)) << displays[0];
  ASSERT_TRUE(std::regex_match(displays[1], deleted, line)) << displays[1];
  EXPECT_EQ(created[1], "Created");
  EXPECT_EQ(deleted[1], "Deleted");
  // One identity, in decimal and in hexadecimal without leading zeros, one serial number.
  EXPECT_EQ(created[2], deleted[2]);
  EXPECT_EQ(std::stoull(created[3].str(), nullptr, 16), std::stoull(created[2].str()));
  EXPECT_NE(created[3].str()[0], '0');
  EXPECT_EQ(created[4], deleted[4]);
  // The first display of a fresh library is number 1.
  EXPECT_EQ(created[4], "1");
}

TEST_F(LmeddisClient, RefusedCallsKeepTheirErrorAndChangeNothing) {
  foundation::TXBrush* holder = lib_.Get_Default_Background_Brush();
  lib_.Set_Default_Background_Brush(nullptr);
  EXPECT_EQ(lib_.Get_Default_Background_Brush(), holder);
  // A pointer the library never handed out is not freed.
  int not_an_object = 0;
  lib_.Delete_Object(&not_an_object);
  const std::vector<std::string> messages = log_messages(root_);
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Set_Default_Background_Brush: Setting background to nil"),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Delete_Object: Invalid typecast"), messages.end());
}

TEST_F(LmeddisClient, DisplaysKeepTheBrushThatWasDefaultWhenMade) {
  // Editors show their display's background brush.
  display::TAbstract_Editor* before = lib_.Create_Editor();
  platform::ui::GdiHandle green = platform::ui::create_solid_brush(0x00FF00);
  lib_.Set_Default_Background_Brush(green);
  platform::ui::delete_object(green);
  display::TAbstract_Editor* after = lib_.Create_Editor();
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(before->Get_Background_Brush(), after->Get_Background_Brush());
  EXPECT_EQ(after->Get_Background_Brush(), lib_.Get_Default_Background_Brush());
  platform::ui::BrushInfo info;
  ASSERT_TRUE(platform::ui::brush_info(after->Get_Background_Brush()->Handle(), info));
  EXPECT_EQ(info.colour, 0x00FF00u);
  ASSERT_TRUE(platform::ui::brush_info(before->Get_Background_Brush()->Handle(), info));
  EXPECT_NE(info.colour, 0x00FF00u);
  lib_.Delete_Object(before);
  lib_.Delete_Object(after);
}

TEST_F(LmeddisClient, ExceptionReportIsWrittenOnceForTheFirstError) {
  const std::string report = root_.path() + "/c/LMEDDIS.ERR";
  std::filesystem::create_directories(root_.path() + "/c");
  display::TAbstract_Editor* editor = lib_.Create_Editor();
  ASSERT_NE(editor, nullptr);
  const std::string big(40000, 'a');
  // Without a file name nothing is written.
  editor->Add_Text(big.c_str(), -1);
  editor->Add_Text(big.c_str(), -1);
  EXPECT_FALSE(std::filesystem::exists(report));
  lib_.Set_Exception_File_Name("C:\\LMEDDIS.ERR");
  editor->Add_Text(big.c_str(), -1);
  ASSERT_TRUE(std::filesystem::exists(report));
  std::ifstream in(report, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.rfind("TParagraph Exception report: Paragraph exceeded maximum size of 65535 by ", 0), 0u)
      << written.substr(0, 200);
  EXPECT_NE(written.find("\r\n_Alignment = "), std::string::npos) << "no listing after the first line";
  // A second error leaves the report as it was.
  editor->Add_Text(big.c_str(), -1);
  std::ifstream again(report, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), written);
  lib_.Delete_Object(editor);
}

TEST_F(LmeddisClient, DebugLogIsNeverWrittenThroughALink) {
  Unload();
  const std::string elsewhere = root_.path() + "/elsewhere.txt";
  { std::ofstream(elsewhere) << "kept\n"; }
  // In place of the log that loading and unloading wrote.
  std::filesystem::remove(root_.path() + "/c/DEBUG.DBG");
  std::filesystem::create_symlink(elsewhere, root_.path() + "/c/DEBUG.DBG");
  Load();
  display::TAbstract_Display* made = lib_.Create_Display();
  ASSERT_NE(made, nullptr);
  lib_.Delete_Object(made);
  Unload();
  std::ifstream in(elsewhere);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "kept\n");
  EXPECT_TRUE(std::filesystem::is_symlink(root_.path() + "/c/DEBUG.DBG"));
}

TEST_F(LmeddisClient, UnitsLogTheirStartAndEndInLoadAndUnloadOrder) {
  Unload();
  std::vector<std::string> steps;
  for (const std::string& message : log_messages(root_))
    if (message.find("initialization of") != std::string::npos || message.find("finalization of") != std::string::npos)
      steps.push_back(message);
  const std::vector<std::string> expected = {
      "Entering initialization of DEBUG",     "Exiting initialization of DEBUG",
      "Starting initialization of Displays",  "Ending initialization of Displays",
      "Starting initialization of Editors",   "Exiting initialization of Editors",
      "Starting initialization of MemoryTe",  "Ending initialization of MemoryTe",
      "Starting finalization of MemoryTe",    "Ending finalization of MemoryTe",
      "Starting finalization of Editors",     "Exiting finalization of Editors",
      "Starting finalization of Displays",    "Ending finalization of Displays",
      "Entering finalization of DEBUG",       "Exiting finalization of DEBUG"};
  EXPECT_EQ(steps, expected);
}

}  // namespace
