/*
 * Pins the answers of the number-word recognizer and of the lookups between data kinds, their
 * names and their sections. Tables of inputs and expected answers are walked by loops that stream
 * the input into the failure text, so a broken row names itself. Two further loops run over the
 * kind numbers below DATA_KIND_COUNT, so a newly added kind is checked without a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/data_kinds.h"
#include "foundation/number_words.h"

using namespace foundation;

// The whole text has to be a number: "Octarchy" passes with spaces around it, "octarchy rules"
// does not. MIX and DID, spelled only with Roman numeral letters, pass, while MAX with its A does
// not.
TEST(NumberWords, Recognizer) {
  struct Case {
    const char* text;
    bool number;
  } cases[] = {
      {"one hundred twenty three thousand", true},
      {"NINETEEN HUNDRED", true},
      {"NEGATIVE FIVE", true},
      {"twentyone", true},
      {"TWENTY-ONE", false},
      {"twenty one", true},
      {"MIX", true},
      {"DID", true},
      {"MAX", false},
      {"NEGATIVE", false},
      {"HUNDRED", false},
      {"NINETIETH", false},
      {"NINTIEH", true},
      {"21ST", false},
      {"", false},
      {"   ", false},
      {"zero", true},
      {"ZEROETH", true},
      {"nineteenth", true},
      {"five millionth", true},
      {"three googleth", true},
      {"hexadecimal", true},
      {"  Octarchy ", true},
      {"octarchy rules", false},
      {"one hundredth", true},
      {"one two three", true},
      {"bible", false},
      {"\xCF\xCE\xC5", true},  // bit 7 stripped first: "ONE"
  };
  for (const Case& c : cases) EXPECT_EQ(Parse_Number_Words(c.text), c.number) << c.text;

  // First_Word takes the word it answers off the string, so the order of these calls matters. The
  // two spaces before "gamma" count as one gap, and a used-up text goes on giving "".
  std::string text = "alpha beta  gamma";
  EXPECT_EQ(First_Word(text), "alpha");
  EXPECT_EQ(First_Word(text), "beta");
  EXPECT_EQ(First_Word(text), "gamma");
  EXPECT_EQ(First_Word(text), "");
  EXPECT_EQ(text, "");
}

// Lookup ignores case but needs the DK_ prefix and does not trim. DK_Unknown is both a real name's
// kind and the answer for a failed lookup.
TEST(DataKinds, Names) {
  struct Case {
    const char* name;
    TData_Kind kind;
  } cases[] = {{"dk_bible", DK_Bible},         {"Bible", DK_Unknown},
               {"DK_Unknown", DK_Unknown},     {"DK_EMBEDDING", DK_Embedding},
               {"DK_Song_Text", DK_Song_Text}, {"DK_HTML", DK_HTML},
               {"", DK_Unknown},               {"DK_Bible ", DK_Unknown}};
  for (const Case& c : cases) EXPECT_EQ(Find_Data_Kind(c.name), c.kind) << c.name;
  // The round trip breaks when two kinds share a name, since the lookup can give back only one of
  // them.
  for (int k = 0; k < DATA_KIND_COUNT; ++k)
    EXPECT_EQ(Find_Data_Kind(Data_Kind_Name(static_cast<uint8_t>(k))), k);
  EXPECT_STREQ(Data_Kind_Name(DK_Study_Note), "DK_Study_Note");
  // A number without a name gives an empty string, not nullptr; EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(Data_Kind_Name(38), "");
}

TEST(DataKinds, Families) {
  struct Case {
    uint8_t a, b;
    bool match;
  } cases[] = {
      {DK_Song_Text, DK_Song, true},
      {DK_Map, DK_Photo_Legend, false},
      {DK_Bible, DK_Bible, true},
      {DK_Bible, DK_Lexicon, false},
      {DK_Commentary_Verse, DK_Commentary_Book, true},
      {DK_Photo_Legend, DK_Photo, true},
      {DK_Script_Source, DK_Script, true},
      {DK_Additional_Names, DK_Additional_Text, true},
      {DK_Study_Note, DK_Commentary, false},
      {DK_Map_Legend, DK_Map, true},
  };
  // The casts print the kinds as numbers; a uint8_t would be streamed as a character.
  for (const Case& c : cases)
    EXPECT_EQ(Data_Kinds_Match(c.a, c.b), c.match) << int(c.a) << " " << int(c.b);
}

TEST(DataKinds, SectionMaps) {
  struct Kind_Case {
    uint8_t kind;
    TSection_Id section;
  } kinds[] = {
      {DK_Map_Legend | 0x80, SECTION_MAP_TEXT},  // bit 7 ignored (value 150)
      {DK_Bible, SECTION_BIBLE_TEXT},
      {DK_Commentary, SECTION_VERSE_RANGE_COMMENTARY},
      {DK_Study_Note, SECTION_VERSE_RANGE_COMMENTARY},
      {DK_Commentary_Book, SECTION_BOOK_COMMENTARY},
      {DK_Additional_Text, SECTION_ADDITIONAL_TEXT},
      {DK_Additional_Names, SECTION_ADDITIONAL_NAMES},
      {DK_Lexicon, SECTION_STRONGS_TEXT},
      {DK_Embedding, SECTION_EMBEDDED_CONTENT},
      {DK_HTML, SECTION_HTML},
      {DK_Unknown, INVALID_SECTION},
      {DK_Genealogy, INVALID_SECTION},
      {DK_Song, INVALID_SECTION},
      {DK_Concordance, INVALID_SECTION},
      {DK_Syntax_Notes, INVALID_SECTION},
      {38, INVALID_SECTION},
      {127, INVALID_SECTION},
  };
  for (const Kind_Case& c : kinds) EXPECT_EQ(Data_Kind_Section(c.kind), c.section) << int(c.kind);

  // The way back is not an exact inverse: several sections share a kind, and numbers such as 90
  // and 1000 give DK_Unknown.
  struct Section_Case {
    uint32_t section;
    TData_Kind kind;
  } sections[] = {
      {SECTION_SONG_NAMES, DK_Song_Text},
      {90, DK_Unknown},
      {SECTION_VERSE_RANGE_COMMENTARY, DK_Commentary_Verse},
      {SECTION_ADDITIONAL_TEXT, DK_Unknown},
      {SECTION_ADDITIONAL_NAMES, DK_Unknown},
      {SECTION_OUTLINE_XREFS, DK_Book},
      {SECTION_FOOTNOTE_SET_TABLE, DK_Footnote},
      {SECTION_HTML_NAMES, DK_HTML},
      {SECTION_BITMAP_NAMES, DK_Bitmap},
      {SECTION_BIBLE_FOOTNOTES, DK_Unknown},
      {1000, DK_Unknown},
  };
  for (const Section_Case& c : sections)
    EXPECT_EQ(Section_Data_Kind(c.section), c.kind) << c.section;

  // Every kind with a section maps back into its own family.
  for (int k = 0; k < DATA_KIND_COUNT; ++k) {
    TSection_Id s = Data_Kind_Section(static_cast<uint8_t>(k));
    // These three cannot make the trip: a study note comes back as DK_Commentary_Verse, the two
    // additional kinds as DK_Unknown.
    if (s == INVALID_SECTION || k == DK_Study_Note || k == DK_Additional_Text ||
        k == DK_Additional_Names)
      continue;
    // Family, not equality: DK_Commentary goes to SECTION_VERSE_RANGE_COMMENTARY and returns as
    // DK_Commentary_Verse.
    EXPECT_TRUE(Data_Kinds_Match(static_cast<uint8_t>(k), Section_Data_Kind(s))) << k;
  }
}
