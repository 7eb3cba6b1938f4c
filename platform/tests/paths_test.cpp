#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/root_check.h"
#include "platform/test_support.h"

using namespace platform;

TEST(Paths, WindowsPathsMapUnderTheRoot) {
  TempRoot root;
  const std::string r = root.path();
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"C:\\dir\\FILE.KSR", r + "/c/dir/FILE.KSR"},
      {"c:/dir/file.ksr", r + "/c/dir/file.ksr"},
      {"D:\\", r + "/d"},
      {"d:", r + "/d"},
      {"C:\\a\\..\\b\\.\\x.txt", r + "/c/b/x.txt"},
      {"C:\\..\\..\\x", r + "/c/x"},  // cannot climb above the drive
      {"\\dir\\x", r + "/c/dir/x"},
      {"C:\\\\dir\\\\\\x", r + "/c/dir/x"},
      {"c:\\except.log", r + "/c/except.log"},
      {"..\\x", "../x"},
      {"dir\\sub/file", "dir/sub/file"},
      {"/usr/share/x", "/usr/share/x"},
      {"/usr/../etc/./x", "/etc/x"},
      {"./a", "a"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(native_path(c.in), c.out) << c.in;
  EXPECT_EQ(windows_dir(), r + "/windows");
  EXPECT_TRUE(is_windows_path("C:\\x"));
  EXPECT_TRUE(is_windows_path("\\x"));
  EXPECT_FALSE(is_windows_path("/x"));
  EXPECT_FALSE(is_windows_path("x\\y"));
}

TEST(Paths, RootFallsBackToXdgAndHome) {
  TempRoot root;
  ::unsetenv("LARKMOOR_ROOT");
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(larkmoor_root(), "/xdg/data/larkmoor");
  ::unsetenv("XDG_DATA_HOME");
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(larkmoor_root(), "/home/someone/.local/share/larkmoor");
  ::setenv("HOME", home.c_str(), 1);
}

TEST(Paths, MixedCaseTreeIsFoundThroughAnyCase) {
  TempRoot root;
  ASSERT_TRUE(create_directories(root.native("c/Larkmoor/Works")));
  { std::ofstream(root.native("c/Larkmoor/Works/KJV.KSR")) << "x"; }
  std::string want = root.native("c/Larkmoor/Works/KJV.KSR");
  for (const char* name : {"C:\\LARKMOOR\\WORKS\\KJV.KSR", "c:\\larkmoor\\works\\kjv.ksr",
                           "C:/Larkmoor/works/Kjv.Ksr", "\\larkMOOR\\Works\\kjv.KSR"}) {
    EXPECT_EQ(resolve_path(name), want) << name;
    EXPECT_TRUE(file_exists(name)) << name;
  }
  std::string native_upper = root.path() + "/C/LARKMOOR/WORKS/KJV.KSR";
  EXPECT_EQ(resolve_path(native_upper), want);
  // A missing last part keeps its case under the resolved folder, so it can be created.
  EXPECT_EQ(resolve_path("C:\\LARKMOOR\\WORKS\\New.KSR"), root.native("c/Larkmoor/Works/New.KSR"));
  EXPECT_FALSE(file_exists("C:\\LARKMOOR\\WORKS\\New.KSR"));
}

// Each name of a path is matched in any case wherever it is not there as written, at any depth:
// the folders before it, named in any case, and the names after it (kept as written once one is
// missing, so that they can be made).
TEST(Paths, ResolvingMatchesEachNameAtAnyDepth) {
  TempRoot root;
  ASSERT_TRUE(create_directories(root.native("c/Larkmoor/Works/Sub")));
  { std::ofstream(root.native("c/Larkmoor/Works/KJV.KSR")) << "x"; }
  { std::ofstream(root.native("c/Larkmoor/Works/Sub/Deep.KDR")) << "x"; }
  const std::string r = root.path();
  struct Case {
    std::string in, out;
  } cases[] = {
      {r + "/c/Larkmoor/Works/kjv.ksr", r + "/c/Larkmoor/Works/KJV.KSR"},
      {r + "/c/Larkmoor/WORKS/KJV.KSR", r + "/c/Larkmoor/Works/KJV.KSR"},
      {r + "/C/larkmoor/works/sub/deep.kdr", r + "/c/Larkmoor/Works/Sub/Deep.KDR"},
      {r + "/c/LARKMOOR/Works/Sub/Deep.KDR", r + "/c/Larkmoor/Works/Sub/Deep.KDR"},
      {r + "/c/Larkmoor/Works/Sub/new.kdr", r + "/c/Larkmoor/Works/Sub/new.kdr"},
      {r + "/c/larkmoor/works/SUB/new.kdr", r + "/c/Larkmoor/Works/Sub/new.kdr"},
      {r + "/c/LARKMOOR/Gone/Sub/KJV.KSR", r + "/c/Larkmoor/Gone/Sub/KJV.KSR"},
      {r + "/C/Gone/x", r + "/c/Gone/x"},
      {r + "/nowhere/at/all", r + "/nowhere/at/all"},
      {r + "/c/Larkmoor/Works/KJV.KSR/below", r + "/c/Larkmoor/Works/KJV.KSR/below"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_path(c.in), c.out) << c.in;
  // A relative path is resolved from the current folder in the same way.
  const std::string was = current_directory();
  ASSERT_EQ(::chdir(root.native("c").c_str()), 0);
  EXPECT_EQ(resolve_path("LARKMOOR/works/sub/DEEP.kdr"), "Larkmoor/Works/Sub/Deep.KDR");
  EXPECT_EQ(resolve_path("larkmoor/Works/new.ksr"), "Larkmoor/Works/new.ksr");
  EXPECT_EQ(resolve_path("Gone/x"), "Gone/x");
  ASSERT_EQ(::chdir(was.c_str()), 0);
}

TEST(Paths, SplitMergeAndFullPath) {
  struct Case {
    const char *in, *drive, *dir, *base, *ext;
  } cases[] = {
      {"C:\\dir\\FILE.KSR", "C:", "\\dir\\", "FILE", ".KSR"},
      {"C:FILE.KSR", "C:", "", "FILE", ".KSR"},
      {"\\a\\b.c\\name", "", "\\a\\b.c\\", "name", ""},
      {"name.tar.gz", "", "", "name.tar", ".gz"},
      {".hidden", "", "", ".hidden", ""},
      {"dir/sub/x.y", "", "dir/sub/", "x", ".y"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    PathParts p = split_path(c.in);
    EXPECT_EQ(p.drive, c.drive) << c.in;
    EXPECT_EQ(p.dir, c.dir) << c.in;
    EXPECT_EQ(p.base, c.base) << c.in;
    EXPECT_EQ(p.ext, c.ext) << c.in;
    EXPECT_EQ(merge_path(p), c.in) << c.in;
  }
  EXPECT_EQ(merge_path(PathParts{"C:", "\\works", "KJV", "KSR"}), "C:\\works\\KJV.KSR");
  EXPECT_EQ(full_path("c:\\a\\..\\b\\x.txt"), "C:\\b\\x.txt");
  EXPECT_EQ(full_path("\\a\\.\\b"), "C:\\a\\b");
  EXPECT_EQ(full_path("/x/y/../z"), "/x/z");
  EXPECT_EQ(full_path("rel/f"), current_directory() + "/rel/f");
}

// The names a compile derives from the name it is given: a dot in a folder of a native path is
// never an extension; a Windows-style name keeps its own reading, where a backslash does not end
// the search for the dot.
TEST(Paths, DerivedFileNamesStopAtANativeSeparator) {
  const struct {
    const char *name, *ext, *changed, *folder;
  } cases[] = {
      {"/x/my.works/dict", "", "/x/my.works/dict.KDR", "/x/my.works/"},
      {"/x/my.works/dict.ktx", ".ktx", "/x/my.works/dict.KDR", "/x/my.works/"},
      {"my.works/dict", "", "my.works/dict.KDR", "my.works/"},
      {"./dict", "", "./dict.KDR", "./"},
      {"../a.b/c.d/dict.compiling", ".compiling", "../a.b/c.d/dict.KDR", "../a.b/c.d/"},
      {"dict", "", "dict.KDR", ""},
      {"dict.", ".", "dict.KDR", ""},
      {"/x/.hidden", ".hidden", "/x/.KDR", "/x/"},
      {"C:\\Works\\Dict", "", "C:\\Works\\Dict.KDR", "C:\\Works\\"},
      {"C:\\Works\\Dict.ktx", ".ktx", "C:\\Works\\Dict.KDR", "C:\\Works\\"},
      {"C:\\My.Works\\Dict", ".Works\\Dict", "C:\\My.KDR", "C:\\My.Works\\"},
      {"\\My.Works\\Dict", ".Works\\Dict", "\\My.KDR", "\\My.Works\\"},
      {"C:Dict", "", "C:Dict.KDR", "C:"},
      {"/x/a:b/dict", "", "/x/a:b/dict.KDR", "/x/a:b/"},
      {"", "", ".KDR", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_ext(c.name), c.ext) << c.name;
    EXPECT_EQ(change_file_ext(c.name, ".KDR"), c.changed) << c.name;
    EXPECT_EQ(folder_of(c.name), c.folder) << c.name;
  }
}

TEST(Paths, WildcardMasks) {
  struct Case {
    const char *mask, *name;
    bool match;
  } cases[] = {
      {"*.KSR", "kjv.ksr", true},     {"*.KSR", "kjv.ksr.bak", false}, {"*.*", "noext", true},
      {"*", "any.thing", true},       {"K?V.*", "kjv.KSR", true},      {"K?V.*", "kv.ksr", false},
      {"data.*", "DATA", true},       {"*.dat", "cache.dat", true},    {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},     {"", "", true},                  {"?", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(wildcard_match(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

TEST(Paths, AsciiFoldingIgnoresHighBytes) {
  EXPECT_EQ(ascii_lower("ABC\xC9z"), "abc\xC9z");
  EXPECT_EQ(ascii_upper("abc\xE9Z"), "ABC\xE9Z");
  EXPECT_TRUE(ascii_iequals("Genesis", "GENESIS"));
  EXPECT_FALSE(ascii_iequals("\xC9", "\xE9"));
  EXPECT_LT(ascii_icompare("abc", "ABD"), 0);
  EXPECT_GT(ascii_icompare("b", "A"), 0);
  EXPECT_LT(ascii_icompare("ab", "ABC"), 0);
}

// The root may be no folder that every program would write into for the wrong owner: the file
// system's root (also through a link or with doubled slashes), or a folder of another user. A
// folder of the user's own, and one not made yet, may be the root.
TEST(Paths, TheFileSystemsRootAndAnotherUsersFolderAreRefusedAsTheRoot) {
  TempRoot root;
  const std::string own = root.path();
  const std::string to_top = own + "/top";
  ASSERT_EQ(::symlink("/", to_top.c_str()), 0);
  const unsigned me = ::geteuid();
  struct Case {
    std::string folder;
    unsigned user;
    const char* refusal;  // the reason's end; "" when the folder may be the root
  } cases[] = {
      {"/", me, " is the file system's root; set LARKMOOR_ROOT to a folder of your own."},
      {"//", me, " is the file system's root; set LARKMOOR_ROOT to a folder of your own."},
      {to_top, me, " is the file system's root; set LARKMOOR_ROOT to a folder of your own."},
      {own, me + 1, " belongs to another user; set LARKMOOR_ROOT to a folder of your own."},
      {own, me, ""},
      {own + "/not/made/yet", me, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " for user " + std::to_string(c.user));
    const std::string refusal = root_refusal(c.folder, c.user);
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_EQ(refusal, "The root folder " + c.folder + " (LARKMOOR_ROOT)" + c.refusal);
    }
  }
}
