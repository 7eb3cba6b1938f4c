// Where an old installation lies and which folders may go with it.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install_paths.h"
#include "platform/process.h"
#include "platform/test_support.h"

namespace {

using tidyswap::Find_Install_Layout;
using tidyswap::Removal_Allowed;

// Each row gives a program path and the layout expected from it. The two long rows mark the edge
// of the search: after a to j, "Program" is the eleventh part and is found, after a to k it is the
// twelfth and is not. "Program" alone is found with no part before it, so all three folders are
// empty.
TEST(tidyswap_paths, install_and_maker_folders_of_a_program_path) {
  struct Case {
    const char* program_path;
    bool found;
    const char* install, *version, *maker;
  } cases[] = {
      {"C:\\Program Files\\Larkmoor\\Veldaro 4\\Program", true, "C:\\Program Files\\Larkmoor\\Veldaro 4",
       "Veldaro 4", "C:\\Program Files\\Larkmoor"},
      {"D:\\Apps\\Larkmoor\\Veldaro 4\\Program\\", true, "D:\\Apps\\Larkmoor\\Veldaro 4", "Veldaro 4",
       "D:\\Apps\\Larkmoor"},
      {"D:\\Larkmoor\\Larkmoor\\X\\Program\\Program", true, "D:\\Larkmoor\\Larkmoor\\X", "X",
       "D:\\Larkmoor\\Larkmoor"},                                      // the last Larkmoor
      {"Larkmoor\\Program", true, "Larkmoor", "Larkmoor", ""},         // the first part never counts
      {"D:\\Apps\\Veldaro\\program", false, "", "", ""},               // names compare exactly
      {"D:\\Apps\\Veldaro", false, "", "", ""},
      {"Program", true, "", "", ""},
      {"a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\Program", false, "", "", ""},  // only the first 11 parts
      {"a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\Program", true, "a\\b\\c\\d\\e\\f\\g\\h\\i\\j", "j", ""},
  };
  // The path is printed with each failed check, as the rows share the same lines.
  for (const Case& c : cases) {
    const tidyswap::Install_Layout l = Find_Install_Layout(c.program_path);
    EXPECT_EQ(l.found, c.found) << c.program_path;
    EXPECT_EQ(l.install_folder, c.install) << c.program_path;
    EXPECT_EQ(l.version_folder, c.version) << c.program_path;
    EXPECT_EQ(l.maker_folder, c.maker) << c.program_path;
  }
  // One input with a doubled, a mixed and a trailing separator; none of them may produce an empty
  // part.
  EXPECT_EQ(tidyswap::Path_Parts("C:\\a\\\\b/c\\"), (std::vector<std::string>{"C:", "a", "b", "c"}));
}

TEST(tidyswap_paths, only_folders_of_an_installation_may_be_removed) {
  platform::TempRoot root;
  // Removal_Allowed reads HOME, so the old value is put back at the end for tests that run later
  // in this process.
  const std::string old_home = platform::env_var("HOME");
  ::setenv("HOME", root.native("c/Home/tester").c_str(), 1);
  // "Home" is not among the folder names refused by text, so the rows for C:\Home and
  // C:\Home\tester can fail only through the home folder check.
  std::filesystem::create_directories(root.native("c/Home/tester"));
  std::filesystem::create_directories(root.native("d/Apps"));
  // D:\Apps\Elsewhere\bin looks like an ordinary installation folder, so only following the link
  // shows that it leaves the root.
  std::filesystem::create_directory_symlink("/usr", root.native("d/Apps/Elsewhere"));
  struct Case {
    std::string folder;
    bool allowed;
  } cases[] = {
      {"D:\\Apps\\Larkmoor\\Veldaro 4", true},
      {"C:\\Program Files\\Larkmoor", true},
      {"C:\\Larkmoor", true},
      {"C:", false},                             // a root
      {"C:\\", false},
      {"\\Larkmoor", false},                     // no drive
      {"Larkmoor", false},
      {"", false},
      {"/", false},
      {"C:\\Windows", false},                    // the system's folders
      {"c:\\windows\\system32", false},
      {"C:\\Program Files", false},
      {"C:\\Documents and Settings", false},
      {"C:\\Documents and Settings\\tester", false},
      {"C:\\Home", false},                       // above the home folder
      {"C:\\Home\\tester", false},               // the home folder
      {"C:\\Larkmoor\\..\\..", false},
      {"D:\\Apps\\Elsewhere\\bin", false},       // a link out of the root
      {root.path(), false},                      // the root itself
      {root.native("c/Larkmoor"), false},        // native paths are no installation paths
  };
  // The refused rows stop at different steps: "C:" and "\Larkmoor" have a single part, a native
  // path does not start with a drive, and C:\Larkmoor\..\.. is turned down for its dot parts.
  for (const Case& c : cases) EXPECT_EQ(Removal_Allowed(c.folder), c.allowed) << c.folder;
  ::setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
