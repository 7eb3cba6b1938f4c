// The references over a real installation: kavrel.dat made by the build, the book names seeded
// by the set-up program, read through the persistent data manager by a client of their own.
#include <gtest/gtest.h>

#include "platform/test_support.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Paths are put into shell command lines, so a space in a build or temporary path would split an
// argument without this.
std::string quote(const std::string& s) { return platform::shell_quote(s); }

// Each test gets a temporary directory with its own copies of the programs and libraries and an
// empty root, so settings stored by one test cannot reach another. The set-up program and the
// client meet through that root.
class InstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* b = std::getenv("VELDARO_BUILD_DIR");
    // Without the variable the parent of the working directory is used, which fits a run from a
    // directory directly inside the build directory.
    build_ = b ? b : fs::current_path().parent_path().string();
    std::string tmpl = fs::temp_directory_path().string() + "/refs-install-XXXXXX";
    // mkdtemp writes the real name over the X characters, so the string must be writable and is
    // copied to dir_ afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    for (const char* sub : {"/bin", "/lib", "/root"}) fs::create_directories(dir_ + sub);
    fs::copy_file(build_ + "/tests/refs_canon_client", dir_ + "/bin/refs_canon_client");
    fs::copy_file(build_ + "/bin/vldr_setup", dir_ + "/bin/vldr_setup");
    for (const auto& e : fs::directory_iterator(build_ + "/lib"))
      if (e.path().extension() == ".so") fs::copy_file(e.path(), dir_ + "/lib/" + e.path().filename().string());
  }
  void TearDown() override {
    // With an error code a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs a program of the installation; its "name=value" lines (repeated names collect in order).
  std::multimap<std::string, std::string> run(const std::string& command, const std::string& input = "") {
    // The assignment in front of the command sets the variable for that program alone and leaves
    // the test's own environment as it was.
    std::string cmd = "LARKMOOR_ROOT=" + quote(dir_ + "/root") + " " + command;
    if (!input.empty()) {
      // The temporary stream closes at the end of this statement, so the input is complete on disk
      // before the command starts.
      std::ofstream(dir_ + "/input.txt", std::ios::binary) << input;
      cmd += " < " + quote(dir_ + "/input.txt");
    }
    std::multimap<std::string, std::string> out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[8192];
    while (std::fgets(line, sizeof line, p)) {
      std::string l(line);
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      // Splits at the first equals sign, so later ones stay in the value. Lines without one are
      // dropped.
      const size_t eq = l.find('=');
      if (eq != std::string::npos) out.emplace(l.substr(0, eq), l.substr(eq + 1));
    }
    // A program that fails marks the test as failed, but what it printed is still returned for the
    // checks that follow.
    EXPECT_EQ(::pclose(p), 0) << command;
    return out;
  }
  static std::string one(const std::multimap<std::string, std::string>& out, const std::string& name) {
    // Meant for names printed once; repeated ones such as ref are read with equal_range. "(none)"
    // keeps a missing line apart from an empty value.
    const auto it = out.find(name);
    return it == out.end() ? "(none)" : it->second;
  }
  std::string build_, dir_;
};

TEST_F(InstallationTest, CanonNamesAndStrongsFromKavrelDat) {
  // The set-up has to run before the client: it puts the settings in the root, and without them
  // the start does not give 65,0.
  run(quote(dir_ + "/bin/vldr_setup") + " --data-path " + quote(build_ + "/data") + " --book-names " +
      quote(build_ + "/data/book_names.txt") + " --works " + quote(dir_ + "/works"));
  struct Case {
    const char* text;
    const char* general;
  };
  // After a chapter a comma adds a chapter, so "Gen 1, 3" becomes "Gen 1; 3", but in one-chapter
  // Jude it adds a verse. Genesis 1 has 31 verses, so 1:32 gives an empty list. The literal with
  // \x96 is split because the 2 after it would be read as part of the escape.
  const Case cases[] = {
      {"Gen 1:1-5; 3:2, 7; Exo 4", "Gen 1:1-5; 3:2,7; Ex 4"},
      {"GEN 1 : 1", "Gen 1:1"},
      {"John 3:16a", "John 3:16"},
      {"Gen 1:1\x96" "2:3", "Gen 1:1-2:3"},
      {"Jude 3, 5", "Jude 3,5"},
      {"Gen 1, 3", "Gen 1; 3"},
      {"Gen 50:26 - Exodus 1:5", "Gen 50:26 - Ex 1:5"},
      {"Ps 119", "Psa 119"},
      {"Song of Solomon 2:1-3", "Song 2:1-3"},
      {"1 John 1:1; 2 John; 3 John 1:14", "1 John 1:1; 2 John; 3 John 14"},
      {"Philemon 1:1", "Philemon 1:1"},  // a book of one chapter: its name in the default style
      {"Rev 22:21", "Rev 22:21"},
      {"Gen 1:32", ""},
      // The further styles: compact, OSIS ids, the older forms of public-domain works.
      {"1Co 13:4-7; 2Ki 5:1; 1Jn 4:8", "1 Cor 13:4-7; 2 Kin 5:1; 1 John 4:8"},
      {"Mt 5:3; Mk 1:1; Lk 2:1; Jn 3:16", "Matt 5:3; Mark 1:1; Luke 2:1; John 3:16"},
      {"Php 4:13; Phm 6", "Phil 4:13; Philemon 6"},
      {"Ge 1:1; Mr 1:1; Lu 1:1; Joh 1:1; Ro 1:1", "Gen 1:1; Mark 1:1; Luke 1:1; John 1:1; Rom 1:1"},
      {"1Cor 13:4; Phlm 1:6; 2Kgs 2:11", "1 Cor 13:4; Philemon 6; 2 Kin 2:11"},
  };
  std::string input;
  // One list a line; the answers are matched to the cases by position, so the order must stay the
  // same.
  for (const Case& c : cases) input += std::string(c.text) + "\n";
  const auto out = run(quote(dir_ + "/bin/refs_canon_client"), input);
  EXPECT_EQ(one(out, "start"), "65,0");
  EXPECT_EQ(one(out, "books"), "66");
  EXPECT_EQ(one(out, "chapters"), "1189");
  EXPECT_EQ(one(out, "verses"), "31102");
  EXPECT_EQ(one(out, "name_styles"), "7");
  EXPECT_EQ(one(out, "categories"), "|Full|General|Scholarly|Compact|OSIS|SBL|Traditional");
  EXPECT_EQ(one(out, "genesis_50"), "26");
  EXPECT_EQ(one(out, "psalm_119"), "176");
  EXPECT_EQ(one(out, "nt25"), "NT:25|1");
  EXPECT_EQ(one(out, "ot8674"), "8674|1");
  EXPECT_EQ(one(out, "strongs_first_use"), "read");
  EXPECT_EQ(one(out, "strongs_last_valid"), "10");
  EXPECT_EQ(one(out, "strongs_disagreements"), "0");
  EXPECT_EQ(one(out, "strongs_after_reopen"), "OT:8674|0");
  EXPECT_EQ(one(out, "strongs_after_manager"), "0|4294967295");
  EXPECT_EQ(one(out, "random_failures"), "0");
  std::vector<std::string> refs;
  for (auto [it, end] = out.equal_range("ref"); it != end; ++it) refs.push_back(it->second);
  // Stops the test here if an answer is missing or extra, since the loop uses one index for both
  // lists.
  ASSERT_EQ(refs.size(), std::size(cases));
  for (size_t i = 0; i < refs.size(); ++i) {
    // An unreadable list is the empty list in every style.
    const std::string expected = std::string(cases[i].general) + "|11111111";
    EXPECT_EQ(refs[i], expected) << cases[i].text;
  }
}

// Damaged Strong's numbers in kavrel.dat (an order that is no permutation) do not stop the
// start, which reads them only when they are first used: each use then raises.
TEST_F(InstallationTest, DamagedStrongsNumbersRaiseWhenUsed) {
  const std::string data = dir_ + "/data";
  fs::create_directories(data);
  // The damage is done to a copy because other tests read the build's own file.
  fs::copy_file(build_ + "/data/kavrel.dat", data + "/kavrel.dat");
  {
    // Record 5 of the blob-array image is the order: its second entry made equal to its first.
    std::fstream file(data + "/kavrel.dat", std::ios::in | std::ios::out | std::ios::binary);
    // Reads four bytes at a byte position and joins them low byte first, whatever the byte order
    // of the machine.
    auto word = [&](uint64_t at) {
      uint8_t b[4] = {};
      file.seekg(std::streamoff(at));
      file.read(reinterpret_cast<char*>(b), 4);
      return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    };
    const uint32_t count = word(0);
    ASSERT_GT(count, 6u);
    // The header takes 4 * count bytes, and the offsets from byte 4 on count from its end. Entry 4
    // is at byte 20: with a count of 10 and an entry of 100 the record starts at 140.
    const uint64_t order = 4ull * count + word(4 + 4 * 4);
    const uint32_t first = word(order);
    uint8_t b[4] = {uint8_t(first), uint8_t(first >> 8), uint8_t(first >> 16), uint8_t(first >> 24)};
    // The write position is set explicitly, as a file stream needs this when going from reading to
    // writing. The second entry lies 4 bytes after the first.
    file.seekp(std::streamoff(order + 4));
    file.write(reinterpret_cast<const char*>(b), 4);
    ASSERT_TRUE(file.good());
  }
  run(quote(dir_ + "/bin/vldr_setup") + " --data-path " + quote(data) + " --book-names " +
      quote(build_ + "/data/book_names.txt") + " --works " + quote(dir_ + "/works"));
  const auto out = run(quote(dir_ + "/bin/refs_canon_client"));
  EXPECT_EQ(one(out, "start"), "65,0");
  EXPECT_EQ(one(out, "verses"), "31102");
  EXPECT_EQ(one(out, "strongs_first_use"), "refused: The Strong's numbers cannot be read.");
  // The second use gives the same refusal, so a failed read is not taken for a finished one.
  EXPECT_EQ(one(out, "strongs_second_use"), "refused: The Strong's numbers cannot be read.");
  // The client prints no line for the checks that depend on the numbers.
  EXPECT_EQ(one(out, "nt25"), "(none)");
  EXPECT_EQ(one(out, "strongs_last_valid"), "(none)");
  EXPECT_EQ(one(out, "strongs_disagreements"), "(none)");
}

// The set-up program stores no book names that do not fit their styles.
TEST_F(InstallationTest, SetUpRefusesBookNamesThatDoNotFitTheirStyles) {
  std::vector<std::string> shipped;
  {
    std::ifstream in(build_ + "/data/book_names.txt");
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') shipped.push_back(line);
  }
  // One line of styles and 66 books. With comments and blank lines left out, index n is the line
  // of book n.
  ASSERT_EQ(shipped.size(), 67u);
  ASSERT_EQ(shipped[0].rfind("styles|", 0), 0u);
  // Gives S0 to S30, one style more than the 30 allowed.
  std::string thirty_one = "styles";
  for (int i = 0; i < 31; ++i) thirty_one += "|S" + std::to_string(i);
  struct Case {
    const char* what;
    size_t line;
    std::string replacement;
  };
  // The shipped styles are seven, so a book line needs seven names after its number. The line for
  // book 5 has six, the last book gets an eighth, and Genesis has seven with the second empty.
  const Case cases[] = {
      {"more than 30 styles", 0, thirty_one},
      {"a book without a name of every style", 5, "5|Deuteronomy|Deut|Deut|Dt|Deut|Deut"},
      {"a book with a name too many", 66, shipped[66] + "|Apoc"},
      {"an empty name", 1, "1|Genesis||Gen|Ge|Gen|Gen|Ge"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the line replaced before does not carry over.
    std::vector<std::string> lines = shipped;
    lines[c.line] = c.replacement;
    const std::string file = dir_ + "/names.txt";
    {
      std::ofstream out(file);
      for (const std::string& line : lines) out << line << "\n";
    }
    const std::string cmd = "LARKMOOR_ROOT=" + quote(dir_ + "/root") + " " +
                            quote(dir_ + "/bin/vldr_setup") + " --data-path " +
                            quote(build_ + "/data") + " --book-names " + quote(file) +
                            " --works " + quote(dir_ + "/works") + " 2>/dev/null >/dev/null";
    // Called directly and not through run, which would count the expected failure as an error.
    const int status = std::system(cmd.c_str());
    // The status must be exactly 1: a crash, or the shell's 127 for a program it cannot find, does
    // not pass as a refusal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what;
  }
}

TEST_F(InstallationTest, WithoutSettingsTheManagersErrorComesBack) {
  // The set-up program is not run here, so the root is empty. run still expects exit code 0, so
  // the client has to report the failure in its start line.
  const auto out = run(quote(dir_ + "/bin/refs_canon_client"));
  const std::string start = one(out, "start");
  EXPECT_NE(start, "65,0");
  // After a failed start the client must not go on to print canon figures.
  EXPECT_EQ(out.count("books"), 0u);
}

}  // namespace
