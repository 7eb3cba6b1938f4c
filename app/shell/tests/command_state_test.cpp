// The enabled, checked and visible state of the program's buttons and menu items, the tool-state
// lists, the registries that follow the selection and the clipboard, and the callback window.
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>

#include "app_core/button_factories.h"
#include "app_core/menu_command_index.h"
#include "app_core/menu_factories.h"
#include "app_core/program_status.h"
#include "app_core/toolbar_groups.h"
#include "app_shell/menu_item.h"
#include "command_frame_fixture.h"

namespace {

using app_core::TCommand_Id;
using app_core::TProgram_Menu_Item;
using app_core::TProgram_Speed_Button;
using app_core::TTools_List;
using command_frame_test::Command_Frame_Test;

class Command_State : public Command_Frame_Test {
 protected:
  TProgram_Speed_Button* button(int32_t category, int32_t number) {
    return app_core::Create_Speed_Button(nullptr, "", 0, "", "", 0, 0, {category, number}, "");
  }
  TProgram_Menu_Item* item(int32_t category, int32_t number) {
    return app_core::Create_Menu_Item("Item", "", 0, {category, number}, true, true);
  }
};

TEST_F(Command_State, ToolsListSlots) {
  TTools_List list;
  EXPECT_EQ(list.Word(5), 0u);
  EXPECT_EQ(list.Count(), 0u);
  list.Set(5, TTools_List::CHECKED, true);
  EXPECT_EQ(list.Count(), 6u);
  EXPECT_TRUE(list.Test(5, TTools_List::CHECKED));
  EXPECT_FALSE(list.Test(4, TTools_List::CHECKED));
  list.Set(5, TTools_List::CHECKED, false);
  EXPECT_EQ(list.Word(5), 0u);
  list.Set(-1, TTools_List::IN_USE, true);
  list.Set(TTools_List::SLOTS, TTools_List::IN_USE, true);
  EXPECT_EQ(list.Count(), 6u);
  struct Case {
    int32_t number, slot;
  } slots[] = {{0, 0}, {162, 162}, {499, 499}, {500, 500}, {507, 507}, {1507, 507}, {24507, 507}, {999, 999}};
  for (const Case& c : slots) EXPECT_EQ(TTools_List::Slot_Of(c.number), c.slot) << c.number;
}

TEST_F(Command_State, BroadcastAndCheckIntoAList) {
  TTools_List list;
  app_core::Broadcast_Command({-1, 162}, false, &list, false);
  EXPECT_EQ(list.Word(162), TTools_List::IN_USE | TTools_List::DISABLED);
  app_core::Broadcast_Command({-1, 162}, true, &list, false);
  EXPECT_EQ(list.Word(162), TTools_List::IN_USE);
  // A class command's slot is not marked in use.
  app_core::Broadcast_Command({-1, 4507}, false, &list, false);
  EXPECT_EQ(list.Word(507), TTools_List::DISABLED);
  app_core::Set_Command_Checked_In({-1, 30}, true, &list, false);
  EXPECT_EQ(list.Word(30), TTools_List::IN_USE | TTools_List::CHECKED);
  app_core::Set_Command_Checked_In({-1, 1530}, true, &list, false);
  EXPECT_EQ(list.Word(530), TTools_List::CHECKED);
}

struct Tool_Set final : app_core::TTool_Button_Set {
  std::vector<std::pair<int32_t, bool>> calls;
  void Enable_Command_Buttons(TCommand_Id command, bool enabled) override {
    calls.emplace_back(command.Number, enabled);
  }
};

TEST_F(Command_State, BroadcastProgramWide) {
  TProgram_Speed_Button* bound = button(-1, 173);
  TProgram_Speed_Button* other_category = button(-2, 173);
  TProgram_Menu_Item* by_command = item(-1, 173);
  TProgram_Menu_Item* by_toggle = item(0, -1);
  app_core::Set_Menu_Item_Toggle_Command(*by_toggle, {-1, 173});
  TProgram_Menu_Item* other = item(-1, 174);
  Tool_Set tools;
  app_core::Add_Tool_Button_Set(&tools);
  app_core::Broadcast_Command({-1, 173}, false, nullptr, true);
  app_core::Remove_Tool_Button_Set(&tools);
  EXPECT_FALSE(bound->Button()->isEnabled());
  EXPECT_TRUE(other_category->Button()->isEnabled());
  EXPECT_FALSE(by_command->Action()->isEnabled());
  EXPECT_FALSE(by_toggle->Action()->isEnabled());
  EXPECT_TRUE(other->Action()->isEnabled());
  EXPECT_EQ(tools.calls, (std::vector<std::pair<int32_t, bool>>{{173, false}}));

  // In the tabbed interface the find command also reaches the navigation panel's find control.
  app_core::Broadcast_Command({-1, 181}, false, nullptr, false);
  EXPECT_FALSE(frame->Find_Control_Enabled());
  app_core::Classic_UI = true;
  app_core::Broadcast_Command({-1, 181}, true, nullptr, false);
  EXPECT_FALSE(frame->Find_Control_Enabled());
}

TEST_F(Command_State, ApplyToolsListState) {
  // Command (-1, 40) is a global slot never touched; (-1, 41) disabled and checked in the list;
  // (-1, 4507) and (-1, 4508) are class commands of base 4500, the first with its bits clear.
  struct Case {
    const char* what;
    int32_t class_base;
    std::vector<bool> enabled;  // for 40, 41, 4507, 4508
    std::vector<bool> down;
  } cases[] = {
      {"class base 0 changes nothing", 0, {false, true, false, true}, {true, false, true, false}},
      {"global slots in use and every class slot", 4500, {false, false, true, false},
       {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t numbers[] = {40, 41, 4507, 4508};
    std::vector<TProgram_Speed_Button*> buttons;
    for (int32_t number : numbers) buttons.push_back(button(-1, number));
    // Each button starts the other way round from where the list would put it.
    buttons[0]->Button()->setEnabled(false);
    buttons[0]->Set_Down(true);
    buttons[2]->Button()->setEnabled(false);
    buttons[2]->Set_Down(true);
    TTools_List list;
    app_core::Broadcast_Command({-1, 41}, false, &list, false);
    app_core::Set_Command_Checked_In({-1, 41}, true, &list, false);
    app_core::Broadcast_Command({-1, 4508}, false, &list, false);
    app_core::Set_Command_Checked_In({-1, 4508}, true, &list, false);
    app_core::Apply_Tools_List_State(list, c.class_base);
    for (size_t i = 0; i < buttons.size(); ++i) {
      SCOPED_TRACE(numbers[i]);
      EXPECT_EQ(buttons[i]->Button()->isEnabled(), c.enabled[i]);
      EXPECT_EQ(buttons[i]->Down(), c.down[i]);
      delete buttons[i]->Button();
    }
  }
}

TEST_F(Command_State, CheckedAndVisibleByCommand) {
  TProgram_Speed_Button* grouped = button(-1, 259);
  frame->Toolbar(true, 0)->Add_Control(grouped->Button(), "Callback");
  frame->Toolbar(false, 4)->Toolbar_Group("", "Callback");
  TProgram_Menu_Item* menu = item(-1, 259);
  app_core::Set_Command_Checked({-1, 259}, true);
  EXPECT_TRUE(grouped->Down());
  EXPECT_TRUE(menu->Action()->isChecked());
  app_core::Set_Command_Visible({-1, 259}, false);
  EXPECT_TRUE(grouped->Button()->isHidden());
  EXPECT_FALSE(menu->Action()->isVisible());
  EXPECT_FALSE(frame->Toolbar(true, 0)->Group_Visible("", "Callback"));
  EXPECT_FALSE(frame->Toolbar(false, 4)->Group_Visible("", "Callback"));
}

// The core's entry points are the one way to a command's controls: a button on a toolbar, an
// item of a menu bound by its command or by its toggle command, and the parent rule of the menu
// holding them all follow Set_Command_Enabled; the parent is disabled once no child of it is
// both shown and enabled, and enabled again with the first child that is.
TEST_F(Command_State, TheCoreRouteReachesButtonsItemsAndTheParentRule) {
  TProgram_Speed_Button* on_toolbar = button(-1, 173);
  frame->Toolbar(true, 0)->Add_Control(on_toolbar->Button(), "Edit");
  TProgram_Menu_Item* parent = item(-1, -1);
  TProgram_Menu_Item* by_command = item(-1, 173);
  TProgram_Menu_Item* by_toggle = item(0, -1);
  auto* toggle = dynamic_cast<app_shell::TVLDR_Menu_Item*>(by_toggle);
  ASSERT_NE(toggle, nullptr);
  toggle->Set_Toggle_Command({-1, 174});
  parent->Add_Item(by_command);
  parent->Add_Item(by_toggle);
  for (TProgram_Menu_Item* child : {by_command, by_toggle})
    dynamic_cast<app_shell::TVLDR_Menu_Item&>(*child).Set_Modify_Parent(true);
  struct Step {
    int32_t number;
    bool enabled;
    bool button, command_item, toggle_item, parent_item;
  } steps[] = {
      {173, false, false, false, true, true},   // one child still enabled: the parent stays
      {174, false, false, false, false, false},  // none left: the parent goes
      {174, true, false, false, true, true},     // one back: the parent comes back
      {173, true, true, true, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.number << (s.enabled ? " on" : " off"));
    app_core::Set_Command_Enabled({-1, s.number}, s.enabled);
    EXPECT_EQ(on_toolbar->Button()->isEnabled(), s.button);
    EXPECT_EQ(by_command->Action()->isEnabled(), s.command_item);
    EXPECT_EQ(by_toggle->Action()->isEnabled(), s.toggle_item);
    EXPECT_EQ(parent->Action()->isEnabled(), s.parent_item);
  }
  // Checked and shown by the same route, the toggle item by its toggle command too.
  app_core::Set_Command_Checked({-1, 174}, true);
  EXPECT_TRUE(by_toggle->Action()->isChecked());
  app_core::Set_Command_Checked({-1, 173}, true);
  EXPECT_TRUE(on_toolbar->Down());
  EXPECT_TRUE(by_command->Action()->isChecked());
  app_core::Set_Command_Visible({-1, 173}, false);
  EXPECT_TRUE(on_toolbar->Button()->isHidden());
  EXPECT_FALSE(by_command->Action()->isVisible());
  EXPECT_TRUE(by_toggle->Action()->isVisible());
}

TEST_F(Command_State, CallbackWindow) {
  TProgram_Speed_Button* callback = button(-1, 259);
  TProgram_Menu_Item* menu = item(-1, 259);
  struct Step {
    intptr_t handle;
    bool change_by_hand;  // hide them first, to see whether the call shows them again
    bool shown;
  } steps[] = {
      {0, true, false},      // the handle it already holds: nothing changes
      {4711, false, true},   // a handle: shown
      {4711, true, false},   // the same handle again: nothing changes
      {0, false, false},     // 0: hidden
      {99, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.handle);
    if (s.change_by_hand) {
      callback->Button()->hide();
      menu->Action()->setVisible(false);
    }
    app_core::Set_Callback_Window(s.handle);
    EXPECT_EQ(app_core::Callback_Window(), s.handle);
    // One value: the macro language's CALLBACK reads the same handle.
    EXPECT_EQ(app_core::Program_Status_Values().Callback_Handle, s.handle);
    EXPECT_EQ(!callback->Button()->isHidden(), s.shown);
    EXPECT_EQ(menu->Action()->isVisible(), s.shown);
  }
}

TEST_F(Command_State, SelectionPasteAndClearRegistries) {
  TProgram_Speed_Button* selection_button = button(-1, 500);
  TProgram_Menu_Item* selection_item = item(-1, 501);
  TProgram_Speed_Button* mirror = button(-1, 502);
  selection_item->Mirror_Button = mirror;
  TProgram_Speed_Button* print_selection = button(-1, 88);
  TProgram_Speed_Button* paste_button = button(-1, 503);
  TProgram_Menu_Item* paste_item = item(-1, 504);
  TProgram_Speed_Button* clear_button = button(-3, 505);
  TProgram_Speed_Button* clear_command = button(-1, 162);
  TProgram_Speed_Button* gone = button(-1, 506);
  app_core::Register_Selection_Button(selection_button);
  app_core::Register_Selection_Button(gone);
  app_core::Register_Selection_Menu_Item(selection_item);
  app_core::Register_Paste_Button(paste_button);
  app_core::Register_Paste_Menu_Item(paste_item);
  app_core::Register_Clear_Button(clear_button);
  // A registered button that goes away drops out of its registry.
  delete gone->Button();

  app_core::Selection_Commands_Frozen = true;
  app_core::Enable_Selection_Commands(false);
  EXPECT_TRUE(selection_button->Button()->isEnabled());
  EXPECT_TRUE(selection_item->Action()->isEnabled());
  EXPECT_TRUE(print_selection->Button()->isEnabled());
  app_core::Selection_Commands_Frozen = false;
  app_core::Enable_Selection_Commands(false);
  EXPECT_FALSE(selection_button->Button()->isEnabled());
  EXPECT_FALSE(selection_item->Action()->isEnabled());
  EXPECT_FALSE(mirror->Button()->isEnabled());
  EXPECT_FALSE(print_selection->Button()->isEnabled());

  app_core::Enable_Paste_Commands(false);
  EXPECT_FALSE(paste_button->Button()->isEnabled());
  EXPECT_FALSE(paste_item->Action()->isEnabled());

  QApplication::clipboard()->setText("In the beginning");
  app_core::Enable_Clear_Commands(false);
  EXPECT_FALSE(clear_button->Button()->isEnabled());
  EXPECT_FALSE(clear_command->Button()->isEnabled());
  app_core::Update_Clear_State();
  EXPECT_TRUE(clear_button->Button()->isEnabled());
  EXPECT_TRUE(clear_command->Button()->isEnabled());
  QApplication::clipboard()->setMimeData(new QMimeData);
  app_core::Update_Clear_State();
  EXPECT_FALSE(clear_button->Button()->isEnabled());
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  app_core::Update_Clear_State();
  EXPECT_TRUE(clear_button->Button()->isEnabled());
}

TEST_F(Command_State, ControlTexts) {
  QLabel label;
  QAction action(nullptr);
  app_core::Apply_Control_Texts({{"Reference", &label}, {"Copy", &action}, {"nobody", nullptr}});
  EXPECT_EQ(label.text(), "Reference");
  EXPECT_EQ(action.text(), "Copy");
}

}  // namespace
