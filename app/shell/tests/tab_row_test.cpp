// The tab row of the tabbed arrangement over real document windows: the row limit hiding the
// least recently used windows behind the "More tabs" tab (never the current one), the chooser
// that brings one back, a raised limit bringing the hidden ones back most recently used first,
// closing the current tab, and a limit that cannot be met. Captions are measured on a recording
// canvas with an 8-point font: "Window 10" is 87 pixels wide, so eight tabs fill an 800-pixel row.
#include <QApplication>
#include <QListWidget>
#include <QFrame>
#include <QTest>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/pane_freeze.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_shell/document_window.h"
#include "app_shell/tab_list.h"
#include "app_shell/virtual_list_box.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "platform/ui/canvas.h"

namespace {

using app_shell::TTab;
using app_shell::TTab_Row;
using app_shell::TVLDR_Window;

// The arrangement around the row: captions by the window's main pane, windows closed through
// their close query, and what the row told it.
class Tarrangement final : public app_shell::TTab_Row_Host {
 public:
  bool Closing() const override { return false; }
  std::string Tab_Caption(QWidget* main_pane) override {
    auto it = captions.find(main_pane);
    return it == captions.end() ? std::string() : it->second;
  }
  QWidget* Companion_Of(QWidget*) override { return nullptr; }
  void Tab_Window_Shown(TTab& tab) override {
    heard.push_back("shown " + tab.Get_Caption() + (app_core::Freeze_Suppressed() ? " without freezes" : ""));
  }
  void Tab_State_Synced(TTab* tab) override { heard.push_back(tab ? "synced " + tab->Get_Caption() : "synced none"); }
  bool Close_Tab_Window(TTab& tab) override {
    auto* window = dynamic_cast<TVLDR_Window*>(tab.Get_Form());
    if (window == nullptr || window == refusing || !window->Form_Close_Query()) return false;
    delete window;
    return true;
  }
  void Window_Count_Changed(bool tabs_exist) override { heard.push_back(tabs_exist ? "tabs left" : "no tabs left"); }

  std::map<QWidget*, std::string> captions;
  std::vector<std::string> heard;
  // A window whose close query says no.
  QWidget* refusing = nullptr;
};

class TabRow : public pane_test::Panes {
 protected:
  TabRow() {
    classic_before = app_core::Classic_UI;
    app_core::Classic_UI = false;
    limit_before = app_core::Preferences().UI_Main_Tab_Row_Max_Count;
    positioning_before = app_core::Preferences().UI_Tab_Positioning;
    app_core::Preferences().UI_Tab_Positioning = 0;
    app_shell::Set_Program_Tick_Source([this] { return tick; });
    main.resize(800, 600);
    holder = new QWidget(&main);
    holder->setGeometry(0, 0, 800, 40);
    panel = new QWidget(&main);
    panel->setGeometry(0, 40, 800, 560);
    row = std::make_unique<TTab_Row>(&main, host);
    // Mounted as the arrangement mounts it: filling the holder's width at its own height.
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&row->Tab_Row());
    layout->addStretch();
    QFont font("Sans");
    font.setPointSize(8);
    font.setBold(true);
    row->Tab_Row().setFont(font);
    row->Tab_Row().Set_Measuring_Canvas(&measure);
    main.show();
  }
  ~TabRow() override {
    row.reset();
    for (TVLDR_Window* window : windows) delete window;
    app_shell::Set_Program_Tick_Source(nullptr);
    app_core::Preferences().UI_Main_Tab_Row_Max_Count = limit_before;
    app_core::Preferences().UI_Tab_Positioning = positioning_before;
    app_core::Classic_UI = classic_before;
  }
  // Opens window n (its Last_Used tick is n) with the caption "Window n".
  TVLDR_Window* open(int32_t n) {
    tick = uint64_t(n);
    auto* window = new TVLDR_Window(panel, -1);
    window->setGeometry(panel->rect());
    window->Main_Pane = window->Document_Content();
    const std::string caption = "Window " + std::to_string(n);
    host.captions[window->Main_Pane] = caption;
    by_number[n] = window;
    windows.push_back(window);
    row->Add_Window_Tab(window, caption);
    return window;
  }
  std::vector<std::string> row_captions() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < row->Tab_Row().Tab_Count(); ++i) out.push_back(row->Tab_Row().Get_Tabs().Strings(i));
    return out;
  }
  std::vector<std::string> hidden_captions() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < row->Hidden_Tabs().Count(); ++i)
      out.push_back(host.captions[dynamic_cast<TVLDR_Window*>(row->Hidden_Tabs().Items(i)->Get_Form())->Main_Pane]);
    return out;
  }
  std::string current() const {
    TTab* tab = row->Current_Tab();
    return tab ? tab->Get_Caption() : "none";
  }
  // The windows shown, by number.
  std::vector<int32_t> shown() const {
    std::vector<int32_t> out;
    for (const auto& [n, window] : by_number)
      if (window->isVisible()) out.push_back(n);
    return out;
  }
  static std::vector<std::string> names(std::initializer_list<int32_t> numbers) {
    std::vector<std::string> out;
    for (int32_t n : numbers) out.push_back(n == 0 ? "More tabs" : "Window " + std::to_string(n));
    return out;
  }
  void forget(int32_t n) {
    std::erase(windows, by_number[n]);
    by_number.erase(n);
  }

  bool classic_before = false;
  int32_t limit_before = 0;
  uint8_t positioning_before = 0;
  uint64_t tick = 0;
  platform::ui::RecordingCanvas measure;
  Tarrangement host;
  QWidget main;
  QWidget* holder = nullptr;
  QWidget* panel = nullptr;
  std::unique_ptr<TTab_Row> row;
  std::vector<TVLDR_Window*> windows;
  std::map<int32_t, TVLDR_Window*> by_number;
};

// Twelve windows with a limit of one row: the five least recently used are hidden behind "More
// tabs"; the chooser lists them, at least eight rows high and inside the main window; choosing
// one brings it back and hides the least recently used visible one; a limit of two brings every
// hidden tab back, most recently used first, and takes "More tabs" away; closing the current tab
// makes the most recently used remaining one current.
TEST_F(TabRow, TheRowLimitHidesTheLeastRecentlyUsedTabs) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 1;
  for (int32_t n = 1; n <= 12; ++n) open(n);
  QApplication::processEvents();
  EXPECT_EQ(row->Tab_Row().Row_Count, 1);
  EXPECT_EQ(row_captions(), names({6, 7, 8, 9, 10, 11, 12, 0}));
  EXPECT_EQ(hidden_captions(), names({1, 2, 3, 4, 5}));
  EXPECT_EQ(current(), "Window 12");
  EXPECT_EQ(shown(), std::vector<int32_t>{12});
  ASSERT_NE(row->Unbound_Tab(), nullptr);
  EXPECT_TRUE(row->Unbound_Tab()->Is_Unbound());
  EXPECT_EQ(row->Tab_Row().height(), row->Tab_Row().Needed_Height());
  const QString row_picture = QString::fromStdString(platform::build_dir() + "/tests/tab-row.png");
  EXPECT_TRUE(main.grab().save(row_picture));

  // "More tabs" at 643..730: the click opens the chooser and keeps the current tab.
  host.heard.clear();
  QTest::mouseClick(&row->Tab_Row(), Qt::LeftButton, {}, QPoint(700, 15));
  EXPECT_EQ(current(), "Window 12");
  QFrame* panel_of_chooser = row->Tab_Chooser_Panel();
  QListWidget* chooser = row->Tab_Chooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(panel_of_chooser->isVisible());
  ASSERT_EQ(chooser->count(), 5);
  std::vector<std::string> listed;
  for (int32_t i = 0; i < chooser->count(); ++i) listed.push_back(chooser->item(i)->text().toStdString());
  EXPECT_EQ(listed, names({1, 2, 3, 4, 5}));
  EXPECT_GE(chooser->height(), 8 * chooser->visualItemRect(chooser->item(0)).height());
  EXPECT_TRUE(main.rect().contains(panel_of_chooser->geometry())) << panel_of_chooser->geometry().x() << ","
                                                                   << panel_of_chooser->geometry().y();
  EXPECT_EQ(panel_of_chooser->geometry().topLeft(), QPoint(643, 27));
  const QString chooser_picture = QString::fromStdString(platform::build_dir() + "/tests/tab-row-chooser.png");
  EXPECT_TRUE(main.grab().save(chooser_picture));

  // Choosing "Window 2" brings it back as the current tab and hides Window 6.
  tick = 13;
  QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {}, chooser->visualItemRect(chooser->item(1)).center());
  EXPECT_FALSE(panel_of_chooser->isVisible());
  EXPECT_EQ(current(), "Window 2");
  EXPECT_EQ(by_number[2]->Last_Used, 13u);
  EXPECT_EQ(row_captions(), names({7, 8, 9, 10, 11, 12, 2, 0}));
  EXPECT_EQ(hidden_captions(), names({1, 3, 4, 5, 6}));
  EXPECT_EQ(shown(), std::vector<int32_t>{2});

  // A limit of two: every hidden tab comes back, most recently used first, and "More tabs" goes.
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 2;
  row->Enforce_Tab_Limit();
  EXPECT_EQ(row_captions(), names({7, 8, 9, 10, 11, 12, 2, 6, 5, 4, 3, 1}));
  EXPECT_EQ(row->Hidden_Tabs().Count(), 0);
  EXPECT_EQ(row->Unbound_Tab(), nullptr);
  EXPECT_EQ(row->Tab_Row().Row_Count, 2);
  EXPECT_EQ(current(), "Window 2");
  EXPECT_EQ(shown(), std::vector<int32_t>{2});

  // Closing the current tab: Window 12 is the most recently used of the rest.
  host.heard.clear();
  ASSERT_TRUE(row->Close_Current_Tab());
  forget(2);
  EXPECT_EQ(current(), "Window 12");
  EXPECT_EQ(shown(), std::vector<int32_t>{12});
  EXPECT_EQ(row_captions(), names({7, 8, 9, 10, 11, 12, 6, 5, 4, 3, 1}));
  EXPECT_EQ(host.heard, (std::vector<std::string>{"shown Window 12", "tabs left"}));
}

// With the selected tab placed at the start of the row ("UI\Tab positioning" Left, the default),
// or left where it is, a window chosen from "More tabs" comes back left of "More tabs", which stays
// the row's last tab, and the tab that was current stays left of it too.
TEST_F(TabRow, AChosenTabComesBackLeftOfMoreTabs) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 1;
  struct {
    uint8_t positioning;
    int32_t chosen_at;  // where the chosen tab lands in the row
  } cases[] = {{app_shell::TCustom_Tab_Control::Positioning_Left, 0}, {app_shell::TCustom_Tab_Control::Positioning_None, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.positioning));
    row->Tab_Row().Set_Tab_Positioning(c.positioning);
    for (int32_t n = 1; n <= 12; ++n) open(n);
    QApplication::processEvents();
    ASSERT_EQ(row_captions().back(), "More tabs");
    ASSERT_EQ(current(), "Window 12");

    // The reader's way: a click on "More tabs", then on the chooser's second entry.
    const int32_t more = row->Unbound_Tab()->Index();
    platform::ui::Rect rect;
    int32_t x = 0;
    for (; x < row->Tab_Row().width(); x += 4)
      if (row->Tab_Row().Tab_At(x, 15, nullptr, rect) == more) break;
    QTest::mouseClick(&row->Tab_Row(), Qt::LeftButton, {}, QPoint(x + 4, 15));
    QListWidget* chooser = row->Tab_Chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_GE(chooser->count(), 2);
    const std::string chosen = chooser->item(1)->text().toStdString();
    tick = 13;
    QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {}, chooser->visualItemRect(chooser->item(1)).center());

    const std::vector<std::string> captions = row_captions();
    EXPECT_EQ(current(), chosen);
    EXPECT_EQ(row->Tab_Row().Row_Count, 1);
    EXPECT_EQ(captions.back(), "More tabs");
    ASSERT_LT(c.chosen_at, int32_t(captions.size()));
    EXPECT_EQ(captions[size_t(c.chosen_at)], chosen);
    EXPECT_NE(std::find(captions.begin(), captions.end() - 1, "Window 12"), captions.end() - 1);

    // The host frees each window it closes.
    ASSERT_TRUE(row->Close_All_Tabs());
    windows.clear();
    by_number.clear();
  }
}

// Choosing a hidden window by activating it works as the chooser does; a window that goes
// otherwise takes its tab with it, hidden or not.
TEST_F(TabRow, ActivatingAndLosingWindows) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 1;
  for (int32_t n = 1; n <= 10; ++n) open(n);
  ASSERT_EQ(hidden_captions(), names({1, 2, 3}));
  tick = 11;
  row->Activate_Document_Window(by_number[1]);
  EXPECT_EQ(current(), "Window 1");
  EXPECT_EQ(row_captions(), names({5, 6, 7, 8, 9, 10, 1, 0}));
  EXPECT_EQ(hidden_captions(), names({2, 3, 4}));
  EXPECT_EQ(row->Find_Tab_Of(by_number[1]->Document_Content()), row->Current_Tab());
  EXPECT_EQ(row->Find_Tab_Of(by_number[2]), nullptr);  // hidden tabs are not in the row

  delete by_number[3];
  forget(3);
  EXPECT_EQ(hidden_captions(), names({2, 4}));
  delete by_number[1];
  forget(1);
  EXPECT_EQ(current(), "Window 10");
  EXPECT_EQ(shown(), std::vector<int32_t>{10});
  // The freed room takes the hidden windows back, most recently used first, and "More tabs" goes.
  EXPECT_EQ(row_captions(), names({5, 6, 7, 8, 9, 10, 4, 2}));
  EXPECT_EQ(row->Hidden_Tabs().Count(), 0);
  EXPECT_EQ(row->Unbound_Tab(), nullptr);
}

// Closing every tab closes the first tab's window each time until none is left.
TEST_F(TabRow, CloseAllTabs) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 2;
  for (int32_t n = 1; n <= 3; ++n) open(n);
  std::vector<std::string> currents;
  row->On_Current_Changed = [&](TTab* tab) { currents.push_back(tab ? tab->Get_Caption() : "none"); };
  EXPECT_TRUE(row->Close_All_Tabs());
  // Each close makes the most recently used window left current, the last leaves none.
  EXPECT_EQ(currents, (std::vector<std::string>{"Window 3", "Window 3", "none"}));
  windows.clear();
  by_number.clear();
  EXPECT_EQ(row->Tab_Row().Tab_Count(), 0);
  EXPECT_EQ(row->Current_Tab(), nullptr);
  EXPECT_EQ(host.heard.back(), "no tabs left");
}

// A window that refuses to close ends the closing of every tab: it stays, current, with the
// windows after it.
TEST_F(TabRow, CloseAllTabsStopsAtARefusal) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 2;
  for (int32_t n = 1; n <= 3; ++n) open(n);
  host.refusing = by_number[2];
  EXPECT_FALSE(row->Close_All_Tabs());
  forget(1);
  EXPECT_EQ(row_captions(), names({2, 3}));
  EXPECT_EQ(current(), "Window 2");
}

// A limit that cannot be met: the row narrowed below any one tab's width hides every window but
// the current one behind "More tabs", which still makes two rows, and the limit gives up instead
// of looping.
TEST_F(TabRow, ALimitThatCannotBeMetEnds) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 1;
  for (int32_t n = 1; n <= 3; ++n) open(n);
  ASSERT_EQ(row_captions(), names({1, 2, 3}));
  holder->setGeometry(0, 0, 60, 40);
  QApplication::processEvents();
  ASSERT_EQ(row->Tab_Row().width(), 60);
  EXPECT_EQ(row_captions(), names({3, 0}));
  EXPECT_EQ(hidden_captions(), names({1, 2}));
  EXPECT_EQ(row->Tab_Row().Row_Count, 2);
  EXPECT_EQ(current(), "Window 3");
  EXPECT_EQ(shown(), std::vector<int32_t>{3});
}

// The chooser opens where asked, at least eight rows high, and never reaches past the main
// window: moved left (not past 0) and then narrowed at the right edge, shortened at the bottom.
TEST_F(TabRow, TheChooserStaysInsideTheMainWindow) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 1;
  for (int32_t n = 1; n <= 10; ++n) open(n);
  ASSERT_EQ(row->Hidden_Tabs().Count(), 3);
  row->Show_Tab_Chooser(10, 30);
  QFrame* chooser = row->Tab_Chooser_Panel();
  const int32_t item = row->Tab_Chooser()->sizeHintForRow(0);
  const QRect natural = chooser->geometry();
  EXPECT_EQ(natural.topLeft(), QPoint(10, 30));
  EXPECT_EQ(natural.height(), 8 * item + 8);
  EXPECT_EQ(row->Tab_Chooser()->geometry(), QRect(4, 4, natural.width() - 8, 8 * item));

  struct Case {
    const char* what;
    QSize main_size;
    QPoint at;
    QRect expected;
  };
  const Case cases[] = {
      {"past the right edge: moved left", {800, 600}, {790, 30}, QRect(800 - natural.width(), 30, natural.width(), natural.height())},
      {"past the bottom: shortened", {800, 600}, {10, 560}, QRect(10, 560, natural.width(), 40)},
      {"wider than the window: narrowed", {natural.width() - 20, 600}, {5, 30}, QRect(0, 30, natural.width() - 20, natural.height())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main.resize(c.main_size);
    row->Show_Tab_Chooser(c.at.x(), c.at.y());
    EXPECT_EQ(chooser->geometry(), c.expected);
    EXPECT_TRUE(chooser->isVisible());
  }
}

// When a new window's tab cannot stay in a row too narrow for it, "More tabs" becomes current;
// once the row is wide enough again the hidden tab comes back, "More tabs" goes, and the tab that
// is then current shows its window, without taking the repaint freeze meanwhile.
TEST_F(TabRow, TheUnboundTabAsTheCurrentOne) {
  app_core::Preferences().UI_Main_Tab_Row_Max_Count = 1;
  holder->setGeometry(0, 0, 60, 40);
  QApplication::processEvents();
  open(1);
  open(2);
  EXPECT_EQ(row_captions(), names({1, 0}));
  EXPECT_EQ(hidden_captions(), names({2}));
  EXPECT_EQ(current(), "More tabs");
  EXPECT_EQ(host.heard.back(), "synced More tabs");

  host.heard.clear();
  holder->setGeometry(0, 0, 800, 40);
  QApplication::processEvents();
  EXPECT_EQ(row_captions(), names({1, 2}));
  EXPECT_EQ(row->Unbound_Tab(), nullptr);
  EXPECT_EQ(current(), "Window 2");
  EXPECT_EQ(shown(), std::vector<int32_t>{2});
  EXPECT_EQ(host.heard, (std::vector<std::string>{"shown Window 2 without freezes", "synced Window 2"}));
  EXPECT_FALSE(app_core::Freeze_Suppressed());
}

}  // namespace
