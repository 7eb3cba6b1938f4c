/*
 * Checks path patterns, path splitting, expansion, temporary names and the search for files
 * through environment variables. Most tests run a table of cases through one loop and stream the
 * input into the failure message, so a failing row can be told from its neighbours. The last two
 * tests also work on real files under a temporary root and change environment variables of the
 * whole process. For that reason LocateFile parks the old PATH in a second variable before its
 * first change and restores it from there at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/file_search.h"
#include "foundation/paths.h"
#include "foundation/text_filter.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/test_support.h"

using namespace foundation;

// The plain rule is strict about case and drive. A wildcard in a folder covers one level: "D*"
// accepts DATA but not DATA\SUB, while "..." in the same place accepts both levels.
TEST(Paths, WildcardPathMatch) {
  struct Case {
    const char* pattern;
    const char* path;
    bool match;
  } cases[] = {
      {"*:\\*.*", "D:\\X.Y", true},
      {"C:\\*.DIC", "D:\\A.DIC", false},
      {"C:\\*.DIC", "C:\\A.DIC", true},
      {"C:\\*.DIC", "C:\\A.TXT", false},
      {"C:\\*.*", "C:\\README", true},  // an empty extension counts as "."
      {"C:\\*", "C:\\README", true},
      {"C:\\*", "C:\\A.TXT", false},      // "*" has no extension part to match ".TXT"
      {"C:\\A?C.X", "C:\\ABC.X", true},
      {"C:\\A?C.X", "C:\\ABCD.X", false},
      {"C:\\A*.X", "C:\\ABCD.X", true},
      {"C:\\a*c.X", "C:\\a.X", true},     // after the first "*" the pattern must be "*"
      {"C:\\a*c.X", "C:\\abc.X", false},
      {"C:\\D*\\*.TXT", "C:\\DATA\\A.TXT", true},
      {"C:\\D*\\*.TXT", "C:\\NOTES\\A.TXT", false},
      {"C:\\D*\\*.TXT", "C:\\DATA\\SUB\\A.TXT", false},
      {"C:\\...\\*.TXT", "C:\\DATA\\SUB\\A.TXT", true},
      {"C:\\DATA\\...\\*.TXT", "C:\\NOTES\\SUB\\A.TXT", false},
      {"\\*.TXT", "\\A.TXT", true},
      {"*.TXT", "C:\\A.TXT", false},      // a drive must match
      {"C:\\*.TXT", "C:\\a.txt", false},  // the plain rule compares exactly
  };
  for (const Case& c : cases)
    EXPECT_EQ(Wildcard_Path_Match(c.pattern, c.path), c.match) << c.pattern << " " << c.path;

  // These cases match one piece of text instead of a whole path. A "*" may stand for nothing, so
  // "A*" accepts "A" and "*" accepts an empty name, but "?" takes exactly one character, so "A?C"
  // refuses "ABCD".
  struct Name_Case {
    const char* pattern;
    const char* name;
    bool match;
  } names[] = {{"A?C", "ABC", true},  {"A?C", "ABCD", false}, {"A*", "ABCD", true},
               {"A*", "A", true},     {"AB", "A", false},     {"\\...", "\\ANY", true},
               {"\\...\\", "\\X", true}, {"*", "", true},      {"", "", true}};
  for (const Name_Case& c : names)
    EXPECT_EQ(Wildcard_Name_Match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Paths, PathPatternRuleForDots) {
  struct Case {
    const char* pattern;
    const char* path;
    bool match;
  } cases[] = {
      {"C:\\Notes\\...\\*.TXT", "C:\\Notes\\a.txt", true},
      {"C:\\Notes\\...\\*.TXT", "c:\\notes\\sub\\deep\\A.TXT", true},
      {"C:\\Notes\\...\\*.TXT", "C:\\Notes\\sub\\A.DOC", false},
      {"C:\\Notes\\...\\*.TXT", "C:\\Other\\A.TXT", false},
      {"C:\\Notes\\...\\S*\\*.TXT", "C:\\Notes\\x\\sub\\A.TXT", true},
      {"C:\\Notes\\...\\S*\\*.TXT", "C:\\Notes\\A.TXT", false},
      {"C:\\Notes\\...", "C:\\Notes\\any\\thing", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Path_Pattern_Match(c.pattern, c.path), c.match) << c.pattern << " " << c.path;
}

// The folder keeps its final separator or drive colon and the extension keeps its dot, so the
// three parts joined give back the path in each row. Only the last dot after the last separator
// starts an extension: DIR.X\FILE has none, and A.B.C splits into "A.B" and ".C".
TEST(Paths, SplitPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\DIR\\FILE.KSR", "C:\\DIR\\", "FILE", ".KSR"},
      {"C:FILE", "C:", "FILE", ""},
      {"C:\\DIR.X\\FILE", "C:\\DIR.X\\", "FILE", ""},
      {"FILE.TXT", "", "FILE", ".TXT"},
      {"A.B.C", "", "A.B", ".C"},
      {"\\", "\\", "", ""},
      {"", "", "", ""},
      {"/tmp/x/a.dic", "/tmp/x/", "a", ".dic"},
  };
  for (const Case& c : cases) {
    // The "?" marks show that an absent part is written as empty text; an output left untouched
    // would still hold its mark.
    std::string folder = "?", name = "?", extension = "?";
    Split_Path(c.path, folder, name, extension);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(extension, c.extension) << c.path;
  }
  // Names and extensions keep at most 254 characters.
  std::string folder, name, extension;
  Split_Path("C:\\" + std::string(300, 'n') + "." + std::string(300, 'e'), folder, name, extension);
  // The extension counts its dot, so its 301 characters are cut to 254 just as the 300 of the name
  // are.
  EXPECT_EQ(name.size(), 254u);
  EXPECT_EQ(extension.size(), 254u);
}

TEST(Paths, ExpandPathAndTempFiles) {
  platform::TempRoot root;
  EXPECT_EQ(Expand_Path("C:\\A\\.\\B\\..\\C.TXT"), "C:\\A\\C.TXT");
  std::string name;
  Temp_File_Name("VLD", name);
  // The checks below need a real name, since file_size throws for a file that does not exist.
  ASSERT_FALSE(name.empty());
  // Temp_File_Name creates the empty file as well as naming it, so the caller has to remove it.
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(std::filesystem::file_size(name), 0u);
  EXPECT_NE(std::filesystem::path(name).filename().string().find("VLD"), std::string::npos);
  std::filesystem::remove(name);

  ::setenv("TMPDIR", root.native("missing").c_str(), 1);
  // When the temporary folder does not exist, the result is the bare prefix with ".TMP" and no
  // folder.
  Temp_File_Name("VLD", name);
  EXPECT_EQ(name, "VLD.TMP");
  ::unsetenv("TMPDIR");
}

TEST(Paths, LocateFile) {
  platform::TempRoot root;
  ASSERT_TRUE(platform::create_directories("C:\\Tools"));
  ASSERT_TRUE(platform::create_directories("D:\\Bin"));
  ASSERT_TRUE(platform::write_whole_file("C:\\Tools\\NOTEPAD.EXE", "x"));
  ASSERT_TRUE(platform::write_whole_file("C:\\X.INI", "x"));
  ASSERT_TRUE(platform::write_whole_file("D:\\Bin\\kv.cfg", "x"));

  ::setenv("PATH_SAVED_FOR_TEST", ::getenv("PATH") ? ::getenv("PATH") : "", 1);
  ::setenv("PATH", "C:\\Nothing;C:\\Tools", 1);
  ::setenv("VLDRCFG", "D:\\Bin\\", 1);
  ::setenv("CHAIN", "VLDRCFG:", 1);
  // Entries are separated by ";" and tried in order, and a name before ":" is a variable holding
  // folders. CHAIN:kv.cfg becomes VLDRCFG:kv.cfg, which becomes D:\Bin\kv.cfg. The folder in
  // VLDRCFG ends in a backslash and the one in PATH does not, yet both give a single separator.
  struct Case {
    const char* list;
    const char* found;
  } cases[] = {
      {"PATH:NOTEPAD.EXE", "C:\\Tools\\NOTEPAD.EXE"},
      {"NOTEPAD.EXE", "C:\\Tools\\NOTEPAD.EXE"},  // second pass: through PATH
      {"_C:\\X.INI", "C:\\X.INI"},
      {"_C:\\MISSING.INI", ""},
      {"C:\\X.INI", "C:\\X.INI"},
      {"VLDRCFG:kv.cfg", "D:\\Bin\\kv.cfg"},
      {"CHAIN:kv.cfg", "D:\\Bin\\kv.cfg"},  // a folder ending in ":" resolves further
      {"_C:\\MISSING;VLDRCFG:kv.cfg", "D:\\Bin\\kv.cfg"},
      {"NOPE:none.txt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Locate_File(c.list), c.found) << c.list;

  // A native list in PATH (":"-separated).
  std::filesystem::create_directories(root.native("bin"));
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // search.
  std::ofstream(root.native("bin/tool")) << "x";
  ::setenv("PATH", ("/nonexistent:" + root.native("bin")).c_str(), 1);
  EXPECT_EQ(Locate_File("tool"), root.native("bin") + "/tool");

  // A variable naming itself ends after a few calls instead of looping.
  ::setenv("SELF", "SELF:", 1);
  EXPECT_EQ(Locate_File("SELF:x"), "");

  ::setenv("PATH", ::getenv("PATH_SAVED_FOR_TEST"), 1);
  ::unsetenv("VLDRCFG");
  ::unsetenv("CHAIN");
  ::unsetenv("SELF");
}
