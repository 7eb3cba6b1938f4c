/*
 * Checks the nouns and names looked up by data kind: key and sub-key nouns with their plurals and
 * menu forms, and the kind's short and long names. Program_Units_Start fills these tables from the
 * message texts, so a test that wants translated nouns must write VLDR.VLG into the program folder
 * before that call. Each test builds its own Installation, which keeps one test's language file
 * from reaching the next and stops the units when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"
#include "installation.h"

using namespace foundation;
using foundation_test::Installation;

TEST(KindNouns, TableWithoutLanguageFile) {
  Installation installation;
  ASSERT_TRUE(Program_Units_Start());
  struct Row {
    TData_Kind kind;
    const char* key;
    const char* plural;
    const char* menu;
    const char* sub_key;
    const char* sub_plural;
    const char* sub_menu;
    const char* name;
    const char* long_name;
  } rows[] = {
      {DK_Unknown, "item", "items", "?", "?", "?", "?", "Unknown", ""},
      {DK_Bible, "verse", "verses", "&verse", "", "", "", "Bible", "Bible version"},
      {DK_Book, "section", "sections", "&section", "", "", "", "Book", ""},
      {DK_Commentary_Chapter, "verse", "verses", "&verse", "", "", "", "Chapter", ""},
      {DK_Dictionary, "article", "articles", "&article", "", "", "", "Dictionary", ""},
      {DK_Englishmans, "number", "numbers", "&number", "", "", "", "Englishmans", ""},
      {DK_Footnote, "footnote", "footnotes", "F&ootnote", "", "", "", "Footnote", ""},
      {DK_Genealogy, "person", "persons", "&Genealogy", "", "", "", "Genealogy", ""},
      {DK_Lexicon, "number", "numbers", "&number", "", "", "", "Lexicon", ""},
      {DK_Map_Legend, "map", "maps", "m&ap", "location", "locations", "&location", "Map", ""},
      {DK_Photo, "photo", "photos", "pho&to", "focus", "foci", "&focus", "Photo", ""},
      {DK_Song_Text, "song", "songs", "&Song", "", "", "", "Song", ""},
      {DK_Timeline, "period", "periods", "", "event", "events", "", "Timeline", ""},
      {DK_Treasury, "phrase", "phrases", "", "", "", "", "Treasury", ""},
      // Kinds without a row, and numbers outside the kinds.
      {DK_HTML, "", "", "", "", "", "", "", ""},
      {DK_Additional_Text, "", "", "", "", "", "", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Key_Nouns(r.kind), r.key) << int(r.kind);
    EXPECT_EQ(Key_Plural_Nouns(r.kind), r.plural) << int(r.kind);
    EXPECT_EQ(Key_Menu_Nouns(r.kind), r.menu) << int(r.kind);
    EXPECT_EQ(Sub_Key_Nouns(r.kind), r.sub_key) << int(r.kind);
    EXPECT_EQ(Sub_Key_Plural_Nouns(r.kind), r.sub_plural) << int(r.kind);
    EXPECT_EQ(Sub_Key_Menu_Nouns(r.kind), r.sub_menu) << int(r.kind);
    EXPECT_EQ(Kind_Names(r.kind), r.name) << int(r.kind);
    EXPECT_EQ(Kind_Long_Names(r.kind), r.long_name) << int(r.kind);
  }
  // The lookups take a plain int and must stay in bounds for numbers below and above the table,
  // giving empty text.
  for (int kind : {-1, 38, 255}) {
    EXPECT_EQ(Key_Nouns(kind), "") << kind;
    EXPECT_EQ(Kind_Names(kind), "") << kind;
  }
  // Stopping empties the tables, so the kind that gave "verse" above now gives nothing. The
  // Installation destructor stops the units again, so a second stop has to be harmless.
  Program_Units_Stop();
  EXPECT_EQ(Key_Nouns(DK_Bible), "");
}

// Each cell reads its own message: a translated line changes every kind that shares it, and
// a kind with the same English word but a message of its own keeps it.
TEST(KindNouns, LanguageFileTranslatesByMessage) {
  Installation installation;
  std::string vlg;
  // Each pass ends one line, so line n, counted from 0, is the text of message n. The lines left
  // empty keep their English default.
  for (int n = 0; n <= 1016; ++n) {
    if (n == 976) vlg += "Vers";
    if (n == 1016) vlg += "Fokus";
    vlg += "\n";
  }
  installation.program_file("VLDR.VLG", vlg);
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(Sub_Key_Nouns(DK_Photo), "Fokus");
  EXPECT_EQ(Sub_Key_Nouns(DK_Photo_Legend), "Fokus");
  for (TData_Kind kind : {DK_Commentary, DK_Commentary_Book, DK_Commentary_Chapter,
                          DK_Commentary_Verse})
    EXPECT_EQ(Key_Nouns(kind), "Vers") << int(kind);
  // This "verse" is not message 976, so its own empty line leaves the English word in place.
  EXPECT_EQ(Key_Nouns(DK_Bible), "verse");
  // A later reload of the language leaves the tables as they were filled.
  installation.program_file("VLDR.VLG", "");
  // The reload replaces the message texts only; a table that read them at each lookup would give
  // "focus" here.
  Load_Language_Texts("English");
  EXPECT_EQ(Sub_Key_Nouns(DK_Photo), "Fokus");
}
