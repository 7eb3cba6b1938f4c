// The buttons and menu items two preferences move, over the main toolbar and the bookshelf's
// buttons as the start makes them: "Hide search" swaps the new-search button (183) on the main
// toolbar's group "Bookshelf" for the concordance's (219) and takes the search away from the
// Bible panes, in the classic arrangement only; "Show Info Panels" puts the information panel's
// button (56) on the first local toolbar and shows its menu items, or takes both away; "2.1 Style
// buttons" puts the buttons listed for it on the first local toolbar or back in the pool and swaps
// the controls listed for it with their counterparts.
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <memory>
#include <string>

#include "app_core/bookshelf_categories.h"
#include "app_core/button_factories.h"
#include "app_core/categories.h"
#include "app_core/preferences.h"
#include "app_core/style_2_1_controls.h"
#include "app_panes/template_style_2_1.h"
#include "app_core/menu_factories.h"
#include "app_core/toolbar_groups.h"
#include "app_script/category_commands.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_shell/pane_parts.h"
#include "app_shell/preference_controls.h"
#include "app_shell/script_stack.h"
#include "app_shell/tool_groups.h"
#include "app_shell/toolbar.h"
#include "app_shell/window_list.h"
#include "command_road_fixture.h"
#include "empty_option_store.h"
#include "foundation/message_table.h"

namespace {

class Preference_Controls : public command_frame_test::Command_Road_Test {
 protected:
  void SetUp() override {
    Command_Road_Test::SetUp();
    app_script::Start_Category_Commands();
    app_core::Build_Toolbar_Groups();
    app_core::Build_Bookshelf_Categories();
  }
  void TearDown() override {
    app_core::Category_List().Clear();
    app_script::Stop_Category_Commands();
    app_script::Free_Script_Class_List();
    Command_Road_Test::TearDown();
  }
  // The commands of the buttons in the main toolbar's group "Bookshelf" that are 183 or 219.
  std::string search_buttons() const {
    const app_shell::TTool_Group_List* group =
        frame->Toolbar(true, 0)->Root_Group()->Find_Group_By_Path(foundation::Msg_Bookshelf_719());
    if (group == nullptr) return "no group";
    std::string text;
    for (const app_shell::TTool_Group_List::Item& item : group->Items())
      if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(item.Control.data()))
        if (button->Command.Number == 183 || button->Command.Number == 219)
          text += (text.empty() ? "" : " ") + std::to_string(button->Command.Number);
    return text;
  }
  // Whether every button of the command lies in the button pool.
  bool pooled(int32_t number) const {
    bool any = false;
    for (app_core::TProgram_Speed_Button* button : app_core::Speed_Button_List())
      if (button->Command == app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, number}) {
        any = true;
        if (button->Button()->parentWidget() != frame->Tool_Panel()) return false;
      }
    return any;
  }
  command_frame_test::TEmpty_Option_Store options;
};

TEST_F(Preference_Controls, HideSearchSwapsTheSearchButtonForTheConcordancesInTheClassicArrangement) {
  app_script::TScript_Class* bible =
      app_script::Script_Class_List().Get_Item(app_script::Script_Class_List().Add_Named("Bible Pane"));
  ASSERT_EQ(search_buttons(), "183 219") << "both as the bookshelf makes them";
  const struct {
    bool classic, hide_search;
    const char* on_toolbar;
    int32_t pooled;
    bool no_search;
  } steps[] = {
      {true, true, "219", 183, true},    {true, false, "183", 219, false}, {true, true, "219", 183, true},
      {true, true, "219", 183, true},    {false, true, "183", 219, false}, {true, true, "219", 183, true},
  };
  int32_t i = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    // The group may be hidden meanwhile: the concordance's button shows it again.
    frame->Toolbar(true, 0)->Set_Group_Visible("", foundation::Msg_Bookshelf_719(), false);
    app_shell::Apply_Hide_Search(*frame, step.hide_search, step.classic);
    EXPECT_EQ(search_buttons(), step.on_toolbar);
    EXPECT_TRUE(pooled(step.pooled));
    EXPECT_EQ(bible->No_Search, step.no_search);
    if (step.no_search) EXPECT_TRUE(frame->Toolbar(true, 0)->Group_Visible("", foundation::Msg_Bookshelf_719()));
  }
  for (const std::string& line : errors.lines) ADD_FAILURE() << line;
}

// The panes open when "Hide search" changes take the new state of their search of the work (181)
// at once: the Bible panes (the active one on the shared button too) lose it with the concordance
// arrangement and have it back without; a pane of another template keeps it throughout.
TEST_F(Preference_Controls, HideSearchRenewsTheSearchCommandOfEveryOpenPane) {
  app_shell::Start_Script_Stack();
  app_shell::Start_Window_List();
  app_shell::Start_Pane_Parts();
  app_script::Script_Class_List().Add_Named("Bible Pane");
  app_script::Script_Class_List().Add_Named("Book Pane");
  app_core::TProgram_Speed_Button* find = app_core::Create_Speed_Button(
      frame->Tool_Panel(), "SEARCH_CURRENT", 1, "", "", 0, 0, {app_core::GLOBAL_COMMANDS, 181}, "");
  frame->Toolbar(false, 0)->Add_Control(find->Button(), foundation::Msg_Popup_727());
  {
    app_script::TVLDR_Control active, behind, book;
    active.Set_Script_Name("Bible Pane");
    behind.Set_Script_Name("Bible Pane");
    book.Set_Script_Name("Book Pane");
    active.Send_Focus();
    ASSERT_TRUE(active.Active_Mark());
    ASSERT_FALSE(behind.Active_Mark());
    ASSERT_TRUE(find->Button()->isEnabled()) << "a Bible pane taken up with search";
    const struct {
      bool classic, hide_search, bible_search;
    } steps[] = {
        {true, true, false}, {true, true, false}, {true, false, true}, {true, true, false}, {false, true, true},
    };
    int32_t i = 0;
    for (const auto& step : steps) {
      SCOPED_TRACE("step " + std::to_string(i++));
      app_shell::Apply_Hide_Search(*frame, step.hide_search, step.classic);
      EXPECT_EQ(active.Is_Command_Enabled(181), step.bible_search);
      EXPECT_EQ(behind.Is_Command_Enabled(181), step.bible_search);
      EXPECT_EQ(find->Button()->isEnabled(), step.bible_search) << "the shared button follows the active pane";
      EXPECT_TRUE(book.Is_Command_Enabled(181));
    }
  }
  app_shell::Finish_Pane_Parts();
  app_shell::Finish_Window_List();
  app_shell::Finish_Script_Stack();
  for (const std::string& line : errors.lines) ADD_FAILURE() << line;
}

TEST_F(Preference_Controls, ShowInfoPanelsMovesItsButtonAndShowsItsMenuItems) {
  // A Window menu with the information panel's item, and the panel's button in the button pool.
  QMenuBar& bar = *frame->Main_Menu();
  app_core::TProgram_Menu_Item* window = app_core::Create_Menu_Item("&Window", "", 0, {}, true, true);
  bar.addAction(window->Action());
  app_core::TProgram_Menu_Item* verse = app_core::Create_Menu_Item(
      foundation::Msg_Display_Hide_Bible_Verse_914() + "\tF7", "", 0, {app_core::GLOBAL_COMMANDS, 56}, true, true);
  window->Add_Item(verse);
  app_core::TProgram_Menu_Item* other =
      app_core::Create_Menu_Item("&Cascade", "", 0, {app_core::GLOBAL_COMMANDS, 159}, true, true);
  window->Add_Item(other);
  app_core::TProgram_Speed_Button* button = app_core::Create_Speed_Button(
      frame->Tool_Panel(), "INFO_PANEL_BUTTON", 1, "", "", 1655, 0, {app_core::GLOBAL_COMMANDS, 56}, "");
  button->Toolbar_Group_Name = foundation::Msg_Popup_727();
  app_shell::TVLDR_Toolbar& local = *frame->Toolbar(false, 0);
  for (bool shown : {false, true, true, false, true}) {
    SCOPED_TRACE(shown);
    app_shell::Show_Info_Panel_Controls(*frame, shown);
    EXPECT_EQ(verse->Action()->isVisible(), shown);
    EXPECT_TRUE(other->Action()->isVisible());
    EXPECT_EQ(local.Find_Button({app_core::GLOBAL_COMMANDS, 56}) != nullptr, shown);
    EXPECT_EQ(button->Button()->parentWidget() == frame->Tool_Panel(), !shown);
  }
  bar.clear();
  delete window->Action();
}


TEST_F(Preference_Controls, TheStyle21PreferencePlacesItsButtonsAndSwapsItsControls) {
  // A template's group with two buttons, the first listed for the preference, made while it is off.
  const std::string path = "Interlinear\\Interlinear_Other";
  app_core::TPreferences& preferences = app_core::Preferences();
  const bool kept = preferences.Style_2_1_Buttons;
  preferences.Style_2_1_Buttons = false;
  app_panes::Declare_Template_Groups("Interlinear", "Interlinear_Other");
  app_panes::Add_Style_2_1_Template_Button(
      "Interlinear Pane", path, {"R_BUTTON", 1, 2165, 2219, "Interlinear_Pane\\New_Reference", "Choose a new Reference"});
  app_panes::Add_Template_Buttons("Interlinear Pane", path,
                                  {{"NEXT_BUTTON", 1, 2162, 1916, "Interlinear_Pane\\Next_Word", "Next word in verse"}});
  preferences.Style_2_1_Buttons = kept;
  app_shell::TVLDR_Toolbar& local = *frame->Toolbar(false, 0);
  const app_core::TCommand_Id listed_command{app_core::GLOBAL_COMMANDS, 2165}, other_command{app_core::GLOBAL_COMMANDS, 2162};
  ASSERT_EQ(app_core::Style_2_1_Button_List().size(), 1u);
  app_core::TProgram_Speed_Button* button = app_core::Style_2_1_Button_List().front();
  EXPECT_TRUE(button->Command == listed_command);
  EXPECT_TRUE(pooled(2165)) << "made with the preference off: left in the pool";
  EXPECT_EQ(button->Toolbar_Group_Name, path) << "and its group kept";
  ASSERT_NE(local.Find_Button(other_command), nullptr) << "an unlisted button is placed as usual";
  // A control of the preference and its counterpart.
  QWidget control(frame->Main_Window()), counterpart(frame->Main_Window());
  app_core::Add_Style_2_1_Control(&control, false);
  app_core::Add_Style_2_1_Control(&counterpart, true);
  const struct {
    bool on;
    const char* done;
  } steps[] = {
      {true, ", 1 button of the 2.1 style onto the local toolbar"}, {true, ""},
      {false, ", 1 button of the 2.1 style off the local toolbar"}, {false, ""},
      {true, ", 1 button of the 2.1 style onto the local toolbar"},
  };
  int32_t i = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    EXPECT_EQ(app_shell::Place_Style_2_1_Buttons(*frame, step.on), step.done);
    EXPECT_EQ(local.Find_Button(listed_command) != nullptr, step.on);
    EXPECT_EQ(pooled(2165), !step.on);
    const app_shell::TTool_Group_List* group = local.Root_Group()->Find_Group_By_Path(path);
    ASSERT_NE(group, nullptr);
    const bool in_group = std::any_of(group->Items().begin(), group->Items().end(),
                                      [&](const auto& item) { return item.Control.data() == button->Button(); });
    EXPECT_EQ(in_group, step.on) << "in its own group";
    EXPECT_NE(local.Find_Button(other_command), nullptr);
    EXPECT_EQ(control.isHidden(), !step.on);
    EXPECT_EQ(counterpart.isHidden(), step.on);
  }
  // A button that goes leaves the list.
  delete button->Button();
  EXPECT_TRUE(app_core::Style_2_1_Button_List().empty());
  for (const std::string& line : errors.lines) ADD_FAILURE() << line;
}

}  // namespace
