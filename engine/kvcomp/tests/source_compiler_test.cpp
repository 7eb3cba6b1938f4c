// The source compiler over hand-written sources: the fixtures in fixtures/source/ compile into
// whole works whose logs and renders are compared with goldens/source/; focused tests pin the
// line syntax, the loop and the directives that the goldens show only in passing. To write the
// goldens anew (and review them in the diff):
//   VELDARO_UPDATE_GOLDENS=1 build/tests/source_compiler_tests
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "source_compiler_env.h"
#include "testsupport/goldens.h"

namespace source_compiler_test {
namespace {

namespace fs = std::filesystem;

std::string fixtures() { return golden_path("engine/kvcomp/tests/fixtures/source"); }

std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void expect_golden(const std::string& relative, const std::string& text) {
  bool written = false;
  const std::string difference = golden_difference("engine/kvcomp/tests/goldens/source/" + relative, text, written);
  EXPECT_EQ("", difference) << relative;
}

class SourceCompiler : public ::testing::Test {
 protected:
  // Copies the fixture folder into the source folder, with the small files the sources name.
  void copy_fixtures() {
    fs::copy(fixtures(), f.folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    f.write("seal.bmp", "BM seal picture");
    f.write("hymn.mid", "MThd hymn");
    f.write("sermon.wav", "RIFF sermon");
    f.write("parts/sibling.bmp", "BM sibling picture");
  }
  Tsource_fixture f;
};

// Each fixture compiles into a work that opens and renders; the compile log (status display and
// logger) and the render are the goldens.
class Fixtures : public SourceCompiler, public ::testing::WithParamInterface<const char*> {};

TEST_P(Fixtures, CompileOpenAndRenderToGoldens) {
  copy_fixtures();
  const std::string name = GetParam();
  f.compile(name);
  expect_golden(name + ".log", f.log());
  expect_golden(name + ".render.jsonl", f.render(name));
}

INSTANTIATE_TEST_SUITE_P(Works, Fixtures,
                         ::testing::Values("dictionary", "commentary", "lexicon", "topics", "footnotes",
                                           "outline", "treasury", "englishmans", "directives"));

// Every registered directive name is used by at least one fixture line.
TEST(SourceFixtures, ReachEveryDirectiveOfTheTable) {
  std::set<std::string> used;
  for (const auto& entry : fs::recursive_directory_iterator(fixtures())) {
    if (entry.path().extension() != ".KTX") continue;
    std::istringstream lines(read(entry.path().string()));
    char directive = '#';
    for (std::string line; std::getline(lines, line);) {
      const size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos || line[first] != directive || (line.size() > first + 1 && line[first + 1] == directive)) continue;
      std::string name = line.substr(first + 1, line.find(':', first) == std::string::npos ? std::string::npos : line.find(':', first) - first - 1);
      name.erase(name.find_last_not_of(' ') + 1);
      for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
      used.insert(name);
      if (name == "SET_DELIMITERS") {
        const size_t colon = line.find(':');
        std::string parameter = colon == std::string::npos ? "" : line.substr(colon + 1);
        parameter.erase(0, parameter.find_first_not_of(' '));
        directive = parameter.empty() ? '#' : parameter[0];
      }
    }
  }
  std::vector<std::string> missing;
  for (uint32_t id = 0; id < DIRECTIVE_COUNT; ++id)
    if (std::string(directive_name(id)) != "*" && !used.count(directive_name(id))) missing.push_back(directive_name(id));
  EXPECT_EQ(std::vector<std::string>{}, missing);
}

}  // namespace
}  // namespace source_compiler_test
