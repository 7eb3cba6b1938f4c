// The parsing decoder: one code into its lines, a tag's text of several codes with the lines that
// join them, and the parsings pane's open request made from a parsings tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_display/parsings_iterator.h"
#include "app_script/parsing_decoder.h"
#include "app_script/text_activation.h"
#include "foundation/data_kinds.h"

namespace {

using Tlines = std::vector<std::string>;

TEST(ParsingDecoder, OneCodeGivesALinePerProperty) {
  struct Tcase {
    const char* code;
    Tlines lines;
  };
  const std::vector<Tcase> cases = {
      {"NMSN", {"Noun", "Masculine", "Singular", "Nominative"}},
      // Gender, number and case of a verb come from the padding blanks: three empty lines.
      {"V3SAAI", {"Verb", "Third person", "Singular", "Aorist", "Active", "Indicative", "", "", ""}},
      {"V_PPAPMPG", {"Verb", "Plural", "Present", "Active", "Participle", "Masculine", "Plural", "Genitive"}},
      {"ANSD", {"Article", "Neuter", "Singular", "Dative"}},
      {"JFPAC", {"Adjective", "Feminine", "Plural", "Accusative", "Comparative [degree]"}},
      {"BX", {"Adverb", "No degree"}},
      {"CSC", {"Conjunction", "Subordinating, casual"}},
      {"CCQ", {"Conjunction", "Coordinating, inferental"}},
      {"FH", {"Foreign word", "Hebrew"}},
      {"I", {"Interjection"}},
      {"MG", {"Improper preposition", "Genitive"}},
      {"OP1MSN", {"Pronoun", "Personal, first person", "Masculine", "Singular", "Nominative"}},
      {"ORRFPV", {"Pronoun", "Relative", "Feminine", "Plural", "Vocative"}},
      {"PD", {"Preposition", "Dative"}},
      {"TN", {"Particle", "Negative"}},
      // Unknown letters: gender, number and case keep their place with an empty line, any other
      // property adds nothing.
      {"NQZQ", {"Noun", "", "", ""}},
      {"V9SZZZ", {"Verb", "Singular", "", "", ""}},
      {"BQ", {"Adverb"}},
      {"CZZ", {"Conjunction"}},
      {"OZZ", {"Pronoun", "", "", ""}},
      {"P", {"Preposition", ""}},
      // Letters past what a part of speech reads are never looked at; lower case is not a code letter.
      {"NMSNXXXXXXXXXXXX", {"Noun", "Masculine", "Singular", "Nominative"}},
      {"nmsn", {}},
      {"X", {}},
      {"", {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.code);
    Tlines lines = {"before"};
    app_script::Decode_Parsing(c.code, lines);
    Tlines expected = {"before"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, expected);
  }
}

TEST(ParsingDecoder, SeveralCodesAreJoinedByTheirSeparators) {
  struct Tcase {
    const char* text;
    Tlines lines;
  };
  const std::vector<Tcase> cases = {
      {"NMSN|PG", {"Noun", "Masculine", "Singular", "Nominative", "Variant", "-", "Preposition", "Genitive"}},
      {"NFSA{JFSAX", {"Noun", "Feminine", "Singular", "Accusative", "Used as", "-", "Adjective", "Feminine", "Singular",
                      "Accusative", "No degree"}},
      // A hyphen ends a code and adds no line of its own.
      {"NMSN-TN", {"Noun", "Masculine", "Singular", "Nominative", "-", "Particle", "Negative"}},
      // A separator at the end leaves nothing to set off.
      {"TN|", {"Particle", "Negative", "Variant"}},
      {"I", {"Interjection"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    Tlines lines;
    app_script::Decode_Parsing_Codes(c.text, lines);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(ParsingDecoder, TheTagTextLosesBit7BlanksAndControls) {
  const std::string text = std::string(" N M\tS") + char(0x80 | 'N') + "\r\n|\x01P" + char(127) + "G ";
  EXPECT_EQ(app_script::Filter_Parsing_Text(text), "NMSN|PG");
}

}  // namespace

namespace {

TEST(ParsingDecoder, AParsingsTagGivesTheParsingsPanesOpenRequest) {
  display::Set_Parsings_Reference_Work(12);
  app_script::TScript_Open_Record record;
  ASSERT_TRUE(app_script::Make_Parsings_Record(" NMSN | PG\r\n", record));
  EXPECT_EQ(record.Reference_Work, 12);
  EXPECT_EQ(record.Data_Kind, foundation::DK_Book);
  EXPECT_EQ(record.Text, "NMSN|PG");
  EXPECT_EQ(record.Lines,
            (std::vector<std::string>{"Noun", "Masculine", "Singular", "Nominative", "Variant", "-", "Preposition", "Genitive"}));
  // Nothing but blanks and controls: no request.
  app_script::TScript_Open_Record untouched;
  EXPECT_FALSE(app_script::Make_Parsings_Record(" \t\r\n", untouched));
  EXPECT_EQ(untouched.Reference_Work, -1);
  EXPECT_TRUE(untouched.Lines.empty());
  display::Set_Parsings_Reference_Work(-1);
}

}  // namespace
