// The compiler program run as a user runs it from a script: one command-line parameter, the
// program on the offscreen platform, its exit status, its log file and what it writes to
// standard error in place of message boxes and the exception report. To write the log goldens
// anew: VELDARO_UPDATE_GOLDENS=1 build/tests/compiler_run_tests
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_installation.h"
#include "testsupport/goldens.h"
#include "vak/vak.h"
#include "vakcommon/store_client.h"

namespace {

using compilertest::Installation;
using compilertest::read_all;
namespace fs = std::filesystem;

const std::vector<std::string> kCompiler = {"bin/compiler"};

}  // namespace

void compilertest::Installation::set_setting(const std::string& path, const std::optional<std::string>& text,
                                            int32_t type) const {
  VAK_Interface* vak = Create_VAK_Interface();
  vaktools::Store_Client store(vak);
  ASSERT_EQ(store.Open_Store_File(dir + "/VAK.DAT").Code, 0);
  if (text) {
    for (size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1))
      store.Create_Entry(path.substr(0, end), 1);
    EXPECT_EQ(store.Set_Value(path, type, *text).Code, 0) << path;
  } else {
    EXPECT_EQ(store.Delete_Entry(path).Code, 0) << path;
  }
  store.Close_Store();
  Free_VAK_Interface(vak);
}

bool compilertest::Installation::has_setting(const std::string& path) const {
  VAK_Interface* vak = Create_VAK_Interface();
  vaktools::Store_Client store(vak);
  store.Open_Store_File(dir + "/VAK.DAT");
  const bool present = store.Entry_Exists(path);
  store.Close_Store();
  Free_VAK_Interface(vak);
  return present;
}

namespace {

void expect_golden(const std::string& name, const std::string& text) {
  bool written = false;
  EXPECT_EQ("", golden_difference("tools/compiler/tests/goldens/" + name, text, written)) << name;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CompilerRun, CommandLineErrorsEndWithStatusOneAndTheirText) {
  const Installation installation(kCompiler);
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"-compile:"}, "Expected file name following ':'"},
      {{"compile:x.ktx"}, "Expected switch character ('-' or '/')"},
      {{"-compile"}, "Expected ':'"},
      {{"-compile:x.ktx", "-index:x.ksr"}, "Too many parameters"},
      {{"?"}, "Commands are: Mark, Verify, Compile, Optimize, Build, and Index"},
      {{"-compress:x.ktx"}, "Unknown command 'compress'"},
  };
  for (const auto& [parameters, text] : cases) {
    const platform::ProgramRun run = installation.run("compiler", parameters);
    EXPECT_EQ(run.exit_code, 1) << parameters.front();
    EXPECT_TRUE(contains(run.err, std::string("[Error] ") + text + "\r\nUsage: compiler -<command>:<file>\n"))
        << parameters.front() << ": " << run.err;
  }
  EXPECT_TRUE(fs::is_empty(installation.work)) << "a refused command line runs nothing";
}

TEST(CompilerRun, AFileOfTheWrongKindNamesTheDynamicExtensionAndRunsNothing) {
  const Installation installation(kCompiler);
  installation.copy_fixture("hymns.ktx");
  platform::ProgramRun run = installation.compiler("-optimize:hymns.ktx");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(contains(run.err, "[Invalid extension] Expected \".kdr\" extension for hymns.ktx\n")) << run.err;
  EXPECT_FALSE(fs::exists(installation.in_work("hymns.log")));

  // The database libraries that the store names choose the extension.
  installation.set_setting("Software\\Larkmoor\\Kavrel\\Extensions\\Database\\Installed Components", "x,ab");
  run = installation.compiler("-build:hymns.ktx");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(contains(run.err, "[Invalid extension] Expected \".abl\" extension for hymns.ktx\n")) << run.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(installation.work), fs::directory_iterator()), 1)
      << "only the source";
}

TEST(CompilerRun, CompileOptimizeBuildAndIndexMakeAWorkThatRenders) {
  const Installation installation({"bin/compiler", "tests/engine_probe"});
  installation.copy_fixture("hymns.ktx");
  const std::string log = installation.in_work("hymns.log");
  // A folder-less name is taken in the folder shown, the current directory at the start; a full
  // path names its file wherever it is.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"-compile:hymns.ktx", "compile.log"},
      {"-optimize:hymns.KDR", "optimize.log"},
      {"/BUILD:" + installation.in_work("hymns.kdr"), "build.log"},
      {"-index:hymns.ksr", "index.log"},
  };
  for (const auto& [parameter, golden] : steps) {
    const size_t before = read_all(log).size();
    const platform::ProgramRun run = installation.compiler(parameter);
    EXPECT_EQ(run.exit_code, 0) << parameter << ": " << run.err;
    expect_golden(golden, installation.masked_log(read_all(log).substr(before)));
  }
  for (const char* made : {"hymns.KDR", "hymns.KSR", "hymns.KIX"})
    EXPECT_TRUE(fs::exists(installation.in_work(made))) << made;

  const platform::ProgramRun render =
      installation.run("engine_probe", {"render", installation.in_work("hymns.KSR"), "Psalms 23:1", "--plain"});
  ASSERT_EQ(render.exit_code, 0) << render.err;
  EXPECT_EQ(render.out,
            "Psalms 23\tA psalm of David: the Lord as shepherd and host.\n"
            "Psalms 23:1\tThe shepherd's care is the first word of the song.\n");
}

TEST(CompilerRun, WindowsPathsGoThroughThePathLayer) {
  const Installation installation(kCompiler);
  const std::string folder = installation.root.path() + "/c/Works";
  fs::create_directories(folder);
  for (const char* name : {"hymns.ktx", "psalms.ktx"})
    fs::copy_file(compilertest::fixture(name), folder + "/" + name);
  const std::pair<const char*, const char*> cases[] = {
      {"-compile:C:\\WORKS\\hymns.ktx", "hymns"},
      {"-compile:\\works\\Psalms.KTX", "psalms"},  // the current drive, names in any case
  };
  for (const auto& [parameter, stem] : cases) {
    const platform::ProgramRun run = installation.compiler(parameter);
    EXPECT_EQ(run.exit_code, 0) << parameter << ": " << run.err;
    EXPECT_TRUE(fs::exists(folder + "/" + stem + ".KDR")) << parameter;
    // The log lies in the work directory, named by the file's stem.
    EXPECT_TRUE(contains(read_all(installation.in_work(std::string(stem) + ".log")), "Finished creation of: " + folder))
        << parameter;
  }
}

// The earlier work kept after a compile with errors relies on the engine's compile that leaves
// its target as it was when it reported an error.
TEST(CompilerRun, ACompileWithErrorsEndsWithStatusTwoAndKeepsTheEarlierWork) {
  const Installation installation(kCompiler);
  std::ofstream(installation.in_work("broken.ktx"))
      << "#SET_FULL_NAME: Broken Notes\n#SET_SHORT_NAME: Broken\n#BEGIN_VERSE_COMMENTARY: Genesis 1:1\n"
         "A note.\n#INCLUDE: missing.ktx\n";
  std::ofstream(installation.in_work("broken.KDR")) << "the earlier work";
  const platform::ProgramRun run = installation.compiler("-compile:broken.ktx");
  EXPECT_EQ(run.exit_code, 2) << run.err;
  const std::string log = read_all(installation.in_work("broken.log"));
  EXPECT_TRUE(std::regex_search(log, std::regex("\tError \\([0-9]+\\): [^\r]*missing\\.ktx"))) << log;
  EXPECT_TRUE(read_all(installation.in_work("broken.KDR")) == "the earlier work")
      << "the compile with errors replaced the earlier work";
}

// The log is never written through a symbolic link at its name, whether the link points at a file
// or nowhere: the run ends with its reason, the file it points to keeps its text and no file is
// made where a dangling one points.
TEST(CompilerRun, TheLogIsNeverWrittenThroughALink) {
  const Installation installation(kCompiler);
  std::ofstream(installation.in_work("hymns.ktx"))
      << "#SET_FULL_NAME: Hymns\n#SET_SHORT_NAME: Hymns\n#BEGIN_VERSE_COMMENTARY: Genesis 1:1\nA note.\n";
  const std::string target = installation.dir + "/target.txt";
  std::ofstream(target) << "kept";
  const std::string nowhere = installation.dir + "/nowhere.txt";
  for (const std::string& points_to : {target, nowhere}) {
    SCOPED_TRACE(points_to);
    fs::remove(installation.in_work("hymns.log"));
    fs::create_symlink(points_to, installation.in_work("hymns.log"));
    const platform::ProgramRun run = installation.compiler("-compile:hymns.ktx");
    EXPECT_NE(run.exit_code, 0) << run.err;
    EXPECT_TRUE(contains(run.err, "a symbolic link or something other than a file stands at its name")) << run.err;
    EXPECT_EQ(read_all(target), "kept");
    EXPECT_FALSE(fs::exists(nowhere));
  }
}

TEST(CompilerRun, TheLanguageFileNamesTheCommands) {
  const Installation installation(kCompiler);
  installation.copy_fixture("hymns.ktx");
  std::string language;
  for (int line = 0; line < 20; ++line) language += "\n";
  language += "Markieren\nPruefen\nUebersetzen\nOptimieren\nBauen\nIndizieren\n";
  std::ofstream(installation.bin("VLDR.VLG"), std::ios::binary) << language;

  platform::ProgramRun run = installation.compiler("-compile:hymns.ktx");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(contains(run.err, "[Error] Unknown command 'compile'\r\n")) << run.err;
  run = installation.compiler("-UEBERSETZEN:hymns.ktx");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::exists(installation.in_work("hymns.KDR")));
}

// The engine's start takes a fresh cache.dat in the first works folder, unless the store's clean
// flag asks to keep it once (the engine then finds the old one, cannot read it and says so in a
// message box).
TEST(CompilerRun, TheEngineStartsWithoutTheOldCacheUnlessTheCleanFlagKeepsIt) {
  const std::string flag = "Software\\Larkmoor\\Kavrel\\Clean";
  for (const bool keep : {false, true}) {
    const Installation installation(kCompiler);
    installation.copy_fixture("hymns.ktx");
    const std::string cache = installation.root.path() + "/c/Larkmoor/Works/cache.dat";
    std::ofstream(cache) << "an old cache";
    if (keep) installation.set_setting(flag, "", 1);
    const platform::ProgramRun run = installation.compiler("-compile:hymns.ktx");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(contains(run.err, "[Veldaro Compiler] Cannot open " + cache + "\n"), keep) << run.err;
    EXPECT_FALSE(installation.has_setting(flag)) << keep;
  }
}

// An engine that cannot be loaded or started: the command ends in the exception report with the
// binding's message (the report keeps its own caption, there being no engine to name an error
// kind), nothing is made, and the program ends with status 3.
TEST(CompilerRun, AnEngineThatCannotStartEndsInTheExceptionReportWithStatusThree) {
  const std::string kavrel = "Software\\Larkmoor\\Kavrel\\Persistent Data Path";
  const struct {
    compilertest::Engine engine;
    std::string setting;
    std::optional<std::string> value;
    std::string report;
  } cases[] = {
      {compilertest::Engine::Missing, "", "", "Kavrel.DLL load failure: library not found: kavrel.dll"},
      {compilertest::Engine::Foreign, "", "", "Kavrel.DLL is corrupt"},
      {compilertest::Engine::Built, "Software\\Larkmoor\\Veldaro\\Reference Work Path", std::nullopt,
       "Please reinstall Veldaro - missing persisted reference work path"},
      {compilertest::Engine::Built, kavrel, std::nullopt,
       "Kavrel.DLL load failure: Missing \"Persistent Data Path\" in VAK"},
      // The file layer's own pair for a kavrel.dat that is not there.
      {compilertest::Engine::Built, kavrel, "/nowhere", "Kavrel.DLL load failure: Facility 0, Code 3"},
  };
  for (const auto& c : cases) {
    const Installation installation(kCompiler, c.engine);
    if (!c.setting.empty()) installation.set_setting(c.setting, c.value);
    installation.copy_fixture("hymns.ktx");
    const platform::ProgramRun run = installation.compiler("-compile:hymns.ktx");
    EXPECT_EQ(run.exit_code, 3) << c.report;
    EXPECT_TRUE(contains(run.err, "[ExceptionForm] " + c.report + "\n")) << c.report << ": " << run.err;
    EXPECT_FALSE(fs::exists(installation.in_work("hymns.KDR"))) << c.report;
  }
}

}  // namespace
