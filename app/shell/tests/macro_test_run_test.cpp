// The macro test run: the file names a parameter gives, the log a run writes (line echoes,
// messages, errors; no output values) and the message boxes of a file that cannot be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_script/macro_language.h"
#include "app_script/macro_test_run.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "platform/files.h"
#include "platform/test_support.h"
#include "road_test_support.h"

namespace {

using namespace app_script;

class Tdisplay final : public TQA_Display {
 public:
  void Add_Line(const std::string& text, bool show) override { lines.push_back((show ? "shown " : "") + text); }
  void Show_Error_Box(const std::string& text) override { boxes.push_back(text); }
  std::vector<std::string> lines, boxes;
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MacroTestRun, NamesOfTheMacroAndItsLog) {
  struct Tcase {
    const char* parameter;
    const char* macro;
    const char* log;
  } cases[] = {
      {"@test", "test.BSM", "test.LOG"},
      {"@dir.x/run", "dir.x/run.BSM", "dir.x/run.LOG"},
      {"@dir.x/run.mac", "dir.x/run.mac", "dir.x/run.LOG"},
      {"@C:\\DIR.X\\RUN", "C:\\DIR.X\\RUN.BSM", "C:\\DIR.X\\RUN.LOG"},
  };
  for (const Tcase& c : cases) {
    EXPECT_EQ(QA_Macro_Name(c.parameter), c.macro);
    EXPECT_EQ(QA_Log_Name(QA_Macro_Name(c.parameter)), c.log);
  }
}

class MacroRun : public road_test::Road {};

TEST_F(MacroRun, ARunWritesItsLogBesideTheMacro) {
  std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("qa_run_" + std::to_string(getpid())) / "dir.x";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "run.BSM") << "\"a value\"\nOUTPUT \"hello\"\n@ a note @ NONSENSE\n\"never\"\n";
  Tdisplay display;
  // An illegal word reads one token ahead (it could have been an assignment), so the next line is
  // echoed before the error.
  ASSERT_TRUE(Run_QA_Macro("@" + (folder / "run").string(), display));
  EXPECT_EQ(Read(folder / "run.LOG"),
            ">\"a value\"\n>OUTPUT \"hello\"\nhello\n>@ a note @ NONSENSE\n>\"never\"\nError: Illegal command: NONSENSE\n");
  EXPECT_EQ(display.lines, (std::vector<std::string>{">\"a value\"", ">OUTPUT \"hello\"", "shown hello",
                                                     ">@ a note @ NONSENSE", ">\"never\"", "shown Error: Illegal command: NONSENSE"}));
  EXPECT_EQ(display.boxes, (std::vector<std::string>{"Error: Illegal command: NONSENSE"}));
  std::filesystem::remove_all(folder.parent_path());
}

TEST_F(MacroRun, AMissingMacroFileIsReportedAndNothingRuns) {
  std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("qa_run_missing_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  Tdisplay display;
  std::string name = (folder / "absent").string();
  EXPECT_FALSE(Run_QA_Macro("@" + name, display));
  EXPECT_EQ(display.boxes, (std::vector<std::string>{"Error: Macro file open error: 2 for file " + name + ".BSM"}));
  EXPECT_FALSE(std::filesystem::exists(name + ".LOG"));
  std::ofstream(folder / "nolog.BSM") << "1\n";
  std::filesystem::create_directories(folder / "nolog.LOG");  // a folder where the log would go
  EXPECT_FALSE(Run_QA_Macro("@" + (folder / "nolog").string(), display));
  ASSERT_EQ(display.boxes.size(), 2u);
  EXPECT_EQ(display.boxes[1].rfind("Error: Log file creation error: ", 0), 0u) << display.boxes[1];
  std::filesystem::remove_all(folder);
}

// The start-up run has the statement bound of a macro from another program (the stored setting):
// a loop in an included file ends with the bound's error, and nothing after it runs.
TEST_F(MacroRun, ALoopInAnIncludedFileEndsAtTheStatementBound) {
  platform::TempRoot root;
  platform::create_directories(root.native("c/prog"));
  platform::create_directories(root.native("c/run"));
  foundation::Set_Program_File_Name(root.native("c/prog/kavrel"));
  foundation::VAK_Write_Integer(MACRO_STEP_LIMIT_SETTING, 300);
  const std::filesystem::path folder = root.native("c/run");
  std::ofstream(folder / "loop.inc") << "TOP:\nGOTO TOP\n";
  std::ofstream(folder / "start.mac") << "INCLUDE " << (folder / "loop.inc").string() << "\nOUTPUT \"after\"\n";
  Tdisplay display;
  ASSERT_TRUE(Run_QA_Macro("@" + (folder / "start.mac").string(), display));
  EXPECT_EQ(display.boxes, (std::vector<std::string>{"Error: Macro stopped after 300 statements"}));
  const std::string log = Read(folder / "start.LOG");
  EXPECT_EQ(log.find("after\n"), std::string::npos) << log.substr(log.size() > 200 ? log.size() - 200 : 0);
  foundation::Close_VAK();
  foundation::Set_Program_File_Name("");
}

}  // namespace
