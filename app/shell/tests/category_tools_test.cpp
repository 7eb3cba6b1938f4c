// The bookshelf categories' tools made through the core's routines over a command frame of the
// test's own: which menu items and buttons a category gets, the alternate glyphs of "Nongraphics
// buttons", the "Default..." items of the category submenus, and the errors of filing.
#include <gtest/gtest.h>

#include <QMenu>

#include "app_core/bookshelf_load.h"
#include "app_core/categories.h"
#include "app_core/category_tools.h"
#include "app_core/menu_factories.h"
#include "app_core/menu_order.h"
#include "app_script/category_commands.h"
#include "app_shell/toolbar.h"
#include "command_frame_fixture.h"
#include "empty_option_store.h"
#include "foundation/data_kinds.h"

namespace {

using command_frame_test::Command_Frame_Test;

class Category_Tools : public Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    app_script::Start_Category_Commands();
    file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
    bookshelf = app_core::Create_Menu_Item("Bookshelf", "", 0, {}, true, true);
    file->Add_Item(bookshelf);
    frame->Main_Menu()->addAction(file->Action());
    cross_references = app_core::Create_Menu_Item("Crossrefs", "", 0, {}, true, true);
    pathmarks = app_core::Create_Menu_Item("Pathmarks", "", 0, {}, true, true);
    app_core::Cross_Reference_Menus() = {cross_references};
    app_core::Pathmark_Menus() = {pathmarks};
    saved_nongraphics = app_core::Preferences().Nongraphics_Buttons;
    saved_dropdowns = app_core::Preferences().Button_Dropdowns;
    app_core::Preferences().Button_Dropdowns = false;
  }
  void TearDown() override {
    app_core::Preferences().Nongraphics_Buttons = saved_nongraphics;
    app_core::Preferences().Button_Dropdowns = saved_dropdowns;
    app_core::Cross_Reference_Menus().clear();
    app_core::Pathmark_Menus().clear();
    app_core::Category_List().Clear();
    app_script::Stop_Category_Commands();
    Command_Frame_Test::TearDown();
  }
  static std::vector<std::string> captions(app_core::TProgram_Menu_Item& menu) {
    std::vector<std::string> out;
    if (QMenu* m = menu.Action()->menu())
      for (QAction* a : m->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
  }
  std::vector<QWidget*> bookshelf_buttons() {
    return frame->Toolbar(true, 0)->Group_Controls("", app_core::Bookshelf_Group());
  }

  app_core::TProgram_Menu_Item *file, *bookshelf, *cross_references, *pathmarks;
  bool saved_nongraphics = false;
  bool saved_dropdowns = false;
  command_frame_test::TEmpty_Option_Store options;
};

app_core::TCategory_Information tool(const std::string& glyph, const std::string& alternate = "") {
  app_core::TCategory_Information info;
  app_core::Fill_Category_Information(glyph, alternate, glyph.empty() ? "" : "Open " + glyph, "", 1,
                                      alternate.empty() ? 0 : 1, 0, 0, -2, -2, 0, 0, info);
  return info;
}

// Which menu items and buttons a category gets: none without glyphs, except that a Bible category
// keeps its Bookshelf item; a category made twice is made once.
TEST_F(Category_Tools, MenuItemsAndButtonsOfACategory) {
  frame->Toolbar(true, 0)->Toolbar_Group("", app_core::Bookshelf_Group());
  struct Case {
    const char* name;
    uint8_t kind;
    const char* glyph;
    uint16_t key;
    bool bookshelf_item;
    bool buttons;
  } cases[] = {
      {"&Bibles", foundation::DK_Bible, "", 0, true, false},
      {"&Quiet", foundation::DK_Book, "", 0, false, false},
      {"C&ommentaries", foundation::DK_Commentary, "COMMENTARY_OPEN_BUTTON", 'H', true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_core::TCategory_Information open = tool(c.glyph);
    open.Key = c.key;
    open.Shift = c.key ? 4 : 0;
    const size_t buttons_before = bookshelf_buttons().size();
    app_core::TProgram_Speed_Button* button = app_core::Create_Category_With_Tools(
        c.name, app_core::GLOBAL_COMMANDS, 77, 6704, 80, c.kind, "Path", false, open, tool(c.glyph), tool(c.glyph), false);
    const int32_t index = app_core::Category_List().Find_Name(c.name);
    ASSERT_GE(index, 0);
    const app_core::TCategory& category = *app_core::Category_List().Get_Item(index);
    EXPECT_EQ(category.Category_Hint_Path, "Path");
    EXPECT_EQ(category.Menu_Help, 80);
    EXPECT_EQ(button != nullptr, c.buttons);
    EXPECT_EQ(bookshelf_buttons().size(), buttons_before + (c.buttons ? 1 : 0));
    EXPECT_EQ((category.Cross_Reference_Button != nullptr), c.buttons);
    EXPECT_EQ((category.Pathmark_Button != nullptr), c.buttons);
    app_core::TProgram_Menu_Item* item = nullptr;
    for (app_core::TProgram_Menu_Item* sub : app_core::Sub_Items(*bookshelf))
      if (app_core::Menu_Sort_Key(app_core::Menu_Item_Caption(*sub)) == app_core::Menu_Sort_Key(c.name)) item = sub;
    ASSERT_EQ(item != nullptr, c.bookshelf_item);
    if (item) {
      EXPECT_EQ(item->Command, (app_core::TCommand_Id{-1, category.Bookshelf->Command}));
      EXPECT_FALSE(item->Action()->isEnabled());
    }
    if (button) {
      EXPECT_EQ(button->Class_Name, "*");
      EXPECT_FALSE(button->Button()->isEnabled());
      EXPECT_EQ(button->Command, (app_core::TCommand_Id{-1, category.Bookshelf->Command}));
      EXPECT_EQ(button->Enabled_Help_Context, 77);
      EXPECT_EQ(item->Action()->text().toStdString(), "C&ommentaries");
      EXPECT_EQ(item->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
      // The key also opens the category's first work from the main window's central control.
      int32_t capacity = 1, command = 0;
      EXPECT_EQ(frame->Main_Key_Translator().Lookup_Key('H', 4, capacity, &command, 0), 1);
      EXPECT_EQ(command, -category.Bookshelf->Command - 3);
    }
  }
  EXPECT_EQ(captions(*cross_references), (std::vector<std::string>{"C&ommentaries..."}));
  EXPECT_EQ(captions(*pathmarks), (std::vector<std::string>{"C&ommentaries..."}));
  // In caption order; made twice, made once.
  EXPECT_EQ(captions(*bookshelf), (std::vector<std::string>{"&Bibles", "C&ommentaries"}));
  const int32_t count = app_core::Category_List().Count();
  EXPECT_EQ(app_core::Create_Category_With_Tools("COMMENTARIES", -1, 0, 0, 0, foundation::DK_Commentary, "", false,
                                                 tool("X"), tool(""), tool(""), true),
            nullptr);
  EXPECT_EQ(app_core::Category_List().Count(), count);
  EXPECT_EQ(captions(*bookshelf).size(), 2u);
  EXPECT_TRUE(errors.lines.empty());
}

// With "Nongraphics buttons" a tool that has an alternate glyph shows it (current glyph 1); a
// tool without one keeps its own.
TEST_F(Category_Tools, NongraphicsButtonsShowTheAlternateGlyph) {
  struct Case {
    bool nongraphics;
    const char* alternate;
    int32_t current;
    const char* shown;
  } cases[] = {
      {true, "T_BUTTON", 1, "T_BUTTON"}, {true, "", 0, "B_BUTTON"}, {false, "T_BUTTON", 0, "B_BUTTON"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    app_core::Preferences().Nongraphics_Buttons = c.nongraphics;
    app_core::TProgram_Speed_Button* button = app_core::Create_Category_With_Tools(
        "Shelf " + std::to_string(n++), -3, 1, 2, 3, foundation::DK_Book, "", false, tool("B_BUTTON", c.alternate),
        tool(""), tool(""), true);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Current_Glyph, c.current);
    EXPECT_EQ(button->Glyph_Name, "B_BUTTON");
    EXPECT_EQ(button->Glyph_Alt_Name, c.alternate);
    // Not a global command: no class marker.
    EXPECT_EQ(button->Class_Name, "");
    EXPECT_EQ(button->Command.Category, -3);
  }
}

// "Default..." at the top of a category submenu, with the singular of the category in its hint,
// the category item's shortcut, and the command after the category's three lists; once every
// submenu has its item, the category items give their keys up.
TEST_F(Category_Tools, DefaultItemOfACategorySubmenu) {
  struct Case {
    const char* category;
    const char* item_caption;
    const char* hint;
    const char* key;
  } cases[] = {
      {"Dictionaries", "&Dictionaries", "Open default Dictionary", ""},
      {"Maps", "&Maps\tCtrl+M", "Open default Map", "Ctrl+M"},
      {"Bibles", "&Bibles", "Open default Bible", ""},
  };
  std::vector<app_core::TProgram_Menu_Item*> items;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    const int32_t index = app_core::Category_List().Add_Category(true, c.category, foundation::DK_Book);
    app_core::TProgram_Menu_Item* item = app_core::Create_Menu_Item(c.item_caption, "", 0, {}, true, true);
    item->Class_Name = "*";
    item->Add_Item(app_core::Create_Menu_Item("A work...", "", 0, {}, true, true));
    bookshelf->Add_Item(item);
    items.push_back(item);
    EXPECT_EQ(item->Action()->shortcut().toString().toStdString(), c.key);
    app_core::Add_Open_Default_Item(*item);
    const std::vector<app_core::TProgram_Menu_Item*> subs = app_core::Sub_Items(*item);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(captions(*item), (std::vector<std::string>{"Default...", "-", "A work..."}));
    EXPECT_EQ(subs[0]->Action()->shortcut().toString().toStdString(), c.key);
    EXPECT_EQ(subs[0]->Action()->statusTip().toStdString(), c.hint);
    EXPECT_EQ(subs[0]->Command.Number, app_core::Category_List().Get_Item(index)->Bookshelf->Command + 3);
    EXPECT_EQ(subs[0]->Class_Name, "*");
  }
  // A submenu without a category of its name gets nothing.
  app_core::TProgram_Menu_Item* other = app_core::Create_Menu_Item("&Other", "", 0, {}, true, true);
  bookshelf->Add_Item(other);
  app_core::Add_Open_Default_Item(*other);
  EXPECT_TRUE(captions(*other).empty());
  // File > Bookshelf as the start makes it: the keys stay with the "Default..." items alone.
  for (app_core::TProgram_Menu_Item* item : items) delete app_core::Sub_Items(*item)[0]->Action();
  app_core::Add_Open_Default_Items();
  EXPECT_TRUE(items[1]->Action()->shortcut().isEmpty());
  EXPECT_EQ(app_core::Sub_Items(*items[1])[0]->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
}

// Filing without a caption or under a category that does not exist is an application error, and
// nothing is filed.
TEST_F(Category_Tools, FilingErrors) {
  app_core::Category_List().Add_Category(true, "Known", foundation::DK_Book);
  app_core::Add_To_Bookshelf("", "Known", "", "", "", 0, 0, 0, {}, foundation::DK_Book, 0);
  app_core::Add_To_Cross_References("", "Known", 0, foundation::DK_Book, 0);
  app_core::Add_To_Pathmarkers("", "Known", "", "", "", 0, 0, 0, foundation::DK_Book, 0);
  app_core::Add_To_Bookshelf("A", "Unknown\\Group", "", "", "", 0, 0, 0, {}, foundation::DK_Book, 0);
  EXPECT_EQ(errors.lines, (std::vector<std::string>{
                              "Application error: Adding to bookshelf with a null name",
                              "Application error: Adding to cross-references with a null name",
                              "Application error: Adding to pathmarkers with a null name",
                              "Application error: Undefined category: Unknown",
                          }));
  EXPECT_EQ(app_core::Category_List().Get_Item(0)->Bookshelf->Count(), 0);
}

}  // namespace
