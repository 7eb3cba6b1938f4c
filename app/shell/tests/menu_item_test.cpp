// Menu items: the command index, top-level menus shown and hidden in group-index order, the
// toggle command, the parent rule, and sorted insertion.
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app_core/menu_command_index.h"
#include "app_core/program_flags.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_shell/context_help.h"
#include "app_shell/menu_item.h"
#include "command_road_fixture.h"

namespace {

using app_shell::TVLDR_Menu_Item;

class Menu_Item_Test : public command_frame_test::Command_Road_Test {};

// Items filed in random order under numbers shared by several items: every number gives
// exactly its items, in filing order, with the index scanned (600 entries) or searched by
// halves (1,000 entries); destroyed items leave the index.
TEST_F(Menu_Item_Test, CommandIndexFindsEveryNumber) {
  for (const int32_t count : {600, 1000}) {
    SCOPED_TRACE(count);
    const size_t before = app_core::Menu_Index_Size();
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < count; ++i) numbers.push_back(i % 237);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    std::vector<std::unique_ptr<TVLDR_Menu_Item>> items;
    std::map<int32_t, std::vector<app_core::TProgram_Menu_Item*>> expected;
    for (const int32_t n : numbers) {
      items.push_back(std::make_unique<TVLDR_Menu_Item>());
      app_core::Set_Menu_Item_Command(*items.back(), {-1, n});
      expected[n].push_back(items.back().get());
    }
    EXPECT_EQ(app_core::Menu_Index_Size(), before + static_cast<size_t>(count));
    for (const auto& [n, filed] : expected) EXPECT_EQ(app_core::Menu_Items_Filed_Under(n), filed) << n;
    EXPECT_TRUE(app_core::Menu_Items_Filed_Under(237).empty());
    EXPECT_TRUE(app_core::Menu_Items_Filed_Under(-1).empty());
    items.clear();
    EXPECT_EQ(app_core::Menu_Index_Size(), before);
  }
}

// Enabling by command reaches items whose command or toggle command has that number and
// category; an item with both is filed twice and leaves the index whole when it goes.
TEST_F(Menu_Item_Test, CommandsReachItemsByCommandOrToggle) {
  const size_t before = app_core::Menu_Index_Size();
  auto by_command = std::make_unique<TVLDR_Menu_Item>();
  auto by_toggle = std::make_unique<TVLDR_Menu_Item>();
  auto other_category = std::make_unique<TVLDR_Menu_Item>();
  app_core::Set_Menu_Item_Command(*by_command, {-1, 30});
  by_toggle->Set_Toggle_Command({-1, 30});
  app_core::Set_Menu_Item_Command(*by_toggle, {-1, 31});
  app_core::Set_Menu_Item_Command(*other_category, {-5, 30});
  EXPECT_EQ(app_core::Menu_Index_Size(), before + 4);
  app_shell::Set_Commands_Enabled({-1, 30}, false);
  EXPECT_FALSE(by_command->isEnabled());
  EXPECT_FALSE(by_toggle->isEnabled());
  EXPECT_TRUE(other_category->isEnabled());
  // Only a checked item is checkable: the toolkit draws an empty box beside every checkable one.
  EXPECT_FALSE(by_command->isCheckable());
  app_shell::Set_Commands_Checked({-1, 31}, true);
  EXPECT_TRUE(by_toggle->isChecked());
  EXPECT_TRUE(by_toggle->isCheckable());
  EXPECT_FALSE(by_command->isCheckable());
  app_shell::Set_Commands_Checked({-1, 31}, false);
  EXPECT_FALSE(by_toggle->isChecked());
  EXPECT_FALSE(by_toggle->isCheckable());
  by_toggle.reset();
  EXPECT_EQ(app_core::Menu_Index_Size(), before + 2);
  EXPECT_EQ(app_core::Menu_Items_Filed_Under(31).size(), 0u);
}

// An item with a command and a toggle command flips its check mark and runs only the toggle
// command; an item with a command runs it.
TEST_F(Menu_Item_Test, ToggleCommandRunsAloneAfterFlippingTheCheck) {
  TVLDR_Menu_Item item;
  frame->Main_Menu()->addAction(&item);
  app_core::Set_Menu_Item_Command(item, {-1, 10});
  item.Set_Toggle_Command({-1, 20});
  EXPECT_FALSE(item.isCheckable()) << "no box before the check mark";
  item.trigger();
  EXPECT_TRUE(item.isChecked());
  EXPECT_EQ(target.numbers, std::vector<int32_t>{20});
  item.trigger();
  EXPECT_FALSE(item.isChecked());
  EXPECT_FALSE(item.isCheckable());
  TVLDR_Menu_Item plain;
  frame->Main_Menu()->addAction(&plain);
  app_core::Set_Menu_Item_Command(plain, {-1, 10});
  plain.trigger();
  EXPECT_EQ(target.numbers, (std::vector<int32_t>{20, 20, 10}));
  // A hidden item runs nothing.
  plain.setVisible(false);
  plain.Click();
  EXPECT_EQ(target.numbers.size(), 3u);
}

// Hiding a top-level menu takes it off the menu bar; showing it again puts it back in
// group-index order among the shown menus, wherever the bar held it.
TEST_F(Menu_Item_Test, TopLevelMenusKeepGroupIndexOrder) {
  QMenuBar* bar = frame->Main_Menu();
  auto top = [&](const char* caption, int32_t group) {
    auto* item = new TVLDR_Menu_Item(bar);
    item->setText(caption);
    item->Group_Index = group;
    item->Add_Item(new TVLDR_Menu_Item());
    bar->addAction(item);
    return item;
  };
  TVLDR_Menu_Item* file = top("File", 0);
  TVLDR_Menu_Item* help = top("Help", 9);
  TVLDR_Menu_Item* view = top("View", 2);
  TVLDR_Menu_Item* edit = top("Edit", 1);
  auto shown = [&] {
    std::vector<std::string> out;
    for (QAction* action : bar->actions())
      if (action->isVisible()) out.push_back(action->text().toStdString());
    return out;
  };
  // Showing or hiding a top-level menu asks the idle pass for a menu-bar redraw; a value
  // already held changes nothing.
  app_core::Menu_Bar_Redraw_Pending = false;
  view->Set_Is_Visible(true);
  EXPECT_FALSE(app_core::Menu_Bar_Redraw_Pending);
  view->Set_Is_Visible(false);
  EXPECT_TRUE(app_core::Menu_Bar_Redraw_Pending);
  edit->Set_Is_Visible(false);
  EXPECT_EQ(shown(), (std::vector<std::string>{"File", "Help"}));
  view->Set_Is_Visible(true);
  EXPECT_EQ(shown(), (std::vector<std::string>{"File", "View", "Help"}));
  edit->Set_Is_Visible(true);
  EXPECT_EQ(shown(), (std::vector<std::string>{"File", "Edit", "View", "Help"}));
  help->Set_Is_Visible(false);
  file->Set_Is_Visible(false);
  help->Set_Is_Visible(true);
  file->Set_Is_Visible(true);
  EXPECT_EQ(shown(), (std::vector<std::string>{"File", "Edit", "View", "Help"}));
}

// A parent is disabled while none of its children is both shown and enabled, and enabled and
// shown again when one is.
TEST_F(Menu_Item_Test, ParentDisabledWhenAllChildrenAre) {
  TVLDR_Menu_Item parent;
  auto* first = new TVLDR_Menu_Item();
  auto* second = new TVLDR_Menu_Item();
  parent.Add_Item(first);
  parent.Add_Item(second);
  app_core::Set_Menu_Item_Command(*first, {-1, 50});
  app_core::Set_Menu_Item_Command(*second, {-1, 51});
  first->Set_Modify_Parent(true);
  second->Set_Modify_Parent(true);
  app_shell::Set_Commands_Enabled({-1, 50}, false);
  EXPECT_TRUE(parent.isEnabled());
  second->setVisible(false);
  app_shell::Set_Commands_Enabled({-1, 51}, false);
  EXPECT_FALSE(parent.isEnabled());
  parent.setVisible(false);
  app_shell::Set_Commands_Enabled({-1, 50}, true);
  EXPECT_TRUE(parent.isEnabled());
  EXPECT_TRUE(parent.isVisible());
}

// Sorted insertion before, after and without a separator; the caption lookup ignores "&",
// letter case and what follows a tab.
TEST_F(Menu_Item_Test, SortedInsertionAndCaptionLookup) {
  struct Row {
    std::vector<std::string> menu;
    std::string item;
    bool after_separator;
    std::vector<std::string> result;
  };
  const std::vector<Row> rows = {
      {{"Alpha", "Gamma"}, "&Beta", false, {"Alpha", "&Beta", "Gamma"}},
      {{"Alpha", "Gamma"}, "Zeta", false, {"Alpha", "Gamma", "Zeta"}},
      {{"Alpha", "Gamma", "-", "Kappa", "Omega"}, "Delta", false, {"Alpha", "Delta", "Gamma", "-", "Kappa", "Omega"}},
      {{"Alpha", "Gamma", "-", "Kappa", "Omega"}, "Mu", true, {"Alpha", "Gamma", "-", "Kappa", "Mu", "Omega"}},
      {{"Alpha", "-"}, "Beta", true, {"Alpha", "-", "Beta"}},
      {{"-", "Kappa"}, "Beta", false, {"Beta", "-", "Kappa"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    QMenu menu;
    for (const std::string& caption : row.menu) menu.addAction(QString::fromStdString(caption));
    auto* item = new QAction(QString::fromStdString(row.item), &menu);
    app_shell::Insert_Menu_Item_Sorted(&menu, item, row.after_separator);
    std::vector<std::string> result;
    for (QAction* action : menu.actions()) result.push_back(action->text().toStdString());
    EXPECT_EQ(result, row.result);
  }
  QMenu menu;
  QAction* open = menu.addAction("&Open\tCtrl+O");
  menu.addAction("Close");
  EXPECT_EQ(app_shell::Find_Menu_Item_By_Caption(&menu, "OPEN"), open);
  EXPECT_EQ(app_shell::Find_Menu_Item_By_Caption(&menu, "op&en"), open);
  EXPECT_EQ(app_shell::Find_Menu_Item_By_Caption(&menu, "Ctrl+O"), nullptr);
}

// The click: after a right click the item's tool properties (271, no class name) run first and
// the click goes on; either way the item is the invoking control. A popup menu clears the last
// released input when it opens.
TEST_F(Menu_Item_Test, RightClickShowsToolPropertiesFirst) {
  uint8_t flags = 0;
  int32_t released = 0;
  app_shell::Set_Click_State(&flags, &released);
  TVLDR_Menu_Item item;
  frame->Main_Menu()->addAction(&item);
  app_core::Set_Menu_Item_Command(item, {-1, 10});
  const struct {
    int32_t released;
    std::vector<int32_t> ran;
  } rows[] = {{0, {10}}, {1, {10}}, {2, {271, 10}}, {4, {10}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.released);
    released = row.released;
    target.numbers.clear();
    app_core::Set_Invoking_Control(nullptr);
    item.Click();
    EXPECT_EQ(target.numbers, row.ran);
    EXPECT_EQ(app_core::Invoking_Control(), &item);
  }
  released = 2;
  app_shell::TVLDR_Popup_Menu popup;
  popup.Popup(0, 0);
  EXPECT_EQ(released, 0);
  popup.hide();
  app_shell::Set_Click_State(nullptr, nullptr);
  // Without the main window's state there is no right click.
  target.numbers.clear();
  item.Click();
  EXPECT_EQ(target.numbers, std::vector<int32_t>{10});
}

// A top-level item of the main menu bar shows its bitmap on the bar's entry, a null bitmap takes
// it off; a sub-item's bitmap stays in its own menu.
TEST_F(Menu_Item_Test, MenuBarEntriesShowTheBitmap) {
  QMenuBar* bar = frame->Main_Menu();
  auto* top = new TVLDR_Menu_Item(bar);
  top->setText("Tools");
  auto* sub = new TVLDR_Menu_Item();
  sub->setText("Tools");
  top->Add_Item(sub);
  bar->addAction(top);
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  sub->Set_Bitmap(picture);
  EXPECT_FALSE(sub->icon().isNull());
  EXPECT_TRUE(top->icon().isNull());
  app_core::Menu_Bar_Redraw_Pending = false;
  top->Set_Bitmap(picture);
  EXPECT_FALSE(bar->actions().first()->icon().isNull());
  EXPECT_TRUE(app_core::Menu_Bar_Redraw_Pending);
  EXPECT_EQ(top->Bitmap().size(), QSize(16, 16));
  top->Set_Bitmap(QImage());
  EXPECT_TRUE(bar->actions().first()->icon().isNull());
  EXPECT_TRUE(top->Bitmap().isNull());
}

// Hiding a work's items hides those of its commands and those opening it; when the work's entry
// is marked deleted they are freed instead (a parent with its sub-items), and other works' items
// stay.
TEST_F(Menu_Item_Test, HidingAWorksItemsFreesThemWhenTheWorkIsDeleted) {
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  const int32_t first = works.Count();
  for (int32_t i = 0; i < 2; ++i) works.Add(new app_core::TReference_Work_Info(-1));
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "hidden");
    const int32_t work = first + (deleted ? 1 : 0);
    works.Get_Item(work)->Set_Excluded(deleted);
    QPointer<TVLDR_Menu_Item> own(new TVLDR_Menu_Item());
    app_core::Set_Menu_Item_Command(*own, {work, 3});
    QPointer<TVLDR_Menu_Item> sub(new TVLDR_Menu_Item());
    own->Add_Item(sub);
    QPointer<TVLDR_Menu_Item> other(new TVLDR_Menu_Item());
    app_core::Set_Menu_Item_Command(*other, {work + 5, 3});
    app_shell::Hide_Work_Items(work);
    EXPECT_EQ(own.isNull(), deleted);
    EXPECT_EQ(sub.isNull(), deleted);
    if (!deleted) EXPECT_FALSE(own->isVisible());
    ASSERT_FALSE(other.isNull());
    EXPECT_TRUE(other->isVisible());
    delete own.data();
    delete other.data();
  }
  // A work outside the catalogue: only hidden.
  TVLDR_Menu_Item beyond;
  app_core::Set_Menu_Item_Command(beyond, {works.Count() + 3, 3});
  app_shell::Hide_Work_Items(works.Count() + 3);
  EXPECT_FALSE(beyond.isVisible());
  // The catalogue owns the entries; it held none before.
  if (first == 0) works.Clear();
}

}  // namespace
