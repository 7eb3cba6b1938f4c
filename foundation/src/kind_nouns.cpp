// The data-kind nouns, each cell read from its own message.
#include "foundation/kind_nouns.h"

#include <array>

#include "foundation/message_table.h"

namespace foundation {
namespace {

using Accessor = std::string (*)();

// The order here has to match the order of the initializers in kRows, because Kind_Row::cells is
// indexed by these values. TABLE_COUNT must stay last, since it sizes both the rows and the
// storage. A new table therefore needs a new cell in each row; a cell left out of an initializer
// becomes null and its text stays empty.
enum Table { KEY, KEY_PLURAL, KEY_MENU, SUB_KEY, SUB_KEY_PLURAL, SUB_KEY_MENU, NAME, LONG_NAME,
             TABLE_COUNT };

// One row supplies the texts of one kind. The kind field, not the position of the row, decides
// where the texts are stored, so rows may stand in any order. A kind without a row reads as empty
// text in all the tables.
struct Kind_Row {
  TData_Kind kind;
  // The cells hold functions instead of texts, so a message is asked for when Fill_Kind_Nouns runs
  // and not when this constant table is set up. A null cell means there is no text: DK_Bible has a
  // LONG_NAME, while DK_Book has nullptr there.
  Accessor cells[TABLE_COUNT];
};

// Kinds that show the same English word still have messages of their own (974 and 976 are both
// "verse"), so a translation can tell them apart; the commentary kinds share theirs, as do the
// map and photo kinds with their legends.
const Kind_Row kRows[] = {
    {DK_Unknown, {Msg_Item_973, Msg_Items_990, Msg_1058, Msg_1007, Msg_1024, Msg_1075,
                  Msg_Unknown_1165, nullptr}},
    {DK_Bible, {Msg_Verse_974, Msg_Verses_991, Msg_Verse_1059, Msg_1008, Msg_1025, Msg_1076,
                Msg_Bible_1166, Msg_Bible_Version_1579}},
    {DK_Book, {Msg_Section_986, Msg_Sections_1003, Msg_Section_1071, Msg_1020, Msg_1037, Msg_1087,
               Msg_Book_1168, nullptr}},
    {DK_Commentary, {Msg_Verse_976, Msg_Verses_993, Msg_Verse_1061, Msg_1010, Msg_1027, Msg_1078,
                     Msg_Commentary_1169, nullptr}},
    {DK_Commentary_Book, {Msg_Verse_976, Msg_Verses_993, Msg_Verse_1061, Msg_1010, Msg_1027,
                          Msg_1078, Msg_Book_Commentary_1170, nullptr}},
    {DK_Commentary_Chapter, {Msg_Verse_976, Msg_Verses_993, Msg_Verse_1061, Msg_1010, Msg_1027,
                             Msg_1078, Msg_Chapter_1171, nullptr}},
    {DK_Commentary_Verse, {Msg_Verse_976, Msg_Verses_993, Msg_Verse_1061, Msg_1010, Msg_1027,
                           Msg_1078, Msg_Verse_1172, nullptr}},
    {DK_Dictionary, {Msg_Article_977, Msg_Articles_994, Msg_Article_1062, Msg_1011, Msg_1028,
                     Msg_1079, Msg_Dictionary_1173, nullptr}},
    {DK_Encyclopedia, {Msg_Topic_978, Msg_Topics_995, Msg_Topic_1063, Msg_1012, Msg_1029,
                       Msg_1080, Msg_Encyclopedia_1175, nullptr}},
    {DK_Englishmans, {Msg_Number_979, Msg_Numbers_996, Msg_Number_1064, Msg_1013, Msg_1030,
                      Msg_1081, Msg_Englishmans_1176, nullptr}},
    {DK_Footnote, {Msg_Footnote_1315, Msg_Footnotes_1318, Msg_Footnote_1327, Msg_1321, Msg_1324,
                   Msg_1330, Msg_Footnote_1333, nullptr}},
    {DK_Genealogy, {Msg_Person_1316, Msg_Persons_1319, Msg_Genealogy_1328, Msg_1322, Msg_1325,
                    Msg_1331, Msg_Genealogy_1334, nullptr}},
    {DK_Interlinear, {Msg_Verse_980, Msg_Verses_997, Msg_Verse_1065, Msg_1014, Msg_1031, Msg_1082,
                      Msg_Interlinear_1178, nullptr}},
    {DK_Lexicon, {Msg_Number_983, Msg_Numbers_1000, Msg_Number_1068, Msg_1017, Msg_1034, Msg_1085,
                  Msg_Lexicon_1179, nullptr}},
    {DK_Map, {Msg_Map_981, Msg_Maps_998, Msg_Map_1066, Msg_Location_1015, Msg_Locations_1032,
              Msg_Location_1083, Msg_Map_1182, nullptr}},
    {DK_Map_Legend, {Msg_Map_981, Msg_Maps_998, Msg_Map_1066, Msg_Location_1015,
                     Msg_Locations_1032, Msg_Location_1083, Msg_Map_1183, nullptr}},
    {DK_Photo, {Msg_Photo_982, Msg_Photos_999, Msg_Photo_1067, Msg_Focus_1016, Msg_Foci_1033,
                Msg_Focus_1084, Msg_Photo_1184, nullptr}},
    {DK_Photo_Legend, {Msg_Photo_982, Msg_Photos_999, Msg_Photo_1067, Msg_Focus_1016,
                       Msg_Foci_1033, Msg_Focus_1084, Msg_Photo_1185, nullptr}},
    {DK_Song_Text, {Msg_Song_1317, Msg_Songs_1320, Msg_Song_1329, Msg_1323, Msg_1326, Msg_1332,
                    Msg_Song_1335, nullptr}},
    {DK_Timeline, {Msg_Period_1148, Msg_Periods_1149, Msg_1153, Msg_Event_1150, Msg_Events_1151,
                   Msg_1154, Msg_Timeline_1186, nullptr}},
    {DK_Treasury, {Msg_Phrase_985, Msg_Phrases_1002, Msg_1070, Msg_1019, Msg_1036, Msg_1086,
                   Msg_Treasury_1187, nullptr}},
};

// Allocated on first use and deliberately not deleted, so the strings can still be read while
// other static objects are being destroyed. The arrays have a fixed size, so a reference to one of
// their strings stays valid for the whole run.
std::array<std::array<std::string, DATA_KIND_COUNT>, TABLE_COUNT>& tables() {
  static auto* t = new std::array<std::array<std::string, DATA_KIND_COUNT>, TABLE_COUNT>();
  return *t;
}

// The kind arrives as a plain int and is checked here against both ends of the range. An unknown
// number gives a shared empty string, which a caller can't tell from a kind whose text is missing.
const std::string& cell(Table table, int kind) {
  static const std::string empty;
  if (kind < 0 || kind >= DATA_KIND_COUNT) return empty;
  return tables()[table][kind];
}

}  // namespace

// This and the lookups below return a reference to the stored string, not a copy. Its content
// changes when the tables are filled again or cleared, so a caller that needs the old text must
// copy it.
const std::string& Key_Nouns(int kind) { return cell(KEY, kind); }
const std::string& Key_Plural_Nouns(int kind) { return cell(KEY_PLURAL, kind); }
const std::string& Key_Menu_Nouns(int kind) { return cell(KEY_MENU, kind); }
const std::string& Sub_Key_Nouns(int kind) { return cell(SUB_KEY, kind); }
const std::string& Sub_Key_Plural_Nouns(int kind) { return cell(SUB_KEY_PLURAL, kind); }
const std::string& Sub_Key_Menu_Nouns(int kind) { return cell(SUB_KEY_MENU, kind); }
const std::string& Kind_Names(int kind) { return cell(NAME, kind); }
const std::string& Kind_Long_Names(int kind) { return cell(LONG_NAME, kind); }

// Until this has run, the lookups above give empty texts. It can be run again at any time to fetch
// the messages anew.
void Fill_Kind_Nouns() {
  // The loop below skips null cells, so without this step a string in such a cell would survive
  // from before.
  Clear_Kind_Nouns();
  // Each row writes to [table][row.kind] without a range check, so a kind used in kRows must lie
  // below DATA_KIND_COUNT. If two rows had the same kind, the later one would win wherever its
  // cell isn't null.
  for (int table = 0; table < TABLE_COUNT; ++table)
    for (const Kind_Row& row : kRows)
      if (row.cells[table]) tables()[table][row.kind] = row.cells[table]();
}

// Empties the strings in place and keeps the arrays, so references handed out earlier remain valid
// and then read as empty.
void Clear_Kind_Nouns() {
  for (auto& table : tables())
    for (std::string& text : table) text.clear();
}

}  // namespace foundation
