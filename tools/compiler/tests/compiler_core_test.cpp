// The compiler program's parts that need neither a window nor the engine: its command line, the
// dynamic extension, the status lines, the log file, the make's file ages and the exception
// report's engine text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "exception_form.h"
#include "make.h"
#include "platform/test_support.h"
#include "status_lines.h"
#include "texts.h"

using namespace compiler;

namespace {

// Binary mode keeps CR LF as it was written, which the log checks depend on. A file that cannot be
// opened reads as an empty text.
std::string read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets a file's last-modified time to the second given (nanoseconds 0).
void set_time(const std::string& file, time_t seconds) {
  // The first entry is the access time and the second the modification time; both get the same
  // value.
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // A failed ASSERT leaves this helper, not the test that called it.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

// The rows fix where a parameter is cut: the first ':' ends the command and later ones belong to
// the file, so -mArK:a:b.ktx names the file a:b.ktx and a drive letter survives. No parameters at
// all is not an error: nothing is given and the error text is empty.
TEST(CompilerCommandLine, ParsesOneSwitchOrRefusesWithItsText) {
  struct Case {
    std::vector<std::string> parameters;
    bool given;
    TCommand command;
    const char* file;
    const char* error;
  } cases[] = {
      {{}, false, CMD_MARK, "", ""},
      {{"-compile:c:\\works\\hymns.ktx"}, true, CMD_COMPILE, "c:\\works\\hymns.ktx", ""},
      {{"/INDEX:hymns.ksr"}, true, CMD_INDEX, "hymns.ksr", ""},
      {{"-mArK:a:b.ktx"}, true, CMD_MARK, "a:b.ktx", ""},
      {{"-compile:"}, false, CMD_MARK, "", "Expected file name following ':'"},
      {{"compile:x.ktx"}, false, CMD_MARK, "", "Expected switch character ('-' or '/')"},
      {{""}, false, CMD_MARK, "", "Expected switch character ('-' or '/')"},
      {{"-compile"}, false, CMD_MARK, "", "Expected ':'"},
      {{"-compile:a.ktx", "-index:a.ksr"}, false, CMD_MARK, "", "Too many parameters"},
      {{"?"}, false, CMD_MARK, "", "Commands are: Mark, Verify, Compile, Optimize, Build, and Index"},
      {{"-compress:x.ktx"}, false, CMD_MARK, "", "Unknown command 'compress'"},
      {{"-:x.ktx"}, false, CMD_MARK, "", "Unknown command ''"},
      {{"-comp:x.ktx"}, false, CMD_MARK, "", "Unknown command 'comp'"},
  };
  for (const Case& c : cases) {
    // front() on an empty vector is undefined, so the row without parameters gets its own label.
    const std::string label = c.parameters.empty() ? "(none)" : c.parameters.front();
    const TCommand_Line line = Parse_Command_Line(c.parameters);
    EXPECT_EQ(line.error, c.error) << label;
    EXPECT_EQ(line.given, c.given) << label;
    // For a refused row the command and file columns are fillers and are not compared.
    if (line.given) {
      EXPECT_EQ(line.command, c.command) << label;
      EXPECT_EQ(line.file, c.file) << label;
    }
  }
  EXPECT_EQ(Command_Line_Error_Text("Expected ':'"), "Expected ':'\r\nUsage: compiler -<command>:<file>");
}

// The setting's first character is its separator. The first element with a comma supplies the
// code, and the extension is a dot, at most two characters of that code in their own case, and an
// l: |KVDB.DLL,KV|other.dll,zz gives .KVl, while nocode is passed over.
TEST(CompilerCommandLine, DynamicExtensionFollowsTheLibraryTable) {
  struct Case {
    const char* installed_components;
    const char* extension;
    bool note;
  } cases[] = {
      {"", ".kdr", false},
      {"no comma at all", ".kdr", false},
      {"x,ab", ".abl", false},             // the element ",ab" has the code ab
      {"|kvdb.dll,kv", ".kvl", false},
      {"|KVDB.DLL,KV|other.dll,zz", ".KVl", false},
      {"|nocode|kvdb.dll,kv", ".kvl", false},
      {"|kvdb.dll,k", ".kl", false},
      {"|kvdb.dll,kvx", ".kdr", true},     // the engine's code is kvx, not kv
      {"kvdb.dll,kv", ".kdr", true},       // "k" separates: no element holds the code kv
  };
  for (const Case& c : cases) {
    const TDynamic_Extension dynamic = Dynamic_Extension_Of(c.installed_components);
    EXPECT_EQ(dynamic.extension, c.extension) << c.installed_components;
    // Falling back to .kdr is silent when the setting holds no comma; a note is expected when a
    // code was there but its extension has no owner.
    EXPECT_EQ(!dynamic.note.empty(), c.note) << c.installed_components;
  }
  // This is message 64 with its three marks filled: the extension tried (.kvl, from the first two
  // letters of kvx), the setting as stored, and the extension used instead.
  EXPECT_EQ(Dynamic_Extension_Of("|kvdb.dll,kvx").note,
            "No database library owns the dynamic extension \".kvl\" of the setting "
            "\"|kvdb.dll,kvx\"; \".kdr\" is used");
}

TEST(CompilerCommandLine, ExtensionsOfNamesNotOfFolders) {
  const std::pair<const char*, const char*> cases[] = {
      {"hymns.ktx", ".ktx"}, {"c:\\works\\hymns.old.KTX", ".KTX"}, {"/a.b/hymns", ""},
      {"c:\\a.b\\hymns", ""}, {"hymns.", "."}, {"", ""}};
  for (const auto& [file, extension] : cases) {
    EXPECT_EQ(File_Extension(file), extension) << file;
    // Both functions must cut at the same place, or the two parts would not join to the original
    // name.
    EXPECT_EQ(Without_Extension(file) + File_Extension(file), file) << file;
  }
}

TEST(CompilerStatusLines, CutAtLineFeedsAndPrefixedOnTheFirstLine) {
  struct Case {
    const char* text;
    std::optional<std::string> kind;
    int32_t current;
    std::vector<std::string> lines;
  } cases[] = {
      {"bad key\nin line 4", "Error", 12, {"14:05:09\tError (12): bad key", "\tin line 4"}},
      {"done", std::nullopt, 0, {"14:05:09\t0: done"}},
      {"", std::nullopt, 3, {"14:05:09\t3: "}},
      {"careful", "Warning", -1, {"14:05:09\tWarning (-1): careful"}},
      // A second line feed right after one is lost with its empty line; a third is not.
      {"a\n\nb", std::nullopt, 0, {"14:05:09\t0: a", "\tb"}},
      {"a\n\n\nb", std::nullopt, 0, {"14:05:09\t0: a", "\t", "\tb"}},
      // A text that ends with a line feed ends with an empty line; a carriage return stays.
      {"a\r\nb\n", std::nullopt, 0, {"14:05:09\t0: a\r", "\tb", "\t"}},
  };
  // The time is passed in, so whole lines can be compared exactly.
  for (const Case& c : cases) EXPECT_EQ(Status_Lines(c.text, c.kind, c.current, "14:05:09"), c.lines) << c.text;
  // The real clock has no fixed value to compare with, so its shape is checked. The size is
  // asserted first because the indexes below rely on it.
  const std::string now = Time_Of_Day();
  ASSERT_EQ(now.size(), 8u);
  EXPECT_EQ(now[2], ':');
  EXPECT_EQ(now[5], ':');
}

// Unlike File_Extension, the log name cuts at the first dot, so hymns.ktx and hymns.old.ktx share
// one log. The dot in .local belongs to a folder and does not count.
TEST(CompilerLogFile, NamedByTheStemUpToTheFirstDotInTheWorkDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"c:\\works\\hymns.ktx", "/build/hymns.log"},
      {"c:\\works\\hymns.old.ktx", "/build/hymns.log"},
      {"/home/u/.local/works/hymns.KSR", "/build/hymns.log"},
      {"/works/hymns", "/build/log"},
      {"hymns.ktx", "/build/hymns.log"},
  };
  for (const auto& [path, log] : cases) EXPECT_EQ(Log_File_Name("/build/", path), log) << path;
}

TEST(CompilerLogFile, KeepsEveryLineWithCrLfAndRaisesWhenItCannotWrite) {
  platform::TempRoot root;
  const std::string work = root.path() + "/";
  TLog_File log;
  log.Append_Log_Line("before any file");  // no log file yet: nothing
  log.Set_Log_File(work, "/src/hymns.ktx");
  EXPECT_EQ(log.Name(), work + "hymns.log");
  EXPECT_EQ(read_all(log.Name()), "");
  log.Append_Log_Line("one");
  log.Set_Log_File(work, "/src/hymns.kdr");  // the same log: kept
  log.Append_Log_Line("two");
  log.Set_Log_File(work, "/src/psalms.ktx");
  log.Append_Log_Line("three");
  log.Set_Log_File(work, "/src/hymns.ksr");  // back again: appended, never emptied
  log.Append_Log_Line("four");
  // The line "three" is absent because it was written while the other log was current; "four"
  // follows "two" because returning to an existing log keeps its text.
  EXPECT_EQ(read_all(work + "hymns.log"), "one\r\ntwo\r\nfour\r\n");
  EXPECT_EQ(read_all(work + "psalms.log"), "three\r\n");

  // The folder does not exist, so the log cannot be created in it.
  EXPECT_THROW(log.Set_Log_File(work + "missing/", "hymns.ktx"), EIn_Out_Error);
  std::filesystem::remove(work + "hymns.log");
  std::filesystem::create_directory(work + "hymns.log");  // in the way of the file
  EXPECT_THROW(log.Append_Log_Line("five"), EIn_Out_Error);
}

// The comparison is strict: a target at 99 against an input at 100 is rebuilt, one at 100 is not.
// A missing input never asks for a rebuild, even when the target is missing too, as there is
// nothing to build from.
TEST(CompilerMake, StepsRunOnlyWhenTheTargetIsOlderThanItsInput) {
  platform::TempRoot root;
  Fill_File_Kinds();
  const std::string base = root.path() + "/hymns";
  struct Case {
    const char* name;
    std::optional<time_t> source, dynamic;  // none: the file is missing
    bool rebuild;
  } cases[] = {
      {"missing target", 100, std::nullopt, true},
      {"older target", 100, 99, true},
      {"equal times", 100, 100, false},
      {"newer target", 100, 101, false},
      {"missing input", std::nullopt, 100, false},
      {"both missing", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Clears what the previous row left, so that a row's missing file is really missing. Removing
    // a file that is not there is not an error.
    std::filesystem::remove(base + ".ktx");
    std::filesystem::remove(base + ".KDR");
    if (c.source) {
      // The temporary stream closes at the end of this statement. The time must be set after that,
      // since a later write would replace it with the current time.
      std::ofstream(base + ".ktx") << "source";
      set_time(base + ".ktx", *c.source);
    }
    if (c.dynamic) {
      std::ofstream(base + ".KDR") << "work";  // found without regard to case
      set_time(base + ".KDR", *c.dynamic);
    }
    EXPECT_EQ(Needs_Rebuild(base + ".ktx", KIND_SOURCE, KIND_DYNAMIC), c.rebuild) << c.name;
  }
}

// The first character is the separator, whichever it is: the last row uses a line feed. Empty
// pieces are kept, so |one||two| gives four, the last one empty, and a lone separator gives one
// empty piece where an empty text gives none.
TEST(CompilerExceptionReport, EngineTextPiecesAfterItsFirstCharacter) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {}},
      {"|", {""}},
      {"|one", {"one"}},
      {"|one|two", {"one", "two"}},
      {"|one||two|", {"one", "", "two", ""}},
      {"\nRead failed\ncache.dat", {"Read failed", "cache.dat"}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(Engine_Text_Pieces(text), pieces) << text;
}

}  // namespace
