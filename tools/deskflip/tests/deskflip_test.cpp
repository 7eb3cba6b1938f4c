// deskflip in a sandboxed root and registry.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;

// Ends in a backslash, so the paths deskflip builds have two before the file name; the printed
// line shows the value unchanged.
constexpr const char* kFolder = "C:\\Program Files\\Larkmoor\\Veldaro 4\\Program\\";

// The pages of the program folder and their contents.
std::map<std::string, std::string> Pages(const std::string& dir) {
  // Keyed by file name, so directory order doesn't matter and a vldr1.temp left behind shows up as
  // an extra entry in the comparisons.
  std::map<std::string, std::string> pages;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::vector<uint8_t> b = platform::read_file_bytes(e.path().string());
    pages[e.path().filename().string()] = std::string(b.begin(), b.end());
  }
  return pages;
}

// Each test gets its own root, where the registry value and dir_ name the same folder, once as a
// C: path and once as a native one.
class Deskflip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = root_.native("c/Program Files/Larkmoor/Veldaro 4/Program");
    fs::create_directories(dir_);
    ASSERT_EQ(platform::reg_set_string(platform::Hive::CurrentUser, "Software\\Larkmoor\\Veldaro",
                                       "Program Path", kFolder),
              0u);
  }
  void Page(const std::string& name, const std::string& text) {
    platform::write_file_bytes(dir_ + "/" + name, text.data(), text.size());
  }
  platform::ProgramRun Run() { return platform::run_program({platform::build_dir() + "/bin/deskflip"}); }

  platform::TempRoot root_;
  std::string dir_;
};

TEST_F(Deskflip, swaps_the_pages_and_a_second_run_restores_them) {
  Page("vldr1.html", "start page");
  Page("blank.html", "blank page");
  platform::ProgramRun run = Run();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, std::string(kFolder) + " or " + kFolder + " or \r\n");
  EXPECT_EQ(Pages(dir_), (std::map<std::string, std::string>{{"vldr1.html", "blank page"},
                                                             {"blank.html", "start page"}}));
  // The first run's last rename freed the temporary name, so the same three steps work again.
  EXPECT_EQ(Run().exit_code, 0);
  EXPECT_EQ(Pages(dir_), (std::map<std::string, std::string>{{"vldr1.html", "start page"},
                                                             {"blank.html", "blank page"}}));
}

// With all three names taken, each rename finds its target already there and fails, so the pages
// stay as they were.
TEST_F(Deskflip, a_leftover_temporary_changes_nothing_and_gives_minus_1) {
  Page("vldr1.html", "start page");
  Page("blank.html", "blank page");
  Page("vldr1.temp", "left over");
  const auto before = Pages(dir_);
  // An exit status keeps only the low eight bits, so -1 arrives as 255.
  EXPECT_EQ(Run().exit_code, 255);  // -1
  EXPECT_EQ(Pages(dir_), before);
}

// Only the middle rename finds its source: blank.html becomes vldr1.html, and the last one fails
// for want of vldr1.temp.
TEST_F(Deskflip, a_missing_start_page_makes_the_blank_page_the_start_page) {
  Page("blank.html", "blank page");
  EXPECT_EQ(Run().exit_code, 255);
  EXPECT_EQ(Pages(dir_), (std::map<std::string, std::string>{{"vldr1.html", "blank page"}}));
}

TEST_F(Deskflip, without_a_program_folder_nothing_is_renamed) {
  Page("vldr1.html", "start page");
  Page("blank.html", "blank page");
  const auto before = Pages(dir_);
  // An empty value, then no key at all.
  for (bool key_left : {true, false}) {
    // The two passes reach the same refusal by different ways: first the read gives an empty
    // folder, then the read itself fails because the parent key is gone.
    if (key_left) {
      platform::reg_set_string(platform::Hive::CurrentUser, "Software\\Larkmoor\\Veldaro", "Program Path", "");
    } else {
      platform::reg_delete_key(platform::Hive::CurrentUser, "Software\\Larkmoor");
    }
    platform::ProgramRun run = Run();
    EXPECT_EQ(run.exit_code, 255);
    EXPECT_NE(run.out.find("nothing was renamed.\r\n"), std::string::npos) << run.out;
    EXPECT_EQ(Pages(dir_), before);
  }
}

}  // namespace
