// The two-dimensional menu driven with synthetic keys and mouse events through its owner's hook:
// hot item and open state per input sequence, on a bar and on a left-docked menu; popup placement
// at the desktop's right edge; radio groups; painting of bar captions at their positions.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_display/system_metrics.h"
#include "app_shell/two_d_menu.h"

namespace {

using app_shell::T2D_Menu;
using app_shell::TMenu_Align;

void Ensure_Application() {
  static int argc = 1;
  static char name[] = "two_d_menu_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

T2D_Menu* Add(T2D_Menu& menu, const std::string& caption) {
  auto* item = new T2D_Menu(&menu);
  item->Set_Caption(caption);
  menu.Add_Item(item);
  return item;
}

class Two_D_Menu_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Ensure_Application();
    display::Set_Beep_Hook([this] { ++beeps; });
    T2D_Menu::Desktop_Area = [] { return QRect(0, 0, 800, 600); };
  }
  void TearDown() override {
    T2D_Menu::Close_All_Popups();
    T2D_Menu::Menu_Mode = T2D_Menu::Alt_Mode = false;
    T2D_Menu::Hover_Menu = nullptr;
    display::Set_Beep_Hook({});
  }

  // Feeds one token to the menu: a key through the hook ("Alt", "Esc", "Left", "Right", "Up",
  // "Down", "Enter", a letter) or the mouse ("Move:i", "Click:i" over item i of the root).
  void Feed(T2D_Menu& menu, const std::string& token) {
    if (token.rfind("Move:", 0) == 0 || token.rfind("Click:", 0) == 0) {
      const int32_t index = std::stoi(token.substr(token.find(':') + 1));
      // The start of the item along the menu (its positions as painting stores them).
      menu.Item_Bounds(index);
      const int32_t start = menu.Item_Positions.at(size_t(index));
      const QPoint at = menu.Is_Bar() ? QPoint(start, menu.height() / 2) : QPoint(4, start + 2);
      QTest::mouseMove(&menu, at);
      QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(menu.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(&menu, &move);
      if (token[0] == 'C') {
        QTest::mousePress(&menu, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&menu, Qt::LeftButton, Qt::NoModifier, at);
      }
      return;
    }
    static const std::vector<std::pair<std::string, int>> keys = {
        {"Alt", Qt::Key_Alt},     {"Esc", Qt::Key_Escape}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},  {"Enter", Qt::Key_Return}};
    int key = 0;
    for (const auto& [name, code] : keys)
      if (name == token) key = code;
    if (key == 0) key = Qt::Key_A + (std::toupper(token[0]) - 'A');
    QKeyEvent event(QEvent::KeyPress, key, key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier,
                    key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(token[0])) : QString());
    menu.Hook_Message(QApplication::focusWidget(), &event);
  }

  void Run(T2D_Menu& menu, const std::string& sequence) {
    std::istringstream in(sequence);
    for (std::string token; in >> token;) Feed(menu, token);
  }

  int beeps = 0;
};

// A bar: File (New, separator, an item without caption, Save), Edit (Copy), an item without a
// caption, Help (a command). Each row: input → the bar's hot item, the popups open, the hot item of
// the newest popup (-1 without one), beeps and Help's clicks.
TEST_F(Two_D_Menu_Test, BarKeysAndMouseMoveTheHotItem) {
  struct Row {
    const char* input;
    int32_t hot, popups, popup_hot, beeps, clicks;
    bool alt_mode;
  };
  const Row rows[] = {
      {"Alt", 0, 0, -1, 0, 0, true},
      {"Alt Alt", -1, 0, -1, 0, 0, false},
      {"Alt Esc", -1, 0, -1, 0, 0, false},
      {"Alt Right", 1, 0, -1, 0, 0, true},
      {"Alt Right Right", 3, 0, -1, 0, 0, true},  // the item without caption is passed over
      {"Alt Left", 3, 0, -1, 0, 0, true},         // wraps round
      {"Alt Down", 0, 1, 0, 0, 0, true},          // File opens with New hot
      {"Alt Down Down", 0, 1, 3, 0, 0, true},     // separator and empty caption skipped
      {"Alt Down Down Down", 0, 1, 0, 0, 0, true},
      {"Alt Down Up", 0, 1, 3, 0, 0, true},
      {"Alt Down Right", 1, 1, 0, 0, 0, true},  // on to Edit, open with Copy hot
      {"Alt Down Right Left", 0, 1, 0, 0, 0, true},
      {"Alt Down Esc", -1, 0, -1, 0, 0, false},
      {"Alt Q", 0, 0, -1, 1, 0, true},          // no item has that mnemonic
      {"Alt E", 1, 1, 0, 0, 0, true},
      {"Alt H", -1, 0, -1, 0, 1, false},        // Help runs and the menu closes
      {"Alt Down S", 0, 1, 0, 1, 0, true},      // Save's mnemonic is V
      {"Alt Down V", 0, 1, 3, 0, 0, true},
      {"Move:1", 1, 0, -1, 0, 0, false},
      {"Move:2", -1, 0, -1, 0, 0, false},       // an empty caption never becomes hot
      {"Click:1", 1, 1, -1, 0, 0, false},
      {"Click:1 Click:1", 1, 0, -1, 0, 0, false},  // a second click closes
      {"Click:0 Move:1", 1, 1, -1, 0, 0, false},   // tracking opens the next while open
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    QWidget window;
    window.setGeometry(0, 0, 400, 200);
    T2D_Menu bar(&window);
    bar.setGeometry(0, 0, 400, 24);
    T2D_Menu* file = Add(bar, "&File");
    Add(*file, "&New");
    Add(*file, "-");
    Add(*file, "");
    Add(*file, "Sa&ve");
    T2D_Menu* edit = Add(bar, "&Edit");
    Add(*edit, "&Copy");
    Add(bar, "");
    T2D_Menu* help = Add(bar, "&Help");
    int clicks = 0;
    help->On_Click = [&clicks](T2D_Menu*) { ++clicks; };
    window.show();
    beeps = 0;
    Run(bar, row.input);
    EXPECT_EQ(bar.Hot_Index, row.hot);
    int32_t popups = 0;
    T2D_Menu* newest = nullptr;
    for (const auto& popup : T2D_Menu::Open_Menus)
      if (popup && popup->isVisible()) ++popups, newest = popup.data();
    EXPECT_EQ(popups, row.popups);
    EXPECT_EQ(newest ? newest->Hot_Index : -1, row.popup_hot);
    EXPECT_EQ(beeps, row.beeps);
    EXPECT_EQ(clicks, row.clicks);
    EXPECT_EQ(T2D_Menu::Alt_Mode, row.alt_mode);
    T2D_Menu::Close_All_Popups();
    T2D_Menu::Menu_Mode = T2D_Menu::Alt_Mode = false;
    T2D_Menu::Hover_Menu = nullptr;
  }
}

// A left-docked menu whose items hold sub-panels: the down arrow moves like the right arrow of a
// bar, Enter and a click expand the hot item in place below its caption, no popup opens.
TEST_F(Two_D_Menu_Test, LeftDockedMenuExpandsInPlace) {
  struct Row {
    const char* input;
    int32_t hot, expanded;
  };
  const Row rows[] = {
      {"Alt", 0, -1},
      {"Alt Down", 1, -1},
      {"Alt Down Down Down", 0, -1},
      {"Alt Up", 2, -1},
      {"Alt Right", 0, 0},  // the right arrow opens the hot item
      {"Alt Down Enter", 1, 1},
      {"Alt T", 1, 1},  // the mnemonic opens Topics
      {"Move:2", 2, -1},
      {"Click:2", 2, 2},
      {"Click:2 Click:0", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    QWidget window;
    window.setGeometry(0, 0, 200, 400);
    T2D_Menu menu(&window);
    menu.Set_Align(TMenu_Align::alLeft);
    for (const char* caption : {"&Bibles", "&Topics", "&Links"}) {
      T2D_Menu* item = Add(menu, caption);
      auto* panel = new QWidget(item);
      panel->setGeometry(0, 0, 150, 60);
      item->resize(150, 60);
    }
    menu.setGeometry(0, 0, 180, menu.Docked_Menu_Height());
    window.show();
    Run(menu, row.input);
    EXPECT_EQ(menu.Hot_Index, row.hot);
    EXPECT_EQ(menu.Expanded_Index, row.expanded);
    EXPECT_TRUE(T2D_Menu::Open_Menus.empty());
    if (T2D_Menu* open = menu.Item(row.expanded)) {
      EXPECT_TRUE(open->isVisible());
      EXPECT_EQ(open->parentWidget(), &menu);
      // Below its own caption, and the menu counts its height.
      const QRect caption = menu.Item_Bounds(row.expanded);
      EXPECT_EQ(open->y(), caption.top() + menu.Item_Height(*open));
      EXPECT_EQ(menu.Docked_Menu_Height(), 1 + 3 * menu.Item_Height(*open) + open->height());
    }
    T2D_Menu::Menu_Mode = T2D_Menu::Alt_Mode = false;
    T2D_Menu::Hover_Menu = nullptr;
  }
}

// A popup that would leave the desktop at the right opens left of its item, never left of x 0;
// one that fits opens at the item.
TEST_F(Two_D_Menu_Test, PopupStaysOnTheDesktop) {
  struct Row {
    int32_t bar_left;
    const char* caption;
    const char* where;  // "at item", "left of item", "at 0"
  };
  const Row rows[] = {
      {0, "&Short", "at item"},
      {500, "&A rather long caption that makes the popup wide", "left of item"},
      {200, "&An even longer caption, long enough that the popup could not stand left of its item at all", "at 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    QWidget window;
    window.setGeometry(row.bar_left, 0, 300, 100);
    T2D_Menu bar(&window);
    bar.setGeometry(0, 0, 300, 24);
    Add(bar, "&One");
    T2D_Menu* item = Add(bar, "&Two");
    Add(*item, row.caption);
    window.show();
    Run(bar, "Alt Right Down");
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isWindow());
    const QRect bounds = bar.Item_Bounds(1);
    const int32_t item_left = bar.mapToGlobal(bounds.topLeft()).x();
    const std::string where = row.where;
    if (where == "at item") {
      EXPECT_GT(item->x(), item_left);
      EXPECT_LE(item->geometry().right(), 800);
    } else if (where == "left of item") {
      EXPECT_EQ(item->x(), item_left - item->width());
    } else {
      EXPECT_EQ(item->x(), 0);
    }
    EXPECT_GE(item->x(), 0);
    T2D_Menu::Close_All_Popups();
    T2D_Menu::Menu_Mode = T2D_Menu::Alt_Mode = false;
  }
}

// Where the window system places windows itself, a popup opens in place below its item, over the
// menu's window, and the keys reach it and close it as they do an open popup.
TEST_F(Two_D_Menu_Test, PopupsOpenInPlaceWhereWindowsCannotBePlaced) {
  T2D_Menu::Set_Popups_In_Place(true);
  QWidget window;
  window.setGeometry(0, 0, 300, 200);
  T2D_Menu bar(&window);
  bar.setGeometry(0, 0, 300, 24);
  Add(bar, "&One");
  T2D_Menu* item = Add(bar, "&Two");
  Add(*item, "&First");
  Add(*item, "&Second");
  window.show();
  Run(bar, "Alt Right Down");
  T2D_Menu::Set_Popups_In_Place(false);
  EXPECT_TRUE(item->isVisible());
  EXPECT_FALSE(item->isWindow());
  EXPECT_EQ(item->parentWidget(), &window);
  EXPECT_EQ(item->y(), bar.Item_Bounds(1).bottom() + 1);
  EXPECT_EQ(item->Hot_Index, 0);
  Run(bar, "Down");
  EXPECT_EQ(item->Hot_Index, 1);
  Run(bar, "Esc");
  EXPECT_FALSE(item->isVisible());
}

// Checking a radio item unchecks the other radio items of its group, by a call and by a click.
TEST_F(Two_D_Menu_Test, RadioItemsOfAGroupExcludeEachOther) {
  T2D_Menu menu;
  menu.Set_Align(TMenu_Align::alNone);
  std::vector<T2D_Menu*> items;
  const uint8_t groups[] = {1, 1, 1, 2};
  for (int i = 0; i < 4; ++i) {
    items.push_back(Add(menu, "&" + std::string(1, char('A' + i))));
    items.back()->Set_Radio_Item(true);
    items.back()->Set_Group_Index(groups[i]);
    items.back()->On_Click = [](T2D_Menu*) {};
  }
  items[0]->Set_Checked(true);
  items[3]->Set_Checked(true);
  items[1]->Set_Checked(true);
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_TRUE(items[3]->Checked());  // another group
  items[2]->Activate(1, true);
  EXPECT_FALSE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());
  EXPECT_TRUE(items[3]->Checked());
}

// Bar captions are drawn each at its own item position; the hot item is framed.
TEST_F(Two_D_Menu_Test, BarCaptionsAtTheirPositions) {
  T2D_Menu bar;
  bar.resize(300, 24);
  Add(bar, "&File");
  Add(bar, "&Edit");
  bar.Set_Hot(1, false);
  platform::ui::RecordingCanvas canvas;
  bar.Paint(canvas);
  ASSERT_EQ(bar.Item_Positions.size(), 3u);
  std::vector<int32_t> text_x;
  int32_t lines = 0;
  for (const std::string& call : canvas.calls()) {
    if (call.rfind("text ", 0) == 0) text_x.push_back(std::stoi(call.substr(5)));
    if (call.rfind("line ", 0) == 0) ++lines;
  }
  // A mnemonic caption is drawn in runs; the first run of each starts at its position.
  ASSERT_GE(text_x.size(), 2u);
  EXPECT_NE(std::find(text_x.begin(), text_x.end(), bar.Item_Positions[0]), text_x.end());
  EXPECT_NE(std::find(text_x.begin(), text_x.end(), bar.Item_Positions[1]), text_x.end());
  EXPECT_EQ(lines, 4 + 4);  // the hot frame and the 3-D edge
}

}  // namespace
