// compile_work given several works compiles them at once and puts them in place only when every
// one compiled: a failure of any leaves all the earlier works as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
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
    ASSERT_EQ(platform::run_program({platform::build_dir() + "/bin/vldr_setup"}).exit_code, 0);
  }
  platform::ProgramRun compile(const std::vector<std::string>& bases) {
    std::vector<std::string> command{platform::build_dir() + "/bin/compile_work"};
    for (const std::string& base : bases) command.push_back(root_.path() + "/" + base);
    return platform::run_program(command);
  }
  std::string render(const std::string& base) {
    const platform::ProgramRun r = platform::run_program(
        {platform::build_dir() + "/tests/engine_probe", "render", root_.path() + "/" + base + ".KDR", "Gen 1:1", "--plain"});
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

}  // namespace
}  // namespace works
