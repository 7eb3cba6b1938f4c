// catalogue_dump as a person runs it: the catalogue the main program builds over the shipped
// installation (build/shipped, made by the CTest fixture shipped_works) and over an installation
// of its own whose works are the readable fixtures of fixtures/ compiled by the project's
// compiler (with the shipped study notes): the blocks against goldens (VELDARO_UPDATE_GOLDENS=1
// rewrites them), marks kept from one process to the next, keys and their texts, Bible keys
// round the whole canon, and a temporary work released for the last time. Each test makes the
// installation afresh (CTest runs each in a process of its own).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "testsupport/goldens.h"

namespace fs = std::filesystem;

namespace {

std::string build() { return platform::build_dir(); }
std::string shipped_works() { return build() + "/shipped_root/c/Larkmoor/Works"; }

// Runs a program with LARKMOOR_ROOT (and TMPDIR when given) set for it alone.
platform::ProgramRun run_with(const std::string& root, const std::vector<std::string>& argv,
                              const std::string& temporary = "") {
  const char* old_root = ::getenv("LARKMOOR_ROOT");
  const char* old_tmp = ::getenv("TMPDIR");
  const std::string saved_root = old_root ? old_root : "", saved_tmp = old_tmp ? old_tmp : "";
  ::setenv("LARKMOOR_ROOT", root.c_str(), 1);
  if (!temporary.empty()) ::setenv("TMPDIR", temporary.c_str(), 1);
  platform::ProgramRun run = platform::run_program(argv);
  if (old_root) ::setenv("LARKMOOR_ROOT", saved_root.c_str(), 1); else ::unsetenv("LARKMOOR_ROOT");
  if (old_tmp) ::setenv("TMPDIR", saved_tmp.c_str(), 1); else ::unsetenv("TMPDIR");
  return run;
}

// The lines of the block of the work with that short name, each without its indent.
std::vector<std::string> block_of(const std::string& dump, const std::string& short_name) {
  std::vector<std::string> lines = lines_of(dump), block;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "  short_name \"" + short_name + "\"") continue;
    for (size_t j = i - 1; j < lines.size() && (j == i - 1 || lines[j].rfind("entry ", 0) != 0); ++j)
      block.push_back(lines[j].substr(lines[j].find_first_not_of(' ')));
    break;
  }
  return block;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// An installation of its own: DIR/tests/catalogue_dump and DIR/bin/vldr_setup, the build's
// libraries in DIR/lib, the settings store DIR/VAK.DAT, the fixtures compiled into DIR/works
// beside the shipped study notes, and LARKMOOR_ROOT DIR/root.
class Tinstallation {
 public:
  // With shipped_too, the shipped works (all but the settings work) sit beside the fixtures.
  explicit Tinstallation(const std::string& folder, bool shipped_too = false) : dir(folder) {
    for (const char* sub : {"/tests", "/bin", "/lib", "/works", "/root", "/compile"}) fs::create_directories(dir + sub);
    if (shipped_too)
      for (const auto& e : fs::directory_iterator(shipped_works()))
        if ((e.path().extension() == ".KSR" || e.path().extension() == ".KIX") && e.path().stem() != "Veldrin")
          fs::copy_file(e.path(), dir + "/works/" + e.path().filename().string(), fs::copy_options::skip_existing);
    fs::copy_file(build() + "/tests/catalogue_dump", dir + "/tests/catalogue_dump");
    fs::copy_file(build() + "/bin/vldr_setup", dir + "/bin/vldr_setup");
    for (const auto& e : fs::directory_iterator(build() + "/lib"))
      if (e.path().extension() == ".so") fs::create_symlink(e.path(), dir + "/lib/" + e.path().filename().string());
    fs::copy_file(shipped_works() + "/Veldrin.KDR", dir + "/works/Veldrin.KDR");
    // The compiler reads an installation of its own, under its own root (its programs in
    // compile/programs, which the fixture compiler puts there).
    const std::string compile_root = dir + "/compile";
    setup = run_with(compile_root, {"/bin/bash", golden_path("app/core/tests/fixtures/make_fixtures.sh"),
                                    build(), dir + "/works"});
    if (setup.exit_code != 0) return;
    setup = run_with(root(), {dir + "/bin/vldr_setup", "--data-path", build() + "/data", "--book-names",
                              build() + "/data/book_names.txt", "--works", dir + "/works"});
  }
  // A work of its own source text, compiled into the folder.
  platform::ProgramRun compile(const std::string& base, const std::string& source) {
    std::ofstream(base + ".KTX") << source;
    return run_with(dir + "/compile", {dir + "/compile/programs/bin/compile_work", base});
  }
  platform::ProgramRun dump(const std::vector<std::string>& commands, const std::string& temporary = "") {
    std::vector<std::string> argv{dir + "/tests/catalogue_dump"};
    argv.insert(argv.end(), commands.begin(), commands.end());
    return run_with(root(), argv, temporary);
  }
  std::string root() const { return dir + "/root"; }

  std::string dir;
  platform::ProgramRun setup;
};

class Catalogue_Dump : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    top = new platform::TempRoot;
    installation = new Tinstallation(top->path() + "/installed");
  }
  static void TearDownTestSuite() {
    delete installation;
    delete top;
  }
  void SetUp() override { ASSERT_EQ(installation->setup.exit_code, 0) << installation->setup.out << installation->setup.err; }

  static platform::TempRoot* top;
  static Tinstallation* installation;
};
platform::TempRoot* Catalogue_Dump::top = nullptr;
Tinstallation* Catalogue_Dump::installation = nullptr;

platform::ProgramRun shipped_dump(const std::vector<std::string>& commands) {
  std::vector<std::string> argv{build() + "/shipped/tests/catalogue_dump"};
  argv.insert(argv.end(), commands.begin(), commands.end());
  return run_with(build() + "/shipped_root", argv);
}

TEST_F(Catalogue_Dump, TheShippedWorksAsTheProgramKnowsThem) {
  // The program makes its scratch work in the works folder the first time it test-compiles a
  // text; the shipped-works tests before this one (they hold the same lock) may have left it,
  // and it is no shipped work.
  std::filesystem::remove(build() + "/shipped_root/c/Larkmoor/Works/LMTemp.KDR");
  const platform::ProgramRun r = shipped_dump({});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  bool written = false;
  EXPECT_EQ(golden_difference("app/core/tests/goldens/catalogue_shipped.txt", r.out, written), "");
  // The Strong's lexicons, of the Strong family, belong with the King James Version.
  for (const char* lexicon : {"StrongsGreek", "StrongsHebrew"})
    EXPECT_TRUE(has_line(block_of(r.out, lexicon), "related \"King James Version\"")) << lexicon;
}

TEST_F(Catalogue_Dump, TheFixtureWorksTheirKindsAndCategories) {
  const platform::ProgramRun r = installation->dump({});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  bool written = false;
  EXPECT_EQ(golden_difference("app/core/tests/goldens/catalogue_fixtures.txt", r.out, written), "");
  struct Case {
    const char* work;
    const char* line;
  } cases[] = {
      {"FMaps", "kinds DK_Map DK_Map_Legend"},
      {"FTime", "kinds DK_Timeline"},
      {"BHS (Interlinear)", "language \"HEBREW\""},
      {"BHS (Interlinear)", "kinds DK_Interlinear"},
      {"BHS (Mapping)", "kinds DK_Englishmans"},
      {"FNotes", "kinds DK_Commentary DK_Commentary_Book DK_Commentary_Chapter DK_Commentary_Verse DK_Study_Note"},
      // Chapter notes alone are commentary.
      {"FChapters", "kinds DK_Commentary DK_Commentary_Chapter"},
      {"FWords", "main_kind DK_Dictionary"},
      // Sermons are general books in the tabbed interface; a topical Bible is filed among the
      // dictionaries and encyclopedias and takes the keyword of topical Bibles.
      {"FSermons", "record 14 placement 0 window 2 (Book) category \"General Books\" group \"SERMONS\\Paul\" menu "
                   "\"Sermons of &Paul\" bitmap \"BOOK_OPEN_BUTTON\" count 1 enabled \"Fixture Sermons\" disabled "
                   "\"Fixture Sermons not available\" class 2"},
      {"FTopical", "categories \";TOPICAL BIBLES;\""},
      {"FTopical", "default_record none"},
      // Topics are highlighted until the user switches it off.
      {"FTopics", "sort_weight 1000000000 commentary_participation true auto_highlight true"},
      {"StrongFixture", "related \"King James Version\""},
      {"Thayer Fixture", "related"},
  };
  for (const Case& c : cases) EXPECT_TRUE(has_line(block_of(r.out, c.work), c.line)) << c.work << ": " << c.line;
}

TEST_F(Catalogue_Dump, MarksSetByOneProcessAreReadByTheNext) {
  platform::ProgramRun r = installation->dump({"--hide", "FNotes", "--participate", "FMaps", "DK_Map", "0", "--participate",
                                               "FNotes", "DK_Commentary_Verse", "0", "--commentary", "FChapters", "0"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  r = installation->dump({});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  std::vector<std::string> notes = block_of(r.out, "FNotes");
  EXPECT_TRUE(has_line(notes, "hidden true listed false read_only false active true")) << r.out;
  // The verse commentary's participation is the commentary's byte.
  EXPECT_TRUE(has_line(notes, "participation DK_Commentary=0 DK_Commentary_Book=0 DK_Commentary_Chapter=0 "
                              "DK_Commentary_Verse=0"))
      << r.out;
  // A writable work's choice of the commentary notes is the user's, kept for it.
  EXPECT_TRUE(has_line(block_of(r.out, "FChapters"), "sort_weight 1000000000 commentary_participation false auto_highlight false")) << r.out;
  EXPECT_TRUE(has_line(block_of(r.out, "FNotes"), "sort_weight 1000000000 commentary_participation true auto_highlight false")) << r.out;
  // A map and its legend share one display name, and so one option.
  EXPECT_TRUE(has_line(block_of(r.out, "FMaps"), "participation DK_Map=0 DK_Map_Legend=0")) << r.out;

  r = installation->dump({"--show", "FNotes", "--participate", "FMaps", "DK_Map", "1", "--dump"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(has_line(block_of(r.out, "FNotes"), "hidden false listed true read_only false active true"));
  EXPECT_TRUE(has_line(block_of(r.out, "FMaps"), "participation DK_Map=1 DK_Map_Legend=0"));
  r = installation->dump({});
  EXPECT_TRUE(has_line(block_of(r.out, "FNotes"), "hidden false listed true read_only false active true"));
  EXPECT_TRUE(has_line(block_of(r.out, "FMaps"), "participation DK_Map=1 DK_Map_Legend=1"));
}

TEST_F(Catalogue_Dump, KeysAndTheirTexts) {
  struct Case {
    std::vector<std::string> command;
    const char* line;
  } cases[] = {
      // A bare book retries at its first verse, a book and chapter at the chapter's first verse.
      {{"--verse-key", "FNotes", "Jn"}, "verse_key \"Jn\" -> 0"},
      {{"--verse-key", "FNotes", "John 1:1"}, "verse_key \"John 1:1\" -> 0"},
      {{"--verse-key", "FNotes", "Jn 3"}, "verse_key \"Jn 3\" -> 1"},
      {{"--verse-key", "FNotes", "John 3:16"}, "verse_key \"John 3:16\" -> 2"},
      {{"--verse-key", "FNotes", "Jn 9"}, "verse_key \"Jn 9\" -> -1"},
      {{"--verse-key", "FNotes", ""}, "verse_key \"\" -> -1"},
      {{"--key", "FNotes", "DK_Commentary_Verse", "John 3:16"}, "key \"John 3:16\" -> 2 -> \"John 3:16\""},
      // Book and chapter notes are keyed by the book and the chapter, and their keys read back.
      {{"--key", "FNotes", "DK_Commentary_Book", "John"}, "key \"John\" -> 42 -> \"John\""},
      {{"--key", "FNotes", "DK_Commentary_Book", "John 3:16"}, "key \"John 3:16\" -> 42 -> \"John\""},
      {{"--key", "FNotes", "DK_Commentary_Chapter", "John 3"}, "key \"John 3\" -> 999 -> \"John 3\""},
      {{"--key", "FChapters", "DK_Commentary_Chapter", "Psalms 23:4"}, "key \"Psalms 23:4\" -> 500 -> \"Psalms 23\""},
      {{"--key", "FNotes", "DK_Commentary_Chapter", "Nowhere"}, "key \"Nowhere\" -> -1 -> \"\""},
      // An encyclopedia's keys are its topics' places among its topic names.
      {{"--key", "FTopics", "DK_Encyclopedia", "Grace"}, "key \"Grace\" -> 0 -> \"Grace\""},
      {{"--key", "FTopics", "DK_Encyclopedia", "Hope"}, "key \"Hope\" -> 2 -> \"Hope\""},
      {{"--key", "FTopics", "DK_Encyclopedia", "Love"}, "key \"Love\" -> -1 -> \"\""},
      // Notes on a verse's book, chapter and the verse itself.
      {{"--has-note", "FNotes", "DK_Commentary_Book", "John 5:2"}, "has_note DK_Commentary_Book \"John 5:2\" true"},
      {{"--has-note", "FNotes", "DK_Commentary_Book", "Mark 1:1"}, "has_note DK_Commentary_Book \"Mark 1:1\" false"},
      {{"--has-note", "FNotes", "DK_Commentary_Chapter", "John 3:5"}, "has_note DK_Commentary_Chapter \"John 3:5\" true"},
      {{"--has-note", "FNotes", "DK_Commentary_Chapter", "John 4:5"}, "has_note DK_Commentary_Chapter \"John 4:5\" false"},
      {{"--has-note", "FNotes", "DK_Commentary_Verse", "John 3:16"}, "has_note DK_Commentary_Verse \"John 3:16\" true"},
      {{"--has-note", "FNotes", "DK_Commentary_Verse", "John 3:17"}, "has_note DK_Commentary_Verse \"John 3:17\" false"},
      {{"--has-note", "FNotes", "DK_Commentary_Verse", "no verse"}, "has_note DK_Commentary_Verse \"no verse\" false"},
      // The timeline's keys start one further on in the engine, whose key 0 is the whole
      // timeline: a timeline's name, its key and its rendered text agree.
      {{"--last-key", "FTime", "DK_Timeline"}, "last_key DK_Timeline 3 2"},
      {{"--render-key", "FTime", "DK_Timeline", "0"}, "render DK_Timeline 0 -> \"The kings of Israel. \""},
      {{"--render-key", "FTime", "DK_Timeline", "1"}, "render DK_Timeline 1 -> \"The prophets of Israel. \""},
      {{"--render-key", "FTime", "DK_Timeline", "2"}, "render DK_Timeline 2 -> \"The twelve. \""},
      {{"--key", "FTime", "DK_Timeline", "Kings"}, "key \"Kings\" -> 0 -> \"Kings\""},
      {{"--key", "FTime", "DK_Timeline", "Prophets"}, "key \"Prophets\" -> 1 -> \"Prophets\""},
      {{"--key", "FTime", "DK_Timeline", "Apostles"}, "key \"Apostles\" -> 2 -> \"Apostles\""},
      {{"--key", "FTime", "DK_Timeline", "Israel"}, "key \"Israel\" -> -1 -> \"\""},
      {{"--key", "FMaps", "DK_Map", "Galilee"}, "key \"Galilee\" -> 1 -> \"Galilee\""},
      {{"--key", "FMaps", "DK_Map_Legend", "Canaan"}, "key \"Canaan\" -> 0 -> \"Canaan\""},
      {{"--key", "FMaps", "DK_Map", "Nowhere"}, "key \"Nowhere\" -> -1 -> \"\""},
      {{"--key", "FWords", "DK_Dictionary", "Zion"}, "key \"Zion\" -> 1 -> \"Zion\""},
      // A marker of a dictionary is the complement of its index.
      {{"--key", "FWords", "DK_Dictionary", "Hill"}, "key \"Hill\" -> -2 -> \"Hill\""},
      {{"--key", "FWords", "DK_Dictionary", "Aramaic"}, "key \"Aramaic\" -> -1 -> \"\""},
      {{"--key", "Thayer Fixture", "DK_Lexicon", "NT:25"}, "key \"NT:25\" -> 8699 -> \"NT:25\""},
      // Book keys are outline nodes named by their paths; their texts are the nodes' titles.
      {{"--key", "FSermons", "DK_Book", "\\On love\\Charity"}, "key \"\\On love\\Charity\" -> 2 -> \"Charity\""},
      {{"--key", "FSermons", "DK_Book", "On love"}, "key \"On love\" -> -1 -> \"\""},
      {{"--outline-range", "FSermons", "1", "2"}, "outline_range 1 2 \"\\On love - On love\\Charity\""},
      {{"--outline-range", "FSermons", "2", "2"}, "outline_range 2 2 \"\\On love\\Charity\""},
      {{"--outline-range", "FSermons", "1", "9"}, "outline_range 1 9 \"\""},
      {{"--topics", "FTopics", "0"}, "topics 3: Faith | Grace | Hope"},
      {{"--topics", "FTopics", "1"}, "topics 2: Faith | Grace"},
      // The general text compiled into a writable work, the compiler's pair kept.
      {{"--general-text", "FChapters", "A title page."}, "general_text 24 0 has_text true"},
  };
  for (const Case& c : cases) {
    const platform::ProgramRun r = installation->dump(c.command);
    EXPECT_EQ(r.exit_code, 0) << c.line << ": " << r.err;
    EXPECT_EQ(r.out, std::string(c.line) + "\n") << c.command[0] << " " << c.command[1];
  }
  const platform::ProgramRun wrong = installation->dump({"--has-note", "FNotes", "DK_Bible", "John 3:16"});
  EXPECT_EQ(wrong.exit_code, 3);
  EXPECT_EQ(wrong.out, "exception \"Invalid data kind passed to TReference_Work_Info.Has_Note\"\n");
  EXPECT_EQ(installation->dump({"--hide", "No Such Work"}).exit_code, 2);
  EXPECT_EQ(installation->dump({"--no-such-command"}).exit_code, 2);
}

// The fixture's embedded content, compiled from its marks: one place per mark, read as the kind
// its text names (a list of references names no one place). Typed texts read over the
// installation's book names and Strong's numbers.
TEST_F(Catalogue_Dump, TheEmbeddedContentOfAWorkNamesItsPlaces) {
  const platform::ProgramRun r =
      installation->dump({"--embedded", "FEmbed", "--embedded", "FNotes", "--guess", "Jn 3:16", "--guess", "1 John 3",
                          "--guess", "Gen 50:26-Exod 1:7", "--guess", "25", "--guess", "1+2", "--guess", "Grace"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "embedded 6\n"
            "place \"Genesis 1:1\" -> DK_Bible 0 0 | Genesis 1:1 | Genesis 1:1\n"
            "place \"John 3:3-8\" -> DK_Bible 26123 26128 | John 3:3 | John 3:8\n"
            "place \"Grace\" -> DK_Encyclopedia 0 0 | Grace | Grace\n"
            "place \"John 3\" -> DK_Bible 26121 26121 | John 3:1 | John 3:1\n"
            "place \"Genesis 50:26 - Exodus 1:7\" -> DK_Bible 1532 1539 | Genesis 50:26 | Exodus 1:7\n"
            "place \"John 3:16; Romans 5:8\" -> DK_Encyclopedia -1 -1 |  | \n"
            "embedded none\n"
            "guess \"Jn 3:16\" -> DK_Bible completed \"JN 3:16\"\n"
            "guess \"1 John 3\" -> DK_Bible completed \"1 JOHN 3:1\"\n"
            "guess \"Gen 50:26-Exod 1:7\" -> DK_Commentary_Verse completed \"GEN 50:26-EXOD 1:7 1:1\"\n"
            "guess \"25\" -> DK_Lexicon completed \"25 1:1\"\n"
            "guess \"1+2\" -> DK_Englishmans completed \"1+2 1:1\"\n"
            "guess \"Grace\" -> DK_Encyclopedia completed \"GRACE 1:1\"\n");
}

// The list is built again after a key is compiled into the work or deleted from it.
TEST_F(Catalogue_Dump, TheEmbeddedContentIsReadAgainAfterACompileOrADeletion) {
  const platform::ProgramRun r = installation->dump({"--embedded", "FEmbed", "--compile", "FEmbed", "DK_Embedding", "0",
                                                     "Exod 3:14", "--embedded", "FEmbed", "--delete", "FEmbed",
                                                     "DK_Embedding", "5", "--embedded", "FEmbed"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 23u) << r.out;
  EXPECT_EQ(lines[1], "place \"Genesis 1:1\" -> DK_Bible 0 0 | Genesis 1:1 | Genesis 1:1");
  EXPECT_EQ(lines[8], "compile true 24 0");
  EXPECT_EQ(lines[9], "embedded 6");
  EXPECT_EQ(lines[10], "place \"Exod 3:14\" -> DK_Bible 1593 1593 | Exodus 3:14 | Exodus 3:14");
  EXPECT_EQ(lines[15], "place \"John 3:16; Romans 5:8\" -> DK_Encyclopedia -1 -1 |  | ");
  EXPECT_EQ(lines[16], "delete true");
  EXPECT_EQ(lines[17], "embedded 5");
  EXPECT_EQ(lines[18], lines[10]);
}

TEST_F(Catalogue_Dump, ACompiledKeyIsBroadcastAndADeletedKeyIsGone) {
  platform::ProgramRun r = installation->dump({"--compile", "FNotes", "DK_Commentary_Verse", "2", "Whosoever believeth.",
                                               "--render-key", "FNotes", "DK_Commentary_Verse", "2"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("broadcast reload_rsk ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" DK_Commentary_Verse 2 2"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "compile true 24 0");
  EXPECT_EQ(lines[2], "render DK_Commentary_Verse 2 -> \"Whosoever believeth. \"");

  r = installation->dump({"--delete", "FNotes", "DK_Commentary_Verse", "2", "--has-note", "FNotes", "DK_Commentary_Verse",
                          "John 3:16", "--delete", "FNotes", "DK_Map", "0"});
  EXPECT_EQ(r.out, "delete true\nhas_note DK_Commentary_Verse \"John 3:16\" false\ndelete false\n");

  // A text that does not compile keeps the compiler's pair and broadcasts nothing.
  r = installation->dump({"--compile", "FNotes", "DK_Commentary_Verse", "0", "<NO_SUCH_TAG>"});
  EXPECT_EQ(r.out, "message 0 \"Unknown embedded object: NO_SUCH_TAG\"\ncompile false 24 1\n");
}

TEST_F(Catalogue_Dump, BibleKeysRoundTheWholeKingJamesVersion) {
  // Every chapter's first verse and 200 verses drawn with the seed 37.
  const platform::ProgramRun r = shipped_dump({"--round-trips", "KJV", "37", "200", "--key", "KJV", "DK_Bible", "Jn 3:16"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "round_trips 1389 mismatches 0\nkey \"Jn 3:16\" -> 26136 -> \"John 3:16\"\n");
}

// A search through an entry gives the engine's own hits; a query the engine refuses shows its
// error in the program's message box.
TEST_F(Catalogue_Dump, SearchesThroughAnEntryGiveTheEnginesHits) {
  const platform::ProgramRun engine =
      run_with(build() + "/shipped_root", {build() + "/shipped/tests/engine_probe", "search", shipped_works() + "/KJV.KSR", "light"});
  ASSERT_EQ(engine.exit_code, 0) << engine.err;
  const std::vector<std::string> engine_lines = lines_of(engine.out);
  ASSERT_FALSE(engine_lines.empty());
  const std::string count = engine_lines.back().substr(0, engine_lines.back().find(' '));
  EXPECT_GT(std::stoi(count), 100);
  const platform::ProgramRun r = shipped_dump({"--search", "KJV", "DK_Bible", "light", "--search", "KJV", "DK_Bible", "light AND"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "search \"light\" " + count + "\nmessage 0 \"Expected operator\"\nsearch \"light AND\" 0\n");
}

// Pathmark from a verse of the King James Version: the Scofield notes that the engine's Pathmarker
// finds for it, named by their keys.
TEST_F(Catalogue_Dump, PathmarkFromAVerseGivesTheNotesThatReferToIt) {
  const platform::ProgramRun r = shipped_dump(
      {"--pathmark", "Scofield", "DK_Commentary_Verse", "KJV", "DK_Bible", "John 3:16"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "pathmark \"John 3:16\" false 13 | Genesis 22:9 | Exodus 2:2 | Exodus 14:30 | Exodus 14:30 | Matthew 10:6 | "
            "Matthew 15:24 | Matthew 18:11 | Matthew 28:19 | Mark 2:22 | Luke 15:4 | John 17:2 | Acts 2:4 | Hebrews 10:18\n");
}

// The Bible references of a key: a verse itself, the verse a commentary note is on, none for a
// note the work does not have; and the keys of a work that the engine's cross references find for
// a verse (none where the work has no note).
TEST_F(Catalogue_Dump, ReferenceListsAndCrossReferencesOfKeys) {
  struct Case {
    std::vector<std::string> command;
    const char* line;
  } cases[] = {
      {{"--reference-list", "KJV", "DK_Bible", "John 3:16", "0"}, "reference_list \"John 3:16\" 0 1 \"John 3:16\""},
      {{"--reference-list", "Scofield", "DK_Commentary_Verse", "John 3:16", "40"}, "reference_list \"John 3:16\" 40 1 \"John 3:16\""},
      {{"--reference-list", "TDavid", "DK_Commentary_Verse", "Ps 23", "0"}, "reference_list \"Ps 23\" 0 1 \"Psalms 23\""},
      {{"--reference-list", "Scofield", "DK_Commentary_Verse", "Nowhere", "0"}, "reference_list \"Nowhere\" 0 none"},
      {{"--cross-references", "Scofield", "DK_Commentary_Verse", "Gen 1:1"}, "cross_references \"Gen 1:1\" 1 | Genesis 1:1"},
      {{"--cross-references", "Scofield", "DK_Commentary_Verse", "Ps 23:1"}, "cross_references \"Ps 23:1\" 0"},
      {{"--cross-references", "KJV", "DK_Bible", "John 3:16"}, "cross_references \"John 3:16\" 1 | John 3:16"},
  };
  for (const Case& c : cases) {
    const platform::ProgramRun r = shipped_dump(c.command);
    EXPECT_EQ(r.exit_code, 0) << c.line << ": " << r.err;
    EXPECT_EQ(r.out, std::string(c.line) + "\n");
  }
}

TEST_F(Catalogue_Dump, ATemporaryWorkReleasedForTheLastTimeIsUninstalledAndItsFileDeleted) {
  const std::string scratch = installation->dir + "/compile/Scratch";
  const platform::ProgramRun made = installation->compile(
      scratch, "#SET_FULL_NAME: Scratch Work\n#SET_SHORT_NAME: Scratch\n#BEGIN_VERSE_COMMENTARY: John 3:16\nScratch.\n");
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  const std::string temporary = installation->dir + "/tmp", elsewhere = installation->dir + "/elsewhere";
  fs::create_directories(temporary);
  fs::create_directories(elsewhere);
  fs::copy_file(scratch + ".KDR", temporary + "/Scratch.KDR");
  fs::copy_file(scratch + ".KDR", elsewhere + "/Scratch.KDR");
  platform::ProgramRun r = installation->dump({"--temporary", temporary + "/Scratch.KDR"}, temporary);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "temporary works 17->18->17 after_first_release present file deleted hidden true engine_work false\n");
  EXPECT_FALSE(fs::exists(temporary + "/Scratch.KDR"));
  // A file outside the program's temporary folder is uninstalled but never deleted.
  r = installation->dump({"--temporary", elsewhere + "/Scratch.KDR"}, temporary);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "temporary works 17->18->17 after_first_release present file present hidden true engine_work false\n");
  EXPECT_TRUE(fs::exists(elsewhere + "/Scratch.KDR"));
}

}  // namespace

// Look-ups as the program asks them over the shipped works: names ignoring letter case, and a
// removal refused while a lexicon relies on the Bible, then one asked for and carried out.
TEST_F(Catalogue_Dump, LookUpsAndRemovalsOverTheShippedWorks) {
  const platform::ProgramRun r = shipped_dump({"--find", "kjv", "--find", "king james version", "--find", "strongsgreek",
                                               "--find", "Nowhere", "--source-names", "--remove", "KJV", "--remove",
                                               "KJVMAP"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "find \"kjv\" -> 1 short -> 1\n"
            "find \"king james version\" -> 1 short -> -1\n"
            "find \"strongsgreek\" -> 6 short -> 6\n"
            "find \"Nowhere\" -> -1 short -> -1\n"
            "source_names \"\" \"\" \"\" \"\"\n"
            "message 29021 \"King James Version cannot be removed because Strong's Greek Dictionary of Bible Words "
            "relies upon it.\"\n"
            "remove KJV -> 7 listed true\n"
            "message 29020 \"Are you sure you want to delete King James Version - word mapping (lexicon lemmas)?\"\n"
            "notice change 3\n"
            "remove KJVMAP -> 1 listed false\n");
}

// The Hebrew mapping is the Hebrew interlinear work whenever it is installed.
TEST_F(Catalogue_Dump, TheHebrewInterlinearNameOverTheFixtures) {
  const platform::ProgramRun r = installation->dump({"--source-names", "--find", "bhs (mapping)"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "source_names \"\" \"\" \"\" \"BHS (Mapping)\"\nfind \"bhs (mapping)\" -> 1 short -> 1\n");
}

// The shipped works with the fixtures, two of them small Bibles under the short names NIV and NKJV:
// the Bibles in their default order (NIV, NKJV, KJV) and steps through them, round the ends, past
// a hidden Bible and past a Bible listed twice.
TEST(Catalogue_Dump_Shipped_And_Fixtures, BiblesInOrderAndStepsThroughThem) {
  platform::TempRoot top;
  Tinstallation installation(top.path() + "/installed", true);
  ASSERT_EQ(installation.setup.exit_code, 0) << installation.setup.out << installation.setup.err;
  platform::ProgramRun r = installation.dump({"--find", "kjv", "--find", "nkjv", "--bibles", "-"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "find \"kjv\" -> 1 short -> 1\n"
            "find \"nkjv\" -> 17 short -> 17\n"
            "bibles NIV NKJV KJV\n"
            "step - next NIV previous KJV\n"
            "step NIV next NKJV previous KJV\n"
            "step NKJV next KJV previous NIV\n"
            "step KJV next NIV previous NKJV\n");
  // NKJV hidden and KJV listed twice: the steps pass over both.
  r = installation.dump({"--hide", "NKJV", "--bibles", "KJV"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "bibles NIV NKJV KJV KJV\n"
            "step - next NIV previous KJV\n"
            "step NIV next KJV previous KJV\n"
            "step NKJV next KJV previous NIV\n"
            "step KJV next NIV previous NIV\n");
}
