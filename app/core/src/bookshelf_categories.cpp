/*
 * Builds the categories of the bookshelf, each from one row that holds its caption, data kind,
 * help numbers and up to three tools: open, cross-reference and pathmark. The Bibles come first,
 * then the search and concordance buttons with the concordance menu item, then the rows of the
 * table in their order, and last the syntax notes. The buttons and the menu item need the command
 * shell and are left out without it, while the categories are made either way. For each tool the
 * row passes through make and tool_of, which load the hints and fill in the information for the
 * category.
 */
#include "app_core/bookshelf_categories.h"

#include <optional>
#include <string>

#include "app_core/button_factories.h"
#include "app_core/category_tools.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

using namespace foundation;

constexpr uint16_t KEY_CTRL = 4;

// A null glyph marks a tool the category lacks; tool_of then returns its information as
// constructed, without loading hints.
struct Ttool {
  const char* glyph;
  const char* hint;           // the enabled hint
  const char* disabled_hint;  // nullptr: "No " + the hint's first words + " available" + the rest
};

// The path is the middle part of the hint names, as in "Category\Map\XRef". General books, sermons
// and Bible studies share one data kind, so the kind alone does not identify a row.
struct Tcategory_row {
  std::string caption;
  uint8_t kind;
  const char* path;
  bool classic_only;
  Ttool open, cross_reference, pathmark;
  char key;  // with Ctrl; 0 none
  int32_t help_base, menu_help, alternate_help;
  bool spacer;
};

// "No " before the name and "available" after it: the name is the hint up to " on ", " for ",
// " that " or " to ", the rest follows "available".
std::string disabled_of(const std::string& hint) {
  // The order of the joints matters, because the first one found wins wherever it stands. "Books
  // that refer to $r" is cut at " that " and becomes "No Books available that refer to $r"; with "
  // to " tried earlier it would read "No Books that refer available to $r". A hint without a
  // joint, such as "Maps", becomes "No Maps available".
  for (const char* joint : {" on ", " that ", " for ", " to "}) {
    const size_t at = hint.find(joint);
    if (at != std::string::npos) return "No " + hint.substr(0, at) + " available" + hint.substr(at);
  }
  return "No " + hint + " available";
}

TCategory_Information tool_of(const Tcategory_row& row, const Ttool& tool, const char* part, int32_t default_script,
                              int32_t alternate_script, char key) {
  TCategory_Information info;
  if (tool.glyph == nullptr) return info;
  const std::string name = std::string("Category\\") + row.path + "\\" + part;
  // A disabled hint written in the row wins over the derived one. Both hints are then loaded under
  // the same name, and the last argument of Load_Hint tells the enabled from the disabled one.
  const std::string disabled = tool.disabled_hint ? tool.disabled_hint : disabled_of(tool.hint);
  // A tool without a key gets no modifier either, so Ctrl is never passed on its own.
  Fill_Category_Information(tool.glyph, "", Load_Hint(name, tool.hint, std::nullopt, true),
                            Load_Hint(name, disabled, std::nullopt, false), 1, 0, 0, 0, default_script,
                            alternate_script, uint16_t(key), key ? KEY_CTRL : 0, info);
  return info;
}

void make(const Tcategory_row& row) {
  // Just the open tool receives the row's key; the other two pass 0. Bibles differ from the other
  // kinds in the alternate script of that tool, -1 instead of -2.
  const bool bibles = row.kind == DK_Bible;
  Create_Category_With_Tools(row.caption, GLOBAL_COMMANDS, row.help_base, row.alternate_help, row.menu_help, row.kind,
                             row.path, row.spacer, tool_of(row, row.open, "Open", -2, bibles ? -1 : -2, row.key),
                             tool_of(row, row.cross_reference, "XRef", -1, -1, 0),
                             tool_of(row, row.pathmark, "PMK", -1, -1, 0), false);
}

}  // namespace

void Build_Bookshelf_Categories() {
  const Ttool none{nullptr, nullptr, nullptr};
  // The Bibles have an open tool alone. Their hint has no joint, so the disabled text is derived
  // as "No Bibles available".
  make({Msg_Bibles_928(), DK_Bible, "Bibles", false, {"BOOK_BUTTON", "Bibles", nullptr}, none, none, 'B', 89, 92, 89,
        true});

  const bool shell = Has_Command_Shell();
  // The main toolbar is asked for only when there is a shell, and it may still be null; in both
  // cases the two buttons and the spacer are skipped.
  if (TProgram_Toolbar* toolbar = shell ? Command_Shell().Main_Toolbar(0) : nullptr) {
    TProgram_Speed_Button* search =
        Create_Speed_Button(toolbar->Widget(), "DO_SEARCH", 1, Load_Hint("New_Search_Menu", "Find text", std::nullopt, true),
                            "", 1649, 0, {GLOBAL_COMMANDS, 183}, "");
    toolbar->Add_Control(search->Button(), Bookshelf_Group());
    // This button and the concordance menu item below send the same command, 219, so a change of
    // the number has to be made in both places.
    TProgram_Speed_Button* concordance = Create_Speed_Button(
        toolbar->Widget(), "CONCORDANCE_BUTTON", 1, Load_Hint("Category\\Concordance", "Concordance", std::nullopt, true),
        "", 36, 0, {GLOBAL_COMMANDS, 219}, "");
    toolbar->Add_Control(concordance->Button(), Bookshelf_Group());
    // The spacer is added after both buttons, so that it closes their group.
    toolbar->Add_Spacer(Bookshelf_Group(), Preferences().Group_Spacing);
  }
  if (TProgram_Menu_Item* bookshelf = shell ? Find_Menu_Item(Msg_File_733(), Msg_Bookshelf_734()) : nullptr) {
    TProgram_Menu_Item* item = Create_Menu_Item(Msg_Concordance_940(), "", 1, {GLOBAL_COMMANDS, 219}, true, true);
    item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, 37);
    bookshelf->Add_Item(item);
  }

  // The rows are created in the order they stand in here. A row writes out a disabled hint where
  // the derived wording would not do: the photos' pathmark tool says "No Photos available for $r",
  // where disabled_of would give "No Photos available that refer to $r".
  const Tcategory_row rows[] = {
      {Msg_Topical_Bibles_937(), DK_Unknown, "Topical", true,
       {"TOPICAL_BIBLE_OPEN_BUTTON", "Topical Bibles/Topical Studies", nullptr},
       {"TOPICAL_BIBLE_XREF_BUTTON", "Topical Bibles/Topical Studies on $r", nullptr},
       {"TOPICAL_BIBLE_PATHMARK_BUTTON", "Topical Bibles/Topical Studies that refer to $r", nullptr}, 0, 3421, 3424,
       6710, false},
      {Msg_Cross_Reference_Tools_931(), DK_Treasury, "Treasury", true,
       {"TREASURY_OPEN_BUTTON", "Cross-reference Helps", nullptr},
       {"TREASURY_XREF_BUTTON", "Cross-reference Helps for $r", "No Cross-reference Helps available for $r"},
       {"TREASURY_PATHMARK_BUTTON", "Cross-reference to $r", "No Cross-reference available to $r"}, 'T', 3427, 3430,
       6703, false},
      {Msg_Dictionaries_And_Encyclopedias_932(), DK_Encyclopedia, "Encyclopedia", false,
       {"ENCYCLOPEDIA_OPEN_BUTTON", "Dictionaries & Encyclopedias", nullptr},
       {"ENCYCLOPEDIA_XREF_BUTTON", "Dictionaries & Encyclopedias on $r", nullptr},
       {"ENCYCLOPEDIA_PATHMARK_BUTTON", "Dictionaries & Encyclopedias that refer to $r", nullptr}, 0, 71, 74, 6701,
       false},
      {Msg_Commentaries_930(), DK_Commentary, "Commentary", false, {"COMMENTARY_OPEN_BUTTON", "Commentaries", nullptr},
       {"COMMENTARY_XREF_BUTTON", "Commentaries on $r", nullptr},
       {"COMMENTARY_PATHMARK_BUTTON", "Commentaries that refer to $r", nullptr}, 'H', 77, 80, 6704, false},
      {Msg_Greek_Hebrew_Study_Tools_933(), DK_Lexicon, "Strongs", false,
       {"GREEK_HEBREW_OPEN_BUTTON", "Greek/Hebrew Study Tools", nullptr},
       {"GREEK_HEBREW_XREF_BUTTON", "Greek/Hebrew Study Tools on $r", nullptr},
       {"GREEK_HEBREW_PATHMARK_BUTTON", "Greek/Hebrew Study Tools that refer to $r", nullptr}, 'G', 40, 43, 6705,
       false},
      {Msg_Word_Studies_938(), DK_Dictionary, "Word_Studies", false, {"DICTIONARY_OPEN_BUTTON", "Word Studies", nullptr},
       {"DICTIONARY_XREF_BUTTON", "Word Studies for $r", "No Word Study available for $r"},
       {"DICTIONARY_PATHMARK_BUTTON", "Word Studies that refer to $r", "No Word Studies available that refers to $r"},
       0, 3433, 3436, 6712, false},
      {Msg_General_Books_929(), DK_Book, "Book", false, {"BOOK_OPEN_BUTTON", "General Books", nullptr},
       {"BOOK_XREF_BUTTON", "Books on $r", nullptr}, {"BOOK_PATHMARK_BUTTON", "Books that refer to $r", nullptr}, 0,
       3439, 3442, 6709, false},
      {Msg_Sermons_936(), DK_Book, "Sermons", false, {"SERMONS_OPEN_BUTTON", "Sermons", nullptr},
       {"SERMONS_XREF_BUTTON", "Sermons on $r", nullptr},
       {"SERMONS_PATHMARK_BUTTON", "Sermons that refer to $r", nullptr}, 0, 3550, 3553, 6711, false},
      {Msg_Bible_Studies_939(), DK_Book, "Bible_Studies", false, {"BIBLE_STUDY_OPEN_BUTTON", "Bible Studies", nullptr},
       {"BIBLE_STUDY_XREF_BUTTON", "Bible Studies on $r", nullptr},
       {"BIBLE_STUDY_PATHMARK_BUTTON", "Bible Studies that refer to $r", nullptr}, 0, 3445, 3447, 6713, true},
      {Msg_Maps_934(), DK_Map_Legend, "Map", false, {"MAPS_OPEN_BUTTON", "Maps", nullptr},
       {"MAPS_XREF_BUTTON", "Maps on $r", nullptr}, {"MAPS_PATHMARK_BUTTON", "Maps for $r", "No Maps available for $r"},
       'M', 59, 62, 6707, false},
      {Msg_Photos_935(), DK_Photo_Legend, "Photos", false, {"PHOTOS_OPEN_BUTTON", "Photos", nullptr},
       {"PHOTOS_XREF_BUTTON", "Photos on $r", nullptr},
       {"PHOTOS_PATHMARK_BUTTON", "Photos that refer to $r", "No Photos available for $r"}, 0, 65, 68, 6708, false},
      {Msg_Timelines_1146(), DK_Timeline, "Timelines", false, {"TIMELINE_OPEN_BUTTON", "Timelines", nullptr},
       {"TIMELINE_XREF_BUTTON", "Timelines on $r", nullptr},
       {"TIMELINE_PATHMARK_BUTTON", "Timelines that refer to $r", "No Timelines available for $r"}, 0, 20300, 20303,
       6714, true},
      {Msg_Hymnals_1406(), DK_Song_Text, "Music", false, {"SONG_OPEN_BUTTON", "Hymnals", nullptr},
       {"SONG_XREF_BUTTON", "Songs on $r", nullptr},
       {"SONG_PATHMARK_BUTTON", "Songs that refer to $r", "No Songs available for $r"}, 0, 28300, 28303, 6715, false},
  };
  // Two rows, the topical Bibles and the cross-reference tools, are for the classic interface.
  // Without Classic_UI their categories are not created here at all, so other code must be ready
  // not to find them.
  for (const Tcategory_row& row : rows)
    if (!row.classic_only || Classic_UI) make(row);

  // The syntax notes' category, named with initial capitals, without tools.
  std::string syntax_notes = Msg_SYNTAX_NOTES_1385();
  // The flag means that the next character begins a word. That character is kept as it is and the
  // capitals after it are lowered until the next space, so "SYNTAX NOTES" becomes "Syntax Notes".
  // Letters outside A to Z are not changed.
  bool first = true;
  for (char& c : syntax_notes) {
    if (c == ' ') first = true;
    else if (first) first = false;
    else if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  // A default-constructed information is what tool_of returns for a missing tool, so passing it
  // three times gives a category without tools.
  const TCategory_Information empty;
  Create_Category_With_Tools(syntax_notes, GLOBAL_COMMANDS, 0, 0, 0, DK_Syntax_Notes, "Syntax_Notes", false, empty,
                             empty, empty, false);
}

}  // namespace app_core
