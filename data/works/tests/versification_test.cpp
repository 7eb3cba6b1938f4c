// Modules of another versification: the places of its verses read from versification_map's text,
// versification_map's text of SWORD's versifications (where libsword-dev is installed), and whole
// conversions of a small export in such a versification (verses moved, joined, spread
// over two verses, a psalm's title, a book the canon lacks, a verse without a place).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "convert.h"
#include "platform/test_support.h"
#include "references.h"
#include "versification.h"

namespace works {
namespace {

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
