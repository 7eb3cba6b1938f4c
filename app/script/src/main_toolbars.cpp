/*
 * Holds the fixed tables of the program's command buttons and turns them into speed buttons on the
 * main and local toolbars. Build_Command_Buttons walks the tables in order and hands each entry to
 * place_entry, which has make_button create the widget and then adds it to its toolbar, if it has
 * one. Order within a table matters, because a list arrow takes its size from the button made just
 * before it. The command shell must exist before the build. Update_Explore_Focus_Button finds the
 * mode button again by its command and object name, so it can run after the build and whenever the
 * mode changes.
 */
#include "app_script/main_toolbars.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <cstdlib>
#include <limits>
#include <optional>

#include "app_core/button_factories.h"
#include "app_core/command_state.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/toolbar_groups.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

namespace {

// Short names that keep the table rows readable. They are bit flags: a row joins them with |, and
// make_button tests each one on its own.
constexpr uint32_t SEL = BUTTON_SELECTION, CLR = BUTTON_CLEAR, PST = BUTTON_PASTE, LATCH = BUTTON_LATCHING,
                   OFF = BUTTON_DISABLED, HIDE = BUTTON_HIDDEN, TAB = BUTTON_TABBED, GAP = BUTTON_SPACER,
                   BIG = BUTTON_LARGE, ARROW = BUTTON_LIST_ARROW;
// Marks the one button whose caption is computed and whose glyph, hints and colour change at run
// time; both large_caption and Update_Explore_Focus_Button look for this number.
constexpr int32_t kToggle_Explore_Mode = 151;
// The explore/focus caption's two words stand centred near these columns of the glyph.
constexpr int32_t kExplore_Column = 15, kFocus_Column = 68;
// A caption button drawing a scroll arrow pointing down.
constexpr int32_t kScroll_Frame_Control = 3, kArrow_Down = 1;
// The first of these is a command number, compared with an entry's Command. The others are message
// numbers for group names, used in an entry's Group_Message.
constexpr int32_t kReturn_To_Main = 259, kHelp = 723, kCallback = 1262, kSearch = 724, kPopup = 727, kCommon = 731, kNavigation = 726;
constexpr const char* kMultipane = "Multipane_Group";
constexpr const char* kMultipane_Class = "Multipane Bible Window";

// Only the flag and the group count here: place_entry tests the spacer flag before it would make a
// button, so the empty glyph and command -1 never reach make_button.
TButton_Entry spacer(const char* group) { return TButton_Entry{"", -1, 0, GAP, group}; }

// Rows are positional: glyph, command, help context, flags, group, group message, hint name, hint,
// then optionally disabled hint, class name, caption and disabled help context. To give a late
// field, the ones before it must be filled in, which is why many rows carry empty strings. Tables
// are built in the order they are pushed.
std::vector<TButton_Table> make_tables() {
  std::vector<TButton_Table> tables;
  // toolbar_of answers nullptr for this place, so these buttons are made on the tool panel and
  // added to no toolbar. Group and group message are empty, so their group path is empty too.
  tables.push_back(TButton_Table{
      "Pool",
      TButton_Place::Pool,
      {{"BOOKMARKS_BUTTON", 240, 1676, 0, "", 0, "Bookmarks", "Bookmarks"},
       {"ADD_BOOKMARK_BUTTON", 241, 1677, 0, "", 0, "Add_Bookmark", "Add Bookmark"},
       {"NEW_BUTTON", 220, 1665, 0, "", 0, "New_Study_Note_Work", "New study note reference work"},
       {"SAVE_AS_BUTTON", 52, 1667, 0, "", 0, "Save_As_Source", "Save As Source"},
       {"LPL_BUTTON", 214, 1657, 0, "", 0, "Lectoplan", "Lectoplan"},
       {"MAIL_BUTTON", 163, 1600, 0, "", 0, "Send", "Send"},
       {"RW_MANAGER_BUTTON", 232, 1671, 0, "", 0, "RW_Manager", "Reference Work Manager"},
       {"PRINT_SETUP_BUTTON", 248, 1684, 0, "", 0, "Printer_Setup", "Printer setup"},
       {"PRINT_SELECTION_BUTTON", 88, 1680, 0, "", 0, "Print_Selection", "Print selection"},
       {"PRINT_PAGE_BUTTON", 247, 1682, 0, "", 0, "Print_Page", "Print page"},
       {"PRINT_RW_BUTTON", 249, 1686, 0, "", 0, "Print_RW", "Print reference work"},
       {"PRINT_QA_ALL_BUTTON", 256, 1697, 0, "", 0, "Print_QA_All", "Print questions and answers"},
       {"PRINT_QA_ANSWER_BUTTON", 257, 1698, 0, "", 0, "Print_QA_Answers", "Print answers"},
       {"PRINT_QA_QUESTION_BUTTON", 258, 1699, 0, "", 0, "Print_QA_Questions", "Print questions"},
       {"EXIT_BUTTON", 157, 1601, 0, "", 0, "Exit", "Exit"},
       {"VIEW_DISPATCH_BUTTON", 171, 1602, 0, "", 0, "View_Dispatch", "View dispatch"},
       {"PREFERENCES_BUTTON", 166, 1603, 0, "", 0, "Preferences", "Preferences"},
       {"VIEW_STARTUP_ERRORS_BUTTON", 203, 53, 0, "", 0, "Startup_Errors", "View Startup error log"},
       {"COPYRIGHT_BUTTON", 174, 1604, 0, "", 0, "Copyright", "Copyright Notices"},
       {"CASCADE_BUTTON", 159, 1605, 0, "", 0, "Cascade", "Cascade"},
       {"ARRANGE_BUTTON", 161, 1606, 0, "", 0, "Arrange", "Arrange icons"},
       {"TILE_BUTTON", 160, 1607, 0, "", 0, "Tile", "Tile"},
       {"CLOSE_BUTTON", 11, 1608, 0, "", 0, "Close", "Close"},
       {"CLOSE_ALL_BUTTON", 172, 1609, 0, "", 0, "Close_All", "Close All"},
       {"ABOUT_BUTTON", 158, 1610, 0, "", 0, "About", "About"},
       {"WWW_BUTTON", 261, 26113, 0, "", 0, "WWW", "www.larkmoor.com"},
       {"ZELVO_BUTTON", 267, 26125, 0, "", 0, "Zelvo", "Larkmoor Authoring Exchange"},
       {"CHECK_UPDATES_BUTTON", 246, 26158, 0, "", 0, "Check_Updates", "Check for updates"},
       {"HELP_STATE_BUTTON", 204, 51, 0, "", 0, "Help_State", "Help state"},
       {"STICKY_HELP_STATE_BUTTON", 205, 50, LATCH, "", 0, "Sticky_Help_State", "Sticky help state"},
       {"RESTORE_CLIPBOARD_BUTTON", 242, 1688, OFF, "", 0, "Restore", "Restore"},
       {"COPY_QA_ALL_BUTTON", 253, 26103, 0, "", 0, "Copy_QA_All", "Copy questions and answers"},
       {"COPY_QA_ANSWER_BUTTON", 254, 26104, 0, "", 0, "Copy_QA_Answers", "Copy answers"},
       {"COPY_QA_QUESTION_BUTTON", 255, 26105, 0, "", 0, "Copy_QA_Questions", "Copy questions"},
       {"ZERERUZOD_BUTTON", 251, 26122, LATCH, "", 0, "ZereRuzod", "ZereRuzod"},
       {"VIEW_HIGHLIGHTED_TOPIC_BUTTON", 67, 26123, 0, "", 0, "View_Topic", "View highlighted topic"},
       {"VIEW_STARTUP_HINT_BUTTON", 265, 26119, 0, "", 0, "Startup_Hints", "View startup hints"},
       {"SEARCH_BUTTON_NEXT", 182, 1654, HIDE, "", 0, "Find_Next", "Find Next"},
       {"SAVE_KEY_AS_BUTTON", 124, 6303, 0, "", 0, "Save_To_File", "Save to file"},
       {"LOAD_FROM_FILE_BUTTON", 125, 6304, 0, "", 0, "Load_From_File", "Load from file"},
       {"INSERT_DATE_TIME_BUTTON", 128, 6308, 0, "", 0, "Date_Time", "Date/Time Stamp"},
       {"DELETE_TEXT_BUTTON", 131, 1663, 0, "", 0, "Delete_Text", "Delete Text"},
       {"VIEW_SOURCE_BUTTON", 263, 26116, 0, "", 0, "View_Source", "View source"},
       {"INSERT_SYMBOL_BUTTON", 136, 6336, 0, "", 0, "Insert_Symbol", "Insert symbol"},
       {"WORD_COUNT_BUTTON", 137, 6338, 0, "", 0, "Word_Count", "Word count"},
       {"SPELL_CHECK_BUTTON", 138, 6340, 0, "", 0, "Spell_Check", "Spell check"},
       {"AUTO_TAG_BUTTON", 114, 6319, 0, "", 0, "Auto_Tag", "Auto Tag Bible References"}}});
  // This place also gets nullptr from toolbar_of, so the buttons stay on the tool panel. The help
  // and callback entries still get a group path, from their message numbers.
  tables.push_back(TButton_Table{
      "Main toolbar 0",
      TButton_Place::Main_Toolbar,
      {{"HELP_BUTTON", 156, 1611, 0, "", kHelp, "Help", "Help"},
       {"CALLBACK_BUTTON", kReturn_To_Main, 26109, 0, "", kCallback, "Callback", "Return to main application"},
       {"COPY_BUTTON", 173, 1612, SEL | OFF, "", 0, "Copy_Block", "Copy/Append Block"},
       {"CLEAR_CLIPBOARD_BUTTON", 162, 1613, CLR | OFF, "", 0, "Clear", "Clear clipboard"},
       {"PRINT_ARTICLE_BUTTON", 87, 1695, 0, "", 0, "Print_Article", "Print article"},
       {"FONT_COLOR_BUTTON", 170, 1614, 0, "", 0, "Text_Styles", "Text Styles"},
       {"PRIOR_WINDOW_BUTTON", 168, 1615, OFF, "", 0, "Previous_Window", "Previous window"},
       {"NEXT_WINDOW_BUTTON", 169, 1616, OFF, "", 0, "Next_Window", "Next window"},
       {"TUTORIAL_BUTTON", 264, 26115, 0, "", 0, "Tutorials", "Tutorials"}}});
  // Each list arrow must come straight after its large button: main_back_list is sized from
  // main_back, main_forward_list from main_forward. A button put between them would change the
  // arrow's size. The spacers in a row each add one Group_Spacing before the mode button.
  tables.push_back(TButton_Table{
      "Main toolbar 1",
      TButton_Place::Main_1,
      {{"main_online", 267, 26125, BIG, MAIN_GROUP, 0, "Main_Online", "Larkmoor Authoring Exchange", "", "", "Online",
        26146},
       {"main_back", 272, 26139, BIG, MAIN_GROUP, 0, "Main_Back", "Back", "", "", "Back", 26141},
       {"main_back_list", 229, 26155, ARROW, MAIN_GROUP, 0, "Main_Back_List", "Back history", "", "", "", 26156},
       {"main_forward", 273, 26142, BIG, MAIN_GROUP, 0, "Main_Forward", "Forward", "", "", "Forward", 26144},
       {"main_forward_list", 230, 26153, ARROW, MAIN_GROUP, 0, "Main_Forward_List", "Forward history", "", "", "",
        26154},
       {"main_copy", 173, 1612, BIG | SEL | OFF, MAIN_GROUP, 0, "Copy_Block", "Copy/Append Block", "", "", "Copy",
        26145},
       {"main_paste", 134, 26147, BIG | PST | OFF, MAIN_GROUP, 0, "Paste", "Paste", "", "", "Paste", 26148},
       {"main_clear", 162, 1613, BIG | CLR | OFF, MAIN_GROUP, 0, "Clear", "Clear clipboard", "", "", "Clear", 26149},
       {"main_print", 152, 26150, BIG, MAIN_GROUP, 0, "Main_Print", "Print", "", "", "Print", 26151},
       {"main_help", 13, 1611, BIG, MAIN_GROUP, 0, "Help", "Help", "", "", "Help"},
       spacer(MAIN_GROUP),
       spacer(MAIN_GROUP),
       spacer(MAIN_GROUP),
       // Glyph, caption and hints follow the mode (Update_Explore_Focus_Button).
       {EXPLORE_GLYPH, kToggle_Explore_Mode, 26152, BIG, MAIN_GROUP, 0, "Main_Toggle_Focus_Button",
        "Switch to explore mode (right-click for explanation)"}}});
  // These entries name no group, so they go onto local toolbar 1 under the empty group path.
  tables.push_back(TButton_Table{"Local toolbar 1",
                                 TButton_Place::Local_1,
                                 {{"PREVIOUS_BUTTON", 46, 5002, 0, "", 0, "Prior_Embedding", "Prior embedding"},
                                  {"NEXT_BUTTON", 45, 5000, 0, "", 0, "Next_Embedding", "Next embedding"},
                                  {"PREVIOUS_LIKE_BUTTON", 48, 5007, 0, "", 0, "Prior_Like", "Prior like embedding"},
                                  {"NEXT_LIKE_BUTTON", 47, 5005, 0, "", 0, "Next_Like", "Next like embedding"}}});
  // The search entry sits in the search group, which Build_Command_Buttons shows in the classic
  // interface only. It also carries its own disabled hint, where the others fall back to their
  // enabled hint.
  tables.push_back(TButton_Table{
      "Local toolbar 0",
      TButton_Place::Local_0,
      {{"SEARCH_BUTTON_CURRENT", 181, 1617, 0, "", kSearch, "Search current", "Search current Reference Work",
        "Use concordance button for searching"},
       {"SEARCH_RESULTS_BUTTON", 211, 1653, 0, "", kPopup, "Search_Results", "Toggle search results"},
       {"POPUP_BUTTON", 191, 1618, 0, "", kPopup, "Popup", "Toggle pop-up"},
       {"COPYRIGHT_AND_TITLE", 275, 26135, HIDE, "", kPopup, "Title_Page", "Title page and copyright"},
       {"FOOTNOTE_BUTTON", 110, 26121, LATCH, "", kPopup, "Footnotes", "Toggle Footnotes"},
       {"PLUS_BUTTON", 102, 2008, 0, kMultipane, 0, "Add_Pane", "Add a pane", "", kMultipane_Class},
       {"MINUS_BUTTON", 100, 2009, OFF, kMultipane, 0, "Remove_Pane", "Remove a pane", "", kMultipane_Class},
       {"EQUALS_BUTTON", 103, 2010, LATCH | OFF, kMultipane, 0, "Link_Panes", "Link/Unlink panes", "",
        kMultipane_Class},
       {"NOT_EQUAL_BUTTON", 104, 2011, OFF, kMultipane, 0, "Simultaneous_Paging", "Toggle simultaneous paging", "",
        kMultipane_Class}}});
  // Grouped through message numbers, so the paths passed to the toolbar are the message table's
  // texts and not fixed names.
  tables.push_back(TButton_Table{
      "Local toolbar 2",
      TButton_Place::Local_2,
      {{"PREVIOUS_LIKE_BUTTON", 68, 20100, 0, "", kCommon, "Previous_Like", "Previous like"},
       {"PREVIOUS_VERSION_BUTTON", 59, 254, 0, "", kNavigation, "Previous_Version", "Previous version"},
       {"NEXT_VERSION_BUTTON", 58, 253, 0, "", kNavigation, "Next_Version", "Next version"}}});
  // TAB rows are skipped in the classic interface, while the others are made in both. Several
  // commands also appear on local toolbar 0, for example 211 and 110, so a command number alone
  // does not identify one button.
  tables.push_back(TButton_Table{
      "Local toolbar 3",
      TButton_Place::Local_3,
      {{"SEARCH_RESULTS_BUTTON", 211, 1653, 0, "", kPopup, "Search_Results", "Toggle search results"},
       {"ESC_BUTTON", 76, 26138, TAB, "", kPopup, "Go_To_Place", "Go to a specific place in the reference work"},
       {"Right_Toggle", 56, 1655, TAB, "", kPopup, "Toggle Info Panel\\Down", "Toggle Info Panel",
        "No information panel available"},
       {"PREVIOUS_KEY", 28, 5013, TAB, "", kPopup, "Previous_Key", "Previous $k", "No previous $k"},
       {"NEXT_KEY", 27, 5012, TAB, "", kPopup, "Next_Key", "Next $k", "No next $k"},
       {"FOOTNOTE_BUTTON", 110, 26121, LATCH, "", kPopup, "Footnotes", "Toggle Footnotes"},
       {"add_pane", 102, 2008, TAB, kMultipane, 0, "Add_Pane", "Add a pane", "", kMultipane_Class},
       {"remove_Pane", 100, 2009, TAB | OFF, kMultipane, 0, "Remove_Pane", "Remove a pane", "", kMultipane_Class},
       {"EQUALS_BUTTON", 103, 2010, LATCH | OFF, kMultipane, 0, "Link_Panes", "Link/Unlink panes", "",
        kMultipane_Class},
       {"NOT_EQUAL_BUTTON", 104, 2011, OFF, kMultipane, 0, "Simultaneous_Paging", "Toggle simultaneous paging", "",
        kMultipane_Class}}});
  // Each row is placed twice, once on local toolbar 0 and once on local toolbar 3, so its 14
  // buttons add 28 to the count. The three group names must match those declared at the start of
  // Build_Command_Buttons.
  tables.push_back(TButton_Table{
      "Editing tools",
      TButton_Place::Editing_Tools,
      {{"DELETE_BUTTON", 117, 2616, 0, "Global_Editing_Tools", 0, "Delete_Note", "Delete the study note"},
       {"CHANGE_BUTTON", 118, 2617, 0, "Global_Editing_Tools", 0, "Change_Reference", "Change scripture reference"},
       {"FILE_SAVE_BUTTON", 123, 6302, 0, "Base_Editing_Tools", 0, "Save", "Save"},
       {"EXIT_EDIT_BUTTON2", 119, 6307, 0, "Base_Editing_Tools", 0, "Exit_Edit", "Exit"},
       {"EXIT_NO_SAVE_BUTTON", 120, 6320, 0, "Base_Editing_Tools", 0, "Exit_No_Save", "Exit without saving changes"},
       {"FIND_BUTTON", 126, 6301, 0, "Base_Editing_Tools", 0, "Find", "Find"},
       {"REPLACE_BUTTON", 127, 6306, 0, "Base_Editing_Tools", 0, "Replace", "Replace"},
       spacer("Base_Editing_Tools"),
       {"CUT_BUTTON", 132, 1659, SEL, "Base_Editing_Tools", 0, "Cut", "Cut"},
       {"COPY_TO_CLIPOARD_BUTTON", 133, 1612, SEL, "Base_Editing_Tools", 0, "Copy", "Copy to clipboard"},
       {"PASTE_TO_CLIPBOARD_BUTTON", 134, 1661, PST, "Base_Editing_Tools", 0, "Paste", "Paste"},
       spacer("Base_Editing_Tools"),
       {"TOOLS_BUTTON", 130, 6317, 0, "Base_Editing_Tools", 0, "Toggle_Tools", "Toggle Editing Tools"},
       {"BIBLE_XREF_BUTTON", 115, 6330, SEL, "Editing_Tools", 0, "Mark_Reference", "Mark Bible reference"},
       {"T_TYPE_BUTTON", 116, 6332, SEL, "Editing_Tools", 0, "Text_Type", "Set text type"},
       {"P_PGRAPH_BUTTON", 129, 6334, 0, "Editing_Tools", 0, "Paragraph_Type", "Set paragraph type"}}});
  return tables;
}

// nullptr is a normal answer and means that the button belongs on the tool panel only.
// Editing_Tools would also end in the default case, but the build handles that place itself, since
// it needs two toolbars.
app_core::TProgram_Toolbar* toolbar_of(TButton_Place place) {
  app_core::TCommand_Shell& shell = app_core::Command_Shell();
  switch (place) {
    case TButton_Place::Main_1: return shell.Main_Toolbar(1);
    case TButton_Place::Local_0: return shell.Local_Toolbar(0);
    case TButton_Place::Local_1: return shell.Local_Toolbar(1);
    case TButton_Place::Local_2: return shell.Local_Toolbar(2);
    case TButton_Place::Local_3: return shell.Local_Toolbar(3);
    default: return nullptr;
  }
}

// Must use the same font name and size that make_button passes to Set_Caption_Below; otherwise the
// blanks in the explore/focus caption are fitted to the wrong text widths.
QFont large_caption_font() {
  QFont font(LARGE_CAPTION_FONT);
  font.setPointSize(LARGE_CAPTION_POINTS);
  return font;
}

// The caption of a large button: the entry's, or for the explore/focus button its two words
// spaced under its glyph.
std::string large_caption(const TButton_Entry& entry) {
  // Other large buttons use the table's caption as it stands, even an empty one.
  if (entry.Command != kToggle_Explore_Mode) return entry.Caption;
  QImage glyph;
  // If the glyph does not load, the image stays null and the width counts as 0, which leaves the
  // caption with a single blank. The explore glyph is measured whatever the mode, and the caption
  // is not computed again when the mode changes.
  app_core::Load_Glyph_Resource(EXPLORE_GLYPH, glyph);
  const QFontMetrics metrics(large_caption_font());
  return Explore_Focus_Caption(glyph.isNull() ? 0 : glyph.width(), [&](const std::string& text) {
    return int32_t(metrics.horizontalAdvance(platform::ui::toolkit_text(text)));
  });
}

// Creates the widget on the tool panel and applies the entry's flags; putting it on a toolbar is
// left to place_entry. previous matters only for list arrows and may be null.
app_core::TProgram_Speed_Button* make_button(const TButton_Entry& entry, QWidget* previous) {
  const std::string hint = app_core::Load_Hint(entry.Hint_Name, entry.Hint, std::nullopt, true);
  // An empty disabled hint means that the enabled hint serves both states. The test reads the
  // first character, so the field must point at a string and not be null.
  const std::string disabled = *entry.Disabled_Hint != 0
                                   ? app_core::Load_Hint(entry.Hint_Name, entry.Disabled_Hint, std::nullopt, false)
                                   : hint;
  // Zero stands for no help context of its own: main_back uses 26139 when enabled and 26141 when
  // disabled, while main_help uses 1611 for both.
  const int32_t disabled_help = entry.Disabled_Help_Context != 0 ? entry.Disabled_Help_Context : entry.Help_Context;
  const app_core::TCommand_Id command{app_core::GLOBAL_COMMANDS, entry.Command};
  // A list arrow is drawn as a window scroll control and not from a glyph, so its entry's Glyph
  // serves only as the object name below.
  app_core::TProgram_Speed_Button* button =
      (entry.Flags & BUTTON_LIST_ARROW)
          ? app_core::Create_Caption_Button(app_core::Command_Shell().Tool_Panel(), hint, disabled, entry.Help_Context,
                                            disabled_help, command, entry.Class_Name, kScroll_Frame_Control,
                                            kArrow_Down)
          : app_core::Create_Speed_Button(app_core::Command_Shell().Tool_Panel(), entry.Glyph, 1, hint, disabled,
                                          entry.Help_Context, disabled_help, command, entry.Class_Name);
  if (entry.Flags & BUTTON_LARGE)
    button->Set_Caption_Below(large_caption(entry), LARGE_CAPTION_FONT, LARGE_CAPTION_POINTS);
  // A fifth of the neighbour's width at its full height: beside a button 60 wide the arrow is 12
  // wide. The lower limit of 1 keeps it from vanishing when the neighbour is narrower than 5.
  // Without a neighbour it keeps the size it was created with.
  if ((entry.Flags & BUTTON_LIST_ARROW) && previous != nullptr)
    button->Button()->resize(std::max(previous->width() / 5, 1), previous->height());
  button->Help_Context = entry.Help_Context;
  // Stores the same path that place_entry passes to the toolbar, since both come from
  // Button_Group_Path.
  button->Toolbar_Group_Name = Button_Group_Path(entry);
  QAbstractButton* widget = button->Button();
  // Update_Explore_Focus_Button searches by this name, so it must stay the table's glyph name. It
  // is not unique: the editing buttons exist twice under the same name.
  widget->setObjectName(entry.Glyph);
  if (entry.Flags & BUTTON_LATCHING) widget->setCheckable(true);
  if (entry.Flags & BUTTON_DISABLED) widget->setEnabled(false);
  // The return button depends on a callback window being there at run time, which a table flag
  // cannot express.
  if ((entry.Flags & BUTTON_HIDDEN) || (entry.Command == kReturn_To_Main && app_core::Callback_Window() == 0))
    widget->hide();
  // The three flags are independent, so an entry could join more than one list. Registering does
  // not set the starting state; that comes from BUTTON_DISABLED above.
  if (entry.Flags & BUTTON_SELECTION) app_core::Register_Selection_Button(button);
  if (entry.Flags & BUTTON_CLEAR) app_core::Register_Clear_Button(button);
  if (entry.Flags & BUTTON_PASTE) app_core::Register_Paste_Button(button);
  return button;
}

// One entry on the toolbar (nullptr: made on the tool panel only); the answer is 1 for a button.
// previous is the button made last (a list arrow takes its size from it), updated here.
int32_t place_entry(const TButton_Entry& entry, app_core::TProgram_Toolbar* toolbar, QWidget*& previous) {
  const std::string group = Button_Group_Path(entry);
  // Leaves before previous is changed, so an arrow after a spacer would still be sized from the
  // last real button. Spacers do not count as buttons made.
  if (entry.Flags & BUTTON_SPACER) {
    if (toolbar != nullptr) toolbar->Add_Spacer(group, app_core::Preferences().Group_Spacing);
    return 0;
  }
  app_core::TProgram_Speed_Button* button = make_button(entry, previous);
  // Arrows are recorded too, so a second arrow in a row would take a fifth of the first one's
  // width, not of the large button's.
  previous = button->Button();
  if (toolbar != nullptr) toolbar->Add_Control(button->Button(), group);
  return 1;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so references into the tables stay
// valid.
const std::vector<TButton_Table>& Button_Tables() {
  static const std::vector<TButton_Table> tables = make_tables();
  return tables;
}

// A non-zero message number wins over the Group text. Code that shows or hides such a group must
// ask for the name with the same number, as Build_Command_Buttons does for search and callback, or
// the names would not match.
std::string Button_Group_Path(const TButton_Entry& entry) {
  if (entry.Group_Message != 0) {
    switch (entry.Group_Message) {
      case kHelp: return foundation::Get_Text(kHelp, "Help");
      case kCallback: return foundation::Get_Text(kCallback, "Callback");
      case kSearch: return foundation::Get_Text(kSearch, "Search");
      case kPopup: return foundation::Get_Text(kPopup, "Popup");
      case kCommon: return foundation::Get_Text(kCommon, "Common");
      case kNavigation: return foundation::Get_Text(kNavigation, "Navigation");
      default: return foundation::Get_Text(entry.Group_Message, "");
    }
  }
  return entry.Group;
}

// Answers the number of buttons made, without spacers and skipped rows. Each call makes a fresh
// set, so it is meant to run once, with the shell and its toolbars in place. The interface style
// and callback window are read here, so later changes to them do not alter what was built.
int32_t Build_Command_Buttons() {
  // Declared before the loop, so the groups are known by the time buttons are added to them.
  for (const char* group : {"Global_Editing_Tools", "Base_Editing_Tools", "Editing_Tools"})
    app_core::Declare_Toolbar_Group("", group);
  int32_t made = 0;
  app_core::TCommand_Shell& shell = app_core::Command_Shell();
  // Carried across tables: an arrow at the start of a table would be sized from the last button of
  // the table before it.
  QWidget* previous = nullptr;
  for (const TButton_Table& table : Button_Tables()) {
    for (const TButton_Entry& entry : table.Entries) {
      // Skipped rows get no widget at all, not even a hidden one. In the classic interface
      // commands 76, 56, 28 and 27 therefore have no button from these tables, while 102 and 100
      // still have theirs on local toolbar 0.
      if ((entry.Flags & BUTTON_TABBED) && app_core::Classic_UI) continue;
      // A widget has one parent and can sit on one toolbar only, so each toolbar gets its own
      // button for the same command.
      if (table.Place == TButton_Place::Editing_Tools) {
        made += place_entry(entry, shell.Local_Toolbar(0), previous);
        made += place_entry(entry, shell.Local_Toolbar(3), previous);
      } else {
        made += place_entry(entry, toolbar_of(table.Place), previous);
      }
    }
  }
  // Main toolbar 1 shows its large buttons in the tabbed interface only.
  if (app_core::TProgram_Toolbar* main_1 = shell.Main_Toolbar(1)) {
    // Making the group visible does not conflict with the classic interface: there the whole
    // toolbar widget is hidden right after.
    main_1->Set_Group_Visible("", MAIN_GROUP, true);
    if (app_core::Classic_UI) main_1->Widget()->hide();
  }
  // Has to follow the loop, because it looks for the button among those already made. The table
  // always starts with the explore glyph; this call brings it in line with the preference.
  Update_Explore_Focus_Button();
  // The classic interface keeps the note's delete and change buttons and the search group on
  // its toolbars; the tabbed one has its window toolbar (local toolbar 3) instead.
  app_core::Show_Toolbar_Group("", "Global_Editing_Tools", app_core::Classic_UI);
  // Asks for the group name exactly as Button_Group_Path does, so it also matches when the message
  // table supplies another text.
  app_core::Show_Toolbar_Group("", foundation::Get_Text(kSearch, "Search"), app_core::Classic_UI);
  if (app_core::TProgram_Toolbar* window_toolbar = shell.Local_Toolbar(3); window_toolbar && app_core::Classic_UI)
    window_toolbar->Widget()->hide();
  // The callback button shows only with a callback window.
  app_core::Show_Toolbar_Group("", foundation::Get_Text(kCallback, "Callback"), app_core::Callback_Window() != 0);
  return made;
}

// Tries each number of blanks and keeps the caption whose worse-placed word is nearest its column.
// Widths come from the caller's function, so the result fits whatever font that function measures;
// it must use the same unit as glyph_width.
std::string Explore_Focus_Caption(int32_t glyph_width, const std::function<int32_t(const std::string&)>& text_width) {
  const std::string explore = "Explore", focus = "Focus";
  const int32_t explore_width = text_width(explore), focus_width = text_width(focus);
  // Never returned empty: the loop runs at least once, even for a glyph width of 0, and the first
  // miss replaces the starting maximum.
  std::string best;
  int32_t best_miss = std::numeric_limits<int32_t>::max();
  // More blanks than the glyph is wide cannot bring the words nearer.
  for (int32_t blanks = 1; blanks <= std::max(glyph_width, 1); ++blanks) {
    const std::string caption = explore + std::string(size_t(blanks), ' ') + focus;
    // The whole caption is measured, so the blanks count at their real width. When it is wider
    // than the glyph, left becomes negative and the caption sticks out on both sides.
    const int32_t width = text_width(caption);
    // The caption is centred under the glyph: its left end stands at (glyph - caption) / 2.
    const int32_t left = (glyph_width - width) / 2;
    // Moving the words apart brings one nearer its column as much as it takes the other away:
    // the blanks that keep the farther one nearest balance them.
    const int32_t miss = std::max(std::abs(left + explore_width / 2 - kExplore_Column),
                                  std::abs(left + width - focus_width / 2 - kFocus_Column));
    // The strict comparison gives ties to fewer blanks. With glyph width 80, words 40 and 30 wide
    // and blanks 4 wide, 4 blanks give width 86 and left -3: the words are centred at 17 and 68, a
    // miss of 2. With 5 blanks they stand at 15 and 70, also a miss of 2, so 4 blanks stay.
    if (miss < best_miss) {
      best_miss = miss;
      best = caption;
    }
  }
  return best;
}

// Does nothing without a command shell, so it may be called before the shell exists. It changes
// glyph, hints and colour but leaves the caption, which names both modes.
void Update_Explore_Focus_Button() {
  if (!app_core::Has_Command_Shell()) return;
  // True means explore mode is on. The glyph shows the current mode, while the hint offers the
  // other one.
  const bool explore = app_core::Preferences().Rabbit_Trail;
  QImage glyph;
  app_core::Load_Glyph_Resource(explore ? EXPLORE_GLYPH : FOCUS_GLYPH, glyph);
  const std::string hint =
      explore ? app_core::Load_Hint("Main_Toggle_Explore_Button", "Switch to focus mode (right-click for explanation)",
                                    std::nullopt, true)
              : app_core::Load_Hint("Main_Toggle_Focus_Button",
                                    "Switch to explore mode (right-click for explanation)", std::nullopt, true);
  const app_core::TCommand_Id toggle{app_core::GLOBAL_COMMANDS, kToggle_Explore_Mode};
  for (app_core::TProgram_Speed_Button* button : app_core::Speed_Button_List()) {
    // Both tests are needed: another button may carry the same command under another name and must
    // keep its own look. The object name stays EXPLORE_GLYPH even while the focus glyph is shown,
    // which is what lets the next call find the button again.
    if (!(button->Command == toggle) || button->Button()->objectName() != EXPLORE_GLYPH) continue;
    // Both states get the same text, so the hint names the right mode even when the button is
    // disabled.
    button->Enabled_Hint = hint;
    button->Disabled_Hint = hint;
    button->Glyph_Name = explore ? EXPLORE_GLYPH : FOCUS_GLYPH;
    // If the glyph did not load, hints and glyph name are already updated but the old picture and
    // colour stay. Past this check the image has at least one row, so height - 1 is a valid pixel
    // position.
    if (glyph.isNull()) continue;
    // The button takes the colour of the glyph's bottom-left pixel.
    button->Set_Glyph(glyph, 1);
    // Starts from the button's present palette, so the other colours, such as the text colour, are
    // kept.
    QPalette palette = button->Button()->palette();
    // Forced opaque on the next line, so a transparent corner pixel still gives a solid
    // background.
    QColor corner = glyph.pixelColor(0, glyph.height() - 1);
    corner.setAlpha(255);
    // Sets both roles, since a style may paint the background from either one.
    palette.setColor(QPalette::Button, corner);
    palette.setColor(QPalette::Window, corner);
    button->Button()->setPalette(palette);
    button->Button()->update();
  }
}

}  // namespace app_script
