// The dictionary made from a dictd database: dictd's base-64 numbers, the words of a verse file,
// and a whole conversion of a small database written here (entries of the kept words only, those
// of one headword joined, sub-entries' index lines left out, the copyright page).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dictd.h"
#include "platform/test_support.h"

namespace works {
namespace {

// Digits run A to Z, a to z, 0 to 9, + and /, and each further digit multiplies the total by 64.
// "fGrY" is 31, 6, 43 and 24: 31*262144 + 6*4096 + 43*64 + 24 = 8153816. Text that is no number
// gives -1: empty text, a character outside the alphabet, and eight digits, which are refused for
// their length although each is valid.
TEST(Dictd, NumbersAreBase64MostSignificantFirst) {
  const struct {
    const char* text;
    long long value;
  } cases[] = {{"A", 0}, {"B", 1}, {"z", 51}, {"9", 61}, {"+", 62}, {"/", 63}, {"BA", 64}, {"fGrY", 8153816},
               {"", -1}, {"A-B", -1}, {"////////", -1}};
  for (const auto& c : cases) EXPECT_EQ(dictd_number(c.text), c.value) << c.text;
}

// Verse header lines give no words, so "gen" is absent. Words are lower-cased and an apostrophe
// ends one: "God's" gives "god" and "s".
TEST(Dictd, TheWordsOfAVerseFileAreItsLettersOutsideTags) {
  EXPECT_EQ(verse_file_words("$$$Gen 1:1\n<PP:Bible Text>In the <BEGIN_HYPERTEXT><STRONGS:OT:7225> beginning"
                             "<END_HYPERTEXT> God's\n$$$Gen 1:2\nthe LORD\n"),
            (std::set<std::string>{"beginning", "god", "in", "lord", "s", "the"}));
}

class Dictd_Conversion : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return root_.native(name); }
  void write(const std::string& name, const std::string& text) const {
    // Binary mode keeps a newline one byte on every platform, so index offsets match the file. The
    // temporary stream closes at the end of the statement, before a conversion reads the file.
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The data holds its entries one after the other; the index names each by offset and length.
  Tdictd_options options(const std::string& index) {
    // Each call replaces the index, so one test can try several against the same data. The data
    // and verse files are only named here; the test has to write them before it converts.
    Tdictd_options o;
    write("db.index", index);
    o.index = path("db.index");
    o.data = path("db.dict");
    o.verses = path("bible.verses");
    o.output_base = path("out");
    o.short_name = "DICT";
    o.source = "a test database";
    o.licence = "a licence";
    return o;
  }
  platform::TempRoot root_;
};

TEST_F(Dictd_Conversion, KeepsTheEntriesOfTheBiblesWords) {
  // The trailing numbers are each piece's byte offset and length. A change of text moves every
  // later offset, and the index below must follow: 101 is written "Bl", 1*64 + 37.
  const std::string data =
      "00-database-short\n     A Small Dictionary\n"  // 0, 42
      "Grace \\Grace\\, n.\n   Favour; see {Mercy}.\n\n   2. A prayer.\n"  // 42, 59
      "Grace \\Grace\\, v. t.\n   To adorn.\n"  // 101, 34
      "Gastropoda, n. (a) snails.\n"  // 135, 27
      "Zebra, n. An animal.\n";  // 162, 21
  write("db.dict", data);
  write("bible.verses", "$$$Gen 1:1\n<PP:Bible Text>grace and A Zebra-less land\n");
  // "A" is a word of the verses, but its index line leads to the text of Gastropoda, so that entry
  // is left out. "Nothing" does not occur in the verses.
  const Treport report = convert_dictd(options(
      "00-database-short\tA\tq\nA\tCH\tb\nGrace\tq\t7\nGrace\tBl\ti\nzebra\tCi\tV\nNothing\tA\tB\n"));
  EXPECT_EQ(read("out.KTX"),
            "#REM: A Small Dictionary (dictionary), converted from a test database\n"
            "#SET_SHORT_NAME: DICT\n"
            "#SET_FULL_NAME: A Small Dictionary\n"
            "#SET_COPYRIGHT_NOTICE: a licence\n"
            "#DEFINE_INSTALL_INFORMATION: Dictionary\n"
            "WINDOW_TYPE: DICTIONARY\n"
            "CATEGORY: WORD STUDY\n"
            "#BEGIN_COPYRIGHT_PAGE\n"
            "A Small Dictionary\n"
            "From a test database: the entries of the words that occur in the King James Version.\n"
            "Licence: a licence.\n"
            "#BEGIN_DICTIONARY_DEFINITION: Grace\n"
            "Grace \\Grace\\, n. Favour; see Mercy.\n"
            "2. A prayer.\n"
            "Grace \\Grace\\, v. t. To adorn.\n"
            "#BEGIN_DICTIONARY_DEFINITION: zebra\n"
            "Zebra, n. An animal.\n");
  EXPECT_EQ(report.counted("entry keys"), 2u);
  EXPECT_EQ(report.counted("entries of a sub-entry's word left out"), 1u);
  EXPECT_EQ(report.counted("entries joined to the entry of their headword"), 1u);
}

TEST_F(Dictd_Conversion, DamagedIndexLinesFailOrAreReported) {
  write("db.dict", "Grace, n. Favour.\n");
  write("bible.verses", "grace\n");
  EXPECT_THROW(convert_dictd(options("Grace\tA\n")), std::runtime_error);
  EXPECT_THROW(convert_dictd(options("Grace\tA\t!\n")), std::runtime_error);
  // "S" is 18, the whole length of the data, so an entry may end at its last byte. "ZZ" is 25*64 +
  // 25 = 1625, past the end: that line is counted and the conversion goes on.
  const Treport report = convert_dictd(options("Grace\tA\tS\nGrace\tZZ\tB\n"));
  EXPECT_EQ(report.counted("entry keys"), 1u);
  EXPECT_EQ(report.dropped_markup().at("entry beyond the end of the data").count, 1u);
}

}  // namespace
}  // namespace works
