// Modules of another versification: the places of its verses read from versification_map's text,
// versification_map's text of SWORD's versifications (where libsword-dev is installed), small
// modules that SWORD's imp2vs makes in the Synodal and NRSV versifications converted, compiled and
// rendered against diatheke, and whole conversions of a small export in such a versification (verses moved, joined, spread
// over two verses, a psalm's title, a book the canon lacks, a verse without a place).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "convert.h"
#include "platform/own_programs.h"
#include "platform/test_support.h"
#include "references.h"
#include "versification.h"

namespace works {
namespace {

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A small versification: Genesis 2 one verse longer than the canon's, Psalms with titles as
// verse 1, Tobit, which the canon lacks, and III John.
const char* const test_versification =
    "# written for the test\n"
    "versification|Test\n"
    "book|1|Gen|Genesis|2|31 26\n"
    "book|2|Ps|Psalms|3|6 9 9\n"
    "book|3|Tob|Tobit|1|3\n"
    "book|4|3John|III John|1|15\n"
    "place|Gen.2.1|Gen.1.31\n"
    "place|Gen.2.2|Gen.2.1-2\n"
    "place|Ps.3.1|Ps.3.0\n"
    "place|Ps.3.2|Ps.3.1\n"
    "place|Ps.2.1|Ps.2.0-1\n"
    "place|Ps.1.6|-\n";

TEST(Versification, PlacesOfItsVerses) {
  const Tcanon& canon = Tcanon::shipped();
  const Tversification v(test_versification, canon);
  EXPECT_EQ(v.name(), "Test");
  EXPECT_EQ(v.books().books(), 4);
  // Books are found by the names of the module's keys and by the canon's names of the book.
  EXPECT_EQ(v.books().book_of("Tobit"), 3);
  EXPECT_EQ(v.books().book_of("III John"), 4);
  EXPECT_EQ(v.books().book_of("3 John"), 4);
  EXPECT_EQ(v.canon_book(1), 1);
  EXPECT_EQ(v.canon_book(2), 19);
  EXPECT_EQ(v.canon_book(3), 0);
  EXPECT_EQ(v.canon_book(4), 64);

  const struct {
    Tverse verse;
    bool placed;
    Trange place;
  } cases[] = {
      {{1, 1, 1}, true, {{1, 1, 1}, {1, 1, 1}}},      // at its own place
      {{1, 2, 1}, true, {{1, 1, 31}, {1, 1, 31}}},    // moved
      {{1, 2, 2}, true, {{1, 2, 1}, {1, 2, 2}}},      // over two verses
      {{1, 2, 26}, false, {}},                        // the canon's Genesis 2 has 25 verses
      {{2, 3, 1}, true, {{19, 3, 0}, {19, 3, 0}}},    // a title
      {{2, 2, 1}, true, {{19, 2, 0}, {19, 2, 1}}},    // a title and the verse after it
      {{2, 3, 2}, true, {{19, 3, 1}, {19, 3, 1}}},
      {{2, 1, 6}, false, {}},                         // no place, said so
      {{3, 1, 1}, false, {}},                         // a book the canon lacks
      {{4, 1, 15}, false, {}},                        // the canon's III John has 14 verses
      {{4, 1, 16}, false, {}},                        // no verse of the versification
  };
  for (const auto& c : cases) {
    Trange place;
    const std::string name = std::to_string(c.verse.book) + " " + std::to_string(c.verse.chapter) + ":" +
                             std::to_string(c.verse.verse);
    ASSERT_EQ(v.place(c.verse, place), c.placed) << name;
    if (c.placed) {
      EXPECT_EQ(place, c.place) << name;
    }
  }
}

TEST(Versification, TextThatCannotBeReadNamesItsLine) {
  const std::string books = "versification|T\nbook|1|Gen|Genesis|1|31\n";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"book|1|Gen|Genesis|1|31\n", "line 1: a book before the name or after the places"},
      {"versification|T\nversification|U\n", "line 2: one name of the versification, first"},
      {"versification|T\n", "no versification with books"},
      {"versification|T\nbook|2|Gen|Genesis|1|31\n", "line 2: not the next book: book|number|OSIS name|name|chapters|verses"},
      {"versification|T\nbook|1|Gen|Genesis|2|31\n", "line 2: the chapters and their verses differ"},
      {"versification|T\nbook|1|Gen|Genesis|2|31 x\n", "line 2: a chapter without a count of verses"},
      {books + "verse|Gen.1.1|Gen.1.1\n", "line 3: not a line of a versification"},
      {books + "place|Gen.1.32|Gen.1.1\n", "line 3: not a verse of the versification and its place"},
      {books + "place|Gen.1.1\n", "line 3: not a verse of the versification and its place"},
      {books + "place|Gen.1.1|Gen.51.1\n", "line 3: the place is no verse of the canon"},
      {books + "place|Gen.1.1|Tob.1.1\n", "line 3: the place is no verse of the canon"},
      {books + "place|Gen.1.1|Gen.1.5-3\n", "line 3: the place's last verse is none after its first"},
      {books + "place|Gen.1.1|Gen.1.30-32\n", "line 3: the place's last verse is none after its first"},
      {books + "place|Gen.1.1|Gen.1.2\nplace|Gen.1.1|-\n", "line 4: a second place of a verse"},
      {books + "place|Gen.1.1|-\nbook|2|Exod|Exodus|1|22\n", "line 4: a book before the name or after the places"},
  };
  for (const auto& c : cases) {
    try {
      Tversification(c.text, Tcanon::shipped());
      ADD_FAILURE() << c.message << ": no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// versification_map writes SWORD's places of the verses of every versification SWORD has, in a
// text the converter reads; moved verses, verses over two, psalm titles and verses without a place
// as SWORD's tables give them.
TEST(Versification, SwordsVersificationsAsVersificationMapWritesThem) {
  const std::string program = platform::build_dir() + "/bin/versification_map";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "versification_map is built where libsword-dev is installed";
  const platform::ProgramRun usage = platform::run_program({program});
  EXPECT_EQ(usage.exit_code, 1);
  const size_t known = usage.err.find("known versifications:");
  ASSERT_NE(known, std::string::npos) << usage.err;
  std::istringstream names(usage.err.substr(known + 21));
  std::map<std::string, std::string> texts;
  for (std::string name; names >> name;) {
    const platform::ProgramRun run = platform::run_program({program, name});
    ASSERT_EQ(run.exit_code, 0) << name << ": " << run.err;
    EXPECT_NO_THROW(Tversification(run.out, Tcanon::shipped())) << name;
    texts[name] = run.out;
  }
  ASSERT_GE(texts.size(), 15u);
  const struct {
    const char* versification;
    const char* line;
  } places[] = {
      {"NRSV", "place|Rev.12.18|Rev.13.1\n"},         {"Synodal", "place|Num.13.1|Num.12.16\n"},
      {"Synodal", "place|Lev.14.55|Lev.14.55-56\n"},  {"Synodal", "place|Ps.3.1|Ps.3.0\n"},
      {"Synodal", "place|Dan.3.24|-\n"},              {"Synodal", "place|Ps.10.1|Ps.11.0-1\n"},
      {"NRSVA", "book|40|Tob|Tobit|14|"},
  };
  for (const auto& p : places)
    EXPECT_NE(texts[p.versification].find(p.line), std::string::npos) << p.versification << ": " << p.line;
  EXPECT_EQ(texts["KJV"].find("\nplace|"), std::string::npos);
  const platform::ProgramRun unknown = platform::run_program({program, "Nowhere"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.err, "versification_map: SWORD has no versification \"Nowhere\"\n");
}

// Small modules made by SWORD's imp2vs from the texts below, each in a versification whose verses
// SWORD places elsewhere in the King James one, go through the converter with versification_map's
// places and compile_work: every verse with a place renders there as diatheke shows the verses of
// the module that come to it (joined in their order), a psalm's title is its chapter's
// introduction, and the report lists what has no place.
TEST(Versification, ModulesOfSwordsVersificationsReadAsDiathekeShowsThem) {
  const std::string bin = platform::build_dir() + "/bin/";
  for (const char* needed : {"/usr/bin/imp2vs", "/usr/bin/mod2imp", "/usr/bin/diatheke"})
    if (!std::filesystem::exists(needed)) GTEST_SKIP() << needed << " (libsword-utils, diatheke) is missing";
  if (!std::filesystem::exists(bin + "versification_map")) GTEST_SKIP() << "versification_map (libsword-dev) is missing";
  platform::TempRoot root;
  ASSERT_EQ(platform::run_program({platform::own_program("bin/vldr_setup")}).exit_code, 0);
  const std::string sword = root.native("sword");
  setenv("SWORD_PATH", sword.c_str(), 1);
  struct Tunset {
    ~Tunset() { unsetenv("SWORD_PATH"); }
  } unset;
  const struct {
    const char* name;
    const char* versification;
    const char* text;  // mod2imp's form, the verses numbered in the versification
    const char* range;  // the canon's verses to render
    size_t verses;      // the verses of the canon with text
    std::vector<const char*> titles;    // a chapter introduction of the source file and its text
    std::vector<const char*> left_out;  // the report's lines
  } modules[] = {
      {"SynSample", "Synodal",
       "$$$Leviticus 14:55\nThe law of a garment and of a house.\n"
       "$$$Leviticus 14:56\nThis is the law of leprosy.\n"
       "$$$Numbers 13:1\nAnd afterward the people removed from Hazeroth.\n"
       "$$$Numbers 13:2\nAnd the LORD spake unto Moses.\n"
       "$$$Psalms 3:1\nA Psalm of David.\n"
       "$$$Psalms 3:2\nLORD, how are they increased!\n"
       "$$$Psalms 50:1\nTo the chief Musician,\n"
       "$$$Psalms 50:2\nwhen Nathan the prophet came.\n"
       "$$$Psalms 50:3\nHave mercy upon me, O God.\n"
       "$$$Daniel 3:24\nThey walked in the midst of the fire.\n"
       "$$$Daniel 3:91\nThen Nebuchadnezzar the king was astonied.\n"
       "$$$Tobit 1:1\nThe book of the words of Tobit.\n",
       "Lev 14:55-Dan 3:24", 7,
       {"#BEGIN_CHAPTER_COMMENTARY: Ps 3\nA Psalm of David.\n",
        "#BEGIN_CHAPTER_COMMENTARY: Ps 51\nTo the chief Musician, when Nathan the prophet came.\n"},
       {"Daniel 3:24: no verse of the canon", "Tob, a book the canon lacks: 1 entries"}},
      {"NrsvSample", "NRSV",
       "$$$Revelation of John 12:17\nAnd the dragon was wroth with the woman.\n"
       "$$$Revelation of John 12:18\nThen the dragon took his stand on the sand of the seashore.\n"
       "$$$Revelation of John 13:1\nAnd I saw a beast rise up out of the sea.\n",
       "Rev 12:17-13:1", 2, {}, {}},
  };
  for (const auto& m : modules) {
    SCOPED_TRACE(m.name);
    const std::string lower = [&] {
      std::string l = m.name;
      for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
      return l;
    }();
    const std::string data = sword + "/modules/texts/rawtext/" + lower;
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(sword + "/mods.d");
    const std::string source = root.native(lower + ".imp");
    std::ofstream(source, std::ios::binary) << m.text;
    ASSERT_EQ(platform::run_program({"/usr/bin/imp2vs", source, "-o", data, "-v", m.versification}).exit_code, 0);
    const std::string conf = sword + "/mods.d/" + lower + ".conf";
    std::ofstream(conf) << "[" << m.name << "]\nDataPath=./modules/texts/rawtext/" << lower
                        << "/\nModDrv=RawText\nSourceType=OSIS\nEncoding=UTF-8\nVersification=" << m.versification
                        << "\nDescription=A sample\n";
    const platform::ProgramRun exported = platform::run_program({"/usr/bin/mod2imp", m.name});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    std::ofstream(root.native(lower + ".export"), std::ios::binary) << exported.out;
    const platform::ProgramRun places = platform::run_program({bin + "versification_map", m.versification});
    ASSERT_EQ(places.exit_code, 0) << places.err;
    std::ofstream(root.native(lower + ".versification"), std::ios::binary) << places.out;
    const std::string base = root.native(lower);
    const platform::ProgramRun converted =
        platform::run_program({bin + "convert_export", "--conf", conf, "--short-name", "S", "--versification",
                               root.native(lower + ".versification"), root.native(lower + ".export"), base});
    ASSERT_EQ(converted.exit_code, 0) << converted.err;
    const platform::ProgramRun compiled = platform::run_program({platform::own_program("bin/compile_work"), base});
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;

    // What the engine renders, by the canon's verse.
    const Tcanon& canon = Tcanon::shipped();
    const platform::ProgramRun engine = platform::run_program(
        {platform::own_program("tests/engine_probe"), "render", base + ".KDR", m.range, "--plain"});
    ASSERT_EQ(engine.exit_code, 0) << engine.err;
    std::map<Tverse, std::string> rendered;
    std::istringstream engine_lines(engine.out);
    for (std::string line; std::getline(engine_lines, line);) {
      const size_t tab = line.find('\t');
      Treference reference;
      ASSERT_EQ(read_reference(line.substr(0, tab), canon, reference), Treference_status::ok) << line;
      rendered[reference.ranges.at(0).first] = platform::normalised_blanks(line.substr(tab + 1));
    }

    // What diatheke shows of each verse of the module, joined at its place.
    const Tversification versification(places.out, canon);
    std::map<Tverse, std::string> expected;
    std::istringstream keys(m.text);
    for (std::string line; std::getline(keys, line);) {
      if (line.compare(0, 3, "$$$") != 0) continue;
      const std::string key = line.substr(3);
      Tmodule_key module_key;
      ASSERT_TRUE(read_module_key(key, versification.books(), module_key)) << key;
      Trange place;
      if (!versification.place(module_key.verse, place) || place.first.verse == 0) continue;
      const platform::ProgramRun shown = platform::run_program({"/usr/bin/diatheke", "-b", m.name, "-f", "plain", "-k", key});
      const std::string prefix = key + ": ";
      const size_t at = shown.out.find(prefix);
      ASSERT_NE(at, std::string::npos) << shown.out;
      const std::string text = shown.out.substr(at + prefix.size(), shown.out.find('\n', at) - at - prefix.size());
      std::string& joined = expected[place.first];
      joined = platform::normalised_blanks(joined + " " + text);
    }
    EXPECT_EQ(rendered, expected);
    EXPECT_EQ(rendered.size(), m.verses);

    const std::string work_source = read_file(base + ".KTX");
    for (const char* title : m.titles) EXPECT_NE(work_source.find(title), std::string::npos) << title << " in\n" << work_source;
    for (const char* line : m.left_out)
      EXPECT_NE(converted.out.find(std::string("    ") + line + "\n"), std::string::npos) << line << " in\n" << converted.out;
    EXPECT_NE(converted.out.find("  left out: " + std::to_string(m.left_out.size()) + "\n"), std::string::npos)
        << converted.out;
  }
}

class Other_versification : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return root_.native(name); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  Treport convert(const std::string& text, Twork_kind kind, const std::string& conf,
                  const std::string& versification = test_versification) {
    write("module.imp", text);
    write("mod.conf", conf);
    Tconvert_options options;
    options.input = path("module.imp");
    options.output_base = path("out");
    options.kind = kind;
    options.short_name = "MOD";
    options.conf = path("mod.conf");
    if (!versification.empty()) {
      write("test.versification", versification);
      options.versification = path("test.versification");
    }
    return convert_export(options);
  }

  platform::TempRoot root_;
};

const char* const bible_conf = "[Mod]\nModDrv=zText\nVersification=Test\n";

TEST_F(Other_versification, BibleVersesStandAtTheirPlacesInTheCanon) {
  const Treport report = convert(
      "$$$[ Module Heading ]\n"
      "$$$Genesis 1:31\nAnd God saw.\n"
      "$$$Genesis 2:1\nThus the heavens.\n"
      "$$$Genesis 2:2\nAnd on the seventh day.\n"
      "$$$Genesis 2:26\nA verse the canon lacks.\n"
      "$$$Psalms 3:1\nA Psalm of David.\n"
      "$$$Psalms 3:2\nLORD, how are they increased!\n"
      "$$$Tobit 1:1\nThe book of the words of Tobit.\n"
      "$$$Tobit 1:2\nWho in the time.\n"
      "$$$III John 1:14\nBut I trust.\n"
      "$$$III John 1:15\n\n",
      Twork_kind::bible, bible_conf);
  // In the canon's order: Genesis 2:1 joined to 1:31, 2:2 at 2:1 (it covers 2:1-2).
  EXPECT_EQ(read("out.verses"),
            "$$$Gen 1:31\nAnd God saw. Thus the heavens. \n"
            "$$$Gen 2:1\nAnd on the seventh day. \n"
            "$$$Ps 3:1\nLORD, how are they increased! \n"
            "$$$3John 1:14\nBut I trust. \n");
  // The psalm's title is the chapter's introduction.
  EXPECT_NE(read("out.KTX").find("#BEGIN_CHAPTER_COMMENTARY: Ps 3\nA Psalm of David.\n"), std::string::npos)
      << read("out.KTX");
  EXPECT_EQ(report.left_out_lines(),
            (std::vector<std::string>{"Genesis 2:26: no verse of the canon", "Tob, a book the canon lacks: 2 entries"}));
  EXPECT_EQ(report.counted("verses placed at another verse of the canon"), 4u);
  EXPECT_EQ(report.counted("entries joined to the entry before them at their place"), 1u);
  EXPECT_EQ(report.counted("verses"), 4u);
  std::ostringstream printed;
  report.print(printed);
  EXPECT_NE(printed.str().find("  left out: 2\n    Genesis 2:26: no verse of the canon\n"
                               "    Tob, a book the canon lacks: 2 entries\n"),
            std::string::npos)
      << printed.str();
}

// A commentary's note on a verse that covers two verses of the canon is a note on both.
TEST_F(Other_versification, CommentaryNotesCoverTheirPlaces) {
  convert("$$$Genesis 2:2\nThe seventh day.\n$$$Psalms 3:2\nOn the first verse.\n", Twork_kind::commentary,
          "[Mod]\nModDrv=zCom\nVersification=Test\n");
  const std::string source = read("out.KTX");
  EXPECT_NE(source.find("#BEGIN_VERSE_COMMENTARY: Gen 2:1-2\nThe seventh day.\n"), std::string::npos) << source;
  EXPECT_NE(source.find("#BEGIN_VERSE_COMMENTARY: Ps 3:1\nOn the first verse.\n"), std::string::npos) << source;
}

TEST_F(Other_versification, RefusedWithPlacesOfAnotherOrUnreadablePlaces) {
  const struct {
    const char* conf;
    std::string versification;
    std::string message;
  } cases[] = {
      {"[Web]\nModDrv=zText\nVersification=NRSVA\n", test_versification,
       path("test.versification") + " is the versification Test, the module's is NRSVA"},
      {bible_conf, "versification|Test\n", path("test.versification") + ": no versification with books"},
  };
  for (const auto& c : cases) {
    try {
      convert("$$$Genesis 1:1\nIn.\n", Twork_kind::unknown, c.conf, c.versification);
      ADD_FAILURE() << c.message << ": no failure";
    } catch (const Tconvert_failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(path("out.verses")));
  }
  // A key of no book, chapter or verse of the versification.
  try {
    convert("$$$Genesis 3:1\nIn.\n", Twork_kind::bible, bible_conf);
    ADD_FAILURE() << "Genesis 3:1: no failure";
  } catch (const Tconvert_failure& failure) {
    EXPECT_EQ(failure.key, "Genesis 3:1");
    EXPECT_EQ(std::string(failure.what()), "not a verse, chapter, book or heading of the versification Test");
  }
}

}  // namespace
}  // namespace works
