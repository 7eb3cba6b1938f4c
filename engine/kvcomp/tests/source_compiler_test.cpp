// The source compiler over hand-written sources: the fixtures in fixtures/source/ compile into
// whole works whose logs and renders are compared with goldens/source/; focused tests pin the
// line syntax, the loop and the directives that the goldens show only in passing. To write the
// goldens anew (and review them in the diff):
//   VELDARO_UPDATE_GOLDENS=1 build/tests/source_compiler_tests
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "source_compiler_env.h"
#include "kvutil/filepointer.h"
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
// logger) and the render are the goldens. A fixture of refusals makes no work: the earlier one
// stays as it was.
class Fixtures : public SourceCompiler, public ::testing::WithParamInterface<const char*> {};

TEST_P(Fixtures, CompileOpenAndRenderToGoldens) {
  copy_fixtures();
  const std::string name = GetParam();
  const bool refused = name == "checks" || name == "refusals";
  const std::string earlier = "the earlier " + name;
  f.write(name + ".KDR", earlier);
  const TUEC result = f.compile(name);
  expect_golden(name + ".log", f.log());
  if (refused) {
    EXPECT_EQ(FACILITY_SOURCE_COMPILER, result.Facility) << name;
    EXPECT_EQ(SC_ERRORS_REPORTED, result.Code) << name;
    EXPECT_EQ(earlier, read(f.path(name + ".KDR"))) << name;
  } else {
    EXPECT_EQ(0u, result.Code) << name << "\n" << f.log();
    EXPECT_EQ(std::string::npos, f.log().find("error|")) << name;
    expect_golden(name + ".render.jsonl", f.render(name));
  }
}

INSTANTIATE_TEST_SUITE_P(Works, Fixtures,
                         ::testing::Values("dictionary", "commentary", "lexicon", "topics", "footnotes",
                                           "outline", "treasury", "englishmans", "directives", "checks",
                                           "refusals"));

// Every refusal of the checks after a file, and of the blocks left open, shows in a fixture's log.
TEST(SourceFixtures, ShowEveryRefusalOfTheChecksInALog) {
  std::string logs;
  for (const auto& entry : fs::directory_iterator(golden_path("engine/kvcomp/tests/goldens/source")))
    if (entry.path().extension() == ".log") logs += read(entry.path().string());
  for (const char* headline :
       {"BEGIN_HYPERTEXT encountered without a END_HYPERTEXT", "BEGIN_CELL encountered without a END_CELL",
        "BEGIN_AUTOTAG_DISABLE encountered without a END_AUTOTAG_DISABLE",
        "BEGIN_POPUP_LIST encountered without a END_POPUP_LIST", "The following commentary tags are unmatched:",
        "The following topic tags are unmatched:", "The following bitmaps are unqualified and undefined:\n<src>/refusals.KTX:44: <BITMAP: ",
        "The following outline embeddings have incorrect paths:\n<src>/refusals.KTX:44: <OUTLINE:\\",
        "The following photos are unqualified and undefined:\n<src>/refusals.KTX:44: <PHOTO: ",
        "The following locations were unconfirmed:\n<src>/refusals.KTX:45: <LOCATION: ",
        "The following are qualified topic references that are not defined:\n<src>/checks.KTX:11: <TOPIC: ",
        "The following are unqualified topic references that are not defined:\n<src>/refusals.KTX:45: <TOPIC: ",
        "is either unknown or defined with no matching directive(s) of Unknown.  Reference Work may not appear as anticipated",
        "is either unknown or defined with no matching directive(s) of BEGIN_MAP_DEFINITION & BEGIN_MAP_LEGEND.",
        "The following links have no matching targets:\n<src>/refusals.KTX:45: <LINK: ",
        "The following page references have no matching pages:\n<src>/refusals.KTX:46: <GOTO_PAGE: "})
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
  // Every body keeps its line ends, a line of blanks too.
  EXPECT_EQ(std::string("say 1\n  \nsay 2\n\0", 16), f.record("w", SECTION_MACRO_SOURCE, 0));
  EXPECT_EQ(std::string("line 1\nline 2\n\0", 15), f.record("w", SECTION_SCRIPT_SOURCE, 0));
  EXPECT_EQ(std::string("<p>\n\0", 5), f.record("w", SECTION_HTML, 0));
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
  EXPECT_EQ(SC_ERRORS_REPORTED, f.compile("w", options).Code);
  EXPECT_NE(std::string::npos, f.log().find("error|<src>/sub/loop.KTX:2: Refused a file that includes itself: ../w.KTX\n"
                                            "error|<src>/sub/loop.KTX:3: Refused a file that includes itself: loop.KTX\n"))
      << f.log();
}

// A chain of includes deeper than the limit is refused at the line that would go deeper, with
// its file and line; the compile fails instead of taking memory level by level.
TEST_F(SourceCompiler, AnIncludeChainDeeperThanTheLimitIsRefused) {
  f.write("w.KTX", "#BEGIN_DICTIONARY_DEFINITION: A\n#INCLUDE: d1.KTX\n");
  for (int i = 1; i <= 40; ++i)
    f.write("d" + std::to_string(i) + ".KTX", "level\n#INCLUDE: d" + std::to_string(i + 1) + ".KTX\n");
  EXPECT_EQ(SC_ERRORS_REPORTED, f.compile("w").Code);
  EXPECT_NE(std::string::npos,
            f.log().find("error|<src>/d31.KTX:2: Refused an INCLUDE nested more than 32 files deep: d32.KTX\n"))
      << f.log();
  EXPECT_EQ(std::string::npos, f.log().find("d33.KTX")) << f.log();
}

// Files are found without regard to case; the messages name them as the disk spells them.
TEST_F(SourceCompiler, MessagesNameFilesAsTheDiskSpellsThem) {
  f.write("notes.ktx", "#BEGIN_DICTIONARY_DEFINITION: A\n#BOGUS_ONE\n#INCLUDE: Sub/Part.KTX\n");
  f.write("sub/part.ktx", "#BOGUS_TWO\n");
  EXPECT_EQ(SC_ERRORS_REPORTED, f.compile("notes").Code);
  EXPECT_NE(std::string::npos, f.log().find("error|<src>/notes.ktx:2: Unknown directive: BOGUS_ONE\n")) << f.log();
  EXPECT_NE(std::string::npos, f.log().find("error|<src>/sub/part.ktx:1: Unknown directive: BOGUS_TWO\n")) << f.log();
  EXPECT_EQ(std::string::npos, f.log().find(".KTX")) << f.log();
}

// Inside the program the engine has given the whole file space of the static-works accounts to
// the installed works; a source, the files it includes and the pictures it names are none of
// them, and the compile reads them all the same.
TEST_F(SourceCompiler, CompilesWhenTheStaticWorksHaveTakenTheirWholeFileSpace) {
  f.write("w.KTX", "#SET_BITMAP: Seal, seal.bmp\n#BEGIN_DICTIONARY_DEFINITION: A\nfirst\n#INCLUDE: part.KTX\n");
  f.write("part.KTX", "included\n");
  f.write("seal.bmp", "BM seal picture");
  TUEC result{};
  {
    struct Tspent_static_space {
      Tspent_static_space() {
        Set_File_Space(Mapped_Static_Size, 0);
        Set_File_Space(Local_Static_Size, 0);
      }
      ~Tspent_static_space() {
        Set_File_Space(Mapped_Static_Size, INT32_MAX);
        Set_File_Space(Local_Static_Size, INT32_MAX);
      }
    } spent;
    result = f.compile("w");
  }
  EXPECT_EQ(0u, result.Code) << f.log();
  EXPECT_EQ(std::string::npos, f.log().find("error|")) << f.log();
  EXPECT_EQ("first included ", texts(f, "w"));
  EXPECT_EQ("BM seal picture", f.record("w", SECTION_BITMAPS, 0));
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
    EXPECT_EQ(c.allow ? 0u : SC_ERRORS_REPORTED, f.compile("sub/w", options).Code);
    EXPECT_EQ(!c.allow, f.log().find("error|<src>/sub/w.KTX:2: Refused a file outside the source folder: ../outside.KTX\n") !=
                            std::string::npos)
        << f.log();
    EXPECT_EQ(c.allow, f.log().find("Refused") == std::string::npos) << f.log();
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

// Compiles w.KTX over an earlier work; whether the earlier work was left byte for byte.
bool earlier_work_kept(Tsource_fixture& f, TUEC& result, Tsource_compile_options options = {}) {
  const std::string earlier = "the earlier work";
  f.write("w.KDR", earlier);
  f.status.lines.clear();
  f.env.logger.lines.clear();
  result = f.compile("w", options);
  return read(f.path("w.KDR")) == earlier;
}

// What the compiler refuses or warns about, each named by its file and line, on the status display
// and in the log. A refusal fails the compile and leaves the earlier work byte for byte; a warning
// lets the work be made.
TEST_F(SourceCompiler, RefusalsAndWarningsNameTheirFileAndLine) {
  const std::string entry = "#BEGIN_DICTIONARY_DEFINITION: A\n";
  const struct {
    const char* label;
    std::string source;
    bool refused;
    std::string line;
  } cases[] = {
      {"unknown directive", entry + "text\n#BOGUS: x\n", true, "error|<src>/w.KTX:3: Unknown directive: BOGUS"},
      {"a tag's error in the log", entry + "<NOPE>\n", true, "log|2|<src>/w.KTX:2: Unknown embedded object: NOPE"},
      {"negative footnote number", "#DEFINE_FOOTNOTE: -3\nNote.\n", true, "error|<src>/w.KTX:1: Invalid footnote index: -3"},
      {"negative footnote tag", entry + "Word<FOOTNOTE:-2>.\n", true,
       "error|<src>/w.KTX:2: Facility: 24 and Code: 18 on line: Word<FOOTNOTE:-2>."},
      {"tag open at the end of a line", entry + "Some <TT:Bold\nmore\n", false,
       "warning|<src>/w.KTX:2: The tag is not closed before the end of the line: <TT:Bold"},
      {"tag open at the end of the file", entry + "text\nlast <TT:Bold", false,
       "warning|<src>/w.KTX:3: The tag is not closed before the end of the line: <TT:Bold"},
      {"escape sequence in a short name", "#SET_SHORT_NAME: A\x1b[31mB\n", true,
       "error|<src>/w.KTX:1: Refused a control character in the parameter of SET_SHORT_NAME: A\\x1B[31mB"},
      {"control byte in a full name", "#SET_FULL_NAME: Bell\x07\n", true,
       "error|<src>/w.KTX:1: Refused a control character in the parameter of SET_FULL_NAME: Bell\\x07"},
      {"escape sequence in a key", "#BEGIN_DICTIONARY_DEFINITION: A\x1b]0;title\x07\nText.\n", true,
       "error|<src>/w.KTX:1: Refused a control character in the parameter of BEGIN_DICTIONARY_DEFINITION: "
       "A\\x1B]0;title\\x07"},
      {"TAB in a key", "#BEGIN_DICTIONARY_DEFINITION: A\tB\nText.\n", true,
       "error|<src>/w.KTX:1: Refused a control character in the parameter of BEGIN_DICTIONARY_DEFINITION: A\\x09B"},
      {"path in a short name", "#SET_SHORT_NAME: ../..\n", true, "error|<src>/w.KTX:1: Refused a short name that holds a path: ../.."},
      {"byte that Windows-1252 does not define", entry + "bad \x81 byte\n", true,
       "error|<src>/w.KTX:2: The line holds the byte \\x81, which Windows-1252 does not define"},
      {"NUL in text", entry + std::string("before\0after\n", 13), true, "error|<src>/w.KTX:2: The line holds a NUL byte"},
      {"unterminated macro block", entry + "Text.\n#BEGIN_MACRO: M\nsay 1\n", false,
       "warning|<src>/w.KTX:3: BEGIN_MACRO M is not ended by a directive line: it runs to the end of the file"},
      {"an included file's own line", entry + "Text.\n#INCLUDE: sub/part.KTX\n", true,
       "error|<src>/sub/part.KTX:2: Unknown directive: WRONG"},
      {"a missing included file", entry + "Text.\n#INCLUDE: nowhere.KTX\n", true, "error|<src>/w.KTX:3: <src>/nowhere.KTX not found."},
      {"a block left open, at the line that opened it", entry + "<BEGIN_CELL:1>cell\nmore\n", true,
       "error|<src>/w.KTX:2: BEGIN_CELL encountered without a END_CELL"},
      {"a check's findings, each at its line", entry + "<LINK:Nowhere>\nText.\n<LINK:Elsewhere>\n", true,
       "error|<src>/w.KTX:4: The following links have no matching targets:\n<src>/w.KTX:2: <LINK: Nowhere>\n"
       "<src>/w.KTX:4: <LINK: Elsewhere>"},
  };
  f.write("sub/part.KTX", "Text.\n#WRONG\n");
  for (const auto& c : cases) {
    f.write("w.KTX", c.source);
    TUEC result;
    const bool kept = earlier_work_kept(f, result);
    EXPECT_NE(std::string::npos, f.log().find(c.line + "\n")) << c.label << "\n" << f.log();
    if (c.refused) {
      EXPECT_EQ(FACILITY_SOURCE_COMPILER, result.Facility) << c.label;
      EXPECT_EQ(SC_ERRORS_REPORTED, result.Code) << c.label;
      EXPECT_TRUE(kept) << c.label;
    } else {
      EXPECT_EQ(0u, result.Code) << c.label << "\n" << f.log();
      EXPECT_FALSE(kept) << c.label;
      EXPECT_EQ(std::string::npos, f.log().find("error|")) << c.label << "\n" << f.log();
    }
  }
}

// Files the source names are resolved before they are read: a link that leads out of the source
// folder (to a file or a folder), a loop of links, a FIFO and a device are refused for every
// directive that reads a file; a link that stays inside is followed. Files outside are read only
// when the compile allows them, and never anything but a regular file.
TEST_F(SourceCompiler, FilesNamedByTheSourceAreResolvedBeforeTheyAreRead) {
  const std::string outside = f.env.path("outside");
  fs::create_directories(outside);
  std::ofstream(outside + "/secret.KTX") << "outside text\n";
  std::ofstream(outside + "/secret.bmp") << "BM outside";
  f.write("parts/inner.KTX", "inner text\n");
  fs::create_symlink(outside + "/secret.KTX", f.path("file_link.KTX"));
  fs::create_symlink(outside + "/secret.bmp", f.path("file_link.bmp"));
  fs::create_directory_symlink(outside, f.path("folder_link"));
  fs::create_symlink(f.path("loop_b"), f.path("loop_a"));
  fs::create_symlink(f.path("loop_a"), f.path("loop_b"));
  fs::create_symlink("/dev/zero", f.path("zero.KTX"));
  fs::create_symlink("parts/inner.KTX", f.path("inside_link.KTX"));
  ASSERT_EQ(0, ::mkfifo(f.path("fifo.KTX").c_str(), 0600));
  const std::string outside_refused = "Refused a file outside the source folder: ";
  const std::string loop_refused = "Refused a file whose name cannot be resolved (a loop of links): ";
  const std::string irregular = "Refused a file that is not a regular file: ";
  const struct {
    std::string directive;
    bool allow;
    std::string refusal;  // "" when the compile succeeds
    std::string text;
  } cases[] = {
      {"#INCLUDE: file_link.KTX", false, outside_refused + "file_link.KTX", ""},
      {"#INCLUDE: folder_link/secret.KTX", false, outside_refused + "folder_link/secret.KTX", ""},
      {"#INCLUDE: loop_a", false, loop_refused + "loop_a", ""},
      {"#INCLUDE: fifo.KTX", false, irregular + "fifo.KTX", ""},
      {"#INCLUDE: zero.KTX", false, irregular + "zero.KTX", ""},
      {"#INCLUDE: /dev/zero", false, outside_refused + "/dev/zero", ""},
      {"#INCLUDE: /dev/zero", true, irregular + "/dev/zero", ""},
      {"#INCLUDE: fifo.KTX", true, irregular + "fifo.KTX", ""},
      {"#INCLUDE: parts", false, irregular + "parts", ""},
      {"#SET_BITMAP: B, file_link.bmp", false, outside_refused + "file_link.bmp", ""},
      {"#SET_BITMAP: B, loop_a", false, loop_refused + "loop_a", ""},
      {"#DEFINE_SONG: S, folder_link/secret.bmp", false, outside_refused + "folder_link/secret.bmp", ""},
      {"#DEFINE_SONG: S, zero.KTX", false, irregular + "zero.KTX", ""},
      {"#DEFINE_MEDIA: M, fifo.KTX", false, irregular + "fifo.KTX", ""},
      {"#DEFINE_MEDIA: M, file_link.bmp", false, outside_refused + "file_link.bmp", ""},
      {"#INCLUDE: inside_link.KTX", false, "", "Text.inner text "},
      {"#INCLUDE: file_link.KTX", true, "", "Text.outside text "},
      {"#SET_BITMAP: B, file_link.bmp", true, "", "Text."},
  };
  for (const auto& c : cases) {
    const std::string label = c.directive + (c.allow ? " (outside allowed)" : "");
    f.write("w.KTX", "#BEGIN_DICTIONARY_DEFINITION: A\nText.\n" + c.directive + "\n");
    Tsource_compile_options options;
    options.allow_outside_paths = c.allow;
    TUEC result;
    const bool kept = earlier_work_kept(f, result, options);
    if (c.refusal.empty()) {
      EXPECT_EQ(0u, result.Code) << label << "\n" << f.log();
      EXPECT_EQ(c.text, texts(f, "w")) << label;
    } else {
      EXPECT_NE(std::string::npos, f.log().find("error|<src>/w.KTX:3: " + c.refusal + "\n")) << label << "\n" << f.log();
      EXPECT_EQ(SC_ERRORS_REPORTED, result.Code) << label;
      EXPECT_TRUE(kept) << label;
      EXPECT_EQ(std::string::npos, f.log().find("outside text")) << label;
    }
  }
}

// A link to a target and a page reference to a page in the last key of a file: the checks after
// the file see them, in the main file and in an included file (the text compiler keeps a key's
// tables until the key ends).
TEST_F(SourceCompiler, TargetsAndPagesInAFilesLastKeyAreSeenByItsChecks) {
  const std::string links = "#BEGIN_DICTIONARY_DEFINITION: A\nSee <LINK:End> and <GOTO_PAGE:Last>.\n";
  const std::string targets = "#BEGIN_DICTIONARY_DEFINITION: B\n<PAGE:Last>Here <TARGET:End> it ends.\n";
  const struct {
    const char* label;
    std::string main, part;
  } cases[] = {
      {"main file", links + targets, ""},
      {"included file", links + "#INCLUDE: part.KTX\n", targets},
      {"target and link in the included file's last key", "#BEGIN_DICTIONARY_DEFINITION: A\nText.\n#INCLUDE: part.KTX\n",
       "#BEGIN_DICTIONARY_DEFINITION: B\n<PAGE:Last><TARGET:End>See <LINK:End> and <GOTO_PAGE:Last>.\n"},
  };
  for (const auto& c : cases) {
    f.write("w.KTX", c.main);
    f.write("part.KTX", c.part);
    f.status.lines.clear();
    EXPECT_EQ(0u, f.compile("w").Code) << c.label << "\n" << f.log();
    EXPECT_EQ(std::string::npos, f.log().find("error|")) << c.label << "\n" << f.log();
    // One target and one page, each placed in the key of B (the dictionary's second entry).
    const std::string target = f.record("w", SECTION_GENERAL_DATA, 51);
    const std::string page = f.record("w", SECTION_GENERAL_DATA, 52);
    ASSERT_EQ(12u, target.size()) << c.label;
    ASSERT_EQ(12u, page.size()) << c.label;
    EXPECT_EQ(std::string("\7\0\0\0", 4), target.substr(0, 4)) << c.label;
    EXPECT_EQ(target.substr(0, 8), page.substr(0, 8)) << c.label;
  }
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
               {"C:Dict", "C:Dict.KDR"},
               {"/x/my.works/dict", "/x/my.works/dict.KDR"},
               {"/x/my.works/dict.ktx", "/x/my.works/dict.KDR"}};
  for (const auto& c : cases) EXPECT_EQ(c.result, Tsource_compiler::ChangeFileExt(c.name, ".KDR")) << c.name;
  EXPECT_EQ(0u, Tsource_compiler::_last_delimiter(".:", "name"));
  EXPECT_EQ(2u, Tsource_compiler::_last_delimiter(".:", "C:name"));
}

}  // namespace
}  // namespace source_compiler_test
