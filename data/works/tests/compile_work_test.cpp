// compile_work given several works compiles them at once and puts them in place only when every
// one compiled: a failure of any leaves all the earlier works as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/own_programs.h"
#include "platform/test_support.h"

namespace works {
namespace {

std::string read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string notes(const std::string& name, const std::string& text) {
  return "#SET_SHORT_NAME: " + name + "\n#SET_FULL_NAME: " + name + " notes\n#BEGIN_VERSE_COMMENTARY: Gen 1:1\n" + text + "\n";
}

class Compile_work : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::run_program({platform::own_program("bin/vldr_setup")}).exit_code, 0);
  }
  platform::ProgramRun compile(const std::vector<std::string>& bases) {
    std::vector<std::string> command{platform::own_program("bin/compile_work")};
    for (const std::string& base : bases) command.push_back(root_.path() + "/" + base);
    return platform::run_program(command);
  }
  std::string render(const std::string& base) {
    const platform::ProgramRun r = platform::run_program(
        {platform::own_program("tests/engine_probe"), "render", root_.path() + "/" + base + ".KDR", "Gen 1:1", "--plain"});
    EXPECT_EQ(r.exit_code, 0) << base << ": " << r.err;
    return r.out;
  }
  platform::TempRoot root_;
};

TEST_F(Compile_work, AFailureOfOneWorkLeavesEveryEarlierWorkInPlace) {
  // The bad work named first, between and last: the others have compiled or are compiling when it fails.
  const std::vector<std::vector<std::string>> orders = {{"Bad", "One", "Two"}, {"One", "Bad", "Two"}, {"One", "Two", "Bad"}};
  for (const auto& order : orders) {
    for (const char* name : {"One", "Two", "Bad"})
      std::ofstream(root_.path() + "/" + name + ".KDR") << "the earlier " << name;
    std::ofstream(root_.path() + "/One.KTX") << notes("One", "First.");
    std::ofstream(root_.path() + "/Two.KTX") << notes("Two", "Second.");
    std::ofstream(root_.path() + "/Bad.KTX") << "#SET_SHORT_NAME: Bad\n#BEGIN_VERSE_COMMENTARY: Nowhere 99:99\nText.\n";
    const platform::ProgramRun r = compile(order);
    const std::string label = order[0] + " " + order[1] + " " + order[2];
    EXPECT_EQ(r.exit_code, 3) << label << ": " << r.out << r.err;
    EXPECT_NE(r.err.find("compile_work: " + root_.path() + "/Bad.KTX does not compile"), std::string::npos) << label << ": " << r.err;
    for (const char* name : {"One", "Two", "Bad"})
      EXPECT_EQ(read_all(root_.path() + "/" + name + ".KDR"), std::string("the earlier ") + name) << label;
    for (const auto& entry : std::filesystem::directory_iterator(root_.path()))
      EXPECT_EQ(entry.path().string().find(".compiling"), std::string::npos) << label << ": " << entry.path();
  }
}

TEST_F(Compile_work, CompilesEveryWorkItIsGivenAndReplacesTheEarlierOnes) {
  for (const char* name : {"One", "Two"}) std::ofstream(root_.path() + "/" + name + ".KDR") << "the earlier " << name;
  std::ofstream(root_.path() + "/One.KTX") << notes("One", "First.");
  std::ofstream(root_.path() + "/Two.KTX") << notes("Two", "Second.");
  const platform::ProgramRun r = compile({"One", "Two"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(render("One"), "Genesis 1:1\tFirst.\n");
  EXPECT_EQ(render("Two"), "Genesis 1:1\tSecond.\n");
  for (const auto& entry : std::filesystem::directory_iterator(root_.path()))
    EXPECT_EQ(entry.path().string().find(".compiling"), std::string::npos) << entry.path();
}

// A Bible whose verse file has empty lines before, between and after a verse's lines, and a verse
// of empty lines only: each verse renders as its words (plain, and as the render's JSON lines,
// each text run one "add_text" line), and the verse without text names no text.
TEST_F(Compile_work, VersesWithEmptyLinesRenderAsTheirWords) {
  const struct {
    const char* verse;
    std::string lines;
    std::string plain;  // engine_probe's plain line; "" for a verse without text
    std::vector<std::string> runs;
  } verses[] = {
      {"Gen 1:1", "\nIn the beginning.", "In the beginning.", {"In the beginning."}},
      {"Gen 1:2", "\n\n\r\n\nAnd the earth.", "And the earth.", {"And the earth."}},
      {"Gen 1:3", "\n\n", "", {}},
      {"Gen 1:4", "And God saw.\n\n\n", "And God saw.", {"And God saw."}},
      {"Gen 1:5", "\nOne\n\n\nTwo\n\n", "One Two", {"One ", "Two "}},
  };
  std::ofstream(root_.path() + "/Bible.KTX") << "#SET_SHORT_NAME: BIB\n#SET_FULL_NAME: A Bible\n";
  std::ofstream verse_file(root_.path() + "/Bible.verses", std::ios::binary);
  for (const auto& v : verses) verse_file << "$$$" << v.verse << "\n" << v.lines << "\n";
  verse_file.close();
  const platform::ProgramRun compiled = compile({"Bible"});
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  const std::string work = root_.path() + "/Bible.KDR";
  const std::string probe = platform::own_program("tests/engine_probe");
  std::string chapter;
  for (const auto& v : verses) {
    const platform::ProgramRun plain = platform::run_program({probe, "render", work, v.verse, "--plain"});
    const platform::ProgramRun json = platform::run_program({probe, "render", work, v.verse, "--json"});
    if (v.plain.empty()) {
      for (const auto& r : {plain, json}) {
        EXPECT_EQ(r.exit_code, 2) << v.verse;
        EXPECT_EQ(r.err, "engine_probe: " + work + " holds no text for \"" + v.verse + "\"\n") << v.verse;
      }
      continue;
    }
    const std::string line = "Genesis " + std::string(v.verse).substr(4) + "\t" + v.plain + "\n";
    EXPECT_EQ(plain.exit_code, 0) << v.verse << ": " << plain.err;
    EXPECT_EQ(plain.out, line);
    chapter += line;
    EXPECT_EQ(json.exit_code, 0) << v.verse << ": " << json.err;
    std::vector<std::string> runs;
    std::istringstream lines(json.out);
    const std::string add_text = R"({"op":"add_text","text":")";
    for (std::string l; std::getline(lines, l);)
      if (l.rfind(add_text, 0) == 0) runs.push_back(l.substr(add_text.size(), l.size() - add_text.size() - 2));
    EXPECT_EQ(runs, v.runs) << v.verse;
  }
  const platform::ProgramRun whole = platform::run_program({probe, "render", work, "Gen 1"});
  EXPECT_EQ(whole.exit_code, 0) << whole.err;
  EXPECT_EQ(whole.out, chapter);
}

// A verse named twice in a verse file stops the compile before anything is written (the later
// text would otherwise replace the earlier one, or be refused as a key given again): the earlier
// work stays in place and the message names both lines.
TEST_F(Compile_work, AVerseGivenTwiceLeavesTheEarlierWork) {
  std::ofstream(root_.path() + "/Bible.KDR") << "the earlier Bible";
  std::ofstream(root_.path() + "/Bible.KTX") << "#SET_SHORT_NAME: BIB\n#SET_FULL_NAME: A Bible\n";
  std::ofstream(root_.path() + "/Bible.verses") << "$$$Gen 1:1\nFirst.\n$$$Gen 1:2\nSecond.\n$$$Gen 1:1\nAgain.\n";
  const platform::ProgramRun r = compile({"Bible"});
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  EXPECT_NE(r.err.find("Bible.verses:5: \"Gen 1:1\" is given again (first at line 1)"), std::string::npos) << r.err;
  EXPECT_EQ(read_all(root_.path() + "/Bible.KDR"), "the earlier Bible");
}

// A verse that does not compile, first or after others, fails the compile with the verse's name
// and leaves the earlier work in place.
TEST_F(Compile_work, AVerseThatDoesNotCompileLeavesTheEarlierWork) {
  for (const std::string& verses : {std::string("$$$Gen 1:1\n<BOGUS_TAG>\n$$$Gen 1:2\nSecond.\n"),
                                    std::string("$$$Gen 1:1\nFirst.\n$$$Gen 1:2\nSecond <BOGUS_TAG>\n")}) {
    std::ofstream(root_.path() + "/Bible.KDR") << "the earlier Bible";
    std::ofstream(root_.path() + "/Bible.KTX") << "#SET_SHORT_NAME: BIB\n#SET_FULL_NAME: A Bible\n";
    std::ofstream(root_.path() + "/Bible.verses") << verses;
    const platform::ProgramRun r = compile({"Bible"});
    EXPECT_EQ(r.exit_code, 3) << verses << r.err;
    const std::string verse = verses.find("First") == std::string::npos ? "Gen 1:1" : "Gen 1:2";
    EXPECT_NE(r.err.find("compile_work: " + verse + ": the verse does not compile (error 24,1)"), std::string::npos)
        << r.err;
    EXPECT_EQ(read_all(root_.path() + "/Bible.KDR"), "the earlier Bible");
  }
}

}  // namespace
}  // namespace works
