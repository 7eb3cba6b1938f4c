// engine_probe as a test runs it: from an installation made in a temporary folder (the programs,
// the libraries, vldr_setup's settings over the build's kavrel.dat), over works written by
// make_text_work from the exported John 3 and Strong's Hebrew 7725, and from the search tests'
// Bible with Strong's numbers (dynamic, and static with and without its presearch index). To write
// the goldens anew: VELDARO_UPDATE_GOLDENS=1 build/tests/engine_probe_tests
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/test_support.h"
#include "testsupport/goldens.h"
#include "testsupport/search_table.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string quote(const std::string& s) { return platform::shell_quote(s); }

std::string env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

std::string fixture(const std::string& name) {
  return env("VELDARO_SOURCE_DIR", "../..") + "/engine/kvcomp/tests/fixtures/" + name;
}

struct Result {
  int status;
  std::string out, err;
};

class ProbeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string build = build_folder();
    std::string tmpl = fs::temp_directory_path().string() + "/probe-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    // Each installation's settings store lies beside its programs: the second one has programs of
    // its own and shares the libraries.
    for (const char* sub : {"/bin", "/lib", "/root", "/search/bin", "/search/root"}) fs::create_directories(dir + sub);
    for (const char* program : {"/tests/engine_probe", "/tests/make_text_work", "/bin/vldr_setup"})
      for (const char* installation : {"/bin/", "/search/bin/"})
        fs::copy_file(build + program, dir + installation + fs::path(program).filename().string());
    for (const auto& e : fs::directory_iterator(build + "/lib"))
      if (e.path().extension() == ".so") fs::copy_file(e.path(), dir + "/lib/" + e.path().filename().string());
    fs::create_directory_symlink(dir + "/lib", dir + "/search/lib");
    ASSERT_EQ(run("vldr_setup --data-path " + quote(build + "/data") + " --book-names " +
                  quote(build + "/data/book_names.txt") + " --works " + quote(dir + "/works"))
                  .status,
              0);
    ASSERT_EQ(run("make_text_work " + quote(dir + "/kjv.kdr") + " bible " + quote(fixture("john3_kjv.txt"))).status, 0);
    ASSERT_EQ(run("make_text_work " + quote(dir + "/strongs.kdr") + " strongs H7725 " +
                  quote(fixture("strongs_hebrew_7725.txt")))
                  .status,
              0);
  }
  // The works of the search tests, made once by the first test that needs them.
  static void make_search_works() {
    if (fs::exists(dir + "/Plain.KSR")) return;
    // The search table's Bible: Bible.KDR as written, and Plain.KSR, the work made static. A
    // second installation (search/) holds the static work with its presearch index in its
    // Reference Work Path as "Indexed", beside the study notes without which the engine does not
    // start over installed works.
    const std::string build = build_folder();
    const std::string bible = env("VELDARO_SOURCE_DIR", "../..") + "/engine/search/tests/fixtures/bible.txt";
    const Result bible_made = run("make_text_work " + quote(dir + "/Bible.KDR") + " bible " + quote(bible));
    ASSERT_EQ(bible_made.status, 0) << bible_made.err;
    ASSERT_EQ(run_in(search_installation(), "vldr_setup --data-path " + quote(build + "/data") + " --book-names " +
                                        quote(build + "/data/book_names.txt") + " --works " +
                                        quote(dir + "/search_works"))
                  .status,
              0);
    for (const char* name : {"Indexed", "Veldrin"}) {
      const std::string work = dir + "/search_works/" + name;
      fs::copy_file(dir + "/Bible.KDR", work + ".KDR");
      const Result made = run_in(search_installation(), "make_text_work " + quote(work + ".KDR") + " static");
      ASSERT_EQ(made.status, 0) << made.err;
      ASSERT_TRUE(fs::exists(work + ".KIX"));
      fs::remove(work + ".KDR");
      fs::remove(work + ".OLD");
    }
    fs::copy_file(dir + "/search_works/Indexed.KSR", dir + "/Plain.KSR");
  }
  static std::string build_folder() {
    return env("VELDARO_BUILD_DIR", fs::current_path().parent_path().string());
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Runs a program of the installation.
  static Result run(const std::string& command) { return run_in(dir, command); }
  // The installation whose works folder holds the indexed work.
  static std::string search_installation() { return dir + "/search"; }
  // Runs a program of the installation in the folder (its programs, libraries and root below it).
  static Result run_in(const std::string& installation, const std::string& command) {
    const std::string err_file = dir + "/stderr.txt";
    const std::string cmd = "LARKMOOR_ROOT=" + quote(installation + "/root") + " " +
                            quote(installation + "/bin/") + command + " 2> " + quote(err_file);
    Result r{-1, "", ""};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err_file);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
  }
  static std::string dir;
};

std::string ProbeTest::dir;

std::string normalised(const std::string& text) {
  return std::regex_replace(std::regex_replace(text, std::regex("[ \t]+"), " "), std::regex("^ | $"), "");
}

// Every verse of the chapter in --plain says what diatheke's plain export says, word for word.
TEST_F(ProbeTest, John3InPlainFormIsTheExport) {
  const Result r = run("engine_probe render " + quote(dir + "/kjv.kdr") + " 'John 3'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::string> rendered;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    rendered[line.substr(0, tab)] = line.substr(tab + 1);
  }
  std::ifstream in(fixture("john3_kjv.txt"));
  size_t verses = 0;
  const std::regex verse("^(John 3:[0-9]+): (.*)$");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, verse)) continue;
    ++verses;
    ASSERT_EQ(rendered.count(m[1]), 1u) << m[1];
    EXPECT_EQ(normalised(rendered[m[1]]), normalised(m[2])) << m[1];
  }
  EXPECT_EQ(verses, 36u);
  EXPECT_EQ(rendered.size(), 36u);
}

TEST_F(ProbeTest, AStrongsEntryWithItsHebrewWord) {
  const Result r = run("engine_probe render " + quote(dir + "/strongs.kdr") + " H7725 --plain");
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(fixture("strongs_hebrew_7725.txt"));
  std::string joined;
  for (std::string field; std::getline(in, field);) joined += (joined.empty() ? "" : " ") + field;
  EXPECT_EQ(r.out, "H7725\t" + joined + "\n");
}

TEST_F(ProbeTest, JsonLinesOfAVerse) {
  const Result r = run("engine_probe render " + quote(dir + "/kjv.kdr") + " 'John 3:16' --json");
  ASSERT_EQ(r.status, 0) << r.err;
  bool written = false;
  EXPECT_EQ("", golden_difference("engine/probe/tests/goldens/john3_16.jsonl", r.out, written));
  if (written) GTEST_SKIP() << "golden written";
}

std::string read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The status lines a tool reports (messages, errors and warnings), in order.
std::string status_lines(const std::string& out) {
  std::string kept;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("message: ", 0) == 0 || line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0)
      kept += line + "\n";
  return kept;
}

// A plain commentary through the engine's mark and verify tools, as the compiler front end runs
// them: the same text and reports as the tools' own tests give, the old text kept as .OLD.
TEST_F(ProbeTest, MarkThenVerifyThroughTheEngine) {
  const std::string data = env("VELDARO_SOURCE_DIR", "../..") + "/engine/store/source_tools/tests/data/";
  const std::string notes = dir + "/root/c/notes";
  fs::create_directories(notes);
  const std::string original = read_text(data + "john.KTX");
  ASSERT_FALSE(original.empty());
  std::ofstream(notes + "/john.KTX", std::ios::binary) << original;

  Result r = run("engine_probe build mark 'C:\\notes\\john'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(status_lines(r.out), read_text(data + "john.mark.status"));
  EXPECT_EQ(read_text(notes + "/john.KTX"), read_text(data + "john.marked.KTX"));
  EXPECT_EQ(read_text(notes + "/john.OLD"), original);

  r = run("engine_probe build verify 'C:\\notes\\john'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(status_lines(r.out), read_text(data + "john.verify.status"));
  EXPECT_EQ(read_text(notes + "/john.KTX"), read_text(data + "john.verified.KTX"));
  EXPECT_FALSE(fs::exists(notes + "/john.TMP"));
}

TEST_F(ProbeTest, BuildStepsThatAreUnknown) {
  Result r = run("engine_probe build polish 'C:\\notes\\john'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown step \"polish\""), std::string::npos) << r.err;
  r = run("engine_probe build mark");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("usage: engine_probe build"), std::string::npos) << r.err;
}

// Bad arguments, missing works and ranges that name nothing: status 2 and one line on stderr.
TEST_F(ProbeTest, FailuresAreOneLine) {
  ASSERT_NO_FATAL_FAILURE(make_search_works());
  struct Case {
    std::string arguments;
    const char* message;
  };
  const Case cases[] = {
      {"", "usage: engine_probe render WORK RANGE [--json|--plain]"},
      {"polish", "unknown command \"polish\" (known: render, build, list, strongs, search)"},
      {"strongs " + quote(dir + "/kjv.kdr") + " 'John 3'", "usage: engine_probe strongs BIBLE ENGLISHMANS MAPPING RANGE..."},
      {"strongs " + quote(dir + "/kjv.kdr") + " " + quote(dir + "/none.kdr") + " " + quote(dir + "/kjv.kdr") + " 'John 3'",
       "no work"},
      {"search " + quote(dir + "/Bible.KDR"), "usage: engine_probe search WORK QUERY"},
      {"search " + quote(dir + "/Bible.KDR") + " light --fast", "unknown option \"--fast\""},
      {"search " + quote(dir + "/none.kdr") + " light", "no work"},
      {"search " + quote(dir + "/Bible.KDR") + " light --presearch", "has no presearch index"},
      {"search " + quote(dir + "/Plain.KSR") + " light --presearch", "has no presearch index"},
      {"search Indexed light", "the engine cannot start over the installed works"},
      {"search " + quote(dir + "/Bible.KDR") + " light --range Nowhere", "\"Nowhere\" names no Bible passage"},
      {"search " + quote(dir + "/Bible.KDR") + " 'light darkness'", "query error at 17-18: Expected operator"},
      {"search " + quote(dir + "/Bible.KDR") + " ''", "query error at 0-0: Expected '(' or string"},
      {"list all", "usage: engine_probe list"},
      // The installation holds no works: the engine does not start without its study notes.
      {"list", "the engine cannot start over the installed works: Cannot run program.  Required file Veldrin.ksr cannot be found"},
      {"render " + quote(dir + "/kjv.kdr"), "usage: engine_probe render WORK RANGE [--json|--plain]"},
      {"render " + quote(dir + "/kjv.kdr") + " 'John 3' --xml", "unknown option \"--xml\" (known: --json, --plain, --key)"},
      // Text from the terminal is UTF-8 that Windows-1252 can hold.
      {"render " + quote(dir + "/kjv.kdr") + " \xD0\x96", "\"\xD0\x96\" cannot be given to the engine: U+0416 has no Windows-1252 form"},
      {"search " + quote(dir + "/Bible.KDR") + " 'caf\xE9'", "\"caf\xE9\" cannot be given to the engine: it is not UTF-8 text"},
      {"search " + quote(dir + "/Bible.KDR") + " light --range '\xE2\x82\xAC\xD7\x90'", "U+05D0 has no Windows-1252 form"},
      {"strongs " + quote(dir + "/kjv.kdr") + " " + quote(dir + "/kjv.kdr") + " " + quote(dir + "/kjv.kdr") + " \xCE\xB1",
       "U+03B1 has no Windows-1252 form"},
      {"render " + quote(dir + "/kjv.kdr") + " Amos --key", "\"Amos\" names no key of this dictionary"},
      {"render " + quote(dir + "/none.kdr") + " 'John 3'", "no work"},
      {"render " + quote(dir + "/kjv.kdr") + " Nowhere", "\"Nowhere\" names no key"},
      // A Strong's number of more digits than any names none (it never overflows).
      {"render " + quote(dir + "/kjv.kdr") + " G99999999999999999999999", "\"G99999999999999999999999\" names no key"},
      {"render " + quote(dir + "/kjv.kdr") + " 'Gen 1'", "holds no text for \"Gen 1\""},
  };
  for (const Case& c : cases) {
    const Result r = run("engine_probe " + c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_TRUE(r.out.empty()) << c.arguments;
    EXPECT_EQ(r.err.rfind("engine_probe: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Another program holding the installation's settings work open for writing keeps every command
// from starting the engine: each ends with status 2 and one line naming the settings work's file
// and that it is in use, none with an exception.
TEST_F(ProbeTest, ASettingsWorkInUseIsOneLine) {
  ASSERT_EQ(run("engine_probe render " + quote(dir + "/kjv.kdr") + " 'John 3:16'").status, 0);
  const std::string settings = dir + "/works/Settings.KDR";
  ASSERT_TRUE(fs::exists(settings));
  platform::File held;
  ASSERT_TRUE(held.open(settings, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_EXISTING));
  const std::string kjv = quote(dir + "/kjv.kdr");
  for (const std::string& arguments :
       {"render " + kjv + " 'John 3:16'", "render " + kjv + " 'John 3:16' --json", "render " + kjv + " 'John 3:16' --plain",
        "strongs " + kjv + " " + kjv + " " + kjv + " 'John 3:16'", "search " + kjv + " light",
        "build verify " + quote(dir + "/none.KTX")}) {
    const Result r = run("engine_probe " + arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_TRUE(r.out.empty()) << arguments;
    EXPECT_EQ(r.err, "engine_probe: the settings work cannot be made or opened: The settings work " + settings +
                         " is in use by another program.\n")
        << arguments;
  }
  held.close();
  EXPECT_EQ(run("engine_probe render " + kjv + " 'John 3:16'").status, 0);
}

// A dictionary source and the study notes through the engine's compile, then optimize, static
// build and presearch of both in one process, as make-work.sh runs them; installed, the engine started
// over the works folder opens both static with their indexes (the files it opened before its
// start, kavrel.dat among them, take nothing from the works' memory budget) and renders the
// static work.
TEST_F(ProbeTest, ASourceBecomesAStaticWorkWithItsIndex) {
  const std::string source = dir + "/root/c/words";
  fs::create_directories(source);
  std::ofstream(source + "/Words.KTX") << "#SET_FULL_NAME: Probe Words\n#SET_SHORT_NAME: Words\n"
                                          "#BEGIN_DICTIONARY_DEFINITION: Light\nLet there be light: <BIBLE:Gen 1:3>.\n"
                                          "#DICTIONARY: Beginning\nThe first of all things.\n";
  const std::string fixed = env("VELDARO_SOURCE_DIR", "../..") + "/data/works/fixed/";
  fs::copy_file(fixed + "Veldrin.KTX", source + "/Veldrin.KTX");
  // The picture the study notes name beside them, made from its text as make-work.sh makes it.
  ASSERT_EQ(platform::run_program({"/bin/bash", env("VELDARO_SOURCE_DIR", "../..") + "/scripts/make-bitmap.sh",
                                   fixed + "note_icon.pixels", source + "/note_icon.bmp"})
                .exit_code,
            0);
  for (const std::string& step : {std::string("compile 'C:\\words\\Words'"), std::string("compile 'C:\\words\\Veldrin'"),
                                  std::string("optimize,build,presearch 'C:\\words\\Words' 'C:\\words\\Veldrin'")}) {
    const Result r = run("engine_probe build " + step);
    EXPECT_EQ(r.status, 0) << step << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.find("error: "), std::string::npos) << step << "\n" << r.out;
  }
  for (const char* base : {"Words", "Veldrin"})
    for (const char* extension : {".KSR", ".KIX"})
      fs::copy_file(source + "/" + base + extension, dir + "/works/" + base + extension);
  // A step that fails says so in one line.
  struct Failed {
    const char* step;
    const char* message;
  } failures[] = {{"compile 'C:\\words\\Missing'", "compile failed"},
                  {"optimize 'C:\\words\\Missing'", "optimize failed: "},
                  {"optimize 'C:\\words\\Words'", "is already optimized."},
                  {"presearch 'C:\\words\\None.KSR'", "presearch failed: "},
                  // Several steps stop at the first that fails; a list with an unknown step runs none.
                  {"build,optimize 'C:\\words\\Words'", "optimize failed: "},
                  {"optimize,sort 'C:\\words\\Missing'", "unknown step \"sort\""}};
  Result r;
  for (const Failed& f : failures) {
    r = run(std::string("engine_probe build ") + f.step);
    EXPECT_EQ(r.status, 2) << f.step;
    EXPECT_NE(r.err.find(f.message), std::string::npos) << f.step << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }

  r = run("engine_probe list");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)[0-9]+\tWords\tProbe Words\tdictionary\t[^\t\n]*\tstatic with index\n")))
      << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)[0-9]+\tVELdrin\t[^\t\n]*\tstudy notes\t[^\t\n]*\tstatic with index\n")))
      << r.out;
  r = run("engine_probe render " + quote(dir + "/works/Words.KSR") + " Beginning");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Beginning\tThe first of all things.\n");
  // The other tests see a works folder without works.
  for (const char* file : {"Words.KSR", "Words.KIX", "Veldrin.KSR", "Veldrin.KIX"}) fs::remove(dir + "/works/" + file);
}

// Names and queries typed in UTF-8 reach the engine in Windows-1252 and come back in UTF-8; a
// dictionary entry named like a Bible book is rendered when named as a key.
TEST_F(ProbeTest, TypedTextAndEntriesNamedLikeBooks) {
  const std::string source = dir + "/root/c/names";
  fs::create_directories(source);
  // The source in Windows-1252: "Caf\xE9" is "Café", "\x92" the right quotation mark.
  std::ofstream(source + "/Names.KTX") << "#SET_FULL_NAME: Probe Names\n#SET_SHORT_NAME: Names\n"
                                          "#DICTIONARY: AMOS\nA herdman of Tekoa.\n"
                                          "#DICTIONARY: DANIEL\nA prophet in Babylon.\n"
                                          "#DICTIONARY: Caf\xE9\nAbraham\x92s well.\n";
  const Result compiled = run("engine_probe build compile 'C:\\names\\Names'");
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  const std::string work = quote(source + "/Names.KDR");
  const struct {
    std::string arguments;
    int status;
    const char* out;  // standard output ("": the JSON holds the text), or the end of standard error
  } cases[] = {
      {"render " + work + " AMOS --key", 0, "AMOS\tA herdman of Tekoa.\n"},
      {"render " + work + " DANIEL --key --json", 0, ""},
      {"render " + work + " DANIEL --plain --key", 0, "DANIEL\tA prophet in Babylon.\n"},
      // Without --key the name is the book of Amos, which a dictionary has no text for.
      {"render " + work + " AMOS", 2, "holds no text for \"AMOS\"\n"},
      {"render " + work + " 'Caf\xC3\xA9' --key", 0, "Caf\xC3\xA9\tAbraham\xE2\x80\x99s well.\n"},
      {"render " + work + " 'Caf\xC3\xA9'", 0, "Caf\xC3\xA9\tAbraham\xE2\x80\x99s well.\n"},
      {"search " + work + " 'Abraham\xE2\x80\x99s'", 0, "Caf\xC3\xA9\n1 hits\n"},
      {"search " + work + " Tekoa", 0, "AMOS\n1 hits\n"},
      {"render " + work + " 'Caf\xE9' --key", 2, "\"Caf\xE9\" cannot be given to the engine: it is not UTF-8 text\n"},
  };
  for (const auto& c : cases) {
    const Result r = run("engine_probe " + c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
    const std::string expected = c.out;
    if (c.status != 0) {
      EXPECT_TRUE(r.err.size() >= expected.size() && r.err.compare(r.err.size() - expected.size(), expected.size(), expected) == 0)
          << c.arguments << ": " << r.err;
    } else if (!expected.empty()) {
      EXPECT_EQ(r.out, expected) << c.arguments;
    } else {
      EXPECT_NE(r.out.find("\"text\":\"A prophet in Babylon.\""), std::string::npos) << r.out;
    }
  }
}

// Every query of the search table answers as the brute-force scan of the rendered text does, the
// same keys hit for hit and the same count: over the dynamic work, over the static work opened
// alone (no index), and over the same work installed with its presearch index (required).
TEST_F(ProbeTest, SearchTableAgainstTheRenderedText) {
  ASSERT_NO_FATAL_FAILURE(make_search_works());
  const auto probe_in = [](const std::string& root) {
    return [root](const std::string& arguments) {
      const Result r = run_in(root, "engine_probe " + arguments);
      return search_table::Tprobe_output{r.status, r.out, r.err};
    };
  };
  const search_table::Tprobe probe = probe_in(dir);
  const std::vector<oracle::Tverse> verses = search_table::rendered_verses(probe, dir + "/Bible.KDR");
  ASSERT_EQ(verses.size(), 18u);
  EXPECT_EQ(search_table::rendered_verses(probe, dir + "/Plain.KSR").size(), verses.size());
  const struct {
    search_table::Tprobe probe;
    std::string work, extra;
  } cases[] = {{probe, dir + "/Bible.KDR", ""},
               {probe, dir + "/Plain.KSR", ""},
               {probe_in(search_installation()), "Indexed", "--presearch"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.work);
    for (const std::string& d : search_table::differences(c.probe, c.work, dir + "/Bible.KDR", verses, c.extra))
      ADD_FAILURE() << d;
  }
}

// Engines of several processes start at once over one installation, its works folder as a first
// start finds it (no cache.dat, no settings work yet): each start gives the answer of a start
// alone. Starts that made or read the folder's files side by side failed ("Invalid id.", the study
// notes not found) and crashed at their exit.
TEST_F(ProbeTest, EnginesOfSeveralProcessesStartTogether) {
  ASSERT_NO_FATAL_FAILURE(make_search_works());
  const std::string works = dir + "/search_works";
  const auto fresh = [&works] {
    for (const auto& e : fs::directory_iterator(works)) {
      const std::string name = e.path().filename().string();
      if (name == "cache.dat" || name == "Settings.KDR" || name.find("-journal") != std::string::npos)
        fs::remove(e.path());
    }
  };
  constexpr int PROCESSES = 6, ROUNDS = 4;
  for (const std::string arguments : {"search Indexed light --presearch", "list"}) {
    SCOPED_TRACE(arguments);
    fresh();
    const Result alone = run_in(search_installation(), "engine_probe " + arguments);
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_NE(alone.out, "");
    for (int round = 0; round < ROUNDS; ++round) {
      fresh();
      // One shell starts them all and waits; each leaves its output and its exit status.
      std::string script;
      for (int i = 0; i < PROCESSES; ++i) {
        const std::string out = dir + "/together." + std::to_string(i);
        script += "(LARKMOOR_ROOT=" + quote(search_installation() + "/root") + " " +
                  quote(search_installation() + "/bin/engine_probe") + " " + arguments + " > " +
                  quote(out + ".out") + " 2> " + quote(out + ".err") + "; echo $? > " +
                  quote(out + ".status") + ") & ";
      }
      script += "wait";
      ASSERT_EQ(std::system(("bash -c " + quote(script)).c_str()), 0);
      for (int i = 0; i < PROCESSES; ++i) {
        const std::string out = dir + "/together." + std::to_string(i);
        const auto text = [](const std::string& path) {
          std::ifstream in(path);
          return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        EXPECT_EQ(text(out + ".status"), "0\n") << "round " << round << ", process " << i << ": "
                                                << text(out + ".err");
        EXPECT_EQ(text(out + ".out"), alone.out) << "round " << round << ", process " << i;
      }
    }
  }
}

}  // namespace
