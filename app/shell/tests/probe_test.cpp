// script_probe in a process of its own: what reached whom, the log and the stack, as the probe
// prints them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <string>

#include "probe_run.h"

namespace {

// Status comes back as a wait status, not an exit code: 0 means a normal exit with code 0, and any
// other code has to be read with WEXITSTATUS. VELDARO_BUILD_DIR must be set, and the arguments
// join the command line unquoted, so a path among them must hold no blanks.
std::string run_probe(const std::string& arguments, int& status) {
  return probe_run::Shell_Output(std::string(std::getenv("VELDARO_BUILD_DIR")) + "/tests/script_probe " + arguments, status);
}

TEST(Script_Probe, RunsIdsAndCodesThroughRecordingExecutors) {
  int status = 0;
  // The code 507 lies in the range of the class with base 500, so it arrives at Multipane Bible
  // Window as 507 - 500 = 7. The step -2,7 names that class and its own code directly, and so
  // gives the same two lines.
  const std::string output = run_probe("--record -1,507 -2,7 macro:600 -9,7 open:507 open-target:1007", status);
  EXPECT_EQ(status, 0);
  // The whole text is compared, so the order counts too. Command 82 is handled while 7 is still on
  // the stack, hence two entries there; "stack 0" after each step, the refused -9 included, shows
  // that nothing stays behind.
  EXPECT_EQ(output,
            "step -1,507\n"
            "reached -2 Multipane Bible Window 7 stack (-2,7)\n"
            "handled 82 by Multipane Bible Window stack (-2,7)(-1,82)\n"
            "stack 0\n"
            "step -2,7\n"
            "reached -2 Multipane Bible Window 7 stack (-2,7)\n"
            "handled 82 by Multipane Bible Window stack (-2,7)(-1,82)\n"
            "stack 0\n"
            "step macro:600\n"
            "reached macro 600 stack (-2147483647,600)\n"
            "stack 0\n"
            "step -9,7\n"
            "log Application error: Invalid reference work -9\n"
            "stack 0\n"
            "step open:507\n"
            "reached -2 Multipane Bible Window 7 stack (-2,7)\n"
            "handled 82 by Multipane Bible Window stack (-2,7)(-1,82)\n"
            "stack 0\n"
            "step open-target:1007\n"
            "reached -3 Bible Pane 7 stack (-3,7)\n"
            "stack 0\n");
}

TEST(Script_Probe, TemplatesReportWhatNobodyHandles) {
  int status = 0;
  // Without --record the templates' own scripts answer, and a code they lack ends as a log line.
  const std::string output = run_probe("--templates 1007 -1,1157", status);
  EXPECT_EQ(status, 0);
  // The two class lines are sought as one string, so class 1 must follow class 0 directly.
  EXPECT_NE(output.find("class 0 Unknown base 0 kind 0\nclass 1 Multipane Bible Window base 500 kind 3\n"),
            std::string::npos);
  EXPECT_NE(output.find("class 44 Music Pane base 28000 kind 30\n"), std::string::npos);
  EXPECT_NE(output.find("step 1007\nlog Unimplemented Bible Pane Script: Script_Open\nstack 0\n"), std::string::npos);
  // 1157 is 157 within the Bible Pane, which the log also gives as an offset from Script_User.
  EXPECT_NE(output.find("step -1,1157\nlog Unimplemented Bible Pane Script: Script_157 (Script_User + 1)\nstack 0\n"),
            std::string::npos);
}

TEST(Script_Probe, AStepThatCannotBeReadStopsWithStatus2) {
  int status = 0;
  run_probe("12x", status);
  // The raw status would not equal 2, as the exit code is only a part of it.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(Script_Probe, RunsAMacroFileAndWritesItsLogBesideIt) {
  const std::string root = testing::TempDir() + "/probe_macro_" + std::to_string(getpid());
  // The dot in the folder's name checks that .BSM and .LOG are added to a file name without an
  // extension, whatever the folder is called.
  const std::string folder = root + "/dir.x";
  std::filesystem::create_directories(folder);
  {
    // The inner block closes the stream, so the text is on disk before the probe starts.
    std::ofstream macro(folder + "/run.BSM");
    macro << "$A = \"x\"\nOUTPUT \"hello\"\nEXECUTE script_help\nLAUNCH \"gopher://x\"\n";
  }
  int status = 0;
  // The absent file comes second, so the output also shows that the failed LAUNCH does not keep
  // the next step from running.
  const std::string output = run_probe("--record @" + folder + "/run @" + folder + "/absent", status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output,
            "step @" + folder + "/run\n"
            "qa >$A = \"x\"\n"
            "qa >OUTPUT \"hello\"\n"
            "qa shown hello\n"
            "qa >EXECUTE script_help\n"
            "reached -1 Specials 13 stack (-1,13)\n"
            "qa >LAUNCH \"gopher://x\"\n"
            "qa shown Error: Expected URL\n"
            "box Error: Expected URL\n"
            "step @" + folder + "/absent\n"
            "box Error: Macro file open error: 2 for file " + folder + "/absent.BSM\n");
  std::ifstream log(folder + "/run.LOG");
  std::stringstream text;
  text << log.rdbuf();
  // The log holds the echoed and shown lines without the "qa" marks, and leaves out what the
  // executors and boxes report.
  EXPECT_EQ(text.str(), ">$A = \"x\"\n>OUTPUT \"hello\"\nhello\n>EXECUTE script_help\n>LAUNCH \"gopher://x\"\nError: Expected URL\n");
  // The checks above are EXPECTs, so the folder is removed even when one fails.
  std::filesystem::remove_all(root);
}

// The start-up run sees the program's macro host and services: a global command by its name
// reaches its executor, and OPEN of a category the program does not have is an error in the log.
TEST(Script_Probe, AMacroFileRunsWithTheProgramsHostAndServices) {
  const std::string root = testing::TempDir() + "/probe_services_" + std::to_string(getpid());
  std::filesystem::create_directories(root);
  {
    std::ofstream macro(root + "/open.BSM");
    macro << "EXECUTE script_close_all\nOPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\"\n";
  }
  int status = 0;
  const std::string output = run_probe("--record @" + root + "/open", status);
  // The failed OPEN is reported in the log alone and leaves the exit code at 0.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(output.find("qa >EXECUTE script_close_all\nreached -1 Specials 172 stack (-1,172)\n"), std::string::npos)
      << output;
  std::ifstream log(root + "/open.LOG");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(), ">EXECUTE script_close_all\n>OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\"\nError: Invalid category: BIBLES\n");
  std::filesystem::remove_all(root);
}

}  // namespace
