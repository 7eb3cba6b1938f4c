// The Bible and commentary templates' registrations as the start runs them (Script_Install to each
// template's category): the submenu of each template with its items' commands, the buttons in the
// template's groups on the local toolbars (with "|" for a spacer), its key bindings, and the
// template's group and submenu shown only while a pane of the template is active.
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <vector>

#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_core/reference_edits.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/commentary_window.h"
#include "app_panes/fixed_bible_pane.h"
#include "app_panes/maps_window.h"
#include "app_panes/multipane_bible_window.h"
#include "app_panes/popup_list.h"
#include "app_panes/popup_panel.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_key_translators.h"
#include "app_script/window_templates.h"
#include "app_shell/command_frame.h"
#include "app_shell/reference_edit_factory.h"
#include "app_shell/script_manager.h"
#include "app_shell/search_templates.h"
#include "app_shell/tool_groups.h"
#include "empty_option_store.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"
#include "pane_test_support.h"
#include "template_registrations_fixture.h"

namespace {

using namespace app_script;

using registrations_test::Registrations;

constexpr uint8_t CTRL = display::SHIFT_Ctrl, SHIFT = display::SHIFT_Shift;

TEST_F(Registrations, TheClassicArrangement) {
  install(true);
  // One Script_Install per category with a template of its own: -2, -10, -23, -11, -41, -3, -37.
  EXPECT_EQ(installed, 7);
  const struct {
    const char* name;
    std::string menu;
  } menus[] = {
      {"Bible Pane", "Bible &Pane: 1043 1164 1158 1157 1168"},
      {"Multipane Bible Window", "B&ible: 102 100 103 104 657"},
      {"Fixed Bible Pane", "Bible &Pane: 43 1164 1158 1157"},
      {"Combination Pane", "Study &Notes: 11157"},
      {"Commentary Pane", "Commentary &Pane: 5168 140 139 143 5158 5159 5160"},
      {"Commentary Chapter Pane", "Commentary &Pane: 5168 140 139 143 5158 5159 5160"},
      {"Tabbed Commentary Pane", "none"},
  };
  for (const auto& m : menus) EXPECT_EQ(submenu(m.name), m.menu) << m.name;
  // The keys the items name are their shortcuts; no item shows an empty check box.
  EXPECT_EQ(submenu_keys("Multipane Bible Window"), "102=Num++ 100=Num+- 103=Ctrl+= 104=Ctrl+Shift+= 657=Ctrl+S");
  EXPECT_EQ(submenu_keys("Bible Pane"), "1164=Ctrl+C");
  EXPECT_EQ(submenu_keys("Commentary Pane"), "140=Ctrl+E 139=Ctrl+N 5158=Ctrl+C 5159=Ctrl+P 5160=Ctrl+A");

  const struct {
    int32_t toolbar;
    const char* path;
    std::string commands;
  } groups[] = {
      // Chapter caption buttons on toolbars 0 and 3, the align and copy pair (the first of each
      // pair on toolbar 3), the paragraph toggle and a spacer on each.
      {0, "Bible Pane\\Bible Pane_Misc", "1158 1157 1043 1164 1168 |"},
      {3, "Bible Pane\\Bible Pane_Misc", "1158 1157 1043 1164 1168 |"},
      {0, "Multipane Bible Window\\Bible_Group2", "657 |"},
      {0, "Fixed Bible Pane\\Fixed Bible Pane_Misc", "1158 1157 43 1164 |"},
      {3, "Fixed Bible Pane\\Fixed Bible Pane_Misc", "1158 1157 43 1164 |"},
      // The study notes' toggle and the group's spacer; the information panel's toggle and its
      // spacer in the group "Popup".
      {0, "Combination Pane", "11157 |"},
      {0, "Popup", "56 |"},
      {0, "Commentary\\Commentary", "5168 | 140 139 143 | 5158 5159 5160"},
      {2, "Commentary\\Commentary", "50 49"},
      {3, "Commentary_Chapter\\Commentary", "50 49"},
  };
  for (const auto& g : groups) EXPECT_EQ(buttons(g.toolbar, g.path), g.commands) << g.toolbar << " " << g.path;

  const struct {
    const char* name;
    uint16_t key;
    uint8_t shift;
    int32_t command;
  } keys[] = {
      {"Multipane Bible Window", 'S', CTRL, 657},
      {"Combination Pane", 'S', CTRL, 11157},
      {"Bible Pane", 'N', CTRL | SHIFT, Macro_Command("_Bible_Next_Chapter")},
      {"Bible Pane", 'P', CTRL | SHIFT, Macro_Command("_Bible_Previous_Chapter")},
      {"Fixed Bible Pane", 'N', CTRL | SHIFT, Macro_Command("_Bible_Next_Chapter")},
  };
  for (const auto& k : keys) {
    EXPECT_NE(k.command, 0);
    EXPECT_EQ(key_command(k.name, k.key, k.shift), k.command) << k.name << " " << char(k.key);
  }
  // The rows' fields the start-up table leaves at their defaults.
  EXPECT_TRUE(app_panes::Template_Class("Multipane Bible Window")->No_Search);
  EXPECT_EQ(app_panes::Template_Class("Multipane Bible Window")->Key_Box_Help(), 2001);
  EXPECT_TRUE(app_panes::Template_Class("Commentary Pane")->No_Display_Navigation);
  EXPECT_EQ(app_panes::Template_Class("Commentary")->Template_Toolbar_Group, "Commentary Window");
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

// The combination pane adds "Display/Hide Bible Verse" to the Window menu, in both arrangements:
// F7, the information panel's command 56, help context 1656.
void Expect_Verse_Item() {
  app_core::TProgram_Menu_Item* window = app_core::Find_Menu_Item(foundation::Msg_Window_738(), "");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(app_core::Sub_Items(*window).size(), 1u);
  app_core::TProgram_Menu_Item* item =
      app_core::Find_Menu_Item(foundation::Msg_Window_738(), foundation::Msg_Display_Hide_Bible_Verse_914());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Command, (app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, 56}));
  EXPECT_EQ(item->Action()->shortcut().toString(QKeySequence::PortableText).toStdString(), "F7");
  EXPECT_EQ(item->Action()->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), 1656);
  EXPECT_EQ(item->Action()->statusTip().toStdString(), "Display/Hide Bible Verse");
  EXPECT_TRUE(item->Action()->isVisible());
}

TEST_F(Registrations, TheWindowMenuDisplaysAndHidesTheVerse) {
  install(true, true);
  Expect_Verse_Item();
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

TEST_F(Registrations, TheTabbedWindowMenuDisplaysAndHidesTheVerse) {
  install(false, true);
  Expect_Verse_Item();
}

// The two search templates: no buttons for the search pane; the results pane's hidden submenu
// and its four buttons, copy highlighted once on toolbar 0 and the other three on toolbars 0 and 3.
TEST_F(Registrations, TheSearchTemplates) {
  app_shell::Start_Search_Templates();
  install(false);
  EXPECT_EQ(installed, 9);
  EXPECT_EQ(submenu("Search Pane"), "none");
  EXPECT_EQ(submenu("Search Results Pane"), "Search R&esults: 7156 7157 7158 7159");
  EXPECT_EQ(buttons(0, "Search_Results_Pane"), "7156 7157 7158 7159");
  EXPECT_EQ(buttons(3, "Search_Results_Pane"), "7157 7158 7159");
  EXPECT_EQ(buttons(0, "Search_Pane"), "");
  for (const char* name : {"Search Pane", "Search Results Pane"}) {
    TScript_Class* script_class = app_panes::Template_Class(name);
    ASSERT_NE(script_class, nullptr) << name;
    EXPECT_TRUE(script_class->No_Search) << name;
  }
  EXPECT_EQ(app_panes::Template_Class("Search Pane")->Template_Toolbar_Group, "Search_Pane");
  EXPECT_EQ(app_panes::Template_Class("Search Results Pane")->Template_Toolbar_Group, "Search_Results_Pane");
  EXPECT_TRUE(app_panes::Template_Class("Search Results Pane")->Display_Navigation_When_Focused);
  EXPECT_FALSE(app_panes::Template_Class("Search Pane")->Display_Navigation_When_Focused);
  EXPECT_FALSE(group_visible(0, "Search_Results_Pane"));
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
  app_shell::Finish_Search_Templates();
}

TEST_F(Registrations, TheTabbedArrangement) {
  install(false);
  const struct {
    const char* name;
    std::string menu;
  } menus[] = {
      // No Bible pane submenu: its items join the multipane window's.
      {"Bible Pane", "none"},
      {"Multipane Bible Window", "B&ible: 102 100 103 104 657 1043 1164 1158 1157 1168"},
      {"Combination Pane", "&Notes: 11157"},
  };
  for (const auto& m : menus) EXPECT_EQ(submenu(m.name), m.menu) << m.name;
  EXPECT_EQ(submenu_keys("Multipane Bible Window"),
            "102=Num++ 100=Num+- 103=Ctrl+= 104=Ctrl+Shift+= 657=Ctrl+S 1164=Ctrl+C");
  const struct {
    int32_t toolbar;
    const char* path;
    std::string commands;
  } groups[] = {
      // The chapter buttons are speed buttons on toolbar 3, the next one first.
      {3, "Bible Pane\\Bible Pane_Misc", "1157 1158 1043 1164 1168 |"},
      {0, "Bible Pane\\Bible Pane_Misc", "1043 1164 1168 |"},
      {3, "Multipane Bible Window", "[bible_group2] 657"},
      {0, "Combination Pane", "11157 |"},
  };
  for (const auto& g : groups) EXPECT_EQ(buttons(g.toolbar, g.path), g.commands) << g.toolbar << " " << g.path;
}

// A template's group and submenu start hidden, show while a pane of the template is active and
// hide again when it is left.
TEST_F(Registrations, AGroupShowsOnlyWhileItsPaneIsActive) {
  install(true);
  TVLDR_Control bible, commentary;
  bible.Set_Script_Name("Bible Pane");
  commentary.Set_Script_Name("Commentary Pane");
  QAction* bible_menu = app_panes::Template_Class("Bible Pane")->Menu_Item;
  QAction* commentary_menu = app_panes::Template_Class("Commentary Pane")->Menu_Item;
  const struct {
    const char* step;
    TVLDR_Control* shown;
    TVLDR_Control* hidden;
    bool bible_shown, commentary_shown;
  } steps[] = {
      {"at start", nullptr, nullptr, false, false},
      {"the Bible pane active", &bible, nullptr, true, false},
      {"the commentary pane active", &commentary, &bible, false, true},
      {"the commentary pane left", nullptr, &commentary, false, false},
  };
  for (const auto& s : steps) {
    if (s.hidden) s.hidden->Hide_Toolbars();
    if (s.shown) s.shown->Show_Toolbars();
    for (int32_t toolbar : {0, 3}) {
      EXPECT_EQ(group_visible(toolbar, "Bible Pane"), s.bible_shown) << s.step << ", toolbar " << toolbar;
      EXPECT_EQ(group_visible(toolbar, "Commentary"), s.commentary_shown) << s.step << ", toolbar " << toolbar;
    }
    EXPECT_EQ(bible_menu->isVisible(), s.bible_shown) << s.step;
    EXPECT_EQ(commentary_menu->isVisible(), s.commentary_shown) << s.step;
  }
}

// The legends of the maps and photos windows have a work selector and an entry selector of their
// own on local toolbar 1. They show only while the legend pane is the pane worked in: at start and
// while any other pane is (a Bible pane, a map's picture), the toolbar holds no selector of a
// legend, so that every other window's bar keeps its width.
TEST_F(Registrations, TheLegendsSelectorsShowOnlyWhileTheLegendIsThePaneWorkedIn) {
  foundation::Fill_Kind_Nouns();
  app_shell::Start_Reference_Edits();
  app_panes::Start_Picture_Windows();
  install(true);
  // The selectors on toolbar 1 that a reader sees: those in groups that are all shown.
  const auto shown_selectors = [&] {
    std::vector<QWidget*> out;
    std::function<void(const app_shell::TTool_Group_List&)> walk = [&](const app_shell::TTool_Group_List& group) {
      if (!group.Group_Visible) return;
      for (const app_shell::TTool_Group_List::Item& item : group.Items())
        if (item.Group) walk(*item.Group);
        else if (item.Control && app_core::As_Reference_Edit(item.Control.data())) out.push_back(item.Control.data());
    };
    walk(*frame->Toolbar(false, 1)->Root_Group());
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto selectors_of = [](const char* name) {
    TScript_Class* script_class = app_panes::Template_Class(name);
    std::vector<QWidget*> out;
    if (script_class) out = {script_class->Work_Box, script_class->Key_Box};
    std::sort(out.begin(), out.end());
    return out;
  };
  for (const char* name : {"Bible Pane", "Maps As Photos Legend", "Photo Legend"})
    for (QWidget* box : selectors_of(name)) EXPECT_NE(box, nullptr) << name;
  TVLDR_Control bible, picture, map_legend, photo_legend;
  bible.Set_Script_Name("Bible Pane");
  picture.Set_Script_Name("Photo Pane");
  map_legend.Set_Script_Name("Maps As Photos Legend");
  photo_legend.Set_Script_Name("Photo Legend");
  const struct {
    const char* step;
    TVLDR_Control* shown;
    TVLDR_Control* hidden;
    const char* selectors_of;  // nullptr: none
  } steps[] = {
      {"at start", nullptr, nullptr, nullptr},
      {"a Bible pane worked in", &bible, nullptr, "Bible Pane"},
      {"a map's picture worked in", &picture, &bible, nullptr},
      {"the map's legend worked in", &map_legend, &picture, "Maps As Photos Legend"},
      {"back in the Bible pane", &bible, &map_legend, "Bible Pane"},
      {"a photo's legend worked in", &photo_legend, &bible, "Photo Legend"},
      {"the photo's legend left", nullptr, &photo_legend, nullptr},
  };
  for (const auto& s : steps) {
    if (s.hidden) s.hidden->Hide_Toolbars();
    if (s.shown) s.shown->Show_Toolbars();
    EXPECT_EQ(shown_selectors(), s.selectors_of ? selectors_of(s.selectors_of) : std::vector<QWidget*>{}) << s.step;
  }
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
  app_panes::Finish_Picture_Windows();
  app_shell::Finish_Reference_Edits();
}

}  // namespace

namespace {

// The popup template's registration: the level indicator, Back and Home (made disabled) and a
// spacer on toolbar 0, the full-window button and a spacer on toolbar 2 (and one more on toolbar
// 0), the hidden "Popup" submenu with the same three commands; the indicator shows the level count
// of the panel that last changed it.
TEST_F(Registrations, ThePopupTemplatesLevelIndicatorBackHomeAndFullWindow) {
  install(true);
  const std::string path = "Popup_Template\\Popup_Template";
  // The group's items on a toolbar: speed buttons by command ("-" after one made disabled), other
  // controls by name, "|" for a spacer.
  const auto items = [&](int32_t toolbar) {
    const app_shell::TTool_Group_List* group = frame->Toolbar(false, toolbar)->Root_Group()->Find_Group_By_Path(path);
    if (!group) return std::string("no group");
    std::string text;
    for (const app_shell::TTool_Group_List::Item& item : group->Items()) {
      if (!text.empty()) text += " ";
      if (item.Spacer) text += "|";
      else if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(item.Control.data()))
        text += std::to_string(button->Command.Number) + (button->Button()->isEnabled() ? "" : "-");
      else if (item.Control) text += item.Control->objectName().toStdString();
    }
    return text;
  };
  EXPECT_EQ(items(0), "Level 16656- 16659- | |");
  EXPECT_EQ(items(2), "16645 |");
  EXPECT_EQ(submenu("Popup Template"), "Popup: 16656 16659 16645");
  TScript_Class* script_class = app_panes::Template_Class("Popup Template");
  ASSERT_NE(script_class, nullptr);
  EXPECT_EQ(script_class->Template_Toolbar_Group, "Popup_Template");
  std::vector<bool> enabled;
  for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*app_core::As_Menu_Item(script_class->Menu_Item)))
    enabled.push_back(item->Action()->isEnabled());
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(group_visible(0, "Popup_Template")) << "shown only while the popup panel is active";

  // The label made shows the indicator's text, which the last popup panel of this process set.
  QLabel* label = app_panes::Level_Label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), app_panes::Level_Label_Text());
  app_script::Create_Dispatcher();
  QWidget window;
  auto* owner = new app_script::TVLDR_Control(&window);
  auto* panel = new app_panes::TPopup_Panel(owner);
  panel->Build_Panel();
  for (int32_t level = 0; level < 3; ++level) panel->Open_Level(new app_script::TVLDR_Control(panel));
  EXPECT_EQ(label->text(), "Level 3");
  panel->Back();
  EXPECT_EQ(label->text(), "Level 2");
  panel->Home();
  EXPECT_EQ(label->text(), "Level 1");
  // The panel's focus event (bound to the template's 16508) runs the built-in focus handling once
  // and sets the full-window command: enabled, and disabled while the panel is in a popup.
  const auto full_window_after_focus = [&](bool in_popup) {
    panel->In_Popup_Mark = in_popup;
    app_script::TScript_Cell none = 0;
    panel->Send_Command(app_script::Script_Focus, none);
    return !panel->Tools_List().Test(app_core::TTools_List::Slot_Of(16645), app_core::TTools_List::DISABLED);
  };
  EXPECT_FALSE(full_window_after_focus(true));
  EXPECT_TRUE(full_window_after_focus(false));
  // The panel goes with its window (its Done reaches the panel's template no more).
  QPointer<app_panes::TPopup_Panel> gone(panel);
  delete owner;
  EXPECT_TRUE(gone.isNull());
  app_script::Free_Retired_Controls();
  app_script::Free_Dispatcher();
}

// The popup list's registration: its three copy buttons in group "Popup_List" on local toolbars 0
// and 3, the hidden submenu with the copies and their Ctrl keys, hints and help contexts.
TEST_F(Registrations, ThePopupListsCopyButtonsAndSubmenu) {
  install(true);
  app_panes::Register_Popup_List_Template();
  const std::string path = "Popup_List\\Popup_List";
  EXPECT_EQ(buttons(0, path), "21156 21157 21158");
  EXPECT_EQ(buttons(3, path), "21156 21157 21158");
  EXPECT_EQ(submenu("Popup List"), "&Popup Reference Pane: 21156 21157 21158");
  TScript_Class* script_class = app_panes::Template_Class("Popup List");
  ASSERT_NE(script_class, nullptr);
  EXPECT_EQ(script_class->Template_Toolbar_Group, "Popup_List");
  struct Tentry {
    std::string caption;
    std::string key;
    int32_t help;
  };
  std::vector<Tentry> entries;
  for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*app_core::As_Menu_Item(script_class->Menu_Item)))
    entries.push_back({item->Action()->text().toStdString(), item->Action()->shortcut().toString().toStdString(),
                       item->Action()->property(app_core::HELP_CONTEXT_PROPERTY).toInt()});
  ASSERT_EQ(entries.size(), 3u);
  const char* keys[] = {"Ctrl+C", "Ctrl+A", "Ctrl+L"};
  const int32_t helps[] = {5101, 5103, 5103};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].key, keys[i]) << entries[i].caption;
    EXPECT_EQ(entries[i].help, helps[i]) << entries[i].caption;
  }
  int32_t seen = 0;
  for (app_core::TProgram_Speed_Button* button : app_core::Speed_Button_List())
    if (button->Command.Number >= 21156 && button->Command.Number <= 21158) {
      ++seen;
      EXPECT_EQ(button->Disabled_Hint, "No references present");
      EXPECT_EQ(button->Enabled_Help_Context, button->Command.Number == 21156 ? 5100 : 5102);
    }
  EXPECT_EQ(seen, 6);
}

}  // namespace
