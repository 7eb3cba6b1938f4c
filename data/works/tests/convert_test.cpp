// Whole conversions of small exports written here: the files each kind of work gets, the word
// mapping of a Bible's Strong's numbers, and the loud failure that names the module's key and
// leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "convert.h"
#include "topic_aliases.h"
#include "platform/own_programs.h"
#include "platform/test_support.h"

namespace works {
namespace {

// Runs conversions inside a temporary folder that belongs to one test, then compares the written
// files byte for byte with the text expected. A test hands its export to convert(), which stores
// it as module.imp, runs convert_export with "out" as the base of the output names and returns the
// report; read() and files() then show what came out. Tests that need other options fill
// Tconvert_options themselves. As gtest builds a new fixture for each test, files() lists just
// what that test wrote and what its conversions left.
class Convert : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return root_.native(name); }
  // Binary mode keeps the bytes and line ends as the test spells them. The stream is a temporary,
  // closed at the end of the statement, so the file is complete before a conversion or a program
  // reads it.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // A file that does not exist reads as an empty string rather than as an error, so a missing
  // output shows up as a mismatch with the text expected. Use exists() or files() to test for
  // absence.
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_.path()))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted; the lists that tests
    // compare with must be in sorted order too.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Writes mod.conf only when `conf` has text, so a test that passes none finds no such file in
  // files(). The names are fixed: expected texts rely on "Mod", "MOD" and "A Module", and derived
  // short names such as MODSTR build on them. A Tconvert_failure passes through to the caller,
  // with the input files still in the folder.
  Treport convert(const std::string& text, Twork_kind kind, const std::string& conf = "") {
    write("module.imp", text);
    Tconvert_options options;
    options.input = path("module.imp");
    options.output_base = path("out");
    options.kind = kind;
    options.module_name = "Mod";
    options.short_name = "MOD";
    options.full_name = "A Module";
    if (!conf.empty()) {
      write("mod.conf", conf);
      options.conf = path("mod.conf");
    }
    return convert_export(options);
  }

  platform::TempRoot root_;
};

// A small Bible with one example of each case: a paragraph that begins in the book heading, a
// chapter heading with markup only, a word with two Strong's numbers, a numbered word with no
// text, an added phrase, a verse without text and a verse whose text begins with "$$$". The <lb/>
// before that last "$$$" keeps the line from being read as a key of the export.
const char* const bible_export =
    "$$$[ Module Heading ]\n"
    "$$$Genesis 0:0\n"
    "<title type=\"main\">The First Book</title> <div sID=\"p1\" type=\"x-p\"/>\n"
    "$$$Genesis 1:0\n"
    "<chapter n=\"1\" osisID=\"Gen.1\" sID=\"Gen.1\"/>\n"
    "$$$Genesis 1:1\n"
    "In the <w lemma=\"strong:H7225\" morph=\"strongMorph:TH8804\">beginning</w> "
    "<w lemma=\"strong:H0430\">God</w> <w lemma=\"strong:H0853 strong:H01254\">created</w> the "
    "<w lemma=\"strong:H8064\">heaven's</w> <w lemma=\"strong:H0776\"></w>host."
    "<note placement=\"foot\">Heb. note</note>\n"
    "$$$Genesis 1:2\n"
    "<transChange type=\"added\">it was</transChange> <w lemma=\"strong:H1961\">void</w>;\n"
    "$$$Genesis 1:3\n"
    "\n"
    "$$$Genesis 1:4\n"
    "<lb/>$$$ at the start\n";

// Bible words are counted with links as items of their own. In Genesis 1:1 "In" is 1, "the" 2, the
// link of 7225 is 3 and "beginning" 4; the next two words take 5 to 8, "the" is 9, and "heaven's"
// has 10 and 11. So "created", with two numbers, gives the mapping line "2 7 8", and the empty
// word of 776 gives "1" with no places after it.
TEST_F(Convert, BibleGetsItsVerseFileItsWorkAndItsStrongsWorks) {
  const Treport report = convert(bible_export, Twork_kind::bible);
  // The paragraph opened in the book heading takes effect at the first verse. "created" links to
  // 853, the first of its two numbers, and the empty word of 776 gets no link at all. Genesis 1:3
  // has no text and so no "$$$" line, while Genesis 1:4 gets "<REM>" so that its text is not taken
  // for a verse name.
  EXPECT_EQ(read("out.verses"),
            "$$$Gen 1:1\n"
            "<PP:Bible Text>In the <BEGIN_HYPERTEXT><STRONGS:OT:7225> beginning<END_HYPERTEXT> "
            "<BEGIN_HYPERTEXT><STRONGS:OT:430> God<END_HYPERTEXT> <BEGIN_HYPERTEXT><STRONGS:OT:853> created<END_HYPERTEXT> "
            "the <BEGIN_HYPERTEXT><STRONGS:OT:8064> heaven's<END_HYPERTEXT> host.<FOOTNOTE:1> \n"
            "$$$Gen 1:2\n"
            "<TT:Added>it was<ETT> <BEGIN_HYPERTEXT><STRONGS:OT:1961> void<END_HYPERTEXT>; \n"
            "$$$Gen 1:4\n"
            "<REM>$$$ at the start \n");
  // The heading of Genesis 0:0 becomes the book's commentary; that of 1:0 holds only a chapter tag
  // and leaves no key. The text types stand last, in the order of their std::set: Added before
  // Heading, although Heading is used first.
  EXPECT_EQ(read("out.KTX"),
            "#REM: A Module (Bible), converted from the SWORD module Mod\n"
            "#SET_SHORT_NAME: MOD\n"
            "#SET_FULL_NAME: A Module\n"
            "#BEGIN_BOOK_COMMENTARY: Gen\n"
            "<TT:Heading>The First Book<ETT>\n"
            "#DEFINE_FOOTNOTE: 1\n"
            "Heb. note\n"
            "#DEFINE_TEXT_TYPE: Added\n"
            "ITALIC: ON\n"
            "#DEFINE_TEXT_TYPE: Heading\n"
            "BOLD: ON\n");
  // Here every number counts, also the two that the verse file does not link: 1254, the second of
  // "created", and 776, whose word is empty. Leading zeros are dropped, so H0430 becomes OT:430.
  EXPECT_EQ(read("out_englishmans.KTX"),
            "#REM: A Module - Strong's numbers (Strong's numbers of a Bible), converted from the SWORD module Mod\n"
            "#SET_SHORT_NAME: MODSTR\n"
            "#SET_FULL_NAME: A Module - Strong's numbers\n"
            "#BEGIN_ENGLISHMANS: Gen 1:1\n"
            "<STRONGS:OT:7225> <STRONGS:OT:430> <STRONGS:OT:853> <STRONGS:OT:1254> <STRONGS:OT:8064> <STRONGS:OT:776>\n"
            "#BEGIN_ENGLISHMANS: Gen 1:2\n"
            "<STRONGS:OT:1961>\n");
  // One line per word element: how many numbers, then the Bible words it covers ("In" is 1), its
  // link's Strong's number the first of them.
  EXPECT_EQ(read("out_mapping.KTX"),
            "#REM: A Module - word mapping (lexicon lemmas) (word mapping of a Bible), converted from the SWORD module Mod\n"
            "#SET_SHORT_NAME: MODMAP\n"
            "#SET_FULL_NAME: A Module - word mapping (lexicon lemmas)\n"
            "#SET_INTERLINEAR_SOURCE: MODSTR\n"
            "#SET_INTERLINEAR_TARGET: MOD\n"
            "#BEGIN_INTERLINEAR_MAPPING: Gen 1:1\n"
            "1 3 4\n"
            "1 5 6\n"
            "2 7 8\n"
            "1 10 11\n"
            "1\n"
            "#BEGIN_INTERLINEAR_MAPPING: Gen 1:2\n"
            "1 3 4\n"
            "#SET_PARSINGS: MODPAR\n"
            "#BEGIN_TITLE_PAGE\n"
            "The words of A Module with their Strong's numbers. The interlinear shows under each word its "
            "number, the Strong's lexicon's headword of that number and its transliteration: the lemma, not "
            "the inflected word of a Greek or Hebrew text.\n");
  // A parsing stands for each number in the order of the Strong's work, so the two lists must stay
  // equally long: six in Genesis 1:1 and one in Genesis 1:2. Only "beginning" has a morph; the
  // other numbers get "<CHAR:->" to hold their place.
  EXPECT_EQ(read("out_parsings.verses"),
            "$$$Gen 1:1\n"
            "TH8804 <CHAR:-> <CHAR:-> <CHAR:-> <CHAR:-> <CHAR:->\n"
            "$$$Gen 1:2\n"
            "<CHAR:->\n");
  // The three verses with text are Genesis 1:1, 1:2 and 1:4.
  EXPECT_EQ(report.counted("verses"), 3u);
  EXPECT_EQ(report.counted("entries without text"), 2u);
  // Six numbers in Genesis 1:1, with both of "created" and that of the empty word, and one in
  // Genesis 1:2.
  EXPECT_EQ(report.counted("Strong's numbers"), 7u);
  EXPECT_EQ(report.counted("footnotes"), 1u);
  // Genesis 1:4 has text and no Strong's number: the Strong's works skip it, and the report says
  // why the compiler will warn of the gap.
  ASSERT_EQ(report.notes().size(), 1u);
  EXPECT_NE(report.notes()[0].find("no Strong's numbers in Gen 1:4: "), std::string::npos) << report.notes()[0];
}

TEST_F(Convert, BibleWithoutStrongsNumbersWritesNoStrongsWorks) {
  const Treport report = convert("$$$Genesis 1:1\nIn the beginning.\n", Twork_kind::bible);
  // The exact list shows that none of the three Strong's files is made, not even an empty one. The
  // report has no note either: a verse without numbers is worth a note only in a module that has
  // numbers elsewhere.
  EXPECT_EQ(files(), (std::vector<std::string>{"module.imp", "out.KTX", "out.verses"}));
  EXPECT_TRUE(report.notes().empty());
}

// A Bible's paragraphs, converted and compiled, are of the paragraph type "Bible Text", which the
// settings work resolves: a settings work of the test's own gives that type a text type of 20 pt,
// and the rendered verses (one paragraph each, as a Bible pane shows them) have that size exactly
// where a paragraph begins (at a verse's start or inside a verse); verses that go on the
// paragraph before them keep the default character style (12 pt).
TEST_F(Convert, ABiblesParagraphsAreOfTheSettingsWorksBibleTextType) {
  ASSERT_EQ(platform::run_program({platform::own_program("bin/vldr_setup")}).exit_code, 0);
  const platform::ProgramRun folder = platform::run_program({platform::own_program("bin/compile_work"), "--works-folder"});
  ASSERT_EQ(folder.exit_code, 0) << folder.err;
  // The program's output ends with a line break, which must not become part of the folder's name,
  // so only the first line is taken.
  const std::string works = folder.out.substr(0, folder.out.find('\n'));
  // Normal is defined without a size, so text outside the paragraph type stays at the default 12,
  // while Verse has 20. The two sizes must differ, or the check of the runs could not tell where a
  // paragraph begins.
  std::ofstream(works + "/Settings.KTX", std::ios::binary)
      << "#SET_SHORT_NAME: Settings\n#SET_FULL_NAME: Settings Reference Work\n#DEFINE_TEXT_TYPE: Normal\n"
         "#DEFINE_TEXT_TYPE: Verse\nSIZE: 20\n#DEFINE_PARAGRAPH_TYPE: Bible Text\nTEXT_TYPE: Verse\n";
  convert("$$$Genesis 1:1\n<div sID=\"p1\" type=\"x-p\"/>In the beginning.\n"
          "$$$Genesis 1:2\nAnd the earth.\n"
          "$$$Genesis 1:3\nAnd God said, <div sID=\"p2\" type=\"x-p\"/>Let there be light.\n",
          Twork_kind::bible);
  // A paragraph that begins inside a verse starts a new line of the verse file, still under the
  // same "$$$" line. Genesis 1:2 has no paragraph mark and so no tag.
  EXPECT_EQ(read("out.verses"),
            "$$$Gen 1:1\n<PP:Bible Text>In the beginning. \n$$$Gen 1:2\nAnd the earth. \n"
            "$$$Gen 1:3\nAnd God said,\n<PP:Bible Text>Let there be light. \n");
  for (const std::string& base : {works + "/Settings", path("out")}) {
    const platform::ProgramRun compiled = platform::run_program({platform::own_program("bin/compile_work"), base});
    ASSERT_EQ(compiled.exit_code, 0) << base << ": " << compiled.err;
  }
  const platform::ProgramRun rendered =
      platform::run_program({platform::own_program("tests/engine_probe"), "render", path("out.KDR"), "Gen 1", "--json"});
  ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
  // Each text run with the point size of the style in force.
  std::vector<std::string> runs;
  // Holds the size last set while the lines are read in order; a "set_style" line without a size
  // leaves it as it was. "none" would appear in a run that comes before any size.
  std::string size = "none";
  std::istringstream lines(rendered.out);
  for (std::string line; std::getline(lines, line);) {
    // The search text is 7 characters long, so the value starts at at + 7 and runs to the next
    // comma: from "size":20, the result is 20.
    const size_t at = line.find("\"size\":");
    if (line.rfind("{\"op\":\"set_style\"", 0) == 0 && at != std::string::npos)
      size = line.substr(at + 7, line.find(',', at) - at - 7);
    const std::string text = "{\"op\":\"add_text\",\"text\":\"";
    // Cuts off the fixed beginning of the line and the two characters that close it, the quotation
    // mark and the brace, leaving the text of the run with its trailing blank.
    if (line.rfind(text, 0) == 0) runs.push_back(size + " " + line.substr(text.size(), line.size() - text.size() - 2));
  }
  // Genesis 1:3 gives two runs, 12 up to its paragraph mark and 20 after it, which shows that the
  // size follows the paragraph and not the verse.
  EXPECT_EQ(runs, (std::vector<std::string>{"20 In the beginning. ", "12 And the earth. ", "12 And God said, ",
                                            "20 Let there be light. "}))
      << rendered.out;
}

TEST_F(Convert, CommentaryEntriesThatSWORDLinksShareOneRangeKey) {
  const Treport report = convert(
      "$$$[ Testament 1 Heading ]\n<milestone type=\"x-importer\"/>\n"
      "$$$Genesis 1:0\nOn the chapter.\n"
      "$$$Genesis 1:1\nOn the first verses.\n"
      "$$$Genesis 1:2\nOn the first verses.\n"
      "$$$Genesis 1:3\nOn the third.\n"
      "$$$Genesis 1:4\nOn the first verses.\n"
      "$$$Genesis 1:31\nOn the end.\n"
      "$$$Genesis 2:1\nOn the end.\n"
      "$$$Psalms 0:0\n<title>Psalms</title>\n",
      Twork_kind::commentary);
  // Only neighbours with the same text are joined. Genesis 1:4 repeats the text of 1:1 and 1:2,
  // but 1:3 stands between, so it keeps a key of its own. Genesis 1:31 is the last verse of its
  // chapter, so 2:1 is its neighbour and the range crosses the chapter. The testament heading
  // holds only a milestone and leaves nothing.
  EXPECT_EQ(read("out.KTX"),
            "#REM: A Module (commentary), converted from the SWORD module Mod\n"
            "#SET_SHORT_NAME: MOD\n"
            "#SET_FULL_NAME: A Module\n"
            "#BEGIN_CHAPTER_COMMENTARY: Gen 1\n"
            "On the chapter.\n"
            "#BEGIN_VERSE_COMMENTARY: Gen 1:1-2\n"
            "On the first verses.\n"
            "#BEGIN_VERSE_COMMENTARY: Gen 1:3\n"
            "On the third.\n"
            "#BEGIN_VERSE_COMMENTARY: Gen 1:4\n"
            "On the first verses.\n"
            "#BEGIN_VERSE_COMMENTARY: Gen 1:31-2:1\n"
            "On the end.\n"
            "#BEGIN_BOOK_COMMENTARY: Ps\n"
            "<TT:Heading>Psalms<ETT>\n"
            "#DEFINE_TEXT_TYPE: Heading\n"
            "BOLD: ON\n");
  // The two ranges are Gen 1:1-2 and Gen 1:31-2:1. The nine entries read include the testament
  // heading, although it gives no key.
  EXPECT_EQ(report.counted("verse-range commentary keys"), 2u);
  EXPECT_EQ(report.counted("entries read"), 9u);
}

// With notes that run on, a verse note covers its chapter up to the next note or the chapter's
// end; a note that SWORD links into the next chapter runs on in that chapter, and the last note to
// the end of its chapter.
TEST_F(Convert, CommentaryNotesThatRunOnCoverTheirChapterUpToTheNextNote) {
  write("module.imp",
        "$$$Genesis 1:1\nOn the start.\n"
        "$$$Genesis 1:5\nOn the first day.\n"
        "$$$Genesis 1:31\nOn the end.\n"
        "$$$Genesis 2:1\nOn the end.\n"
        "$$$Genesis 2:4\nOn the generations.\n"
        "$$$Genesis 3:0\nOn the fall.\n"
        "$$$Genesis 3:8\nOn the garden.\n"
        "$$$Genesis 3:9\nOn the question.\n");
  // Filled in by hand because convert() has no parameter for notes_run_on.
  Tconvert_options options;
  options.input = path("module.imp");
  options.output_base = path("out");
  options.kind = Twork_kind::commentary;
  options.module_name = "Mod";
  options.full_name = "A Module";
  options.notes_run_on = true;
  convert_export(options);
  const std::string text = read("out.KTX");
  // Collects the key lines alone, as the texts do not matter here. Searching again from at + 1
  // moves past the directive just found; starting at `at` would find the same one for ever.
  std::vector<std::string> keys;
  for (size_t at = text.find("#BEGIN_"); at != std::string::npos; at = text.find("#BEGIN_", at + 1))
    keys.push_back(text.substr(at, text.find('\n', at) - at));
  // A note ends one verse before the next one: 1:1 runs to 1:4 because 1:5 has a note. The linked
  // note of 1:31 and 2:1 runs to 2:3, before 2:4. Where no note follows in the chapter, its last
  // verse is the end: 2:25 and 3:24. Genesis 3:8 stays a single verse because 3:9 follows at once,
  // and the chapter's own note gets no range.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "#BEGIN_VERSE_COMMENTARY: Gen 1:1-4",
                      "#BEGIN_VERSE_COMMENTARY: Gen 1:5-30",
                      "#BEGIN_VERSE_COMMENTARY: Gen 1:31-2:3",
                      "#BEGIN_VERSE_COMMENTARY: Gen 2:4-25",
                      "#BEGIN_CHAPTER_COMMENTARY: Gen 3",
                      "#BEGIN_VERSE_COMMENTARY: Gen 3:8",
                      "#BEGIN_VERSE_COMMENTARY: Gen 3:9-24",
                  }));
}

TEST_F(Convert, DictionaryKeysInWindows1252AndTextLinesThatLookLikeDirectives) {
  // The input is UTF-8, and each of the two special characters becomes one byte: C3 86 turns into
  // C6, and E2 80 94 into 97. In such literals a hex escape takes in all hex digits after it; it
  // ends here because "G" is not one. The text line "#1 priest" gets its "#" doubled, or it would
  // read as a directive.
  convert("$$$AARON\n#1 priest\n$$$\xC3\x86GYPT \xE2\x80\x94 LAND\nA land.\n", Twork_kind::dictionary);
  EXPECT_EQ(read("out.KTX"),
            "#REM: A Module (dictionary), converted from the SWORD module Mod\n"
            "#SET_SHORT_NAME: MOD\n"
            "#SET_FULL_NAME: A Module\n"
            "#BEGIN_DICTIONARY_DEFINITION: AARON\n"
            "##1 priest\n"
            "#BEGIN_DICTIONARY_DEFINITION: \xC6GYPT \x97 LAND\n"
            "A land.\n");
}

TEST_F(Convert, EntriesOfOneKeyOneAfterTheOtherBecomeOneEntry) {
  // The second text differs and is joined to the first; the third repeats the first and is left
  // out, which gives one of each count below. SEA shows that the joined entry ends where the next
  // key begins.
  const Treport report = convert("$$$REVERENCE\nFor God.\n$$$REVERENCE\nFor parents.\n$$$REVERENCE\nFor God.\n"
                                 "$$$SEA\nWater.\n",
                                 Twork_kind::dictionary);
  EXPECT_NE(read("out.KTX").find("#BEGIN_DICTIONARY_DEFINITION: REVERENCE\nFor God.\nFor parents.\n"
                                 "#BEGIN_DICTIONARY_DEFINITION: SEA\n"),
            std::string::npos);
  EXPECT_EQ(report.counted("entries joined to the entry of their key before them"), 1u);
  EXPECT_EQ(report.counted("repeated entries left out"), 1u);
}

// An encyclopedia's entries are topics; a reference to one of its own topics is a link to it, one
// to a topic it lacks keeps its words and is reported, and Bible references are links.
TEST_F(Convert, EncyclopediaEntriesAreTopicsAndItsOwnReferencesLinkToThem) {
  // FAITH refers to GRACE, which comes after it in the export, so a link cannot depend on the
  // topics read so far. HOPE is no entry here: its word stays as plain text.
  const Treport report = convert(
      "$$$FAITH\n<entryFree n=\"FAITH\"><def>Trust <ref osisRef=\"Heb.11.1\">Heb 11:1</ref>; see "
      "<ref target=\"Mod:GRACE\">GRACE</ref> and <ref target=\"Mod:HOPE\">HOPE</ref></def></entryFree>\n"
      "$$$GRACE\n<entryFree n=\"GRACE\"><def>Favour.</def></entryFree>\n",
      Twork_kind::encyclopedia);
  EXPECT_EQ(read("out.KTX"),
            "#REM: A Module (encyclopedia), converted from the SWORD module Mod\n"
            "#SET_SHORT_NAME: MOD\n"
            "#SET_FULL_NAME: A Module\n"
            "#BEGIN_TOPIC_TEXT: FAITH\n"
            "Trust <BEGIN_HYPERTEXT><BIBLE:Heb 11:1> Heb 11:1<END_HYPERTEXT>; see "
            "<BEGIN_HYPERTEXT><TOPIC:GRACE> GRACE<END_HYPERTEXT> and HOPE\n"
            "#BEGIN_TOPIC_TEXT: GRACE\n"
            "Favour.\n");
  // at() throws when the report has no such item, so a missing report fails the test as well as a
  // wrong count.
  EXPECT_EQ(report.dropped_markup().at("ref to a topic the work does not have").count, 1u);
}

// An entry that only sends the reader to another of the work's topics makes its topic an alias of
// that one (a topic definition after the texts); one that says more, sends to a topic the work
// lacks or to several topics does not.
TEST_F(Convert, EncyclopediaEntriesThatOnlySendToATopicAreItsAliases) {
  const Treport report = convert(
      "$$$ABARIM\n<entryFree n=\"ABARIM\"><def><lb/>\u2192 See <ref target=\"Mod:NEBO\">NEBO</ref></def></entryFree>\n"
      "$$$ABIEL\n<entryFree n=\"ABIEL\"><def>A Benjamite. See <ref target=\"Mod:NEBO\">NEBO</ref></def></entryFree>\n"
      "$$$ACHAZ\n<entryFree n=\"ACHAZ\"><def>See <ref target=\"Mod:AHAZ\">AHAZ</ref></def></entryFree>\n"
      "$$$NEBO\n<entryFree n=\"NEBO\"><def>A mountain.</def></entryFree>\n"
      "$$$PISGAH\n<entryFree n=\"PISGAH\"><def>See <ref target=\"Mod:NEBO\">NEBO</ref>.</def></entryFree>\n",
      Twork_kind::encyclopedia);
  const std::string source = read("out.KTX");
  // An alias keeps its text entry too; the topic definition is added to it. The arrow of the
  // export is written as "->".
  EXPECT_NE(source.find("#BEGIN_TOPIC_TEXT: ABARIM\n-> See <BEGIN_HYPERTEXT><TOPIC:NEBO> NEBO<END_HYPERTEXT>\n"),
            std::string::npos)
      << source;
  // Comparing everything from the first definition to the end of the file shows that nothing
  // follows the aliases and that ABIEL, which says more, and ACHAZ, whose target is missing, are
  // not among them.
  EXPECT_EQ(source.substr(source.find("#DEFINE_TOPIC")),
            "#DEFINE_TOPIC: ABARIM\nALIAS: NEBO\n#DEFINE_TOPIC: PISGAH\nALIAS: NEBO\n");
  EXPECT_EQ(report.counted("topic aliases"), 2u);
}

// The lines of an entry and the topic they make it an alias of ("" none).
TEST(Topic_Aliases, OnlyAPlainPointerToAnotherTopicIsAnAlias) {
  // The link as the converter writes it. The cases allow an arrow, blanks and a closing full stop
  // around "See" and one such link; other words, a second line, a second link, a Bible link or a
  // bare name give no alias. The entry is ABARIM itself, so a link to ABARIM gives none either.
  const std::string link = "<BEGIN_HYPERTEXT><TOPIC:NEBO> NEBO<END_HYPERTEXT>";
  const struct {
    std::vector<std::string> lines;
    std::string target;
  } cases[] = {
      {{"-> See " + link}, "NEBO"},
      {{"See " + link}, "NEBO"},
      {{"  See " + link + " . "}, "NEBO"},
      {{"See " + link + ", HIGH"}, ""},
      {{"A mountain. See " + link}, ""},
      {{"See " + link, "More text."}, ""},
      {{"See " + link + "; See <BEGIN_HYPERTEXT><TOPIC:PISGAH> PISGAH<END_HYPERTEXT>"}, ""},
      {{"See <BEGIN_HYPERTEXT><BIBLE:Deut 34:1> De 34:1<END_HYPERTEXT>"}, ""},
      {{"See NEBO"}, ""},
      {{"See <BEGIN_HYPERTEXT><TOPIC:ABARIM> ABARIM<END_HYPERTEXT>"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(alias_target("ABARIM", c.lines), c.target) << c.lines.size();
}

TEST_F(Convert, Latin1ExportsAreReadAsLatin1) {
  // No encoding is given. The byte C9 before a line break and E9 before a blank are not valid
  // UTF-8, so the text is read as Latin-1. The output has the same bytes because Windows-1252
  // places these letters alike.
  convert("$$$CAF\xC9\ncaf\xE9 cr\xE8me\n", Twork_kind::dictionary);
  EXPECT_NE(read("out.KTX").find("#BEGIN_DICTIONARY_DEFINITION: CAF\xC9\ncaf\xE9 cr\xE8me\n"), std::string::npos);
}

TEST_F(Convert, LexiconKeysAreStrongsNumbersAndRepeatedEntriesAreLeftOut) {
  const Treport report = convert(
      "$$$00001\n<entryFree n=\"1\"><def>first</def></entryFree>\n"
      "$$$02200\n<def>same</def>\n"
      "$$$02200\n<def>same</def>\n",
      Twork_kind::hebrew_lexicon,
      "[Mod]\nModDrv=zLD\nFeature=HebrewDef\nDescription=Hebrew words\nDistributionLicense=Public Domain\n");
  EXPECT_EQ(read("out.KTX"),
            "#REM: A Module (Strong's lexicon), converted from the SWORD module Mod\n"
            "#SET_SHORT_NAME: MOD\n"
            "#SET_FULL_NAME: A Module\n"
            "#SET_COPYRIGHT_NOTICE: Public Domain\n"
            "#BEGIN_STRONGS_DEFINITION: OT:1\n"
            "first\n"
            "#BEGIN_STRONGS_DEFINITION: OT:2200\n"
            "same\n");
  EXPECT_EQ(report.counted("repeated entries left out"), 1u);
}

TEST_F(Convert, TheConfigurationGivesKindNamesAndLexiconsBesideIt) {
  // This file is not named in the options; it is found because it lies in the folder of mod.conf.
  // Its GreekDef feature is what turns the reference "GreekWords:25" into Strong's NT:25.
  write("greek.conf", "[GreekWords]\nModDrv=zLD\nFeature=GreekDef\n");
  write("module.imp", "$$$Genesis 1:1\nSee <ref target=\"GreekWords:25\">love</ref>.\n");
  write("mod.conf", "[Notes]\nDescription=Notes on it\nModDrv=zCom\nEncoding=UTF-8\n");
  // Kind and names are left unset, so they come from mod.conf: zCom makes it a commentary, the
  // section name serves as module and short name, and Description is the full name.
  Tconvert_options options;
  options.input = path("module.imp");
  options.output_base = path("out");
  options.conf = path("mod.conf");
  convert_export(options);
  EXPECT_EQ(read("out.KTX"),
            "#REM: Notes on it (commentary), converted from the SWORD module Notes\n"
            "#SET_SHORT_NAME: Notes\n"
            "#SET_FULL_NAME: Notes on it\n"
            "#BEGIN_VERSE_COMMENTARY: Gen 1:1\n"
            "See <BEGIN_HYPERTEXT><STRONGS:NT:25> love<END_HYPERTEXT>.\n");
}

TEST_F(Convert, ModulesOfOtherMarkupOrVersificationAreRefused) {
  const struct {
    const char* conf;
    const char* message;
  } refused[] = {
      {"[Old]\nModDrv=zText\nSourceType=GBF\n", "the markup GBF is not read (OSIS and TEI are)"},
      {"[Web]\nModDrv=zText\nVersification=NRSVA\n",
       "the versification NRSVA is not the King James versification of the canon (give the places of its verses: "
       "--versification FILE, written by versification_map NRSVA)"},
  };
  // The kind is passed as unknown, so the configuration alone describes the module. convert()
  // writes both input files before the failure, which is why exactly these two remain.
  for (const auto& c : refused) {
    try {
      convert("$$$Genesis 1:1\n<FI>added<Fi>\n", Twork_kind::unknown, c.conf);
      ADD_FAILURE() << c.message << ": no failure";
    } catch (const Tconvert_failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"mod.conf", "module.imp"}));
  }
}

TEST_F(Convert, OsisDocumentsOfMod2osis) {
  write("module.osis",
        "<?xml version=\"1.0\"?>\n<osis><osisText><header><work/></header>\n"
        "<div type=\"book\" osisID=\"Gen\"><chapter osisID=\"Gen.1\">\n"
        "<verse osisID=\"Gen.1.1\">In the <w lemma=\"strong:H7225\">beginning</w>.</verse>\n"
        "<verse osisID=\"Gen.1.2\">And the earth.</verse>\n"
        "</chapter></div></osisText></osis>\n");
  // Neither a short nor a full name is given here; the module name is enough for the conversion to
  // go through.
  Tconvert_options options;
  options.input = path("module.osis");
  options.output_base = path("out");
  options.kind = Twork_kind::bible;
  options.module_name = "Mod";
  convert_export(options);
  EXPECT_EQ(read("out.verses"),
            "$$$Gen 1:1\nIn the <BEGIN_HYPERTEXT><STRONGS:OT:7225> beginning<END_HYPERTEXT>. \n"
            "$$$Gen 1:2\nAnd the earth. \n");
  // "In" is 1, "the" 2, the link 3 and "beginning" 4, so the one number covers 3 and 4, as in an
  // export of mod2imp's form.
  EXPECT_NE(read("out_mapping.KTX").find("#BEGIN_INTERLINEAR_MAPPING: Gen 1:1\n1 3 4\n"), std::string::npos);
}

// `key` is spelled as the export spells it ("Genesis 1:32", "Gen.1.2") and is empty when the
// failure belongs to no entry that can be named. `name` only labels the case in a test message.
struct Tfailure_case {
  const char* name;
  Twork_kind kind;
  const char* text;
  const char* key;
  const char* message;
};

// Many cases begin with a good entry, so the failure comes when there is already something to
// write. Genesis 1 ends at verse 31, which puts 1:32 and Gen.1.99 outside the canon. "Aaron" and
// "AARON" become one key; with ABEL between them they are not joined, as neighbours of one key
// would be.
const Tfailure_case failures[] = {
    {"a key outside the canon", Twork_kind::bible, "$$$Genesis 1:1\nIn.\n$$$Genesis 1:32\nNo.\n", "Genesis 1:32",
     "not a verse, chapter, book or heading of the canon"},
    {"a dictionary key for a Bible", Twork_kind::bible, "$$$AARON\nA priest.\n", "AARON",
     "not a verse, chapter, book or heading of the canon"},
    {"a key twice with two texts", Twork_kind::commentary, "$$$Genesis 1:1\nOne.\n$$$Genesis 1:1\nTwo.\n",
     "Genesis 1:1", "the key comes twice with different texts"},
    {"a lexicon key that is no number", Twork_kind::greek_lexicon, "$$$00001\nA.\n$$$ALPHA\nB.\n", "ALPHA",
     "not the number of a Strong's entry"},
    {"a lexicon key beyond the table", Twork_kind::greek_lexicon, "$$$05625\nA.\n", "05625",
     "not the number of a Strong's entry"},
    {"a dictionary key that cannot be written", Twork_kind::dictionary, "$$$A\nA.\n$$$\xE4\xB8\x80\nB.\n", "\xE4\xB8\x80",
     "the key has no character that can be written"},
    {"dictionary keys that become one, apart", Twork_kind::dictionary, "$$$Aaron\nA.\n$$$ABEL\nC.\n$$$AARON\nB.\n",
     "AARON", "the key comes twice (as AARON) apart, with different texts"},
    {"a tag without a name", Twork_kind::commentary, "$$$Genesis 1:1\nA.\n$$$Genesis 1:2\nB </ >.\n",
     "Genesis 1:2", "a tag without a name: < >"},
    {"an export of neither form", Twork_kind::commentary, "Genesis 1:1 In the beginning\n", "",
     "the export is neither mod2imp's text nor an OSIS document with verses"},
    {"OSIS verses as milestones", Twork_kind::bible,
     "<osis><verse osisID=\"Gen.1.1\">In.</verse><verse sID=\"v2\" osisID=\"Gen.1.2\"/>And.</osis>", "Gen.1.2",
     "verses written as milestones are not read: <verse sID=\"v2\" osisID=\"Gen.1.2\"/"},
    {"an OSIS verse without osisID", Twork_kind::bible,
     "<osis><verse osisID=\"Gen.1.1\">In.</verse><verse n=\"2\">And.</verse></osis>", "",
     "a verse without osisID: <verse n=\"2\""},
    {"an OSIS verse that does not end", Twork_kind::bible,
     "<osis><verse osisID=\"Gen.1.1\">In.</verse><verse osisID=\"Gen.1.2\">And.</osis>", "Gen.1.2",
     "the verse does not end"},
    {"an OSIS verse of a key outside the canon", Twork_kind::bible,
     "<osis><verse osisID=\"Gen.1.1\">In.</verse><verse osisID=\"Gen.1.99\">And.</verse></osis>", "Gen.1.99",
     "not a verse, chapter, book or heading of the canon"},
};

// The cases share one folder, and each overwrites module.imp. An output left by one case would
// therefore also show in the file lists of the cases after it.
TEST_F(Convert, InputThatCannotBeConvertedFailsWithItsKeyAndLeavesNoFile) {
  for (const Tfailure_case& c : failures) {
    try {
      convert(c.text, c.kind);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const Tconvert_failure& failure) {
      EXPECT_EQ(failure.key, c.key) << c.name;
      EXPECT_EQ(std::string(failure.what()), c.message) << c.name;
    }
    EXPECT_EQ(files(), std::vector<std::string>{"module.imp"}) << c.name;
  }
}

TEST_F(Convert, ProgramReportsAndExitsWithItsStatus) {
  // C2 97 is the UTF-8 form of U+0097, a control character. It is left out and reported with the
  // place where it first occurs, and the conversion still succeeds with status 0.
  write("module.imp", "$$$Genesis 1:1\nIn the beginning \xC2\x97.\n");
  const std::string program = platform::own_program("bin/convert_export");
  platform::ProgramRun run =
      platform::run_program({program, "--kind", "commentary", "--short-name", "C", path("module.imp"), path("c")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("verse commentary keys: 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("characters not written: 1\n    U+0097: 1 (first at Genesis 1:1)\n"), std::string::npos)
      << run.out;

  write("bad.imp", "$$$Genesis 1:1\nIn.\n$$$Genesis 99:1\nNo.\n");
  // Without a configuration, a module name or a short name the work cannot be named, and that is
  // reported instead of the bad key in the same input. The next run adds --module, which is name
  // enough, and so gets as far as Genesis 99:1.
  run = platform::run_program({program, "--kind", "bible", path("bad.imp"), path("bad")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "convert_export: the work has no name (give the module's configuration or a short name)\n");
  run = platform::run_program({program, "--kind", "bible", "--module", "B", path("bad.imp"), path("bad")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "convert_export: Genesis 99:1: not a verse, chapter, book or heading of the canon\n");
  // Genesis 1:1 was good, but the failure at the later key must leave no verse file behind.
  EXPECT_FALSE(exists("bad.verses"));

  // The remaining statuses: 1 for a kind the program does not know, 3 for an input file that does
  // not exist; 2, above, is a conversion that failed.
  run = platform::run_program({program, "--kind", "novel", path("bad.imp"), path("bad")});
  EXPECT_EQ(run.exit_code, 1);
  run = platform::run_program({program, "--kind", "bible", path("missing.imp"), path("bad")});
  EXPECT_EQ(run.exit_code, 3);
}

}  // namespace
}  // namespace works
