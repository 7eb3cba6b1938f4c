// The macro language: statements and their errors as tables of text in, reports and output out;
// INCLUDE nesting and failures, GOTO, EXECUTE through the command road, and an aborted run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_core/program_launch.h"
#include "app_script/macro_language.h"
#include "foundation/error_master.h"
#include "foundation/startup.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;

// A list-of-lines source that also writes down every report but the echoes, as "kind:text".
class Trecording_source : public TMacro_Interface {
 public:
  // The text is cut at each newline and the newline is dropped, so a final newline adds no empty
  // line. With trusted false, INCLUDE and LAUNCH come back as illegal commands.
  explicit Trecording_source(const std::string& text, bool trusted = true) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) Lines.push_back(line);
    Allow_Include_And_Launch = trusted;
  }
  // The number before the colon is the report's kind: the tables show 2 for OUTPUT, 3 for a
  // warning, 4 to 6 for errors and 7 for a value. The call to the base must stay, since the tests
  // also compare Output, which this class does not set itself.
  void Report(const std::string& text, int32_t kind) override {
    if (kind != Macro_Report_Echo || with_echo) reports.push_back(std::to_string(kind) + ":" + text);
    TMacro_Interface::Report(text, kind);
  }
  std::vector<std::string> reports;
  bool with_echo = false;
};

// One object is both the macro host and the program starter, so messages, help, settings and
// launches land in one list in the order they happened.
class Thost : public TMacro_Host, public app_core::TProgram_Starter {
 public:
  void Show_Message(const std::string& text) override { heard.push_back("message " + text); }
  // LAUNCH reaches the core's launch, which hands the address to the program starter.
  void Open(const std::string& file, const std::string&, const std::string&) override {
    heard.push_back("launch " + file);
  }
  void Show_Help(int32_t context) override { heard.push_back("help " + std::to_string(context)); }
  void Assign_Setting(const std::string& target, const std::string& value) override {
    heard.push_back(target + "=" + value);
  }
  // Requests the abort on the call that brings the count to zero: with 5, the fifth call does it.
  // At zero nothing more is counted, so a spent countdown cannot abort a later run.
  void Handle_Pending_Messages() override {
    if (abort_after > 0 && --abort_after == 0) Request_Macro_Abort();
  }
  std::vector<std::string> heard;
  int32_t abort_after = 0;
};

class Macro : public Road {
 protected:
  Macro() {
    foundation::Version_Text = "3.0B";
    foundation::Build_Number = "845";
    Set_Macro_Host(&host);
    app_core::Set_Program_Starter(&host);
  }
  // Runs before the host member is destroyed, so neither global still points at it when the next
  // fixture is built.
  ~Macro() override {
    app_core::Set_Program_Starter(nullptr);
    Set_Macro_Host(nullptr);
  }
  Thost host;
};

TEST_F(Macro, StatementsGiveTheirReportsAndOutput) {
  struct Tcase {
    // The two long names agree in their first 16 letters and differ in the 17th, so they reach the
    // same variable. "10" < "9" is compared as text, where 1 comes before 9, so it holds. A
    // comment opened by @@ or @@@ ends at the same count of signs, which lets shorter groups stand
    // inside it.
    const char* text;
    // In the nested IF the outer test is false, so the inner IF is skipped with its own ELSE and
    // ENDIF, and the outer ELSE gives 6. The kind does not tell whether a run goes on: IF without
    // a left value reports 4 and still reaches the 2, while the operator == reports 4 and stops.
    std::vector<std::string> reports;
    std::vector<std::string> host;  // what the program was asked to do
    bool trusted = true;
  } cases[] = {
      {"A = 5\nVERSION", {"4:Error: Unknown variable: A"}, {}},
      {"$A = 5\n$a", {"7:5"}, {}},
      {"$EMPTY = \"\"\n$B = 2\n$EMPTY\n$B", {"7:", "7:2"}, {}},
      {"$ABCDEFGHIJKLMNOPQ = 1\n$ABCDEFGHIJKLMNOPZ", {"7:1"}, {}},
      {"$UNSET", {"7:"}, {}},
      {"$A = 'single'", {"4:Error: Illegal assignment: $A"}, {}},
      {"version", {"7:3.0B"}, {}},
      {"42", {"7:42"}, {}},
      {"IF \"10\" < \"9\"\nOUTPUT \"yes\"\nELSE\nOUTPUT \"no\"\nENDIF\n1", {"2:yes", "7:1"}, {"message yes"}},
      {"IF \"b\" <= \"a\" 1 ELSE 2 ENDIF 3", {"7:2", "7:3"}, {}},
      {"IF \"a\" <> \"A\" 1 ENDIF", {"7:1"}, {}},
      {"IF 1 = 2 IF 1 = 1 4 ELSE 5 ENDIF ELSE 6 ENDIF", {"7:6"}, {}},
      {"IF 1 == 1 2", {"4:Error: Unknown conditional operator: =="}, {}},
      {"IF = \"\" 2", {"4:Error: Expected value", "7:2"}, {}},
      {"@ a note @ VERSION", {"7:3.0B"}, {}},
      {"@@ a @ note @@ VERSION", {"7:3.0B"}, {}},
      {"@@@ over\nlines @@ and @\nstill @@@ BUILD 7", {"7:845", "7:7"}, {}},
      {"TOP: 1", {"7:1"}, {}},
      {"TOP : 1", {"4:Error: Illegal command: TOP"}, {}},
      {"NONSENSE 1", {"4:Error: Illegal command: NONSENSE"}, {}},
      {"OUTPUT \"abc", {"3:Warning: Unterminated string literal", "3:Warning: Unterminated string literal", "2:ab"},
       {"message ab"}},
      {"LAUNCH \"https://example.org\" 1", {"4:Error: Expected URL"}, {}},
      {"LAUNCH \"ftp://example.org\"", {"4:Error: Expected URL"}, {}},
      {"LAUNCH \"Http://example.org\" 1", {"7:1"}, {"launch Http://example.org"}},
      {"LAUNCH \"http://example.org\" 1", {"4:Error: Illegal command: LAUNCH"}, {}, false},
      {"INCLUDE /etc/passwd\n1", {"4:Error: Illegal command: INCLUDE"}, {}, false},
      {"HELP 12 HELP \"x\" 1 HELP \"\" 2", {"4:Error: Expected help context", "7:1", "4:Error: Expected help context"},
       {"help 12"}},
      {"MAIN.HEIGHT = \"tall\" 3", {"6:Error: Invalid number: tall", "7:3"}, {}},
      {"MAIN.WIDTH = 640", {"7:"}, {"MAIN.WIDTH=640"}},
      {"MAIN.OTHER = 1 2", {"7:2"}, {}},
      {"CALLBACK = \"x\" 3", {"6:Error: Invalid number: x"}, {}},
      {"MAIN.HEIGHT =", {"4:Error: Illegal assignment: MAIN.HEIGHT"}, {}},
      {"USERNAME = \"guest\" USERNAME", {"7:", "7:GUEST"}, {}},
      {"1 END 2", {"7:1"}, {}},
      {"GOTO NOWHERE", {"4:Error: Unknown destination for GOTO: NOWHERE"}, {}},
      {"$N = 0\nTOP:\nIF $N = \"x\" GOTO DONE ENDIF\n$N = \"x\"\nGOTO TOP\n9\nDONE: \"done\"", {"7:done"}, {}},
      {"$L = \"end\" GOTO $L 1\nEND: 2", {"7:2"}, {}},
      {"EXECUTE /MIAN SCRIPT_HELP", {"6:Error: Unknown or contextually illegal switch"}, {}},
      {"EXECUTE", {"4:Error: Expected script or macro command"}, {}},
      {"EXECUTE NO_SUCH_COMMAND 1",
       {"6:Error: Unknown or contextually illegal script/command",
        "4:Error: Invalid script or editor command: NO_SUCH_COMMAND"},
       {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    // The host and the global user name outlive a case, so both are reset; the USERNAME case, for
    // one, leaves GUEST behind.
    host.heard.clear();
    foundation::User_Name.clear();
    Trecording_source source(c.text, c.trusted);
    Run_Macro_Text(source);
    EXPECT_EQ(source.reports, c.reports);
    EXPECT_EQ(host.heard, c.host);
    // The output is the last warning, error or value.
    std::string last;
    // Kinds have one digit, so report[0] is the kind and substr(2) the text after the colon.
    // "2:yes" and "7:1" give "1"; a lone kind 6, as for the /MIAN switch, leaves last empty.
    for (const std::string& report : source.reports)
      if (report[0] != '2' && report[0] != '6') last = report.substr(2);
    EXPECT_EQ(source.Output, last);
  }
  foundation::User_Name.clear();
}

TEST_F(Macro, ExecuteRunsACommandByItsNameThroughTheRoad) {
  Record({-1});
  // The cell carries the address of the result, so the text is static to outlive the call. Both
  // commands below set it, yet number 13 reports an empty value and number 4 reports the text.
  Executor(-1).action = [](int32_t, TScript_Control*, TScript_Cell& cell) {
    static const char contents[] = "the contents";
    cell = reinterpret_cast<TScript_Cell>(contents);
  };
  Trecording_source source("EXECUTE script_help\nEXECUTE /main Script_Contents");
  Run_Macro_Text(source);
  EXPECT_EQ(heard, (std::vector<std::string>{"-1:13 (-1,13)", "-1:4 (-1,4)"}));
  EXPECT_EQ(source.reports, (std::vector<std::string>{"7:", "7:the contents"}));

  // An exception of the command is reported and ends the macro.
  Executor(-1).action = [](int32_t, TScript_Control*, TScript_Cell&) { throw std::runtime_error("broken"); };
  Trecording_source failing("EXECUTE SCRIPT_HELP 1");
  Run_Macro_Text(failing);
  EXPECT_EQ(failing.reports, (std::vector<std::string>{"5:Error: Application error - broken",
                                                       "4:Error: Invalid script or editor command: SCRIPT_HELP"}));
}

TEST_F(Macro, IncludeRunsFilesToSixteenLevels) {
  std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("macro_include_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string self = (folder / "self.mac").string();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a macro reads it. The file includes itself, so the nesting limit is what ends that
  // case.
  std::ofstream(self) << "INCLUDE " << self << "\n";
  std::string values = (folder / "values.mac").string();
  // $X is set in the included file and read afterwards by the including text, so both share one
  // set of variables.
  std::ofstream(values) << "$X = 7\nIF 1 = 2\nENDIF\n";
  struct Tcase {
    std::string text;
    std::vector<std::string> reports;
  } cases[] = {
      {"INCLUDE " + values + "\n$X", {"7:7"}},
      {"INCLUDE @" + values + "@@\n$X", {"7:7"}},
      {"IF 1 = 2 INCLUDE " + values + "\n$X ENDIF 1", {"7:1"}},
      {"INCLUDE " + self + "\n1", {"4:Error: Included files nested too deep"}},
      {"INCLUDE " + (folder / "missing.mac").string() + "\n1",
       {"4:Error: Include file open failure: " + foundation::Run_Time_Error_Text(2) + " for file " +
        (folder / "missing.mac").string()}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    Trecording_source source(c.text);
    Run_Macro_Text(source);
    EXPECT_EQ(source.reports, c.reports);
  }
  std::filesystem::remove_all(folder);
}

// INCLUDE reads only a regular file of at most MAXIMUM_INCLUDE_SIZE bytes, and a line of a macro
// may hold at most MAXIMUM_MACRO_LINE_LENGTH characters: a device, a pipe that no one writes, a
// larger file and a longer line end the macro with an error at once.
TEST_F(Macro, IncludeRefusesDevicesPipesLargeFilesAndLongLines) {
  std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("macro_bounds_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string fifo = (folder / "pipe.mac").string();
  // Opening a pipe for reading normally waits for a writer, and this one has none, so a plain open
  // would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (folder / "large.mac").string();
  {
    std::ofstream out(large);
    const std::string line = "$X = 1\n";
    // The line is 7 bytes and the loop ends at the first multiple of 7 above the maximum, so the
    // file is 1 to 7 bytes too large: a maximum of 20 would give 21.
    for (int64_t written = 0; written <= MAXIMUM_INCLUDE_SIZE; written += int64_t(line.size())) out << line;
  }
  const std::string long_line = (folder / "long.mac").string();
  std::ofstream(long_line) << "$X = \"" << std::string(size_t(MAXIMUM_MACRO_LINE_LENGTH), 'a') << "\"\n";
  const std::string small = (folder / "small.mac").string();
  std::ofstream(small) << "$X = \"" << std::string(100, 'a') << "\"\n";
  const auto refused = [](const std::string& name) {
    return "4:Error: Include file open failure: " + foundation::Run_Time_Error_Text(5) + " for file " + name;
  };
  const std::string too_long = "4:Error: Line longer than " + std::to_string(MAXIMUM_MACRO_LINE_LENGTH) + " characters";
  struct Tcase {
    std::string text;
    std::vector<std::string> reports;
  } cases[] = {
      {"INCLUDE /dev/zero\n1", {refused("/dev/zero")}},
      {"INCLUDE " + fifo + "\n1", {refused(fifo)}},
      {"INCLUDE " + large + "\n1", {refused(large)}},
      {"INCLUDE " + long_line + "\n1", {too_long}},
      {"1\n" + std::string(size_t(MAXIMUM_MACRO_LINE_LENGTH) + 1, ' ') + "\n2", {too_long}},
      {"INCLUDE " + small + "\n$X", {"7:" + std::string(100, 'a')}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    Trecording_source source(c.text);
    Run_Macro_Text(source);
    EXPECT_EQ(source.reports, c.reports);
  }
  std::filesystem::remove_all(folder);
}

// A run with a limit of statements or of seconds ends there with the reason, and says so to its
// caller; the next run starts afresh.
TEST_F(Macro, ARunStopsAtItsLimitOfStatementsOrSeconds) {
  struct Tcase {
    // 0 switches a limit off, so each case tests one of the two alone.
    int32_t steps, seconds;
    std::string reason;
  } cases[] = {
      {50, 0, "4:Error: Macro stopped after 50 statements"},
      {0, 1, "4:Error: Macro stopped after 1 second"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.reason);
    Trecording_source looping("TOP: $A = \"1\" GOTO TOP");
    looping.Step_Limit = c.steps;
    looping.Time_Limit_Seconds = c.seconds;
    Run_Macro_Text(looping);
    EXPECT_EQ(looping.reports, std::vector<std::string>{c.reason});
    EXPECT_TRUE(looping.Limit_Reached);
    Trecording_source next("VERSION");
    next.Step_Limit = c.steps;
    next.Time_Limit_Seconds = c.seconds;
    Run_Macro_Text(next);
    EXPECT_EQ(next.reports, std::vector<std::string>{"7:3.0B"});
    EXPECT_FALSE(next.Limit_Reached);
  }
  // A run of exactly as many statements as the limit allows ends normally.
  Trecording_source three("1\n2\n3");
  // The third statement uses up the limit, but no fourth is there to be refused, so Limit_Reached
  // must stay false.
  three.Step_Limit = 3;
  Run_Macro_Text(three);
  EXPECT_EQ(three.reports, (std::vector<std::string>{"7:1", "7:2", "7:3"}));
  EXPECT_FALSE(three.Limit_Reached);
}

TEST_F(Macro, AnAbortedRunStopsAndTheNextRunsNormally) {
  // The fifth call of Handle_Pending_Messages requests the abort, by which time the loop has
  // reported 1 twice.
  host.abort_after = 5;
  Trecording_source looping("TOP: 1 GOTO TOP");
  Run_Macro_Text(looping);
  EXPECT_EQ(looping.reports, (std::vector<std::string>{"7:1", "7:1", "0:Macro aborted by user request"}));
  EXPECT_EQ(looping.Output, "1");
  // The run has to withdraw the request on its way out, or the next macro would stop as well.
  EXPECT_FALSE(Macro_Abort_Requested());
  // Reports after the request carry the abort text; a run that reported nothing shows it.
  host.abort_after = 1;
  Trecording_source silent("$A = 1");
  Run_Macro_Text(silent);
  EXPECT_EQ(silent.Output, "Macro aborted by user request");
  Trecording_source next("VERSION");
  Run_Macro_Text(next);
  EXPECT_EQ(next.Output, "3.0B");
}

TEST_F(Macro, VariablesLiveAsLongAsTheirSourceUntilClear) {
  TMacro_Command_Interface source;
  source.Allow_Include_And_Launch = true;
  source.Set_Text("$COUNT = 3");
  Run_Macro_Text(source);
  // Set_Text swaps the lines and keeps the variables, which is why $COUNT is still 3 here.
  source.Set_Text("$COUNT");
  Run_Macro_Text(source);
  EXPECT_EQ(source.Output, "3");
  source.Clear();
  // Emptied by hand so that the empty Output checked below is the last run's doing. Reading the
  // unknown $COUNT must not create it, hence Next_Variable stays 0.
  source.Output.clear();
  source.Set_Text("$COUNT");
  Run_Macro_Text(source);
  EXPECT_EQ(source.Output, "");
  EXPECT_EQ(source.Next_Variable, 0);
}

// A fixture macro: its transcript of line echoes, messages, values and errors equals the golden.
TEST_F(Macro, FixtureMacroGivesItsGoldenTranscript) {
  std::ifstream macro(std::string(MACRO_FIXTURE_DIR) + "/tour.mac");
  std::ifstream golden(std::string(MACRO_FIXTURE_DIR) + "/tour.golden");
  ASSERT_TRUE(macro && golden);
  std::stringstream text, expected;
  text << macro.rdbuf();
  expected << golden.rdbuf();
  Trecording_source source(text.str());
  source.with_echo = true;
  Run_Macro_Text(source);
  std::string transcript;
  // A newline follows the last report too, so the golden file has to end with one.
  for (const std::string& report : source.reports) transcript += report + "\n";
  EXPECT_EQ(transcript, expected.str());
  EXPECT_EQ(source.Output, "Error: Illegal command: BROKEN");
}

}  // namespace
