// What the converter reads beside the export's entries: the module's configuration (kind, names,
// encoding, markup, versification) and the substitution table of characters.
#include <gtest/gtest.h>

#include <stdexcept>

#include "characters.h"
#include "module_info.h"

namespace works {
namespace {

struct Tconf_case {
  const char* name;
  const char* conf;
  Twork_kind kind;
  const char* module;
  const char* description;
  const char* copyright;
};

const Tconf_case conf_cases[] = {
    {"a Bible", "[KJV]\nModDrv=zText\nDescription=King James\n", Twork_kind::bible, "KJV", "King James", ""},
    {"a Bible of four-byte records", "[Big]\r\nModDrv=zText4\r\n", Twork_kind::bible, "Big", "", ""},
    {"a commentary", "# comment\n[ Notes ]\nModDrv=RawCom\nCopyright=None\n", Twork_kind::commentary, "Notes", "",
     "None"},
    {"a dictionary", "[Nave]\nModDrv=RawLD4\nDistributionLicense=Public Domain\n", Twork_kind::dictionary, "Nave", "",
     "Public Domain"},
    {"a Greek lexicon", "[G]\nModDrv=zLD\nFeature=GreekDef\n", Twork_kind::greek_lexicon, "G", "", ""},
    {"a Hebrew lexicon", "[H]\nFeature=HebrewDef\nModDrv=RawLD\n", Twork_kind::hebrew_lexicon, "H", "", ""},
    {"a general book", "[Book]\nModDrv=RawGenBook\n", Twork_kind::unknown, "Book", "", ""},
    {"values that go on in the next line", "[M]\nModDrv=zCom\nDescription=One \\\n  two \\\nthree\n",
     Twork_kind::commentary, "M", "One two three", ""},
    {"the copyright before the licence", "[M]\nDistributionLicense=Free\nCopyright=Mine\nModDrv=zCom\n",
     Twork_kind::commentary, "M", "", "Mine"},
    {"the first section names the module", "[A]\nModDrv=zCom\n[B]\n", Twork_kind::commentary, "A", "", ""},
};

TEST(Module_configuration, KindAndNames) {
  for (const Tconf_case& c : conf_cases) {
    // The row's name is added to each failure below, since the compared values alone would not
    // tell which configuration was read.
    SCOPED_TRACE(c.name);
    const Tmodule_info info = read_module_info(c.conf);
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.name, c.module);
    EXPECT_EQ(info.description, c.description);
    EXPECT_EQ(info.copyright, c.copyright);
  }
}

TEST(Module_configuration, EncodingMarkupAndVersification) {
  const Tmodule_info info =
      read_module_info("[W]\nModDrv=zText\nEncoding=UTF-8\nSourceType=OSIS\nVersification=NRSVA\n");
  EXPECT_EQ(info.encoding, "UTF-8");
  EXPECT_EQ(info.source_type, "OSIS");
  EXPECT_EQ(info.versification, "NRSVA");
}

TEST(Module_configuration, KindNamesOfTheCommandLine) {
  // Each kind must survive the way to its name and back. Twork_kind::unknown is left out, as it is
  // the answer for a word that names no kind.
  for (Twork_kind kind : {Twork_kind::bible, Twork_kind::commentary, Twork_kind::dictionary,
                          Twork_kind::greek_lexicon, Twork_kind::hebrew_lexicon})
    EXPECT_EQ(kind_from_name(kind_name(kind)), kind);
  EXPECT_EQ(kind_from_name("novel"), Twork_kind::unknown);
}

TEST(Substitution_table, ReadsItsLines) {
  // A # starts a remark on a line of its own or after an entry, and blank lines are passed over.
  // The right side may hold one code point, several or none.
  const Tsubstitutions table("# remark\nU+0101 = U+00E2   # a with macron\n\nU+2192 = U+002D U+003E\nU+200B =\n");
  ASSERT_NE(table.find(0x101), nullptr);
  EXPECT_EQ(*table.find(0x101), U"\u00E2");
  EXPECT_EQ(*table.find(0x2192), U"->");
  // An entry with nothing after the equals sign is found and holds an empty string, which differs
  // from a character that is not listed, for which find gives nullptr.
  ASSERT_NE(table.find(0x200B), nullptr);
  EXPECT_TRUE(table.find(0x200B)->empty());
  EXPECT_EQ(table.find('a'), nullptr);
}

TEST(Substitution_table, RefusesLinesItCannotRead) {
  const struct {
    const char* table;
    const char* message;
  } cases[] = {
      {"U+0101 U+00E2\n", "substitution table, line 1"},
      {"\n0101 = U+00E2\n", "substitution table, line 2"},
      {"U+0101 = U+00G2\n", "substitution table, line 1"},
      {"U+0101 = U+123456789\n", "substitution table, line 1"},
      {"U+0101 = U+00E2\nU+0101 = U+0061\n", "substitution table, line 2: listed twice"},
  };
  for (const auto& c : cases) {
    try {
      Tsubstitutions table(c.table);
      // Reached only when the constructor has not thrown, so a bad table that is accepted fails
      // the test.
      ADD_FAILURE() << c.table << ": read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.table;
    }
  }
}

TEST(Substitution_table, TheShippedTableIsReadable) {
  EXPECT_NO_THROW(Tsubstitutions::shipped());
  EXPECT_NE(Tsubstitutions::shipped().find(0x2010), nullptr);
}

}  // namespace
}  // namespace works
