// tidyswap in a sandboxed root and registry, answered through its standard input.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::Hive;

constexpr const char* kProfile = "c/Documents and Settings/";

// Builds a sandbox with shortcuts, a default folder on C:, a configured installation on D: and
// registry keys under two roots, with neighbours beside them that have to survive. The program
// runs as a separate process, and the tests compare its output, its exit code and what is left.
class Tidyswap : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user has to match the "tester" profile folders created below. The old value is kept for
    // TearDown.
    if (const char* u = ::getenv("USER")) old_user_ = u;
    ::setenv("USER", "tester", 1);
    // Shortcuts and menu entries: the listed ones go, the others stay.
    for (const char* f : {"tester/Desktop/Veldaro 4.lnk", "tester/Desktop/Keep.lnk",
                          "All Users/Desktop/Veldaro 3.0.lnk", "tester/Start Menu/Programs/Veldaro 4/Read.lnk",
                          "tester/Start Menu/Programs/Lectoplan.lnk", "tester/Start Menu/Programs/Other/Keep.lnk",
                          "All Users/Start Menu/Programs/Reference Work Manager.lnk"})
      Touch(std::string(kProfile) + f);
    // The default folder D with an old version 3.0, and a neighbour that stays.
    Touch("c/Program Files/Larkmoor/Veldaro 3.0/Program/kavrel.exe");
    Touch("c/Program Files/Other/keep.txt");
    // The configured installation, its maker folder with another product, and a neighbour.
    for (const char* f : {"Veldaro 4/Program/kavrel.exe", "Veldaro 4/Data/notes.not", "Veldaro 4/Help/h.hlp",
                          "Veldaro 4/Vak.dat", "Veldaro 4/Mine.txt", "Lectoplan/lp.exe"})
      Touch(std::string("d/Apps/Larkmoor/") + f);
    Touch("d/Apps/Keep/keep.txt");
    // Points away from the default folder, so a run has to work out the layout from this path and
    // remove folders on both drives.
    Set_Program_Path("D:\\Apps\\Larkmoor\\Veldaro 4\\Program");
    platform::reg_set_string(Hive::CurrentUser, "Software\\Larkmoor\\Lectoplan", "Plan", "p");
    // Sits beside the maker's key, to show that the deletion does not reach its siblings.
    platform::reg_set_string(Hive::CurrentUser, "Software\\Keep", "Value", "v");
    // Nested two levels below the maker's key, so the removal has to recurse to get there.
    platform::reg_set_dword(Hive::LocalMachine, "Software\\Larkmoor\\Veldaro\\Install", "Version", 4);
    platform::reg_set_string(Hive::LocalMachine, "Software\\Keep", "Value", "v");
  }
  void TearDown() override {
    // An empty string stands for a USER that was not set, which is restored by unsetting it.
    if (old_user_.empty())
      ::unsetenv("USER");
    else
      ::setenv("USER", old_user_.c_str(), 1);
  }

  void Touch(const std::string& rel) {
    const fs::path p = root_.native(rel);
    // ofstream does not create folders, so the parents have to exist first.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << rel;
  }
  void Set_Program_Path(const std::string& p) {
    platform::reg_set_string(Hive::CurrentUser, "Software\\Larkmoor\\Veldaro", "Program Path", p);
  }
  // Every file under the root (the registry's own files left out).
  std::set<std::string> Files() {
    std::set<std::string> files;
    // The iterator does not enter links to folders, so a file behind a link is listed once, under
    // its real place.
    for (const auto& e : fs::recursive_directory_iterator(root_.path())) {
      const std::string rel = fs::relative(e.path(), root_.path()).string();
      // rfind with position 0 is a prefix test. The registry's files change during a run and would
      // spoil the comparisons.
      if (e.is_regular_file() && rel.rfind("registry.db", 0) != 0) files.insert(rel);
    }
    return files;
  }
  bool Key(Hive hive, const char* key) { return platform::reg_key_exists(hive, key); }
  platform::ProgramRun Run(const std::string& input) {
    // The extra argument goes along with every run, so each test also shows that it has no effect.
    return platform::run_program({platform::build_dir() + "/bin/tidyswap", "ignored-argument"}, input);
  }

  platform::TempRoot root_;
  std::string old_user_;
};

// The "x" is no answer and brings a second question, the line end after it is skipped, and "y"
// starts the removal.
TEST_F(Tidyswap, after_x_then_y_removes_only_the_listed_trees_and_keys) {
  const platform::ProgramRun run = Run("x\ny\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  // The program's text has plain \n in its source; the output is expected with \r\n.
  const std::string question = "\r\nEnter Y for Yes or N for No, then press the Enter key.\r\n";
  EXPECT_EQ(run.out.rfind("You are about to remove (uninstall) all version 3 and version 4 Larkmoor\r\n", 0), 0u);
  // "OK" shows that the default folder was still there for the last removal step, because the
  // configured path led to D: instead.
  EXPECT_NE(run.out.find("Do you want to proceed?\r\n" + question + question + "OK\r\n"), std::string::npos)
      << run.out;
  // Mine.txt and Lectoplan are on no list of items, yet they go too, because the whole maker
  // folder D:\Apps\Larkmoor is removed.
  EXPECT_EQ(Files(), (std::set<std::string>{
                         std::string(kProfile) + "tester/Desktop/Keep.lnk",
                         std::string(kProfile) + "tester/Start Menu/Programs/Other/Keep.lnk",
                         "c/Program Files/Other/keep.txt",
                         "d/Apps/Keep/keep.txt",
                     }));
  // Files() does not show empty folders, so the folders themselves are checked separately.
  EXPECT_FALSE(fs::exists(root_.native("c/Program Files/Larkmoor")));
  EXPECT_FALSE(fs::exists(root_.native("d/Apps/Larkmoor")));
  EXPECT_FALSE(Key(Hive::CurrentUser, "Software\\Larkmoor"));
  EXPECT_FALSE(Key(Hive::LocalMachine, "Software\\Larkmoor"));
  EXPECT_TRUE(Key(Hive::CurrentUser, "Software\\Keep"));
  EXPECT_TRUE(Key(Hive::LocalMachine, "Software\\Keep"));
}

TEST_F(Tidyswap, no_and_end_of_input_remove_nothing) {
  const std::set<std::string> before = Files();
  // Each non-blank character that is no answer costs one more question. "  x N" asks twice and
  // declines; "bogus" asks after each of its five letters and meets the end of input at the sixth
  // question.
  struct Case {
    const char* input;
    int exit_code;
    size_t questions;
  } cases[] = {{"n\n", 1, 1}, {"  x N", 1, 2}, {"", 2, 1}, {"x\nz\n", 2, 3}, {"bogus", 2, 6}};
  // One sandbox serves all rows, since no row may remove anything.
  for (const Case& c : cases) {
    const platform::ProgramRun run = Run(c.input);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.input;
    size_t asked = 0;
    // Moving one character past each match keeps find from returning the same one again.
    for (size_t at = 0; (at = run.out.find("Enter Y for Yes", at)) != std::string::npos; ++at) ++asked;
    EXPECT_EQ(asked, c.questions) << c.input;
    EXPECT_EQ(Files(), before) << c.input;
    EXPECT_TRUE(Key(Hive::CurrentUser, "Software\\Larkmoor\\Veldaro"));
    EXPECT_TRUE(Key(Hive::LocalMachine, "Software\\Larkmoor\\Veldaro\\Install"));
  }
}

TEST_F(Tidyswap, a_root_like_program_path_is_refused) {
  // Data, Fonts and Program are item names the removal would delete below an install folder. If
  // "C:" were accepted as one, these files would be lost.
  Touch("c/Data/mine.txt");
  Touch("c/Fonts/font.ttf");
  Touch("c/Program/tool.exe");
  // Every path has a part "Program", so a layout is found and the refusal comes from the folder
  // before it: a bare drive, nothing at all, Program Files, a profile, or a folder below Windows.
  for (const char* path : {"C:\\Program", "\\Program", "Program", "C:\\Program Files\\Program",
                           "C:\\Documents and Settings\\tester\\Program", "C:\\Windows\\Larkmoor\\Program"}) {
    // Set again for each run, because even a refused program path does not stop the run from
    // deleting the maker's registry key that holds it.
    Set_Program_Path(path);
    const platform::ProgramRun run = Run("y\n");
    EXPECT_EQ(run.exit_code, 3) << path;
    EXPECT_NE(run.out.find("its folders are left in place."), std::string::npos) << path;
    EXPECT_TRUE(fs::exists(root_.native("c/Data/mine.txt"))) << path;
    EXPECT_TRUE(fs::exists(root_.native("c/Fonts/font.ttf"))) << path;
    EXPECT_TRUE(fs::exists(root_.native("c/Program/tool.exe"))) << path;
    // The path no longer names the installation on D:, so it has to stay.
    EXPECT_TRUE(fs::exists(root_.native("d/Apps/Larkmoor/Veldaro 4/Mine.txt"))) << path;
  }
}

TEST_F(Tidyswap, the_default_version_4_path_removes_the_default_folder_only) {
  // Joins the version 3.0 that the fixture put in the same folder; both go with it.
  Touch("c/Program Files/Larkmoor/Veldaro 4/Program/kavrel.exe");
  Set_Program_Path("C:\\Program Files\\Larkmoor\\Veldaro 4\\Program");
  // A capital letter without a line end is enough of an answer.
  const platform::ProgramRun run = Run("Y");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(fs::exists(root_.native("c/Program Files/Larkmoor")));
  // The program folder step has removed the default folder, so the later Remove_Tree finds nothing
  // and reports code 2. A missing folder is no refusal, hence exit code 0.
  EXPECT_NE(run.out.find("Remove code 2\r\n"), std::string::npos) << run.out;  // gone already
  EXPECT_TRUE(fs::exists(root_.native("d/Apps/Larkmoor/Veldaro 4/Mine.txt")));
  EXPECT_FALSE(Key(Hive::CurrentUser, "Software\\Larkmoor"));
}

// The default folder's parent, the user's desktop and the all-users program menu are links to
// folders outside every drive folder: what lies there stays, and each refusal is reported.
TEST_F(Tidyswap, links_out_of_the_drive_folders_are_not_followed) {
  const auto link = [this](const std::string& in_root, const std::string& outside) {
    // The link cannot be created while the folder exists, so the folder goes first.
    fs::remove_all(root_.native(in_root));
    fs::create_directory_symlink(root_.native(outside), root_.native(in_root));
  };
  // "elsewhere" lies under the root, but its name is not a single letter, so it does not count as
  // a drive folder.
  Touch("elsewhere/Program Files/Larkmoor/Veldaro 4/Program/kavrel.exe");
  Touch("elsewhere/Desktop/Veldaro 4.lnk");
  Touch("elsewhere/Programs/Veldaro 4/Read.lnk");
  Touch("elsewhere/Programs/Lectoplan.lnk");
  link("c/Program Files", "elsewhere/Program Files");
  link(std::string(kProfile) + "tester/Desktop", "elsewhere/Desktop");
  link(std::string(kProfile) + "All Users/Start Menu/Programs", "elsewhere/Programs");
  Set_Program_Path("C:\\Program Files\\Larkmoor\\Veldaro 4\\Program");
  std::set<std::string> outside;
  for (const std::string& f : Files())
    if (f.rfind("elsewhere/", 0) == 0) outside.insert(f);
  // Makes sure the set was really collected; two empty sets would compare equal below.
  ASSERT_EQ(outside.size(), 4u);

  const platform::ProgramRun run = Run("y\n");
  // Refusals alone lead to exit code 3, although the other steps ran.
  EXPECT_EQ(run.exit_code, 3) << run.out;
  std::set<std::string> left;
  for (const std::string& f : Files())
    if (f.rfind("elsewhere/", 0) == 0) left.insert(f);
  EXPECT_EQ(left, outside);
  // The paths are reported as Windows paths, the way they were passed in, not as the places they
  // lead to.
  for (const std::string& refused :
       {std::string("C:\\Program Files\\Larkmoor"),
        std::string("C:\\Documents and Settings\\tester\\Desktop\\Veldaro 4.lnk"),
        std::string("C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Veldaro 4"),
        std::string("C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Lectoplan.lnk")})
    EXPECT_NE(run.out.find("Refused to remove " + refused + ": it leads to "), std::string::npos)
        << refused << "\n" << run.out;
  // The default folder, refused in steps 5 and 8, is reported once.
  const std::string default_refused = "Refused to remove C:\\Program Files\\Larkmoor:";
  // Searches again from just behind the first match, where no second one may turn up.
  EXPECT_EQ(run.out.find(default_refused, run.out.find(default_refused) + 1), std::string::npos) << run.out;
  // A refused folder makes Remove_Tree set ERR_ACCESS_DENIED, which is printed as 5.
  EXPECT_NE(run.out.find("Remove code 5\r\n"), std::string::npos) << run.out;
  // Inside the drive folders the removal ran as usual.
  EXPECT_FALSE(fs::exists(root_.native(std::string(kProfile) + "tester/Start Menu/Programs/Lectoplan.lnk")));
  // Refused folders do not hold back the registry step.
  EXPECT_FALSE(Key(Hive::CurrentUser, "Software\\Larkmoor"));
}

TEST_F(Tidyswap, without_the_default_folder_the_not_installed_text_is_shown) {
  fs::remove_all(root_.native("c/Program Files/Larkmoor"));
  // Deletes just the value; the key stays, so the run still has registry keys to remove.
  platform::reg_delete_value(Hive::CurrentUser, "Software\\Larkmoor\\Veldaro", "Program Path");
  const platform::ProgramRun run = Run("y");
  // Neither the missing program path nor the missing default folder counts as something left
  // behind.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("Veldaro has not been installed to the default directory.\r\n", 0), 0u);
  // The last removal step still runs and reports the missing folder.
  EXPECT_NE(run.out.find("Remove code 2\r\n"), std::string::npos) << run.out;
  // Without a program path the installation's folders stay; shortcuts and keys go.
  EXPECT_TRUE(fs::exists(root_.native("d/Apps/Larkmoor/Veldaro 4/Mine.txt")));
  EXPECT_FALSE(fs::exists(root_.native(std::string(kProfile) + "tester/Desktop/Veldaro 4.lnk")));
  EXPECT_FALSE(Key(Hive::CurrentUser, "Software\\Larkmoor"));
}

}  // namespace
