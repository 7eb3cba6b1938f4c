// The vak program run as a process: command files, export and import, paging and redirection,
// help and exit codes, with its input piped in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/test_support.h"
#include "vak_harness.h"

namespace fs = std::filesystem;
using vaktest::Run_Vak;

namespace {

// A fresh store (the root's common store) and a work folder holding the fixtures.
struct Workspace {
  platform::TempRoot root;
  std::string folder = root.native("work");
  Workspace() {
    fs::create_directories(folder);
    for (const char* name : {"setup.icf", "changed.icf", "table.txt"})
      fs::copy_file(vaktest::Fixture(name), folder + "/" + name);
  }
  std::string file(const std::string& name) const { return folder + "/" + name; }
  void run_ok(const std::vector<std::string>& parameters, const std::string& expected_output = "") {
    vaktest::Process_Result r = Run_Vak(parameters, "", folder);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, expected_output);
  }
};

std::string export_of(Workspace& w, const std::string& name) {
  w.run_ok({"EXPORT", "\\", name});
  return golden::Read(w.file(name));
}

}  // namespace

// A command file makes values of every type in a fresh store; the export is a golden.
TEST(VakProcess, SetupFileAndExport) {
  Workspace w;
  w.run_ok({"@setup"});
  const std::string text = export_of(w, "OUT.VAK");
  EXPECT_TRUE(golden::All_Lines_End_In_Crlf(text));
  golden::Expect_Matches(vaktest::Golden("setup_export.vak"), text);

  // The same file read into another fresh store gives the same export.
  Workspace other;
  fs::copy_file(w.file("OUT.VAK"), other.file("IN.VAK"));
  other.run_ok({"IMPORT", "IN.VAK"});
  EXPECT_EQ(export_of(other, "AGAIN.VAK"), text);
}

// Importing over older values: each answer piped in, the questions and the store afterwards.
TEST(VakProcess, ImportAnswers) {
  Workspace source;
  source.run_ok({"@setup"});
  export_of(source, "OUT.VAK");
  struct Case {
    const char* name;
    const char* answers;
  } cases[] = {
      {"yes_no_none", "maybe\ny\nNO\nnone\n"},
      {"no_all", "n\nall\n"},
      {"yes_cancel", "yes\ncancel\n"},
  };
  for (const auto& c : cases) {
    Workspace w;
    fs::copy_file(source.file("OUT.VAK"), w.file("IN.VAK"));
    w.run_ok({"@changed"});
    vaktest::Process_Result r = Run_Vak({"IMPORT", "IN.VAK"}, c.answers, w.folder);
    EXPECT_EQ(r.exit_code, 0);
    r.output += "\r\n--- the store afterwards ---\r\n" + export_of(w, "AFTER.VAK");
    golden::Expect_Matches(vaktest::Golden(std::string("import_") + c.name + ".txt"), r.output);
  }
}

// SHOW with paging (a line read at each *MORE*), and the same SHOW written to a file.
TEST(VakProcess, ShowPagedAndRedirected) {
  Workspace w;
  w.run_ok({"@setup"});
  vaktest::Process_Result paged = Run_Vak({"SHOW", "\\Groups\\...\\*.*", "/PAGE=5"}, "\n\n\n\n", w.folder);
  EXPECT_EQ(paged.exit_code, 0);
  golden::Expect_Matches(vaktest::Golden("show_paged.txt"), paged.output);

  w.run_ok({"SHOW", "\\Groups\\...\\*.*", "/OUTPUT=SHOW.TXT"});
  const std::string file = golden::Read(w.file("SHOW.TXT"));
  EXPECT_TRUE(golden::All_Lines_End_In_Crlf(file));
  golden::Expect_Matches(vaktest::Golden("show_redirected.txt"), file);

  vaktest::Process_Result both = Run_Vak({"SHOW /OUTPUT=X.TXT /PAGE"}, "", w.folder);
  EXPECT_EQ(both.output, "Incompatible switches: /PAGE and /OUTPUT\r\n");
  vaktest::Process_Result bad = Run_Vak({"SHOW /OUTPUT=NO\\SUCH\\X.TXT"}, "", w.folder);
  EXPECT_NE(bad.output.find(", while creating NO\\SUCH\\X.TXT"), std::string::npos) << bad.output;

  // VAK_OPTIONS gives every command its /PAGE switch.
  setenv("VAK_OPTIONS", "/page=3", 1);
  vaktest::Process_Result from_env = Run_Vak({"SHOW", "\\Groups\\STAFF\\*.*"}, "\n\n\n\n\n", w.folder);
  unsetenv("VAK_OPTIONS");
  EXPECT_NE(from_env.output.find("*MORE*"), std::string::npos);
  EXPECT_EQ(from_env.output.find("*MORE*"),
            from_env.output.find("\r\n", from_env.output.find("\r\n", from_env.output.find("\r\n") + 2) + 2) + 2);
}

// HELP on the program's own help file, answering its prompts.
TEST(VakProcess, HelpOnTheProgramsHelpFile) {
  Workspace w;
  vaktest::Process_Result r = Run_Vak({"HELP"}, "CREATE\nVALUE\n\n?\nVAK_OPTIONS\n\n", w.folder);
  EXPECT_EQ(r.exit_code, 0);
  golden::Expect_Matches(vaktest::Golden("help_session.txt"), r.output);
  vaktest::Process_Result direct = Run_Vak({"HELP CREATE VALUE"}, "\n\n", w.folder);
  golden::Expect_Matches(vaktest::Golden("help_create_value.txt"), direct.output);
}

// Every way vak ends, with its exit code.
TEST(VakProcess, ExitCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> parameters;
    const char* input;
    int code;
    const char* output;  // the end of the output
  } cases[] = {
      {"one command", {"VERSION"}, "", 0, "VAK (EXE) V1.0D\r\nVAK utility (DLL) V1\r\n"},
      {"/EXIT with a code", {}, "/EXIT=3\nVERSION\n", 3, "VAK> "},
      {"/EXIT without a code", {}, "/exit\n", 0, "VAK> "},
      {"EXIT", {}, "EXIT\n", 0, "VAK> "},
      {"EX is EXIT", {}, "ex\n", 0, "VAK> "},
      {"a bad /EXIT code", {}, "/EXIT=ABC\n/EXIT=4\n", 4, "Invalid parameter on /EXIT: ABC\r\nVAK> "},
      {"end of input", {}, "", 0, "VAK> \r\n"},
      {"/EXIT in a command file", {"@EXITS"}, "", 7, "VAK (EXE) V1.0D\r\nVAK utility (DLL) V1\r\n"},
      {"EXIT in a command file", {"@ENDS"}, "", 0, ""},
      {"an unknown switch at the prompt", {}, "SHOW\nVERSION /X\n/EXIT=5\n", 5,
       "Unknown switch: /X\r\nVAK> "},
      {"no store", {"VERSION"}, "", 1, "VAK - The store file cannot be opened, read or written\r\n"},
  };
  for (const auto& c : cases) {
    Workspace w;
    golden::Write(w.file("EXITS.icf"), "VERSION\r\n/EXIT=7\r\nVERSION\r\n");
    golden::Write(w.file("ENDS.icf"), "EXIT\r\nVERSION\r\n");
    if (std::string(c.name) == "no store") golden::Write(w.root.native("windows"), "a file, not a folder");
    vaktest::Process_Result r = Run_Vak(c.parameters, c.input, w.folder);
    EXPECT_EQ(r.exit_code, c.code) << c.name << "\n" << r.output;
    const std::string end = c.output;
    EXPECT_TRUE(r.output.size() >= end.size() && r.output.compare(r.output.size() - end.size(), end.size(), end) == 0)
        << c.name << "\n" << r.output;
  }
}

// The terminal's text is UTF-8 and the store keeps code page 1252: a key named in a parameter is
// stored in the code page and shown in UTF-8; a parameter or a prompt line with a character that
// the code page lacks is refused, and nothing of it is run.
TEST(VakProcess, TypedTextIsUtf8) {
  Workspace w;
  EXPECT_EQ(Run_Vak({"CREATE KEY CAF\xC3\x89"}, "", w.folder).output, "");
  vaktest::Process_Result prompt = Run_Vak({}, "CREATE KEY \xC3\x9C\xD0\x96\nCREATE KEY LATER\n", w.folder);
  EXPECT_EQ(prompt.exit_code, 0);
  EXPECT_NE(prompt.output.find("VAK> Line refused: U+0416 has no Windows-1252 form\r\nVAK> VAK> "), std::string::npos)
      << prompt.output;
  vaktest::Process_Result refused = Run_Vak({"CREATE KEY \xD0\x96"}, "", w.folder);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.output, "Parameter refused: U+0416 has no Windows-1252 form\r\n");
  EXPECT_EQ(Run_Vak({"SHOW \\...\\*.*"}, "", w.folder).output,
            "\\CAF\xC3\x89, type: key\r\n\\LATER, type: key\r\n");
  // The export holds the store's bytes.
  EXPECT_NE(export_of(w, "OUT.VAK").find("CAF\xC9"), std::string::npos);
}

// Command files: the extension, nesting, and a file that cannot be opened.
TEST(VakProcess, CommandFiles) {
  Workspace w;
  golden::Write(w.file("SETUP.TXT"), "CREATE KEY FROM_TXT\r\n");
  golden::Write(w.file("A.icf"), "CREATE KEY BEFORE\r\n@A\r\nCREATE KEY AFTER\r\n");
  EXPECT_EQ(Run_Vak({"@SETUP.TXT"}, "", w.folder).output, "");
  vaktest::Process_Result nested = Run_Vak({"@A"}, "", w.folder);
  EXPECT_EQ(nested.output, "Nested indirect command files are not allowed\r\n");
  vaktest::Process_Result missing = Run_Vak({"@NONE"}, "", w.folder);
  EXPECT_NE(missing.output.find("File not found while opening NONE.icf"), std::string::npos) << missing.output;
  vaktest::Process_Result shown = Run_Vak({"SHOW \\...\\*.*"}, "", w.folder);
  EXPECT_EQ(shown.output, "\\BEFORE, type: key\r\n\\FROM_TXT, type: key\r\n");
}

// OPEN works on another store file; a file that cannot be opened leaves the common store open.
TEST(VakProcess, OpenAnotherStore) {
  Workspace w;
  vaktest::Process_Result r = Run_Vak(
      {}, "OPEN OTHER.DAT\nCREATE KEY IN_OTHER\nOPEN NO\\SUCH\\DIR.DAT\nCREATE KEY IN_COMMON\n", w.folder);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.output.find("VAK> VAK> VAK> VAK - The store file cannot be opened, read or written\r\nVAK> "),
            std::string::npos)
      << r.output;
  EXPECT_EQ(Run_Vak({"SHOW \\...\\*.*"}, "", w.folder).output, "\\IN_COMMON, type: key\r\n");
  const std::string other = Run_Vak({}, "OPEN OTHER.DAT\nSHOW \\...\\*.*\n", w.folder).output;
  EXPECT_NE(other.find("\\IN_OTHER, type: key\r\n"), std::string::npos) << other;
  EXPECT_EQ(other.find("IN_COMMON"), std::string::npos) << other;
}
