#include "app_script/window_templates.h"

#include <memory>
#include <string>

#include "app_core/program_controls.h"
#include "app_core/status_window.h"
#include "app_core/toolbar_groups.h"
#include "app_script/script_class.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

using namespace foundation;

std::string category_caption(int32_t message) {
  switch (message) {
    case 942: return Msg_BIBLES_942();
    case 944: return Msg_GENERAL_BOOKS_944();
    case 945: return Msg_COMMENTARIES_945();
    case 946: return Msg_CROSS_REFERENCE_TOOLS_946();
    case 947: return Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947();
    case 948: return Msg_GREEK_HEBREW_STUDY_TOOLS_948();
    case 949: return Msg_MAPS_949();
    case 950: return Msg_PHOTOS_950();
    case 953: return Msg_WORD_STUDIES_953();
    case 1145: return Msg_TIMELINES_1145();
    case 1401: return Msg_MUSIC_1401();
    default: return {};
  }
}

bool named(const char* name, std::initializer_list<const char*> names) {
  for (const char* candidate : names)
    if (std::string(name) == candidate) return true;
  return false;
}

}  // namespace

const std::vector<TWindow_Template>& Window_Templates() {
  static const std::vector<TWindow_Template> templates = {
      {"Multipane Bible Window", "Multipane Bible Window", 500, DK_Bible, "Bible Pane", 942},
      {"Commentary", "Commentary Window", 4500, DK_Commentary, "Tabbed Commentary Pane", 945},
      {"Encyclopedia", "Encyclopedia", 5500, DK_Encyclopedia, "Encyclopedia Pane", 947},
      {"Interlinear Window", "Interlinear_Window", 1500, DK_Interlinear, "Interlinear Pane", 948},
      {"Maps As Photos Legend", "Maps_As_Photos_Legend", 17500, DK_Map_Legend, "", 949},
      {"Photo Legend", "Photo_Legend", 17000, DK_Photo_Legend, "", 950},
      {"Photo Template", "Photo_Window", 2500, DK_Photo, "", 950},
      {"Photo Pane", "", 3000, DK_Photo, "", 950},
      {"StatusBar", "", 9500, DK_Unknown, "", 949},
      {"Dictionary Window", "", 7500, DK_Dictionary, "Dictionary Pane", 953},
      {"Treasury", "Treasury_Window", 8500, DK_Treasury, "", 946},
      {"Strongs Enhanced", "Strongs Enhanced Window", 24500, DK_Lexicon, "Strongs Enhanced Pane", 948},
      {"Popup Template", "Popup_Template", 16500, DK_Unknown, "", 948},
      {"Book Window", "Book Window", 21500, DK_Book, "Book Pane", 944},
      {"Maps Template", "Map_Window", 12000, DK_Map, "", 949},
      {"Concordance Window", "Concordance_Template", 23500, DK_Unknown, "", 0},
      {"Englishmans Window", "Englishmans_Template", 24000, DK_Englishmans, "", 0},
      {"Timeline Template", "Timeline_Template", 25500, DK_Timeline, "Timeline Pane", 1145},
      {"Timeline StatusBar", "", 10000, DK_Unknown, "", 1145},
      {"Music Window", "Music_Template", 27500, DK_Song_Text, "Music Pane", 1401},
      {"Combination Pane", "Combination Pane", 11000, DK_Bible, "", 942},
      {"Commentary Pane", "Commentary", 5000, DK_Commentary_Verse, "", 945},
      {"Commentary Chapter Pane", "Commentary_Chapter", 5000, DK_Commentary_Chapter, "", 945},
      {"Commentary Book Pane", "Commentary_Book", 5000, DK_Commentary_Book, "", 945},
      {"Tabbed Commentary Pane", "", 20000, DK_Commentary, "", 945},
      {"Encyclopedia Pane", "Encyclopedia Pane", 6000, DK_Encyclopedia, "", 947},
      {"Dictionary Pane", "Dictionary", 8000, DK_Dictionary, "", 953},
      {"Strongs Enhanced Pane", "Strongs Enhanced", 25000, DK_Lexicon, "", 948},
      {"Interlinear Pane", "Interlinear", 2000, DK_Interlinear, "", 948},
      {"Search Pane", "Search_Pane", 20500, DK_Unknown, "", 0},
      {"Search Results Pane", "Search_Results_Pane", 7000, DK_Unknown, "", 0},
      {"Phrase Pane", "Phrase", 18500, DK_Treasury, "", 946},
      {"RefList Pane", "RefList", 19000, DK_Unknown, "", 0},
      {"Popup List", "Popup_List", 21000, DK_Unknown, "", 0},
      {"Book Combo Pane", "", 22000, DK_Book, "", 944},
      {"Book Pane", "Book Pane", 22500, DK_Book, "", 944},
      {"Outline Pane", "Outline Pane", 23000, DK_Book, "", 944},
      {"Timeline Pane", "", 26000, DK_Unknown, "", 1145},
      {"Parsings Pane", "Parsings Pane", 27000, DK_Book, "", 944},
      {"Help Pane", "Help_Pane", 13500, DK_Unknown, "", 0},
      {"Bible Pane", "Bible Pane", 1000, DK_Bible, "", 942},
      {"Fixed Bible Pane", "Fixed Bible Pane", 18000, DK_Bible, "", 942},
      {"Footnote Pane", "Footnote", 19500, DK_Footnote, "", 0},
      {"Music Pane", "Music", 28000, DK_Song_Text, "", 1401},
  };
  return templates;
}

void Register_Window_Templates() {
  // The start-up status advances a step before the first template and after the ninth, the
  // twentieth, the twenty-sixth, the thirty-fourth and the last.
  app_core::Set_Status("", 1);
  const std::vector<TWindow_Template>& rows = Window_Templates();
  for (size_t i = 0; i < rows.size(); ++i) {
    const TWindow_Template& row = rows[i];
    auto script_class = std::make_unique<TScript_Class>();
    script_class->Name = row.Name;
    script_class->Template_Toolbar_Group = row.Toolbar_Group;
    script_class->Base_Code = row.Base_Code;
    script_class->Data_Kind = row.Data_Kind;
    script_class->Default_Pane = row.Default_Pane;
    script_class->Category_Caption = category_caption(row.Category_Message);
    if (named(row.Name, {"Bible Pane", "Fixed Bible Pane"})) script_class->Editing_Tools_Allowed = false;
    // The Bible pane's reference bar: the Bible box and the verse box.
    if (named(row.Name, {"Bible Pane"})) {
      script_class->Has_Work_Box = script_class->Has_Key_Box = true;
      script_class->Work_Box_Help_Context = 2206;
      script_class->Key_Box_Help_Context = 2201;
    }
    // The legends of the maps and photos windows choose the work and the entry shown.
    if (named(row.Name, {"Maps As Photos Legend", "Photo Legend"}))
      script_class->Has_Work_Box = script_class->Has_Key_Box = true;
    if (named(row.Name, {"Concordance Window", "Englishmans Window", "RefList Pane", "Phrase Pane", "Treasury",
                         "Multipane Bible Window", "Combination Pane"}))
      script_class->Editing_Tools_Allowed_2 = false;
    // The fixed Bible pane counts the Bible pane's codes as its own, the dictionary pane the
    // encyclopedia pane's, the map template the photo template's.
    if (named(row.Name, {"Fixed Bible Pane"})) script_class->Alternate_Code = 1000;
    if (named(row.Name, {"Dictionary Pane"})) script_class->Alternate_Code = 6000;
    if (named(row.Name, {"Maps Template"})) script_class->Alternate_Code = 2500;
    Register_Class(std::move(script_class));
    const size_t done = i + 1;
    // The window templates are in: the group that every template's name is declared under is
    // made on every toolbar and shown.
    if (done == 20 && app_core::Has_Command_Shell()) {
      app_core::Declare_Toolbar_Group("", EMBEDDINGS_GROUP);
      app_core::Show_Toolbar_Group("", EMBEDDINGS_GROUP, true);
    }
    if (done == 9 || done == 20 || done == 26 || done == 34 || done == rows.size()) app_core::Set_Status("", 1);
  }
}

}  // namespace app_script
