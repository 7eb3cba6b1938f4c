// Hostile sources through both ways a work is compiled by another process: the compile_work
// program (what make-work.sh runs) and the engine's compile (engine_probe build compile, the call
// of the compiler front end). Each compile either succeeds, with a work whose render is what the
// fixed reference says, or refuses, naming the file and line of every error, and the earlier work
// stays byte for byte as it was.
//
// The sources are a table of hand-written cases (each refusal and warning, the links that lead out
// of the source folder, the last-key targets and pages, a dot in a folder name) and mutants of the
// shipped sources and of the compiler's fixture sources, made by a fixed-seed script
// (source_mutations.h). The reference of the mutants is goldens/hostile/mutants.txt: for each, the
// places of its errors or the digest of its work's render; write it anew with
//   VELDARO_UPDATE_GOLDENS=1 build/tests/hostile_source_tests
// A larger run takes VELDARO_HOSTILE_MUTANTS mutants of each source (the default is 4; the mutants
// past the reference's are held to the same rules, and the two compiles to each other):
//   VELDARO_HOSTILE_MUTANTS=40 build/tests/hostile_source_tests --gtest_filter='*Mutants*'
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/own_programs.h"
#include "platform/test_support.h"
#include "source_compiler_env.h"
#include "source_mutations.h"
#include "testsupport/goldens.h"

namespace source_compiler_test {
namespace {

namespace fs = std::filesystem;

std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const std::string& file, const std::string& text) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string digest(const std::string& text) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// What one compile did.
struct Toutcome {
  bool compiled = false;
  bool earlier_kept = false;
  // The texts of the errors and warnings it reported, without the program's prefix.
  std::vector<std::string> errors, warnings;
  std::string output;
};

// The programs, run over an installation of their own (vldr_setup), apart from the test's engine.
class Tprograms {
 public:
  Tprograms() : root(installation.path()) {
    const platform::ProgramRun setup = run({platform::own_program("bin/vldr_setup")});
    ready = setup.exit_code == 0;
    if (!ready) problem = setup.out + setup.err;
  }

  // Compiles base (a path without extension) with compile_work or the engine, over an earlier
  // work at base.KDR.
  Toutcome compile(bool engine, const std::string& base) {
    const std::string earlier = "the earlier work of " + base + "\n";
    write(base + ".KDR", earlier);
    const platform::ProgramRun r =
        engine ? run({platform::own_program("tests/engine_probe"), "build", "compile", base})
               : run({platform::own_program("bin/compile_work"), base});
    Toutcome o;
    o.compiled = r.exit_code == 0;
    o.earlier_kept = read(base + ".KDR") == earlier;
    o.output = r.out + r.err;
    std::istringstream lines(engine ? r.out : r.err);
    const std::string error = engine ? "error: " : "compile_work: error: ";
    const std::string warning = engine ? "warning: " : "compile_work: warning: ";
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(error, 0) == 0) o.errors.push_back(line.substr(error.size()));
      if (line.rfind(warning, 0) == 0) o.warnings.push_back(line.substr(warning.size()));
    }
    return o;
  }

  bool ready = false;
  std::string problem;

  platform::ProgramRun run(const std::vector<std::string>& argv) {
    const char* old = std::getenv("LARKMOOR_ROOT");
    const std::string kept = old ? old : "";
    ::setenv("LARKMOOR_ROOT", root.c_str(), 1);
    platform::ProgramRun r = platform::run_program(argv);
    if (old)
      ::setenv("LARKMOOR_ROOT", kept.c_str(), 1);
    else
      ::unsetenv("LARKMOOR_ROOT");
    return r;
  }


 private:
  platform::TempRoot installation;
  std::string root;
};

// An error's place: the source file and, for a line's error, the line ("dir/w.KTX:12: ...").
const std::regex kPlace(R"(^(.*\.KTX)(:[0-9]+)?: )");

// Every error but the closing "Unable to compile" names a file and a line; the places, with the
// case folder written "<case>/".
std::string error_places(const Toutcome& o, const std::string& folder, std::string& unplaced) {
  std::string places;
  for (const std::string& e : o.errors) {
    if (e.rfind("Unable to compile: ", 0) == 0) continue;
    std::smatch m;
    if (!std::regex_search(e, m, kPlace)) {
      unplaced += e + "\n";
      continue;
    }
    std::string place = m[1].str() + m[2].str();
    if (place.rfind(folder, 0) == 0) place = "<case>/" + place.substr(folder.size());
    places += (places.empty() ? "" : " ") + place;
  }
  return places;
}

class HostileSources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { programs = new Tprograms(); }
  static void TearDownTestSuite() {
    delete programs;
    programs = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(programs->ready) << programs->problem; }

  // A case folder inside the fixture's source folder, so that the fixture renders its works.
  std::string folder(const std::string& name) {
    const std::string path = f.path(name);
    fs::create_directories(path);
    return path;
  }

  Tsource_fixture f;
  static Tprograms* programs;
};

Tprograms* HostileSources::programs = nullptr;

struct Thand_case {
  const char* label;
  std::string source;
  // Another file of the case ("" for none).
  std::string other_name, other_text;
  // A refusal's text with its place as the case folder gives it ("w.KTX:3: ..."), or a warning
  // of a work that compiles; "" when the work compiles without a word.
  std::string refusal, warning;
  // Text the compiled work renders.
  std::string renders;
};

// The table of hand-written cases: every refusal and warning of the compiler, each through both
// programs; the earlier work stays when either refuses.
TEST_F(HostileSources, HandWrittenCasesAreRefusedWithTheirPlaceOrCompileWhole) {
  const std::string entry = "#BEGIN_DICTIONARY_DEFINITION: A\n";
  const std::string links = entry + "See <LINK:End> and <GOTO_PAGE:Last>.\n";
  const std::string targets = "#BEGIN_DICTIONARY_DEFINITION: B\n<PAGE:Last>Here <TARGET:End> it ends.\n";
  const Thand_case cases[] = {
      {"unknown directive", entry + "text\n#BOGUS: x\n", "", "", "w.KTX:3: Unknown directive: BOGUS", "", ""},
      {"unknown tag", entry + "<NOPE>\n", "", "", "w.KTX:2: Facility: 24 and Code: 1 on line: <NOPE>", "", ""},
      {"unterminated hypertext", entry + "<BEGIN_HYPERTEXT>open\nmore\n", "", "",
       "w.KTX:2: BEGIN_HYPERTEXT encountered without a END_HYPERTEXT", "", ""},
      {"negative footnote number", "#DEFINE_FOOTNOTE: -3\nNote.\n", "", "", "w.KTX:1: Invalid footnote index: -3", "", ""},
      {"negative footnote tag", entry + "Word<FOOTNOTE:-2>.\n", "", "", "w.KTX:2: Facility: 24 and Code: 18", "", ""},
      {"escape sequence in a short name", "#SET_SHORT_NAME: A\x1b[31mB\n", "", "",
       "w.KTX:1: Refused a control character in the parameter of SET_SHORT_NAME: A\\x1B[31mB", "", ""},
      {"escape sequence in a key", "#BEGIN_DICTIONARY_DEFINITION: A\x1b]0;t\x07\nText.\n", "", "",
       "w.KTX:1: Refused a control character in the parameter of BEGIN_DICTIONARY_DEFINITION: A\\x1B]0;t\\x07", "", ""},
      {"TAB in a full name", "#SET_FULL_NAME: A\tB\n", "", "",
       "w.KTX:1: Refused a control character in the parameter of SET_FULL_NAME: A\\x09B", "", ""},
      {"path in a short name", "#SET_SHORT_NAME: ../..\n", "", "", "w.KTX:1: Refused a short name that holds a path: ../..", "", ""},
      {"byte Windows-1252 does not define", entry + "bad \x9d byte\n", "", "",
       "w.KTX:2: The line holds the byte \\x9D, which Windows-1252 does not define", "", ""},
      {"NUL in text", entry + std::string("before\0after\n", 13), "", "", "w.KTX:2: The line holds a NUL byte", "", ""},
      {"an included file's line", entry + "Text.\n#INCLUDE: sub/part.KTX\n", "sub/part.KTX", "More.\n#WRONG\n",
       "sub/part.KTX:2: Unknown directive: WRONG", "", ""},
      {"tag open at the end of a line", entry + "Some <TT:Bold\nmore\n", "", "", "",
       "w.KTX:2: The tag is not closed before the end of the line: <TT:Bold", "more"},
      {"unterminated macro block", entry + "Text.\n#BEGIN_MACRO: M\nsay 1\n", "", "", "",
       "w.KTX:3: BEGIN_MACRO M is not ended by a directive line", "Text."},
      {"last key's target and page", links + targets, "", "", "", "", "it ends"},
      {"an included file's last key's target and page", links + "#INCLUDE: part.KTX\n", "part.KTX", targets, "", "",
       "it ends"},
      {"an empty source", "", "", "", "w.KTX: Facility: 0 and Code: 1006 opening file: ", "", ""},
  };
  int n = 0;
  for (const Thand_case& c : cases) {
    const std::string dir = folder("hand" + std::to_string(++n));
    write(dir + "/w.KTX", c.source);
    if (!c.other_name.empty()) write(dir + "/" + c.other_name, c.other_text);
    for (const bool engine : {false, true}) {
      const std::string label = std::string(c.label) + (engine ? " (engine)" : " (compile_work)");
      const Toutcome o = programs->compile(engine, dir + "/w");
      if (!c.refusal.empty()) {
        EXPECT_FALSE(o.compiled) << label << "\n" << o.output;
        EXPECT_TRUE(o.earlier_kept) << label;
        bool found = false;
        for (const std::string& e : o.errors) found = found || e == dir + "/" + c.refusal || e.rfind(dir + "/" + c.refusal, 0) == 0;
        EXPECT_TRUE(found) << label << "\n" << o.output;
      } else {
        ASSERT_TRUE(o.compiled) << label << "\n" << o.output;
        EXPECT_TRUE(o.errors.empty()) << label << "\n" << o.output;
        if (!c.warning.empty()) {
          bool found = false;
          for (const std::string& w : o.warnings) found = found || w.rfind(dir + "/" + c.warning, 0) == 0;
          EXPECT_TRUE(found) << label << "\n" << o.output;
        }
        EXPECT_NE(std::string::npos, f.render("hand" + std::to_string(n) + "/w").find(c.renders)) << label;
      }
    }
  }
}

// The links of a source folder: each file a directive names is resolved, and what lands outside
// the folder, a loop of links, a FIFO and a device are refused by both programs.
TEST_F(HostileSources, LinksOutOfTheSourceFolderAreRefusedByBothPrograms) {
  const std::string outside = folder("outside");
  write(outside + "/secret.KTX", "outside secret text\n");
  const std::string dir = folder("links");
  fs::create_symlink(outside + "/secret.KTX", dir + "/file_link.KTX");
  fs::create_directory_symlink(outside, dir + "/folder_link");
  fs::create_symlink(dir + "/loop_b", dir + "/loop_a");
  fs::create_symlink(dir + "/loop_a", dir + "/loop_b");
  fs::create_symlink("/dev/zero", dir + "/zero.bmp");
  ASSERT_EQ(0, ::mkfifo((dir + "/fifo.KTX").c_str(), 0600));
  const struct {
    const char* directive;
    const char* refusal;
  } cases[] = {
      {"#INCLUDE: file_link.KTX", "Refused a file outside the source folder: file_link.KTX"},
      {"#INCLUDE: folder_link/secret.KTX", "Refused a file outside the source folder: folder_link/secret.KTX"},
      {"#INCLUDE: loop_a", "Refused a file whose name cannot be resolved (a loop of links): loop_a"},
      {"#INCLUDE: fifo.KTX", "Refused a file that is not a regular file: fifo.KTX"},
      {"#SET_BITMAP: Z, zero.bmp", "Refused a file that is not a regular file: zero.bmp"},
      {"#DEFINE_SONG: S, /dev/zero", "Refused a file outside the source folder: /dev/zero"},
      {"#DEFINE_MEDIA: M, folder_link/secret.KTX", "Refused a file outside the source folder: folder_link/secret.KTX"},
  };
  for (const auto& c : cases) {
    write(dir + "/w.KTX", "#BEGIN_DICTIONARY_DEFINITION: A\nText.\n" + std::string(c.directive) + "\n");
    for (const bool engine : {false, true}) {
      const std::string label = std::string(c.directive) + (engine ? " (engine)" : " (compile_work)");
      const Toutcome o = programs->compile(engine, dir + "/w");
      EXPECT_FALSE(o.compiled) << label;
      EXPECT_TRUE(o.earlier_kept) << label;
      bool found = false;
      for (const std::string& e : o.errors) found = found || e == dir + "/w.KTX:3: " + c.refusal;
      EXPECT_TRUE(found) << label << "\n" << o.output;
      EXPECT_EQ(std::string::npos, o.output.find("outside secret text")) << label;
    }
  }
}

// A dot in a folder's name is no extension: compiling my.works/dict makes my.works/dict.KDR from
// my.works/dict.KTX, and my.KDR beside the folder stays as it was, whatever my.KTX holds.
TEST_F(HostileSources, ADotInAFolderNameIsNoExtension) {
  const std::string dir = folder("dotted");
  write(dir + "/my.KTX", "#BEGIN_DICTIONARY_DEFINITION: Wrong\nThe wrong file.\n");
  write(dir + "/my.works/dict.KTX", "#BEGIN_DICTIONARY_DEFINITION: Right\nThe right file.\n");
  for (const bool engine : {false, true}) {
    const std::string label = engine ? "engine" : "compile_work";
    write(dir + "/my.KDR", "the work beside the folder");
    const Toutcome o = programs->compile(engine, dir + "/my.works/dict");
    ASSERT_TRUE(o.compiled) << label << "\n" << o.output;
    EXPECT_EQ("the work beside the folder", read(dir + "/my.KDR")) << label;
    EXPECT_NE(std::string::npos, f.render("dotted/my.works/dict").find("The right file.")) << label;
  }
}

// Whatever the name given, both programs end with their error status and a message: names that
// the system refuses (255 bytes and more in one part, a path past the system's length), an empty
// name, a folder.
TEST_F(HostileSources, AnyNameEndsWithAnErrorStatusAndAMessage) {
  const std::string dir = folder("names");
  std::string long_path = dir;
  while (long_path.size() < 5000) long_path += "/" + std::string(250, 'p');
  const std::string names[] = {dir + "/" + std::string(255, 'n'), dir + "/" + std::string(300, 'n'), long_path, "",
                               dir, dir + "/line\nbreak"};
  for (const std::string& name : names) {
    const platform::ProgramRun work = programs->run({platform::own_program("bin/compile_work"), name});
    EXPECT_EQ(1, work.exit_code) << name.size() << " " << work.err;
    EXPECT_EQ(0u, work.err.rfind("compile_work: no source file ", 0)) << name.size() << " " << work.err;
    const platform::ProgramRun engine =
        programs->run({platform::own_program("tests/engine_probe"), "build", "compile", name});
    EXPECT_EQ(2, engine.exit_code) << name.size() << " " << engine.out << engine.err;
    EXPECT_EQ(0u, engine.err.rfind("engine_probe: compile failed", 0)) << name.size() << " " << engine.err;
  }
}

// The sources that mutants are made of: the shipped fixed works and the compiler's fixture
// sources, which reach every directive.
std::vector<std::pair<std::string, std::string>> mutant_seeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  for (const char* name : {"Settings", "Veldrin"})
    seeds.emplace_back(name, read(golden_path(std::string("data/works/fixed/") + name + ".KTX")));
  for (const char* name : {"dictionary", "commentary", "lexicon", "topics", "footnotes", "outline", "treasury",
                           "englishmans", "directives"})
    seeds.emplace_back(name, read(golden_path(std::string("engine/kvcomp/tests/fixtures/source/") + name + ".KTX")));
  return seeds;
}

// The files the fixture sources and the shipped study notes name beside them.
void write_named_files(const std::string& dir) {
  fs::copy(golden_path("engine/kvcomp/tests/fixtures/source/parts"), dir + "/parts",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  write(dir + "/seal.bmp", "BM seal picture");
  write(dir + "/note_icon.bmp", "BM note icon");
  write(dir + "/hymn.mid", "MThd hymn");
  write(dir + "/sermon.wav", "RIFF sermon");
  write(dir + "/parts/sibling.bmp", "BM sibling picture");
}

TEST_F(HostileSources, MutantsCompileToTheReferenceOrAreRefusedWithTheirPlaces) {
  constexpr uint64_t kSeed = 20240075;
  constexpr size_t kReferenced = 4;
  const char* wanted = std::getenv("VELDARO_HOSTILE_MUTANTS");
  const size_t count = wanted && std::atoi(wanted) > 0 ? size_t(std::atoi(wanted)) : kReferenced;
  std::string reference;
  size_t compiled = 0, refused = 0;
  for (const auto& [name, text] : mutant_seeds()) {
    // Each source has mutants of its own: the seed mixed with its name.
    const std::vector<source_mutations::Tmutant> mutants =
        source_mutations::mutate(text, kSeed ^ std::stoull(digest(name), nullptr, 16), count);
    for (size_t i = 0; i < mutants.size(); ++i) {
      const std::string id = name + "#" + std::to_string(i);
      const std::string relative = "mutants/" + name + "-" + std::to_string(i);
      const std::string dir = folder(relative);
      write_named_files(dir);
      write(dir + "/w.KTX", mutants[i].text);
      std::string outcome[2];
      for (const bool engine : {false, true}) {
        const std::string label = id + " (" + mutants[i].description + ")" + (engine ? " engine" : " compile_work");
        const Toutcome o = programs->compile(engine, dir + "/w");
        std::string unplaced;
        const std::string places = error_places(o, dir + "/", unplaced);
        EXPECT_EQ("", unplaced) << label;
        if (o.compiled) {
          EXPECT_TRUE(o.errors.empty()) << label << "\n" << o.output;
          outcome[engine] = "work " + digest(f.render(relative + "/w"));
        } else {
          EXPECT_TRUE(o.earlier_kept) << label;
          EXPECT_NE("", places) << label << "\n" << o.output;
          outcome[engine] = "refused " + places;
        }
      }
      EXPECT_EQ(outcome[0], outcome[1]) << id << " (" << mutants[i].description << ")";
      (outcome[0].rfind("work", 0) == 0 ? compiled : refused)++;
      if (i < kReferenced) reference += id + "\t" + mutants[i].description + "\t" + outcome[0] + "\n";
    }
  }
  // Both outcomes occur: the mutations neither break every source nor leave them all whole.
  EXPECT_NE(0u, compiled);
  EXPECT_NE(0u, refused);
  bool written = false;
  EXPECT_EQ("", golden_difference("engine/kvcomp/tests/goldens/hostile/mutants.txt", reference, written));
}

}  // namespace
}  // namespace source_compiler_test
