/*
 * Builds the navigation controls of a script class: a box to choose a work, key or sub-reference,
 * previous and next buttons, and the matching items in the class's menu. Build_Reference_Controls
 * runs up to three builders, which share one Tplacement so that their controls line up on the
 * local toolbars and in the menu. Each builder makes its box and buttons, links them, and finally
 * stores the box in the class; that pointer marks the work as done. Complete_Reference_Controls
 * repeats this for the whole class list and fills in only the boxes still absent.
 */
#include "app_script/reference_bars.h"

#include <QMenu>
#include <optional>
#include <string>

#include "app_core/button_factories.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_core/reference_edits.h"
#include "app_display/key_text.h"
#include "app_script/script_class.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

using namespace foundation;
using app_core::TCommand_Id;
using app_core::TProgram_Menu_Item;
using app_core::TProgram_Speed_Button;
using app_core::TReference_Edit_Face;

// A button and its menu item are made with the same number under GLOBAL_COMMANDS, so either one
// gives the same command. The sub-reference controls reuse the numbers of the work controls.
constexpr int32_t SCRIPT_NEXT_REFERENCE_WORK = 25;
constexpr int32_t SCRIPT_PREVIOUS_REFERENCE_WORK = 26;
constexpr int32_t SCRIPT_NEXT_REFERENCE = 27;
constexpr int32_t SCRIPT_PREVIOUS_REFERENCE = 28;
constexpr int32_t SCRIPT_FOCUS_REFERENCE = 40;
constexpr int32_t SCRIPT_FOCUS_REFERENCE_WORK = 41;
constexpr int32_t SCRIPT_RIGHT_PANE_REFERENCE = 83;
// The caption buttons of previous and next: caption part 3, types 0 and 1.
constexpr int32_t NAVIGATION_BUTTON_CATEGORY = 3;

// Only the first bar is replaced, and a text without one comes back unchanged: "Previous |" with
// the noun "Map" becomes "Previous Map".
std::string with_noun(const std::string& text, const std::string& noun) {
  const size_t bar = text.find('|');
  return bar == std::string::npos ? text : text.substr(0, bar) + noun + text.substr(bar + 1);
}

std::string hint(const std::string& key, const std::string& default_text, const std::string& noun, bool enabled) {
  return app_core::Load_Hint(key, default_text, noun, enabled);
}

QWidget* main_window() { return app_core::Command_Shell().Main_Window(); }

app_core::TProgram_Toolbar* local_toolbar(int32_t i) { return app_core::Command_Shell().Local_Toolbar(i); }

// Where the next control of a build goes in the template's group on each local toolbar, and the
// next menu item in the class's menu. The navigation controls lead the group and the menu in the
// order they are made, also when a registration asks for them after it has placed its own.
struct Tplacement {
  // One counter for each local toolbar, so the toolbar numbers passed to add_to_toolbar must stay
  // from 0 to 9.
  int32_t toolbar[10] = {};
  int32_t menu = 0;
};

// Shared by all builds. While it is unset, controls stay where Add_Control puts them.
TToolbar_Control_Mover mover_ = nullptr;

// Adds the control to the class's group, then has the mover bring it to the next leading place.
// The order of the calls in a builder is therefore the order on the toolbar.
void add_to_toolbar(int32_t i, QWidget* control, const TScript_Class& script_class, Tplacement& at) {
  app_core::TProgram_Toolbar* toolbar = local_toolbar(i);
  if (toolbar == nullptr) return;
  toolbar->Add_Control(control, script_class.Template_Toolbar_Group);
  // Counted even without a mover, but not when the toolbar is absent, so the counter matches the
  // controls really added.
  const int32_t index = at.toolbar[i]++;
  if (mover_) mover_(*toolbar, control, index);
}

// The tag at the end tells apart buttons that share a prefix and noun, as far as their tags
// differ.
void name_button(TProgram_Speed_Button& button, const std::string& prefix, const std::string& noun) {
  button.Button()->setObjectName(QString::fromStdString(prefix + display::Identifier_Text(noun) + "_" +
                                                        std::to_string(app_core::Control_Tag(button.Button()))));
}

// A menu item under the class's menu item; nullptr when the class has none.
TProgram_Menu_Item* class_menu_item(TScript_Class& script_class, const std::string& caption, const std::string& item_hint,
                                    int32_t number, const std::string& class_name, Tplacement& at) {
  TProgram_Menu_Item* parent = app_core::As_Menu_Item(script_class.Menu_Item);
  if (parent == nullptr) return nullptr;
  // Made only after the parent is known to exist, so no item is left without an owner when the
  // class has no menu.
  TProgram_Menu_Item* item =
      app_core::Create_Menu_Item(caption, item_hint, 0, {app_core::GLOBAL_COMMANDS, number}, true, true);
  item->Class_Name = class_name;
  parent->Add_Item(item);
  // Appended; then it moves before the entries the registration made.
  if (QMenu* menu = parent->Action()->menu()) {
    // Read after Add_Item, so the list already ends with the new item. With entries A and B from
    // the registration, the first item N gives A, B, N and moves from place 2 to place 0; the next
    // one goes to place 1, between N and A.
    const QList<QAction*> entries = menu->actions();
    const int32_t index = at.menu++;
    // At the last place the item already stands where it belongs, and there is no entry after it
    // to insert it before.
    if (index < int32_t(entries.size()) - 1) {
      menu->removeAction(item->Action());
      menu->insertAction(entries[index], item->Action());
    }
  }
  return item;
}

// The hints for the enabled and disabled state, the two parts of the object name, and the command
// number of one button.
struct Tbutton_texts {
  std::string enabled, disabled, prefix, noun;
  int32_t number;
};

// Previous and next as caption buttons on local toolbar 1: alone with the local tool size when the
// preference "Split up downs" is set, else the two halves of one up-down (answered, else nullptr).
QWidget* caption_pair(TScript_Class& script_class, const Tbutton_texts& previous, const Tbutton_texts& next,
                      TProgram_Speed_Button*& previous_button, TProgram_Speed_Button*& next_button, Tplacement& at) {
  const app_core::TPreferences& preferences = app_core::Preferences();
  QWidget* up_down = preferences.Split_Up_Downs ? nullptr : app_core::Create_Up_Down(main_window());
  // Only the up-down itself enters the toolbar; its buttons are its children. Without it, each
  // button is added in its own right.
  if (up_down) add_to_toolbar(1, up_down, script_class, at);
  auto make = [&](const Tbutton_texts& texts, int32_t type) {
    TProgram_Speed_Button* button = app_core::Create_Caption_Button(
        up_down ? up_down : main_window(), texts.enabled, texts.disabled, 0, 0,
        {app_core::GLOBAL_COMMANDS, texts.number}, script_class.Name, NAVIGATION_BUTTON_CATEGORY, type);
    name_button(*button, texts.prefix, texts.noun);
    if (up_down) {
      // Whole-number division: an up-down 21 high gives two halves of 10, at 0 and at 10, and
      // leaves one row over. fit_up_down divides it again once the box is there.
      const int32_t half = up_down->height() / 2;
      button->Button()->setGeometry(0, type == 0 ? 0 : half, up_down->width(), half);
    } else {
      const int32_t size = preferences.Toolbars_Local_Tool_Size;
      button->Button()->resize(size, size);
      add_to_toolbar(1, button->Button(), script_class, at);
    }
    return button;
  };
  // Previous has to be made first: it takes the earlier toolbar place when split, and fit_up_down
  // tells the halves apart by the order of the children.
  previous_button = make(previous, 0);
  next_button = make(next, 1);
  return up_down;
}

// Gives the up-down the height of its box and divides it anew. A null up_down means that the
// buttons stand alone, and they keep their size.
void fit_up_down(QWidget* up_down, TReference_Edit_Face& edit) {
  if (up_down == nullptr) return;
  up_down->resize(up_down->width(), edit.Widget()->height());
  const int32_t half = up_down->height() / 2;
  int32_t type = 0;
  // The first speed button among the children gets the upper half and any later one the lower.
  // Children that are not speed buttons are not counted.
  for (QObject* child : up_down->children())
    if (TProgram_Speed_Button* button = app_core::As_Speed_Button(child))
      button->Button()->setGeometry(0, type++ == 0 ? 0 : half, up_down->width(), half);
}

// Hands the box the controls for stepping, so that it can enable or disable button and menu item
// together. Both buttons must exist; the menu items may be null when the class has no menu.
void link(TReference_Edit_Face& edit, TProgram_Speed_Button* previous, TProgram_Speed_Button* next,
          TProgram_Menu_Item* previous_item, TProgram_Menu_Item* next_item) {
  edit.Add_Previous_Control(previous->Button());
  if (previous_item) edit.Add_Previous_Control(previous_item->Action());
  edit.Add_Next_Control(next->Button());
  if (next_item) edit.Add_Next_Control(next_item->Action());
}

// Makes the box for choosing a work. In the classic interface its buttons are caption buttons on
// toolbar 1, before the box; otherwise they are speed buttons on toolbar 3 and the box stands on
// toolbar 1 without them.
void build_work_navigation_buttons(TScript_Class& script_class, Tplacement& at) {
  const uint8_t kind = script_class.Data_Kind;
  std::string noun = Kind_Names(kind);
  // The comparison relies on the commentary kinds lying next to each other in the list of data
  // kinds; a kind inserted between them would be called a commentary too.
  if (kind >= DK_Commentary && kind <= DK_Commentary_Verse) noun = Kind_Names(DK_Commentary);
  else if (kind == DK_Map || kind == DK_Map_Legend) noun = Msg_Set_Of_Maps_1193();
  else if (kind == DK_Photo || kind == DK_Photo_Legend) noun = Msg_Set_Of_Photos_1194();
  // Encyclopedias use hint keys of their own, such as "Previous_Reference_Work_Topic_Button", and
  // a longer hint for the disabled state.
  const std::string suffix = kind == DK_Encyclopedia ? "_Topic" : "";
  const std::string no_other = kind == DK_Encyclopedia ? " " + Msg_For_This_Topic_330() : "";

  TReference_Edit_Face* box = app_core::New_Reference_Edit(app_core::TReference_Edit_Kind::Work_Selection_Box, main_window());
  box->Set_Hint_Text(hint("New_Reference_Work", "Click here to change to a new |", noun, true));
  const Tbutton_texts previous{
      hint("Previous_Reference_Work" + suffix + "_Button", "Previous |", noun, true),
      hint("Previous_Reference_Work" + suffix + "_Button", "There are no other | reference works" + no_other, noun, false),
      "Previous_", noun, SCRIPT_PREVIOUS_REFERENCE_WORK};
  const Tbutton_texts next{
      hint("Next_Reference_Work" + suffix + "_Button", "Next |", noun, true),
      hint("Next_Reference_Work" + suffix + "_Button", "There are no other | reference works" + no_other, noun, false),
      "Next_", noun, SCRIPT_NEXT_REFERENCE_WORK};
  TProgram_Speed_Button* previous_button = nullptr;
  TProgram_Speed_Button* next_button = nullptr;
  // Stays null outside the classic interface, which makes the later call of fit_up_down do
  // nothing.
  QWidget* up_down = nullptr;
  if (app_core::Classic_UI) {
    up_down = caption_pair(script_class, previous, next, previous_button, next_button, at);
  } else {
    auto make = [&](const Tbutton_texts& texts, const char* glyph) {
      TProgram_Speed_Button* button =
          app_core::Create_Speed_Button(main_window(), glyph, 2, texts.enabled, texts.disabled, 0, 0,
                                        {app_core::GLOBAL_COMMANDS, texts.number}, script_class.Name);
      name_button(*button, texts.prefix, texts.noun);
      add_to_toolbar(3, button->Button(), script_class, at);
      return button;
    };
    previous_button = make(previous, "PREVIOUS_REFERENCE_WORK_BUTTON");
    next_button = make(next, "NEXT_REFERENCE_WORK_BUTTON");
  }
  TProgram_Menu_Item* previous_item =
      class_menu_item(script_class, with_noun(Msg_Previous_879(), noun),
                      hint("Previous_Reference_Work_Menu", "Change to previous |", noun, true),
                      SCRIPT_PREVIOUS_REFERENCE_WORK, script_class.Name, at);
  TProgram_Menu_Item* next_item = class_menu_item(script_class, with_noun(Msg_Next_844(), noun),
                                                  hint("Next_Reference_Work_Menu", "Change to next |", noun, true),
                                                  SCRIPT_NEXT_REFERENCE_WORK, script_class.Name, at);
  // Has to come after the menu items are made, since the box takes the buttons and the items in
  // one go.
  link(*box, previous_button, next_button, previous_item, next_item);
  add_to_toolbar(1, box->Widget(), script_class, at);
  fit_up_down(up_down, *box);
  // The item for a new work exists only outside the classic interface. It carries "*" in place of
  // the class's name, and is linked to the box instead of being one of its stepping controls.
  if (!app_core::Classic_UI)
    if (TProgram_Menu_Item* item = class_menu_item(script_class, with_noun(Msg_New_831(), noun),
                                                   hint("New_Reference_Work_Menu", "Change to new |", noun, true),
                                                   SCRIPT_FOCUS_REFERENCE_WORK, "*", at))
      box->Add_Linked_Item(item->Action());
  box->Set_Help_Context(script_class.Work_Box_Help());
  // Stored last; from here on Build_Reference_Controls passes over this part for the class.
  script_class.Work_Box = box->Widget();
}

// Makes the box for choosing a key. The data kind decides which sort of box it is and which nouns
// its hints and menu items use; a kind not named in the switch gets a plain selection box with the
// nouns of the tables.
void build_reference_bar(TScript_Class& script_class, Tplacement& at) {
  using app_core::TReference_Edit_Kind;
  const uint8_t kind = script_class.Data_Kind;
  TReference_Edit_Kind edit_kind = TReference_Edit_Kind::Selection_Box;
  std::string hint_key = "Reference_Edit";
  std::string noun = Key_Nouns(kind);
  std::string menu_noun = Key_Menu_Nouns(kind);
  // Below 0 means that the box has no level; only the commentary kinds set one.
  int32_t level = -1;
  switch (kind) {
    case DK_Bible:
    case DK_Interlinear: edit_kind = TReference_Edit_Kind::Bible_Reference_Combo; break;
    case DK_Book:
      edit_kind = TReference_Edit_Kind::Outline_Edit;
      break;
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse:
      edit_kind = TReference_Edit_Kind::Bible_Range_Combo;
      hint_key = "New_Reference";
      // A commentary on books gets level 0 and one on chapters level 1. The general commentary
      // kind falls in with the verse kind: level 3 and the noun for a verse.
      level = kind == DK_Commentary_Book ? 0 : kind == DK_Commentary_Chapter ? 1 : 3;
      noun = level == 0 ? Msg_Book_971() : level == 1 ? Msg_Chapter_972() : Msg_Verse_976();
      menu_noun = noun;
      break;
    case DK_Footnote: edit_kind = TReference_Edit_Kind::Footnote_Edit; break;
    case DK_Lexicon: edit_kind = TReference_Edit_Kind::Strongs_Combo; break;
    case DK_Song_Text: edit_kind = TReference_Edit_Kind::Song_Combo; break;
    case DK_Timeline: edit_kind = TReference_Edit_Kind::Timeline_Edit; break;
    default: break;
  }
  QWidget* up_down = nullptr;
  // Only the preference decides here, not the user interface, unlike the work buttons. The up-down
  // is added before the edit so that it stands to the front of it on toolbar 1.
  if (!app_core::Preferences().Split_Up_Downs) {
    up_down = app_core::Create_Up_Down(main_window());
    add_to_toolbar(1, up_down, script_class, at);
  }
  TReference_Edit_Face* edit = app_core::New_Reference_Edit(edit_kind, main_window());
  if (level >= 0) edit->Set_Level(level);
  if (edit_kind == TReference_Edit_Kind::Selection_Box) {
    // Maps, photos and their legends keep the order in which their items come and get the dialog
    // button; other selection boxes are sorted. The range relies on these kinds being neighbours
    // in the list of data kinds.
    const bool pictures = kind >= DK_Map && kind <= DK_Photo_Legend;
    edit->Set_Sorted(!pictures);
    edit->Set_Dialog_Button_Visible(pictures);
  }
  // For a book the hint names the script class itself, since the noun for a key would not say
  // which book is meant.
  edit->Set_Hint_Text(hint(hint_key, "Click here to change to a new |", kind == DK_Book ? script_class.Name : noun, true));

  const Tbutton_texts previous{hint("Previous_Reference_Button", "Previous |", noun, true),
                               hint("Previous_Reference_Button", "No previous |", noun, false), "Previous_", noun,
                               SCRIPT_PREVIOUS_REFERENCE};
  const Tbutton_texts next{hint("Next_Reference_Button", "Next |", noun, true),
                           hint("Next_Reference_Button", "No next |", noun, false), "Next_", noun,
                           SCRIPT_NEXT_REFERENCE};
  // Within an up-down the button gets no geometry yet: fit_up_down places it once the edit's
  // height can be used. A button standing alone is sized and added at once.
  auto make = [&](const Tbutton_texts& texts, int32_t type) {
    TProgram_Speed_Button* button = app_core::Create_Caption_Button(
        up_down ? up_down : main_window(), texts.enabled, texts.disabled, 0, 0,
        {app_core::GLOBAL_COMMANDS, texts.number}, script_class.Name, NAVIGATION_BUTTON_CATEGORY, type);
    name_button(*button, texts.prefix, texts.noun);
    if (!up_down) {
      const int32_t size = app_core::Preferences().Toolbars_Local_Tool_Size;
      button->Button()->resize(size, size);
      add_to_toolbar(1, button->Button(), script_class, at);
    }
    return button;
  };
  TProgram_Speed_Button* previous_button = make(previous, 0);
  TProgram_Speed_Button* next_button = make(next, 1);
  TProgram_Menu_Item* previous_item =
      class_menu_item(script_class, with_noun(Msg_Previous_878(), noun) + "\tCtrl+U",
                      hint("Previous_Reference_Menu", "Change to previous |", noun, true), SCRIPT_PREVIOUS_REFERENCE,
                      script_class.Name, at);
  TProgram_Menu_Item* next_item =
      class_menu_item(script_class, with_noun(Msg_Next_843(), noun) + "\tCtrl+D",
                      hint("Next_Reference_Menu", "Change to next |", noun, true), SCRIPT_NEXT_REFERENCE,
                      script_class.Name, at);
  link(*edit, previous_button, next_button, previous_item, next_item);
  add_to_toolbar(1, edit->Widget(), script_class, at);
  fit_up_down(up_down, *edit);
  if (TProgram_Menu_Item* item =
          class_menu_item(script_class, with_noun(Msg_New_830(), menu_noun) + "\tCtrl+R",
                          hint("New_Reference_Menu", "Change to new |", noun, true), SCRIPT_FOCUS_REFERENCE, "*", at))
    edit->Add_Linked_Item(item->Action());
  // A book's map choice, meant for the book pane (the pane enables it while its book has maps).
  if (kind == DK_Book) {
    // Added after the edit, so it follows the reference box on toolbar 1. The menu item below
    // gives the same command, but neither is linked to the box, as they do not step through keys.
    TProgram_Speed_Button* map = app_core::Create_Speed_Button(
        main_window(), "M_BUTTON", 1, hint("Book\\Map_Button", "Click here to select map", "", true),
        hint("Book\\Map_Button", "No maps available", "", false), 15108, 15107,
        {app_core::GLOBAL_COMMANDS, SCRIPT_RIGHT_PANE_REFERENCE}, script_class.Name);
    const int32_t size = app_core::Preferences().Toolbars_Local_Tool_Size;
    map->Button()->resize(size, size);
    add_to_toolbar(1, map->Button(), script_class, at);
    if (TProgram_Menu_Item* item = class_menu_item(script_class, Msg_Select_A_Map_1227(),
                                                   hint("Book\\Map_Menu", "Select a map", "", true),
                                                   SCRIPT_RIGHT_PANE_REFERENCE, script_class.Name, at))
      item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, 15109);
  }
  // Each data kind has its own help page: kind 3 would give 25003.
  edit->Set_Help_Context(25000 + kind);
  script_class.Key_Box = edit->Widget();
}

// Makes the box for the parts below a key. Its buttons go through caption_pair in both user
// interfaces, and its item for a new choice is made in both as well.
void build_sub_reference_buttons(TScript_Class& script_class, Tplacement& at) {
  const uint8_t kind = script_class.Data_Kind;
  const std::string noun = Sub_Key_Nouns(kind);
  const std::string plural = Sub_Key_Plural_Nouns(kind);
  TReference_Edit_Face* box = app_core::New_Reference_Edit(app_core::TReference_Edit_Kind::Selection_Box, main_window());
  box->Set_Hint_Text(hint("Sub_Reference_Edit", "Click here to change to a new |", noun, true));
  // The enabled hint speaks of one item and takes the singular noun; the disabled one says that
  // there are no others and takes the plural.
  const Tbutton_texts previous{hint("Previous_Sub_Reference_Button", "Change to previous |", noun, true),
                               hint("Previous_Sub_Reference_Button", "There are no other |", plural, false),
                               "Previous_", noun, SCRIPT_PREVIOUS_REFERENCE_WORK};
  const Tbutton_texts next{hint("Next_Sub_Reference_Button", "Change to next |", noun, true),
                           hint("Next_Sub_Reference_Button", "There are no other |", plural, false), "Next_", noun,
                           SCRIPT_NEXT_REFERENCE_WORK};
  TProgram_Speed_Button* previous_button = nullptr;
  TProgram_Speed_Button* next_button = nullptr;
  QWidget* up_down = caption_pair(script_class, previous, next, previous_button, next_button, at);
  TProgram_Menu_Item* previous_item =
      class_menu_item(script_class, with_noun(Msg_Previous_880(), noun),
                      hint("Previous_Sub_Reference_Menu", "Change to previous |", noun, true),
                      SCRIPT_PREVIOUS_REFERENCE_WORK, script_class.Name, at);
  TProgram_Menu_Item* next_item = class_menu_item(script_class, with_noun(Msg_Next_845(), noun),
                                                  hint("Next_Sub_Reference_Menu", "Change to next |", noun, true),
                                                  SCRIPT_NEXT_REFERENCE_WORK, script_class.Name, at);
  link(*box, previous_button, next_button, previous_item, next_item);
  add_to_toolbar(1, box->Widget(), script_class, at);
  fit_up_down(up_down, *box);
  if (TProgram_Menu_Item* item = class_menu_item(script_class, with_noun(Msg_New_834(), Sub_Key_Menu_Nouns(kind)),
                                                 hint("New_Sub_Reference_Menu", "Change to new |", noun, true),
                                                 SCRIPT_FOCUS_REFERENCE_WORK, "*", at))
    box->Add_Linked_Item(item->Action());
  box->Set_Help_Context(script_class.Sub_Reference_Help());
  script_class.Sub_Reference_Box = box->Widget();
}

}  // namespace

// Set this before the controls are built: the mover is applied as each control is added, and those
// already placed are not moved again.
void Set_Toolbar_Control_Mover(TToolbar_Control_Mover mover) { mover_ = mover; }

// Can be called again for the same class, because a box that exists is not built twice. Without a
// factory for the edits it returns with the boxes still null, so a later call can make them.
void Build_Reference_Controls(TScript_Class& script_class) {
  if (!app_core::Has_Reference_Edit_Factory()) return;
  // Fresh for each call and shared by the three builders. With work and key boxes both wanted, the
  // key controls go on counting where the work controls stopped.
  Tplacement at;
  if (script_class.Has_Work_Box && !script_class.Work_Box) build_work_navigation_buttons(script_class, at);
  if (script_class.Has_Key_Box && !script_class.Key_Box) build_reference_bar(script_class, at);
  if (script_class.Has_Sub_Reference_Box && !script_class.Sub_Reference_Box) build_sub_reference_buttons(script_class, at);
}

// Visits all registered classes once the command shell exists; the shell is needed first because
// the builders take the main window and the toolbars from it.
void Complete_Reference_Controls() {
  if (!app_core::Has_Command_Shell()) return;
  TScript_Class_List& list = Script_Class_List();
  for (int32_t i = 0; i < list.Count(); ++i)
    if (TScript_Class* script_class = list.Get_Item(i)) Build_Reference_Controls(*script_class);
}

}  // namespace app_script
