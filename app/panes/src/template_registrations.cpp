// The registration routines of the Bible and commentary templates (Script_Install): the fields of
// each template's class that the start-up table leaves at their defaults, its key bindings, tool
// groups, submenu, menu items and toolbar buttons.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <optional>

#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_display/key_translator.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/commentary_window.h"
#include "app_panes/fixed_bible_pane.h"
#include "app_panes/multipane_bible_window.h"
#include "app_panes/popup_list.h"
#include "app_panes/popup_panel.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_panes/template_registration.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_panes {

namespace {

using app_script::TScript_Class;

// Key codes of the editor's key table: letters by their capital code, others 256 + virtual key,
// the keypad's "+" and "-" 512 + the character.
constexpr uint16_t KEY_PLUS = 256 + 0xBB, KEY_NUMPAD_PLUS = 512 + '+', KEY_NUMPAD_MINUS = 512 + '-';
// Bit flags, joined with | for a chord such as Ctrl+Shift.
constexpr uint8_t SHIFT = display::SHIFT_Shift, CTRL = display::SHIFT_Ctrl;
// The Bible pane's commands as global codes (category -1).
constexpr int32_t BIBLE_ALIGN = 1043, BIBLE_NEXT = 1157, BIBLE_PREVIOUS = 1158, BIBLE_COPY = 1164,
                  BIBLE_PARAGRAPHS = 1168;
// The multipane window's study-note toggle and the combination pane's.
constexpr int32_t MULTIPANE_NOTES = 657, COMBINATION_NOTES = 11157;
// Shared by the combination pane's toolbar button and the item it adds to the Window menu, so both
// send the same command.
constexpr int32_t TOGGLE_INFO = 56;

// Defines a one-stroke binding: key, shift state, command and key class are each passed as an
// array of length 1.
void bind(display::TKey_Translator& translator, uint16_t key, uint8_t shift, int32_t command) {
  // A command of 0 leaves the key unbound. The chapter keys depend on this, since their command
  // numbers are looked up by macro name while the program runs.
  if (command == 0) return;
  const uint8_t key_class = 0;
  translator.Define(&key, &shift, 1, &command, 1, &key_class);
}

// The previous and next chapter buttons of a Bible template, by arrangement: two speed buttons on
// toolbar 3 in the tabbed one; caption buttons (left and right arrow) on toolbars 0 and 3 in the
// classic one.
void add_chapter_buttons(const std::string& class_name, const std::string& group_path) {
  // Both descriptions are filled in for toolbar 3. The tabbed arrangement uses them as they stand,
  // apart from the changes below; the caption buttons of the classic one ignore the glyph and
  // toolbar fields and take their toolbars from the list passed along.
  TTemplate_Button previous{"PREVIOUS_CHAPTER_BUTTON", 2, BIBLE_PREVIOUS, 2213, "Bible_Pane\\Previous_Chapter_Button",
                            "Previous chapter", "No previous chapter", 3};
  TTemplate_Button next{"NEXT_CHAPTER_BUTTON", 2, BIBLE_NEXT, 2214, "Bible_Pane\\Next_Chapter_Button", "Next chapter",
                        "No more chapters", 3};
  // In this arrangement the next button is added ahead of the previous one, and the previous one
  // takes over help context 2214 and the next button's disabled hint.
  if (!app_core::Classic_UI) {
    previous.Help = 2214;
    previous.Disabled_Hint = "No more chapters";
    Add_Template_Buttons(class_name, group_path, {next, previous});
    return;
  }
  // Four buttons come out of this: a left and a right arrow on toolbar 0, and the same on toolbar
  // 3.
  Add_Caption_Button_Pair(class_name, group_path, previous, next, {0, 3});
}

// The Bible pane's submenu items (the paragraphing item only where asked).
std::vector<TTemplate_Menu_Entry> bible_entries(const std::string& class_name, int32_t align, bool paragraphing) {
  // The align command is a parameter because the templates differ: the Bible pane passes 1043, the
  // fixed Bible pane 43. The class name goes into each entry, so the multipane window can show
  // these items on its own submenu while they still carry the Bible pane's class.
  std::vector<TTemplate_Menu_Entry> entries = {
      {foundation::Msg_Alignment_748(), align, 0, "Bible_Pane\\Toggle_Alignment", "Toggle Alignment", false, class_name},
      {foundation::Msg_Copy_Verse_Selection_792() + Key_Suffix('C', CTRL), BIBLE_COPY, 2215, "Bible_Pane\\Copy_Verse",
       "Copy current verse or selection to clipboard", false, class_name},
      {foundation::Msg_Previous_Chapter_877(), BIBLE_PREVIOUS, 2217, "Bible_Pane\\Previous_Chapter",
       "Move to previous chapter", false, class_name},
      {foundation::Msg_Next_Chapter_840(), BIBLE_NEXT, 2216, "Bible_Pane\\Next_Chapter", "Move to next chapter", false,
       class_name},
  };
  // Added last, so the other four items keep their places whether or not it is there. The fixed
  // Bible pane leaves it out.
  if (paragraphing)
    entries.push_back({foundation::Msg_Paragraphing_853(), BIBLE_PARAGRAPHS, 2220, "Bible_Pane\\Toggle_Paragraphing",
                       "Toggle Paragraphing On/Off", true, class_name});
  return entries;
}

// The chapter macros' keys on a Bible template's translator.
std::unique_ptr<display::TKey_Translator> bible_translator() {
  // Each call builds a new translator, so the Bible pane and the fixed Bible pane don't share one
  // and a key added to either leaves the other alone.
  std::unique_ptr<display::TKey_Translator> translator = app_script::New_Key_Translator();
  // The command is looked up at registration time, so the macro has to be known by then. If the
  // lookup gives 0, bind drops the key without a message.
  bind(*translator, 'N', CTRL | SHIFT, app_script::Macro_Command("_Bible_Next_Chapter"));
  bind(*translator, 'P', CTRL | SHIFT, app_script::Macro_Command("_Bible_Previous_Chapter"));
  return translator;
}

// Without a submenu the class keeps the menu item it had. That happens with no shell or main menu,
// and for the Bible pane in the tabbed arrangement.
void set_menu(TScript_Class& script_class, app_core::TProgram_Menu_Item* submenu) {
  if (submenu) script_class.Menu_Item = submenu->Action();
}

// The commentary templates' buttons and submenu items, in their group (tool group\Commentary).
void register_commentary_template(const std::string& name, const std::string& group) {
  // Leaving here for an unknown class comes before any group or submenu is made, so no controls
  // are left behind without a class to show them.
  TScript_Class* script_class = Template_Class(name);
  if (!script_class) return;
  Declare_Template_Groups(group, "Commentary");
  // Runs once for each commentary level, so the bar gets three hidden submenus with the same
  // caption. Each class is tied to its own by set_menu.
  app_core::TProgram_Menu_Item* submenu = Add_Template_Submenu(foundation::Msg_Commentary_Pane_772(), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->Has_Work_Box = script_class->Has_Key_Box = true;
  script_class->Work_Box_Help_Context = 2604;
  script_class->Key_Box_Help_Context = 2609;
  script_class->No_Display_Navigation = true;
  set_menu(*script_class, submenu);
  // The inner group has the same name at every level and the outer one tells them apart: the
  // chapter level gives "Commentary_Chapter\Commentary", the plain level "Commentary\Commentary".
  const std::string path = group + "\\Commentary";
  // These two are made with an empty class name, while the buttons that follow carry the
  // template's own name.
  Add_Template_Buttons("", path,
                       {{"PRIOR_BIBLE_REFERENCE_BUTTON", 1, 50, 5010, "Prior_Bible_Reference_Button",
                         "Go to previous Bible reference", "No previous Bible references in the text", 2, false, true},
                        {"NEXT_BIBLE_REFERENCE_BUTTON", 1, 49, 5008, "Next_Bible_Reference_Button",
                         "Go to next Bible reference", "No more Bible references in the text", 2, false, true}});
  Add_Template_Buttons(name, path,
                       {{"SHOW_STRONGS_BUTTON", 2, 5168, 1679, "Show_Strongs_Button", "Show Strong's definition",
                         "No Strong's numbers present", 0}});
  // The spacers and buttons are added in the order wanted on toolbar 0: the Strong's button, a
  // gap, the three study-note buttons, a gap, the three copy buttons. Moving a call moves the gap.
  Add_Group_Spacer(0, path);
  Add_Template_Buttons(name, path,
                       {{"EDIT_BUTTON", 2, 140, 2614, "Note_Edit_Button", "Edit the study note on $r",
                         "Sorry! Commentaries cannot be edited.", 0},
                        {"NEW_STUDY_NOTE_BUTTON", 2, 139, 2615, "New_Note_Button", "Edit or create a different Study Note",
                         "", 0},
                        {"PUBLISH_BUTTON", 2, 143, 2623, "Publish_Button", "Publish your study notes on Zelvo",
                         "You cannot publish this reference work", 0}});
  Add_Group_Spacer(0, path);
  Add_Template_Buttons(name, path,
                       {{"CC_BUTTON", 1, 5158, 2601, "Copy_Reference_Button", "Copy reference or selection to clipboard",
                         "No reference or selection highlighted", 0},
                        {"PP_BUTTON", 1, 5159, 2602, "Copy_Paragraph_Button", "Copy paragraph to clipboard", "", 0},
                        {"AA_BUTTON", 1, 5160, 2603, "Copy_Section_Button", "Copy section to clipboard", "", 0}});
  // Without a submenu there is nothing to fill, and Add_Submenu_Entries takes a reference, so this
  // test has to come first.
  if (!submenu) return;
  // The entries repeat the command numbers of the buttons above, for example 5168 for Strong's and
  // 140 for editing, so a number changed in one place must be changed in the other. The key
  // suffixes are labels; this routine binds no keys.
  Add_Submenu_Entries(
      *submenu,
      {{foundation::Msg_Show_Strongs_902(), 5168, 1690, "Show_Strongs", "Show Strong's definition", false, name},
       {foundation::Msg_Edit_The_Study_Note_803() + Key_Suffix('E', CTRL), 140, 2618, "Note_Edit", "Edit the study note",
        false, name},
       {foundation::Msg_Create_A_New_Study_Note_794() + Key_Suffix('N', CTRL), 139, 2619, "New_Note",
        "Edit or create a different Study Note", false, name},
       {foundation::Msg_Publish_1437(), 143, 2622, "Publish", "Publish your study notes on Zelvo", false, name},
       {foundation::Msg_Copy_Reference_Or_Selection_To_788() + Key_Suffix('C', CTRL), 5158, 2601, "Copy_Reference",
        "Copy highlighted reference or selection to clipboard", false, name},
       {foundation::Msg_Copy_Paragraph_To_Clipboard_786() + Key_Suffix('P', CTRL), 5159, 2602, "Copy_Paragraph",
        "Copy paragraph to clipboard", false, name},
       {foundation::Msg_Copy_Section_To_Clipboard_790() + Key_Suffix('A', CTRL), 5160, 2603, "Copy_Section",
        "Copy the article on $r to clipboard", false, name}});
}

}  // namespace

// Reports true even when the class is missing, so an absent template doesn't count as a failure.
// Without a shell the class fields and keys are still set, while the calls that make groups, menus
// and buttons do nothing.
bool TBible_Pane_Template::Register(app_script::TScript_Cell&) {
  const std::string name = "Bible Pane", group = "Bible Pane", buttons = "Bible Pane_Misc";
  TScript_Class* script_class = Template_Class(name);
  if (!script_class) return true;
  Declare_Template_Groups(group, buttons);
  // Only the classic arrangement has a submenu for this pane. In the tabbed one the multipane
  // window's registration adds the same items to its own submenu, so a change to bible_entries
  // shows up in both.
  app_core::TProgram_Menu_Item* submenu =
      app_core::Classic_UI ? Add_Template_Submenu(foundation::Msg_Bible_Pane_756(), 0) : nullptr;
  script_class->Template_Toolbar_Group = group;
  script_class->Editing_Tools_Allowed = false;
  script_class->Has_Work_Box = script_class->Has_Key_Box = true;
  script_class->Work_Box_Help_Context = 2206;
  script_class->Key_Box_Help_Context = 2201;
  // Takes the place of any translator the class held before.
  script_class->Key_Translator = bible_translator();
  set_menu(*script_class, submenu);
  if (submenu) Add_Submenu_Entries(*submenu, bible_entries(name, BIBLE_ALIGN, true));
  // Gives "Bible Pane\Bible Pane_Misc", the outer and inner group just declared.
  const std::string path = group + "\\" + buttons;
  add_chapter_buttons(name, path);
  // The command numbers match those in bible_entries, so button and menu item do the same thing.
  Add_Template_Buttons("", path,
                       {{"ALIGN_BUTTON", 1, BIBLE_ALIGN, 2211, "Bible_Pane\\Toggle_Alignment", "Toggle Alignment", "", 0,
                         false, true},
                        {"CC_BUTTON", 1, BIBLE_COPY, 2212, "Bible_Pane\\Copy_Verse",
                         "Copy verse or selection to clipboard", "", 0, false, true}});
  // Toolbars 0 and 3 each get their own paragraph button, followed by a spacer that closes the
  // group there. The button has to come before the spacer in each round.
  for (int32_t toolbar : {0, 3}) {
    Add_Template_Buttons("", path,
                         {{"PARAGRAPH_BUTTON", 1, BIBLE_PARAGRAPHS, 2220, "Bible_Pane\\Toggle_Paragraphs",
                           "Toggle Paragraphing On/Off", "", toolbar, true}});
    Add_Group_Spacer(toolbar, path);
  }
  return true;
}

// Besides its own items, this window's submenu takes in the Bible pane's items in the tabbed
// arrangement, where that pane has no submenu. The class fields and the Ctrl+S binding are set
// with or without a shell.
bool TMultipane_Bible_Window::Register(app_script::TScript_Cell&) {
  const std::string name = "Multipane Bible Window", group = "Multipane Bible Window", buttons = "Bible_Group2";
  TScript_Class* script_class = Template_Class(name);
  if (!script_class) return true;
  Declare_Template_Groups(group, buttons);
  app_core::TProgram_Menu_Item* submenu = Add_Template_Submenu(foundation::Msg_Bible_827(), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->No_Search = true;
  // A separate field from Editing_Tools_Allowed, which the Bible pane templates clear; clearing
  // one doesn't touch the other.
  script_class->Editing_Tools_Allowed_2 = false;
  script_class->Work_Box_Help_Context = 2002;
  script_class->Key_Box_Help_Context = 2001;
  script_class->Key_Translator = app_script::New_Key_Translator();
  // The same number 657 serves this key, the menu item and the toolbar button. It is the one key
  // bound here; the plus and minus keys in the captions below are labels.
  bind(*script_class->Key_Translator, 'S', CTRL, MULTIPANE_NOTES);
  set_menu(*script_class, submenu);
  if (submenu) {
    // Add, remove, link and paging use plain numbers 100 to 104, without 101. Keypad and main plus
    // are different keys in the editor's table: 512 + '+' is 555, while 256 + 0xBB is 443.
    Add_Submenu_Entries(
        *submenu,
        {{foundation::Msg_Add_A_Pane_746() + Key_Suffix(KEY_NUMPAD_PLUS, 0), 102, 2003, "Bible\\Add_Pane", "Add a Bible pane", false, name},
         {foundation::Msg_Remove_A_Pane_889() + Key_Suffix(KEY_NUMPAD_MINUS, 0), 100, 2004, "Bible\\Remove_Pane", "Remove a Bible pane", false,
          name},
         {foundation::Msg_Link_Unlink_Panes_916() + Key_Suffix(KEY_PLUS, CTRL), 103, 2005, "Bible\\Toggle_Link",
          "Link/Unlink panes", false, name},
         {foundation::Msg_Toggle_Simultaneous_Paging_920() + Key_Suffix(KEY_PLUS, CTRL | SHIFT), 104, 2006,
          "Bible\\Toggle_Paging", "Toggle paging mode", false, name},
         {foundation::Msg_Show_Study_Notes_900() + Key_Suffix('S', CTRL), MULTIPANE_NOTES, 2007, "Bible\\Toggle_Notes",
          "Display/Hide Study Notes", true, name}});
    // The tabbed arrangement has no Bible pane submenu: the Bible pane's items come here.
    if (!app_core::Classic_UI) Add_Submenu_Entries(*submenu, bible_entries("Bible Pane", BIBLE_ALIGN, true));
  }
  // The notes toggle keeps its command and hints in both arrangements. The classic one has it on
  // toolbar 0 with a gap after it, the tabbed one on toolbar 3 with another glyph and help
  // context.
  if (app_core::Classic_UI) {
    Add_Template_Buttons(name, buttons,
                         {{"STUDY_NOTES_BUTTON", 1, MULTIPANE_NOTES, 2012, "Bible\\Toggle_Notes", "Display/Hide Study Notes",
                           "No study note sets available", 0, true}});
    Add_Group_Spacer(0, group + "\\" + buttons);
  } else {
    Add_Template_Buttons(name, group,
                         {{"paperclip", 1, MULTIPANE_NOTES, 2101, "Bible\\Toggle_Notes", "Display/Hide Study Notes",
                           "No study note sets available", 3, true}});
  }
  return true;
}

// Close to the Bible pane's registration, with these differences: it has a submenu in both
// arrangements, sets the key box but not the work box, uses its own align command and has no
// paragraphing.
bool TFixed_Bible_Pane_Template::Register(app_script::TScript_Cell&) {
  const std::string name = "Fixed Bible Pane", group = "Fixed Bible Pane", buttons = "Fixed Bible Pane_Misc";
  TScript_Class* script_class = Template_Class(name);
  if (!script_class) return true;
  Declare_Template_Groups(group, buttons);
  app_core::TProgram_Menu_Item* submenu = Add_Template_Submenu(foundation::Msg_Bible_Pane_756(), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->Editing_Tools_Allowed = false;
  script_class->Has_Key_Box = true;
  script_class->Key_Box_Help_Context = 2201;
  script_class->Key_Translator = bible_translator();
  set_menu(*script_class, submenu);
  // Alignment goes to the pane itself (Script_Align), not to the Bible template.
  if (submenu) Add_Submenu_Entries(*submenu, bible_entries(name, 43, false));
  const std::string path = group + "\\" + buttons;
  add_chapter_buttons(name, path);
  // Command 43 must agree with the number given to bible_entries above, or the button and the menu
  // item would part ways. Copying keeps the Bible pane's command.
  Add_Template_Buttons("", path,
                       {{"ALIGN_BUTTON", 1, 43, 2211, "Bible_Pane\\Toggle_Alignment", "Toggle Alignment", "", 0, false, true},
                        {"CC_BUTTON", 1, BIBLE_COPY, 2212, "Bible_Pane\\Copy_Verse",
                         "Copy verse or selection to clipboard", "", 0, false, true}});
  // The group has controls on both toolbars, as the classic chapter buttons go to 0 and 3, so each
  // gets its own closing gap.
  Add_Group_Spacer(0, path);
  Add_Group_Spacer(3, path);
  return true;
}

bool TCombination_Pane_Template::Register(app_script::TScript_Cell&) {
  const std::string name = "Combination Pane", group = "Combination Pane";
  TScript_Class* script_class = Template_Class(name);
  if (!script_class) return true;
  // The caption depends on the arrangement, the help context 2102 does not. It is set on the
  // submenu itself, which the other templates skip by passing 0.
  app_core::TProgram_Menu_Item* submenu = Add_Template_Submenu(
      app_core::Classic_UI ? foundation::Msg_Study_Notes_906() : foundation::Msg_Notes_907(), 2102);
  script_class->Template_Toolbar_Group = group;
  script_class->Editing_Tools_Allowed_2 = false;
  // Starts from a default-constructed translator, where the Bible templates begin with one from
  // New_Key_Translator. Ctrl+S is the one key added here.
  script_class->Key_Translator = std::make_unique<display::TKey_Translator>();
  bind(*script_class->Key_Translator, 'S', CTRL, COMBINATION_NOTES);
  set_menu(*script_class, submenu);
  // The help number of this entry is 0, so Add_Submenu_Entries sets no help property on the item.
  // The toolbar button with the same command has 2101.
  if (submenu)
    Add_Submenu_Entries(*submenu, {{foundation::Msg_Display_Study_Notes_801() + Key_Suffix('S', CTRL), COMBINATION_NOTES,
                                    0, "Bible\\Toggle_Notes", "Display/Hide Study Notes", true, name}});
  // With no button group named, the template has a single level, and its button and closing spacer
  // go directly under the group's name.
  Declare_Template_Groups(group, "");
  Add_Template_Buttons(name, group,
                       {{"STUDY_NOTES_BUTTON", 1, COMBINATION_NOTES, 2101, "Bible\\Toggle_Notes", "Display/Hide Study Notes",
                         "No study note sets available", 0, true}});
  // This button and the spacer after it go into the group named by the popup message, not into the
  // template's own group.
  Add_Template_Buttons("", foundation::Msg_Popup_727(),
                       {{"INFO_PANEL_BUTTON", 1, TOGGLE_INFO, 1655, "Toggle Info Panel\\Down",
                         "Toggle Between $i and Info Panel", "No information panel available", 0, true}});
  Add_Group_Spacer(0, foundation::Msg_Popup_727());
  // The Window menu toggles the information panel too (F7, as the Bible panes' keys have it).
  if (app_core::TProgram_Menu_Item* window =
          app_core::Has_Command_Shell() ? app_core::Find_Menu_Item(foundation::Msg_Window_738(), "") : nullptr) {
    // The hint is loaded directly, since the helper that does so for templates is private to its
    // own source file. A new item is made on each call, so the registration is meant to run once.
    // The F7 in the caption is a label and binds nothing.
    app_core::TProgram_Menu_Item* item = app_core::Create_Menu_Item(
        foundation::Msg_Display_Hide_Bible_Verse_914() + "\tF7",
        app_core::Load_Hint("Combo\\Toggle_Verse", "Display/Hide Bible Verse", std::nullopt, true), 0,
        {app_core::GLOBAL_COMMANDS, TOGGLE_INFO}, true, true);
    // The menu item has help context 1656, next to the toolbar button's 1655, though both send the
    // same command.
    item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, 1656);
    window->Add_Item(item);
  }
  // The gap that parts the template's own group from the next one.
  Add_Group_Spacer(0, group);
  return true;
}

bool TCommentary_Pane_Template::Register(app_script::TScript_Cell&) {
  // One executor for the three levels: each is registered with its own group.
  register_commentary_template("Commentary Pane", "Commentary");
  // The class names contain spaces and the group names underscores. The two are separate
  // arguments, and neither is worked out from the other.
  register_commentary_template("Commentary Chapter Pane", "Commentary_Chapter");
  register_commentary_template("Commentary Book Pane", "Commentary_Book");
  return true;
}

// Sets one flag and makes no groups, buttons or menu, so it needs no shell. A missing class is
// passed over.
bool TTabbed_Commentary_Template::Register(app_script::TScript_Cell&) {
  if (TScript_Class* script_class = Template_Class("Tabbed Commentary Pane")) script_class->No_Search = true;
  return true;
}

// The class is called "Commentary" and the group "Commentary Window". The group "Commentary"
// belongs to the Commentary Pane class, so the two names must not be swapped.
bool TCommentary_Window_Template::Register(app_script::TScript_Cell&) {
  TScript_Class* script_class = Template_Class("Commentary");
  if (!script_class) return true;
  // A single-level group with no controls added here. Like the others it starts hidden.
  Declare_Template_Groups("Commentary Window", "");
  script_class->Template_Toolbar_Group = "Commentary Window";
  script_class->No_Search = true;
  return true;
}

}  // namespace app_panes

namespace app_panes {

namespace {

// The popup template's commands as global codes: Back, Home and open in a full window.
constexpr int32_t POPUP_BACK_CODE = 16656, POPUP_HOME_CODE = 16659, POPUP_FULL_WINDOW_CODE = 16645;
// Help context put on the level panel as a property, in the same way as on menu items.
constexpr int32_t LEVEL_PANEL_HELP = 3811;
// Height in pixels used when the local tool size is not positive or can't be read. The caption
// buttons have a fallback of their own, 16.
constexpr int32_t DEFAULT_LOCAL_TOOL_SIZE = 20;

// The level indicator: a lowered panel named "Level" holding the shared label, as high as a local
// tool and as wide as the widest count it shows.
QFrame* make_level_panel() {
  // Made without a parent; the caller puts it on a toolbar. The label is the panel's child, so Qt
  // deletes it together with the panel.
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("Level"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setProperty(app_core::HELP_CONTEXT_PROPERTY, LEVEL_PANEL_HELP);
  auto* label = new QLabel(panel);
  label->setAlignment(Qt::AlignCenter);
  auto* layout = new QHBoxLayout(panel);
  // Qt's default margins would take room from the label, and the fixed width below allows just a
  // few pixels beyond the text.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  // White on a blue panel, blue on any other.
  QPalette palette = label->palette();
  // Needs an exact match with pure blue; a slightly different shade counts as another colour and
  // gets blue text.
  const bool blue = panel->palette().color(QPalette::Window) == QColor(Qt::blue);
  palette.setColor(QPalette::WindowText, blue ? QColor(Qt::white) : QColor(Qt::blue));
  label->setPalette(palette);
  int32_t height = DEFAULT_LOCAL_TOOL_SIZE;
  try {
    if (app_core::Preferences().Toolbars_Local_Tool_Size > 0) height = app_core::Preferences().Toolbars_Local_Tool_Size;
  } catch (const std::exception&) {
  }
  // Measured with the label's own font on the text for level 99, so the panel keeps one size as
  // the level changes. If that text is 30 pixels wide and the frame 1, the panel is 30 + 2 + 4 =
  // 36 wide.
  const int32_t width = label->fontMetrics().horizontalAdvance(platform::ui::toolkit_text(Level_Text(99)));
  panel->setFixedSize(width + 2 * panel->frameWidth() + 4, height);
  // Hands the label over as the shared one, to be updated from outside this function. It lives as
  // long as the panel does.
  Set_Level_Label(label);
  return panel;
}

}  // namespace

// Unlike the Register methods, this returns nothing. The toolbar group and menu are set on the
// class before the shell is tested, so the group name is there even without a shell.
void Register_Popup_Template() {
  const std::string name = "Popup Template", group = "Popup_Template";
  TScript_Class* script_class = Template_Class(name);
  if (!script_class) return;
  script_class->Template_Toolbar_Group = group;
  app_core::TProgram_Menu_Item* submenu = Add_Template_Submenu(foundation::Get_Text(860, "Popup"), 0);
  set_menu(*script_class, submenu);
  // Must come before make_level_panel: that function builds its widgets without asking for a
  // shell, and Add_Group_Control would then leave the panel unplaced.
  if (!app_core::Has_Command_Shell()) return;
  // The group and its button group have the same name, so the path below is
  // "Popup_Template\Popup_Template".
  Declare_Template_Groups(group, group);
  const std::string path = group + "\\" + group;
  // Added ahead of the buttons so that the level stands before Back and Home on toolbar 0.
  Add_Group_Control(0, make_level_panel(), path);
  Add_Template_Buttons(name, path,
                       {{"BACK_BUTTON", 1, POPUP_BACK_CODE, 3800, "Popup\\Back_Button", "Go back to previous information",
                         "No previous information", 0, false, false, true},
                        {"HOME_BUTTON", 1, POPUP_HOME_CODE, 3812, "Popup\\Home_Button", "Go to original information",
                         "Current information is original", 0, false, false, true}});
  Add_Group_Spacer(0, path);
  // Goes to toolbar 2, unlike Back and Home, which is why that toolbar gets a spacer of its own
  // below. The $r in the hint is passed on as it is.
  Add_Template_Buttons(name, path,
                       {{"OPEN_TEMPLATE_WINDOW", 1, POPUP_FULL_WINDOW_CODE, 3814, "Popup\\Open_Window_Button",
                         "Open $r to a full window", "", 2}});
  Add_Group_Spacer(0, path);
  Add_Group_Spacer(2, path);
  // The menu is optional even with a shell, as there may be no main menu. Its three entries send
  // the same codes as the buttons above, so both must be changed together.
  if (submenu)
    Add_Submenu_Entries(
        *submenu,
        {{foundation::Get_Text(813, "Go &back to previous information"), POPUP_BACK_CODE, 3815, "Popup\\Back",
          "Go back to previous information", false, name, true},
         {foundation::Get_Text(815, "Go to &original information"), POPUP_HOME_CODE, 3816, "Popup\\Home",
          "Go to original information", false, name, true},
         {foundation::Get_Text(848, "Open a &full window"), POPUP_FULL_WINDOW_CODE, 3817, "Popup\\Open_Window",
          "Open $r to a full window", false, name}});
}

// Follows the same steps as the popup template: class fields and submenu first, then the shell
// test, then groups, buttons and menu entries. It adds no spacers and no level panel.
void Register_Popup_List_Template() {
  const std::string name = "Popup List", group = "Popup_List";
  TScript_Class* script_class = Template_Class(name);
  if (!script_class) return;
  script_class->Template_Toolbar_Group = group;
  app_core::TProgram_Menu_Item* submenu = Add_Template_Submenu("&Popup Reference Pane", 0);
  set_menu(*script_class, submenu);
  if (!app_core::Has_Command_Shell()) return;
  Declare_Template_Groups(group, group);
  const std::string path = group + "\\" + group;
  // One disabled hint serves all three buttons, since copying a reference, all of them or the list
  // each needs at least one reference.
  const char* none = "No references present";
  // Copy all and copy list share help context 5102 here and 5103 in the menu; the command codes
  // are what tell them apart.
  Add_Template_Buttons(name, path,
                       {{"CCC_BUTTON", 1, POPUP_LIST_COPY_REFERENCE_CODE, 5100, "List\\Copy_Reference_Button",
                         "Copy the highlighted reference to clipboard", none, 0, false, true},
                        {"CCA_BUTTON", 1, POPUP_LIST_COPY_ALL_CODE, 5102, "List\\Copy_All_Button",
                         "Copy all references to the clipboard", none, 0, false, true},
                        {"CCL_BUTTON", 1, POPUP_LIST_COPY_LIST_CODE, 5102, "List\\Copy_List_Button",
                         "Copy reference list to the clipboard", none, 0, false, true}});
  // The Ctrl+C, Ctrl+A and Ctrl+L suffixes show the keys in the menu. This routine defines no
  // translator, so changing a suffix changes the label and not the key.
  if (submenu)
    Add_Submenu_Entries(*submenu,
                        {{foundation::Get_Text(791, "&Copy reference to clipboard") + Key_Suffix('C', CTRL),
                          POPUP_LIST_COPY_REFERENCE_CODE, 5101, "List\\Copy_Reference",
                          "Copy the highlighted reference to clipboard", false, name},
                         {foundation::Get_Text(778, "Copy &all references to clipboard") + Key_Suffix('A', CTRL),
                          POPUP_LIST_COPY_ALL_CODE, 5103, "List\\Copy_All", "Copy all references to the clipboard",
                          false, name},
                         {foundation::Get_Text(784, "Copy reference &list") + Key_Suffix('L', CTRL),
                          POPUP_LIST_COPY_LIST_CODE, 5103, "List\\Copy_List", "Copy reference list to the clipboard",
                          false, name}});
}

}  // namespace app_panes
