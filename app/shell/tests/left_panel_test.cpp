// The navigation panel on Qt's offscreen platform: its items in order with their sub-panels and
// controls, each sub-panel opened by the mouse and by the keyboard, the layout's minimum heights,
// the arrow buttons of a low window with their steps per tick, shrinking and restoring, and
// auto-hide after a first shrink.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "app_shell/xtree_view.h"
#include "platform/test_support.h"

namespace {

using app_shell::T2D_Menu;
using app_shell::TLeft_Panel;

void Ensure_Application() {
  static int argc = 1;
  static char name[] = "left_panel_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

class Left_Panel_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Ensure_Application();
    window = std::make_unique<QWidget>();
    window->setGeometry(0, 0, 700, 900);
    main_client = new QWidget(window.get());
    main_client->setObjectName("Main_Client");
    panel = new TLeft_Panel(window.get());
    panel->Auto_Hide = [this] { return auto_hide; };
    panel->On_Global_Command = [this](int32_t number) { commands.push_back(number); };
    panel->Main_Client = main_client;
    lay_out(900);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    T2D_Menu::Menu_Mode = T2D_Menu::Alt_Mode = false;
    T2D_Menu::Hover_Menu = nullptr;
  }
  // The window's height; the panel fills it at its own width, the main client the rest.
  void lay_out(int32_t height) {
    window->resize(700, height);
    panel->setGeometry(0, 0, panel->width(), height);
    main_client->setGeometry(panel->width(), 0, 700 - panel->width(), height);
    QApplication::processEvents();
  }
  void move_over(QWidget* widget, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  void click_item(int32_t index) {
    T2D_Menu& menu = *panel->Menu;
    const QPoint at(4, menu.Item_Bounds(index).top() + 4);
    move_over(&menu, at);
    QTest::mousePress(&menu, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&menu, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }
  void key(int qt_key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : panel->Menu;
    QTest::keyClick(target, Qt::Key(qt_key));
    QApplication::processEvents();
  }
  void picture(const char* name) {
    EXPECT_TRUE(window->grab().save(QString::fromStdString(platform::build_dir() + "/tests/" + name)));
  }

  std::unique_ptr<QWidget> window;
  QWidget* main_client = nullptr;
  TLeft_Panel* panel = nullptr;
  bool auto_hide = false;
  std::vector<int32_t> commands;
};

// The items in order with their captions; the sub-panels with their designed controls, by name;
// Bibles open at the start; Links and Search disabled.
TEST_F(Left_Panel_Test, ItemsAndSubPanelsInOrder) {
  const std::vector<std::string> captions = {"Bibles", "Concordance",  "Topics", "Commentary", "Greek/Hebrew",
                                             "Books",  "Media",        "Links",  "Bookmarks",  "Search"};
  EXPECT_EQ(panel->Item_Captions(), captions);
  EXPECT_EQ(panel->Menu->Expanded_Index, 0);
  EXPECT_FALSE(panel->Links_Item->isEnabled());
  EXPECT_FALSE(panel->Search_Item->isEnabled());
  struct Row {
    int32_t index;
    const char* panel_name;
    std::vector<const char*> controls;
  };
  const Row rows[] = {
      {panel->Bibles_Index, "Bible_Panel",
       {"Bible_Top_Panel", "Label1", "Bible_Edit", "Version_List_Box", "Bible_Bottom_Panel", "Bible_Hidden_Panel",
        "Bible_Go_Button", "Bible_New_Button", "Strongs_Number_Button", "Add_Pane_Button", "Remove_Pane_Button"}},
      {panel->Topics_Index, "Topic_Panel", {"Label2", "Topic_Edit", "Topics_Tree", "Topic_Go_Button", "Topic_List_Button"}},
      {panel->Commentary_Index, "Commentary_Panel", {"Label3", "Commentary_Edit", "Commentary_RW_List_Box"}},
      {panel->Greek_Hebrew_Index, "Greek_Hebrew_Panel",
       {"Greek_Hebrew_Label", "Greek_Hebrew_Edit", "Greek_Hebrew_Tree", "Word_List_Button",
        "Greek_Hebrew_Strongs_Button"}},
      {panel->Books_Index, "Book_Panel", {"Book_Top_Panel", "Books_Tree", "Book_Go_Button", "Book_New_Button"}},
      {panel->Media_Index, "Media_Panel", {"Label5", "Label6", "Media_Edit", "Media_Tree", "Media_List_Button"}},
      {panel->Links_Index, "Links_Panel", {"Links_Tree"}},
      {panel->Bookmarks_Index, "Bookmarks_Panel", {"Bookmark_Label", "Bookmarks_List_Box"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.panel_name);
    const app_shell::TSub_Panel& sub = panel->Sub_Panels.at(size_t(row.index));
    ASSERT_NE(sub.Panel, nullptr);
    EXPECT_EQ(sub.Panel->objectName().toStdString(), row.panel_name);
    EXPECT_EQ(sub.Panel->parentWidget(), sub.Item);
    for (const char* name : row.controls) EXPECT_NE(sub.Panel->findChild<QWidget*>(name), nullptr) << name;
  }
  // Concordance has no sub-panel; its click runs the concordance command.
  EXPECT_EQ(panel->Sub_Panels.at(size_t(panel->Concordance_Index)).Panel, nullptr);
  click_item(panel->Concordance_Index);
  EXPECT_EQ(commands, std::vector<int32_t>{219});
  EXPECT_EQ(panel->Menu->Expanded_Index, 0);
  picture("left_panel_items.png");
}

// Each sub-panel opens in place under its caption from the mouse and from the keyboard (Alt, the
// down arrow to it, Enter); the disabled Links item does not open.
TEST_F(Left_Panel_Test, EachSubPanelOpensFromMouseAndKeyboard) {
  struct Row {
    int32_t index;
    bool opens;
  };
  const Row rows[] = {{2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {7, false}, {8, true}, {0, true}};
  for (const bool by_keyboard : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(by_keyboard ? "keyboard " : "mouse ") + std::to_string(row.index));
      const int32_t before = panel->Menu->Expanded_Index;
      if (by_keyboard) {
        panel->Subpanels->Bible_Edit->isVisible() ? panel->Subpanels->Bible_Edit->setFocus() : panel->setFocus();
        QApplication::processEvents();
        key(Qt::Key_Alt);
        ASSERT_EQ(panel->Menu->Hot_Index, 0);
        for (int32_t i = 0; i < row.index; ++i) key(Qt::Key_Down);
        ASSERT_EQ(panel->Menu->Hot_Index, row.index);
        key(Qt::Key_Return);
      } else {
        click_item(row.index);
      }
      const int32_t expected = row.opens ? row.index : before;
      EXPECT_EQ(panel->Menu->Expanded_Index, expected);
      T2D_Menu* item = panel->Menu->Item(expected);
      EXPECT_TRUE(item->isVisible());
      EXPECT_EQ(item->y(), panel->Menu->Item_Bounds(expected).top() + panel->Menu->Item_Height(*item));
      // Escape leaves the menu's keyboard mode (where opening did not move the focus already);
      // the open sub-panel stays open.
      if (by_keyboard) key(Qt::Key_Escape);
      EXPECT_FALSE(T2D_Menu::Alt_Mode);
      EXPECT_EQ(panel->Menu->Expanded_Index, expected);
    }
  }
}

// However low the window, no sub-panel is made lower than its minimum height; with room enough
// the open sub-panel fills the panel exactly.
TEST_F(Left_Panel_Test, SubPanelsKeepTheirMinimumHeight) {
  for (const int32_t height : {900, 600, 300, 150}) {
    SCOPED_TRACE(height);
    lay_out(height);
    for (const app_shell::TSub_Panel& sub : panel->Sub_Panels) {
      if (sub.Panel) {
        EXPECT_GE(sub.Panel->height(), sub.Minimum_Height) << sub.Panel->objectName().toStdString();
      }
    }
    if (!panel->Scroll_Up_Button->isVisible()) {
      EXPECT_EQ(panel->Menu->Docked_Menu_Height(), panel->Client_Panel->height());
    }
  }
}

// A window 300 pixels high: the arrow buttons appear; holding the top one moves the menu 10
// pixels per tick, 2 with Shift, 5 with Ctrl and 1 with both, until its end is visible, and then
// disables it; the bottom one moves it back to the top.
TEST_F(Left_Panel_Test, ArrowButtonsScrollALowPanel) {
  lay_out(300);
  ASSERT_TRUE(panel->Scroll_Up_Button->isVisible());
  ASSERT_TRUE(panel->Scroll_Down_Button->isVisible());
  EXPECT_TRUE(panel->Scroll_Up_Button->isEnabled());
  EXPECT_FALSE(panel->Scroll_Down_Button->isEnabled());
  picture("left_panel_scroll.png");
  struct Row {
    Qt::KeyboardModifiers modifiers;
    int32_t step;
  };
  const Row rows[] = {{Qt::NoModifier, 10},
                      {Qt::ShiftModifier, 2},
                      {Qt::ControlModifier, 5},
                      {Qt::ShiftModifier | Qt::ControlModifier, 1}};
  Qt::KeyboardModifiers held = Qt::NoModifier;
  panel->Modifier_Source = [&held] { return held; };
  panel->Scroll_Button_Down(panel->Scroll_Up_Button);
  for (const Row& row : rows) {
    held = row.modifiers;
    const int32_t top = panel->Inner_Panel->y();
    panel->Scroll_Timer_Fired();
    EXPECT_EQ(panel->Inner_Panel->y(), top - row.step) << row.step;
  }
  EXPECT_TRUE(panel->Scroll_Down_Button->isEnabled());
  held = Qt::NoModifier;
  int32_t ticks = 0;
  while (panel->Scroll_Up_Button->isEnabled() && ticks < 1000) {
    panel->Scroll_Timer_Fired();
    ++ticks;
  }
  panel->Scroll_Button_Up();
  const int32_t menu_end = panel->Inner_Panel->y() + panel->Menu->Docked_Menu_Height();
  EXPECT_EQ(menu_end, panel->Client_Panel->height());
  EXPECT_FALSE(panel->Scroll_Up_Button->isEnabled());
  picture("left_panel_scrolled.png");
  panel->Scroll_Button_Down(panel->Scroll_Down_Button);
  for (ticks = 0; panel->Scroll_Down_Button->isEnabled() && ticks < 1000; ++ticks) panel->Scroll_Timer_Fired();
  panel->Scroll_Button_Up();
  EXPECT_EQ(panel->Inner_Panel->y(), 0);
  EXPECT_TRUE(panel->Scroll_Up_Button->isEnabled());
  // Room again: the buttons go and the menu is at the top.
  lay_out(900);
  EXPECT_FALSE(panel->Scroll_Up_Button->isVisible());
}

// Shrinking narrows the panel to the glyph column and shows the hidden strips; restoring gives the
// width back; opening another item while shrunk restores first.
TEST_F(Left_Panel_Test, ShrinkRestoreAndOpenWhileShrunk) {
  const int32_t full = panel->width();
  ASSERT_GT(panel->Glyph_Width, 0);
  panel->Toggle_Shrink();
  EXPECT_TRUE(panel->Shrunk);
  EXPECT_TRUE(panel->Was_Shrunk);
  EXPECT_EQ(panel->width(), panel->Glyph_Width);
  EXPECT_TRUE(panel->Subpanels->Bible_Hidden_Panel->isVisibleTo(panel));
  picture("left_panel_shrunk.png");
  panel->Toggle_Shrink();
  EXPECT_FALSE(panel->Shrunk);
  EXPECT_EQ(panel->width(), full);
  EXPECT_FALSE(panel->Subpanels->Bible_Hidden_Panel->isVisibleTo(panel));
  panel->Toggle_Shrink();
  click_item(panel->Topics_Index);
  EXPECT_FALSE(panel->Shrunk);
  EXPECT_EQ(panel->width(), full);
  EXPECT_EQ(panel->Menu->Expanded_Index, panel->Topics_Index);
}

// Auto-hide: the panel hides itself when the mouse leaves it only after a first shrink, never
// while the focus is inside it or it is anchored; a shrunk panel opens when the mouse enters it and
// then floats over the main client control.
TEST_F(Left_Panel_Test, AutoHideOnlyAfterAFirstShrink) {
  struct Row {
    const char* name;
    bool shrunk_once, focus_inside, anchored, hides;
  };
  const Row rows[] = {
      {"never shrunk", false, false, false, false},
      {"shrunk once", true, false, false, true},
      {"focus inside", true, true, false, false},
      {"anchored", true, false, true, false},
  };
  auto_hide = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    auto_hide = true;
    if (row.shrunk_once) {
      panel->Toggle_Shrink();
      panel->Toggle_Shrink();
    }
    if (row.anchored) panel->Anchor_Click();
    if (row.focus_inside) {
      panel->Subpanels->Bible_Edit->setFocus();
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), panel->Subpanels->Bible_Edit);
    } else {
      main_client->setFocusPolicy(Qt::StrongFocus);
      main_client->setFocus();
      QApplication::processEvents();
    }
    move_over(main_client, QPoint(10, 10));
    EXPECT_EQ(panel->Shrunk, row.hides);
    if (row.hides) {
      // The mouse comes back: the panel opens, floating over the main client control.
      move_over(panel->Menu, QPoint(4, 4));
      EXPECT_FALSE(panel->Shrunk);
      EXPECT_TRUE(panel->Floating());
    }
  }
}

}  // namespace

namespace {

// A topic list handed out to the main client control (as the main form takes it beside the panel)
// is told to the hook once it shows, each time it shows, and goes with the panel, which it reads
// its strings from; without the hook the list stays inside the panel.
TEST_F(Left_Panel_Test, AListHandedOutBesideThePanelGoesWithIt) {
  panel->Menu->Open_Sub_Menu(panel->Topics_Index);
  QApplication::processEvents();
  panel->Topic_List_Button->setEnabled(true);
  panel->Topic_List_Button->click();
  EXPECT_TRUE(panel->Topic_List->isVisible());
  EXPECT_EQ(panel->Topic_List->parentWidget(), panel);
  panel->Topic_List_Button->click();

  std::vector<QWidget*> told;
  panel->On_Show_List = [this, &told](QWidget* list) {
    told.push_back(list);
    list->setParent(main_client);
    list->show();
  };
  for (int i = 0; i < 2; ++i) {
    panel->Topic_List_Button->click();
    ASSERT_TRUE(panel->Topic_List->isVisible());
    panel->Topic_List_Button->click();
  }
  EXPECT_EQ(told, (std::vector<QWidget*>{panel->Topic_List, panel->Topic_List}));
  const QPointer<QWidget> list = panel->Topic_List;
  ASSERT_EQ(list->parentWidget(), main_client);
  delete panel;
  panel = nullptr;
  EXPECT_TRUE(list.isNull());
}

}  // namespace
