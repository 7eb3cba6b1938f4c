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
#include "section_ids/section_ids.h"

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
                                           "outline", "treasury", "englishmans", "directives", "checks"));

// Every refusal of the checks after a file, and of the blocks left open, shows in a fixture's log.
TEST(SourceFixtures, ShowEveryRefusalOfTheChecksInALog) {
  std::string logs;
  for (const auto& entry : fs::directory_iterator(golden_path("engine/kvcomp/tests/goldens/source")))
    if (entry.path().extension() == ".log") logs += read(entry.path().string());
  for (const char* headline :
       {"BEGIN_HYPERTEXT encountered without a END_HYPERTEXT", "BEGIN_CELL encountered without a END_CELL",
        "BEGIN_AUTOTAG_DISABLE encountered without a END_AUTOTAG_DISABLE",
        "BEGIN_POPUP_LIST encountered without a END_POPUP_LIST", "The following commentary tags are unmatched:",
        "The following topic tags are unmatched:", "The following bitmaps are unqualified and undefined:\n<BITMAP: ",
        "The following outline embeddings have incorrect paths:\n<OUTLINE:\\",
        "The following photos are unqualified and undefined:\n<PHOTO: ",
        "The following locations were unconfirmed:\n<LOCATION: ",
        "The following are qualified topic references that are not defined:\n<TOPIC: ",
        "The following are unqualified topic references that are not defined:\n<TOPIC: ",
        "is either unknown or defined with no matching directive(s) of Unknown.  Reference Work may not appear as anticipated",
        "is either unknown or defined with no matching directive(s) of BEGIN_MAP_DEFINITION & BEGIN_MAP_LEGEND.",
        "The following links have no matching targets:\n<LINK: ",
        "The following page references have no matching pages:\n<GOTO_PAGE: "})
    EXPECT_NE(std::string::npos, logs.find(headline)) << headline;
}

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

// Text of a dictionary entry as the work renders it: the add_text runs joined.
std::string texts(Tsource_fixture& f, const std::string& name) {
  std::string out;
  std::istringstream lines(f.render(name));
  const std::regex text("\"op\":\"add_text\",\"text\":\"([^\"]*)\"");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.rfind("# ", 0) == 0) out += (out.empty() ? "" : "|");
    else if (std::regex_search(line, m, text)) out += m[1].str();
  }
  return out;
}

TEST_F(SourceCompiler, LineSyntaxIndentDoubledCharacterAndPlainText) {
  f.write("w.KTX",
          "  #SET_VERSION: 4.1\n#BEGIN_DICTIONARY_DEFINITION: A\r\n##1 first\nplain\n\n#rem\n#Rem: x\n");
  EXPECT_EQ(0u, f.compile("w").Code);
  EXPECT_EQ(std::string("\4\1\0", 3), f.record("w", SECTION_GENERAL_DATA, 32));
  EXPECT_EQ("#1 first plain ", texts(f, "w"));
  EXPECT_EQ(std::string::npos, f.log().find("error|")) << f.log();
}

TEST_F(SourceCompiler, BodiesEndAtADirectiveLineWhichIsProcessedNext) {
  f.write("w.KTX",
          "#BEGIN_MACRO: M\nsay 1\n  \nsay 2\n#BEGIN_DICTIONARY_DEFINITION: A\nafter macro\n"
          "#BEGIN_SCRIPT: S\nline 1\nline 2\n#BEGIN_DICTIONARY_DEFINITION: B\nafter script\n"
          "#BEGIN_HTML: H\n<p>\n##not text\n");
  EXPECT_EQ(0u, f.compile("w").Code);
  // Macro lines run together; script lines keep their line ends.
  EXPECT_EQ(std::string("say 1  say 2\0", 13), f.record("w", SECTION_MACRO_SOURCE, 0));
  EXPECT_EQ(std::string("line 1\nline 2\n\0", 15), f.record("w", SECTION_SCRIPT_SOURCE, 0));
  EXPECT_EQ(std::string("<p>\0", 4), f.record("w", SECTION_HTML, 0));
  // The line that ended each body opened its key; a doubled character ends a body too.
  EXPECT_EQ("after macro |after script ", texts(f, "w"));
}

TEST_F(SourceCompiler, EndInAnIncludedFileSkipsTheRestOfEveryIncludingFile) {
  f.write("w.KTX", "#BEGIN_DICTIONARY_DEFINITION: A\nbefore\n#INCLUDE: sub/part.KTX\nskipped\nskipped too\n");
  f.write("sub/part.KTX", "#INCLUDE: deeper.KTX\ninside\n#END\nnot this\n");
  f.write("sub/deeper.KTX", "deepest\n");
  EXPECT_EQ(0u, f.compile("w").Code);
  EXPECT_EQ("before deepest inside ", texts(f, "w"));
  // Every line is still read and counted: 5 + 4 + 1.
  EXPECT_EQ(10u, f.status.increments);
}

TEST_F(SourceCompiler, AFileThatIncludesItselfIsRefused) {
  f.write("w.KTX", "#BEGIN_DICTIONARY_DEFINITION: A\nmain\n#INCLUDE: sub/loop.KTX\n");
  f.write("sub/loop.KTX", "loop\n#INCLUDE: ../w.KTX\n#INCLUDE: loop.KTX\n");
  Tsource_compile_options options;
  options.allow_outside_paths = true;
  EXPECT_EQ(0u, f.compile("w", options).Code);
  EXPECT_EQ("main loop ", texts(f, "w"));
  EXPECT_NE(std::string::npos, f.log().find("error|Refused a file that includes itself: ../w.KTX\n"
                                            "error|Refused a file that includes itself: loop.KTX\n"))
      << f.log();
}

TEST_F(SourceCompiler, AFailedCompileLeavesTheEarlierWork) {
  f.write("w.KTX", "#BEGIN_DICTIONARY_DEFINITION: A\nfirst version\n");
  ASSERT_EQ(0u, f.compile("w").Code);
  const std::string before = read(f.path("w.KDR"));
  std::filesystem::remove(f.path("w.KTX"));
  EXPECT_NE(0u, f.compile("w").Code);
  EXPECT_EQ(before, read(f.path("w.KDR")));
  EXPECT_FALSE(std::filesystem::exists(f.path("w~new.KDR")));
  EXPECT_NE(std::string::npos, f.log().find("error|Unable to compile: <src>/w.KDR")) << f.log();
  EXPECT_EQ("first version ", texts(f, "w"));
}

TEST_F(SourceCompiler, FilesAreTakenFromTheSourceFolderUnlessAllowedOutside) {
  f.write("outside.KTX", "inside the outside file\n");
  f.write("sub/w.KTX", "#BEGIN_DICTIONARY_DEFINITION: A\n#INCLUDE: ../outside.KTX\n#INCLUDE: " + f.path("outside.KTX") + "\n");
  const struct {
    bool allow;
    std::string text;
  } cases[] = {{false, ""}, {true, "inside the outside file inside the outside file "}};
  for (const auto& c : cases) {
    f.status.lines.clear();
    Tsource_compile_options options;
    options.allow_outside_paths = c.allow;
    EXPECT_EQ(0u, f.compile("sub/w", options).Code);
    EXPECT_EQ(c.allow ? std::string::npos : f.log().find("Refused a file outside the source folder: ../outside.KTX"),
              f.log().find("Refused")) << f.log();
    EXPECT_EQ(c.text, texts(f, "sub/w")) << c.allow;
  }
}

TEST_F(SourceCompiler, MapScalesStoreMilesPerPixelTimes10000) {
  const struct {
    const char* parameter;
    uint32_t stored;
  } cases[] = {{"2.5", 25000}, {"2.5 KM", 15534}, {"1 FT", 2}, {"1 feet", 2}, {"3 M", 19}, {"0.12345 furlongs", 1234}};
  std::string source;
  for (const auto& c : cases) source += std::string("#SET_MAP_SCALE: Map, with comma, ") + c.parameter + "\n";
  f.write("w.KTX", source);
  EXPECT_EQ(0u, f.compile("w").Code);
  // One map, named by the text before the last comma: its record holds the last scale.
  const std::string record = f.record("w", SECTION_MAP_SCALE, 0);
  ASSERT_EQ(4u, record.size());
  EXPECT_EQ(1234u, uint32_t(uint8_t(record[0])) | uint32_t(uint8_t(record[1])) << 8);
  for (const auto& c : cases) {
    f.write("one.KTX", std::string("#SET_MAP_SCALE: Map, ") + c.parameter + "\n");
    f.compile("one");
    const std::string bytes = f.record("one", SECTION_MAP_SCALE, 0);
    ASSERT_EQ(4u, bytes.size()) << c.parameter;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[size_t(i)]);
    EXPECT_EQ(c.stored, value) << c.parameter;
  }
}

TEST_F(SourceCompiler, WorkLinksKeepTheOtherWordAndMarkerAccessComesAndGoes) {
  f.write("w.KTX",
          "#SET_INTERLINEAR_TARGET: WH\n#SET_INTERLINEAR_SOURCE: KJV\n#SET_INTERLINEAR_TARGET: NA\n"
          "#SET_INTERLINEAR_SOURCE\n#SET_PARSINGS: KJV\n#SET_MARKER_ACCESS: ON\n#SET_MARKER_ACCESS: OFF\n"
          "#SET_GROUP_NAME: Group\n");
  EXPECT_EQ(0u, f.compile("w").Code);
  // Names are numbered in the order met: WH 0, KJV 1, NA 2; an empty name changes nothing.
  EXPECT_EQ(std::string("\1\0\0\0\2\0\0\0", 8), f.record("w", SECTION_GENERAL_DATA, 10));
  EXPECT_EQ(std::string("\1\0\0\0", 4), f.record("w", SECTION_GENERAL_DATA, 50));
  EXPECT_EQ("", f.record("w", SECTION_GENERAL_DATA, 15));
  EXPECT_EQ(std::string("Group\0", 6), f.record("w", SECTION_GENERAL_DATA, 36));
}

TEST(SourceCompilerFlags, OnlyTheTwoLettersOnTurnAFlagOn) {
  const struct {
    const char* parameter;
    bool on;
  } cases[] = {{"on", true}, {"On", true}, {"oN", true}, {"ON", true}, {"O N", false},
               {"ON ", false}, {"YES", false}, {"", false}, {"off", false}};
  for (const auto& c : cases) EXPECT_EQ(c.on, Tsource_compiler::flag_of(c.parameter)) << c.parameter;
}

TEST(SourceCompilerNames, ChangeFileExtLooksForTheDotPastBackslashes) {
  const struct {
    const char* name;
    const char* result;
  } cases[] = {{"C:\\Works\\Dict", "C:\\Works\\Dict.KDR"},
               {"C:\\Works\\Dict.ktx", "C:\\Works\\Dict.KDR"},
               {"C:\\My.Works\\Dict", "C:\\My.KDR"},
               {"C:Dict", "C:Dict.KDR"}};
  for (const auto& c : cases) EXPECT_EQ(c.result, Tsource_compiler::ChangeFileExt(c.name, ".KDR")) << c.name;
  EXPECT_EQ(0u, Tsource_compiler::_last_delimiter(".:", "name"));
  EXPECT_EQ(2u, Tsource_compiler::_last_delimiter(".:", "C:name"));
}

}  // namespace
}  // namespace source_compiler_test
