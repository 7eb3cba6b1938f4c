// The tabbed arrangement over the window frame's document windows, on Qt's offscreen platform with
// the command road's fixtures: windows as tabs of the mounted tab row, the right-hand panel and its
// split, companions in the right-hand panel, the switch to the frame of document windows and back, the information
// panel toggle, the left control strip and the tabs' back/forward history.
#include <QApplication>
#include <QLineEdit>
#include <cmath>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include "app_core/current_pane.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/info_panel_face.h"
#include "app_shell/document_window.h"
#include "app_shell/left_panel.h"
#include "app_shell/page_mode.h"
#include "app_shell/speed_button.h"
#include "app_shell/tab_list.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/virtual_list_box.h"
#include "app_shell/window_frame.h"
#include "app_shell/window_history.h"
#include "pane_test_support.h"
#include "platform/test_support.h"

namespace {

using app_script::TVLDR_Control;
using app_shell::TTab;
using app_shell::TTabbed_Arrangement;
using app_shell::TVLDR_Window;

class Tabbed : public pane_test::Panes {
 protected:
  Tabbed() {
    classic_before = app_core::Classic_UI;
    app_core::Classic_UI = false;
    limit_before = app_core::Preferences().UI_Main_Tab_Row_Max_Count;
    positioning_before = app_core::Preferences().UI_Tab_Positioning;
    app_core::Preferences().UI_Main_Tab_Row_Max_Count = 2;
    app_core::Preferences().UI_Tab_Positioning = 0;
    main.resize(1000, 600);
    central = new QWidget(&main);
    central->setGeometry(0, 0, 1000, 600);
    frame = std::make_unique<app_shell::TWindow_Frame>(nullptr);
    tabs = new TTabbed_Arrangement(central, *frame);
    frame->Window_Opened = [this](TVLDR_Window& window) { tabs->Window_Opened(window); };
    frame->Window_Gone = [this](TVLDR_Window& window) { tabs->Window_Closed(window); };
    main.show();
    QApplication::processEvents();
  }
  ~Tabbed() override {
    frame->Window_Opened = nullptr;
    frame->Window_Gone = nullptr;
    for (TVLDR_Window* window : frame->Created_Windows()) delete window;
    frame.reset();
    delete tabs;
    app_core::Preferences().UI_Main_Tab_Row_Max_Count = limit_before;
    app_core::Preferences().UI_Tab_Positioning = positioning_before;
    app_shell::Set_Program_Tick_Source(nullptr);
    app_core::Classic_UI = classic_before;
  }
  TVLDR_Window* open(const std::string& caption) {
    TVLDR_Window* window = frame->Add_Window_Page(-1, caption, 1);
    QApplication::processEvents();
    return window;
  }
  void close(TVLDR_Window* window) {
    window->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::vector<std::string> captions() const {
    std::vector<std::string> texts;
    for (TVLDR_Window* window : tabs->Tab_Windows()) texts.push_back(window->windowTitle().toStdString());
    return texts;
  }
  // The right-hand panel's share of the main panel's client width, in ten-thousandths.
  int32_t right_share() const {
    return int32_t(10000.0 * tabs->Right_Side_Panel->width() / tabs->Main_Panel->contentsRect().width() + 0.5);
  }
  void picture(const char* name) {
    EXPECT_TRUE(main.grab().save(QString::fromStdString(platform::build_dir() + "/tests/" + name)));
  }

  // The captions of the tab row, "More tabs" included.
  std::vector<std::string> row_captions() const {
    std::vector<std::string> texts;
    app_shell::TVLDR_Tab_Control& strip = tabs->Row().Tab_Row();
    for (int32_t i = 0; i < strip.Tab_Count(); ++i) texts.push_back(strip.Get_Tabs().Strings(i));
    return texts;
  }

  bool classic_before = false;
  int32_t limit_before = 0;
  uint8_t positioning_before = 0;
  QWidget main;
  QWidget* central = nullptr;
  std::unique_ptr<app_shell::TWindow_Frame> frame;
  TTabbed_Arrangement* tabs = nullptr;
};

// Windows open as tabs in the window area, only the current one shown; the strip shows with the
// first; closing the current tab selects a remaining one; closing the last collapses the
// right-hand panel and hides the strip.
TEST_F(Tabbed, WindowsOpenAsTabsAndTheLastToCloseCollapsesTheRightPanel) {
  EXPECT_FALSE(tabs->Expanded());
  EXPECT_TRUE(tabs->Button_Strip->isHidden());
  EXPECT_FALSE(tabs->Right_Side_Toggle->isEnabled());
  TVLDR_Window* one = open("One");
  TVLDR_Window* two = open("Two");
  TVLDR_Window* three = open("Three");
  ASSERT_TRUE(one && two && three);
  EXPECT_EQ(captions(), (std::vector<std::string>{"One", "Two", "Three"}));
  for (TVLDR_Window* window : {one, two, three}) {
    EXPECT_EQ(window->parentWidget(), tabs->Window_Area);
    EXPECT_FALSE(window->isWindow());
  }
  EXPECT_EQ(tabs->Current_Window(), three);
  EXPECT_TRUE(three->isVisible());
  EXPECT_FALSE(one->isVisible());
  EXPECT_EQ(three->geometry(), tabs->Window_Area->rect());
  EXPECT_FALSE(tabs->Button_Strip->isHidden());
  EXPECT_TRUE(tabs->Right_Side_Toggle->isEnabled());
  tabs->Toggle_Right_Panel();
  EXPECT_TRUE(tabs->Expanded());
  picture("tabbed-arrangement.png");

  tabs->Select_Tab(one);
  EXPECT_TRUE(one->isVisible());
  EXPECT_FALSE(three->isVisible());
  close(one);
  EXPECT_EQ(captions(), (std::vector<std::string>{"Two", "Three"}));
  ASSERT_NE(tabs->Current_Window(), nullptr);
  EXPECT_TRUE(tabs->Current_Window()->isVisible());
  close(two);
  close(three);
  EXPECT_EQ(tabs->Tab_Count(), 0);
  EXPECT_EQ(tabs->Current_Tab(), nullptr);
  EXPECT_FALSE(tabs->Expanded());
  EXPECT_EQ(tabs->Right_Side_Panel->width(), tabs->Collapsed_Width());
  EXPECT_TRUE(tabs->Button_Strip->isHidden());
  EXPECT_FALSE(tabs->Right_Side_Toggle->isEnabled());
  EXPECT_EQ(frame->Window_Count, 0);
}

// The tab row is mounted in the tab holder: the holder takes the row's height, also when the row
// wraps onto a second row, and the window area (with the current window) starts below it.
TEST_F(Tabbed, TheMountedTabRowSetsTheHolderHeight) {
  app_shell::TVLDR_Tab_Control& row = tabs->Row().Tab_Row();
  EXPECT_EQ(row.parentWidget(), tabs->Tab_Holder);
  EXPECT_EQ(tabs->Tab_Holder->height(), 0);
  TVLDR_Window* window = open("One");
  const int32_t one_row = row.Needed_Height();
  EXPECT_GT(one_row, 0);
  EXPECT_EQ(row.Row_Count, 1);
  EXPECT_EQ(tabs->Tab_Holder->height(), one_row);
  EXPECT_EQ(tabs->Window_Area->y(), one_row);
  EXPECT_EQ(row.width(), tabs->Main_Panel->contentsRect().width());
  EXPECT_EQ(window->geometry(), tabs->Window_Area->rect());
  // Captions too wide for one row wrap onto a second (the limit is two rows).
  for (int i = 0; i < 12; ++i) open("A rather long caption " + std::to_string(i));
  ASSERT_EQ(row.Row_Count, 2);
  EXPECT_EQ(tabs->Tab_Holder->height(), row.Needed_Height());
  EXPECT_GT(row.Needed_Height(), one_row);
  EXPECT_EQ(tabs->Window_Area->y(), row.Needed_Height());
  EXPECT_EQ(tabs->Current_Window()->geometry(), tabs->Window_Area->rect());
}

// Every window has its tab in the mounted row, captioned by the window's title while it has no
// main pane and retitled when the title changes; a click on a tab shows its window alone; the row
// closes the current tab's window through its close query and then selects the most recently
// used window left (not the neighbour); a window that closes otherwise takes its tab along.
TEST_F(Tabbed, TheTabRowShowsTheWindowsAndClosesTheCurrentOne) {
  uint64_t tick = 0;
  app_shell::Set_Program_Tick_Source([&tick] { return tick; });
  tick = 30;
  TVLDR_Window* one = open("One");
  tick = 10;
  TVLDR_Window* two = open("Two");
  tick = 20;
  TVLDR_Window* three = open("Three");
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(tabs->Current_Tab()->Get_Caption(), "Three");
  three->Set_Window_Caption("John 3 (KJV)");
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"One", "Two", "John 3 (KJV)"}));

  // A click on "Two" (changes on release) shows Two and hides the others.
  app_shell::TVLDR_Tab_Control& strip = tabs->Row().Tab_Row();
  platform::ui::Rect rect{};
  int32_t x = 0;
  while (x < strip.width() && strip.Tab_At(x, strip.height() / 2, nullptr, rect) != 1) ++x;
  ASSERT_LT(x, strip.width());
  QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  EXPECT_EQ(tabs->Current_Window(), two);
  EXPECT_TRUE(two->isVisible());
  EXPECT_FALSE(one->isVisible());
  EXPECT_FALSE(three->isVisible());
  picture("tabbed-tab-row.png");

  // Two closes; One (tick 30) is the most recently used, not Two's neighbour Three.
  QPointer<TVLDR_Window> two_alive(two);
  ASSERT_TRUE(tabs->Close_Current_Tab());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(two_alive.isNull());
  EXPECT_EQ(frame->Window_Count, 2);
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"One", "John 3 (KJV)"}));
  EXPECT_EQ(tabs->Current_Window(), one);
  EXPECT_TRUE(one->isVisible());

  // Three closes by itself; its tab goes, One stays current.
  close(three);
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"One"}));
  EXPECT_EQ(tabs->Current_Window(), one);
  ASSERT_TRUE(tabs->Close_Current_Tab());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(tabs->Tab_Count(), 0);
  EXPECT_EQ(tabs->Current_Tab(), nullptr);
  EXPECT_EQ(frame->Window_Count, 0);
  EXPECT_TRUE(tabs->Button_Strip->isHidden());
  EXPECT_FALSE(tabs->Close_Current_Tab());
}

// A catalogue entry that answers its names without an engine.
class TNamed_Work final : public app_core::TReference_Work_Info {
 public:
  explicit TNamed_Work(const std::string& name) : TReference_Work_Info(0) { Set_Short_Name(name); }
  std::string Full_Name() const override { return Short_Name(); }
};

// A window of a work starts its tab as "(" + the work's name + ")"; a window whose panes give it
// no title and no pane of which had the focus takes its content pane's caption at the idle pass
// after it was added (Retitle_Current_Tab) and whenever a pane of it asks (Retitle_Tab); a window
// with a title keeps its title; once a pane had the focus, that main pane gives the caption.
TEST_F(Tabbed, ATabTakesTheCaptionOfItsWindowsContent) {
  app_core::Reference_Work_List().Clear();
  app_core::Reference_Work_List().Add(new TNamed_Work("Scofield"));
  TVLDR_Window* titled = open("Titled");
  TVLDR_Window* notes = frame->Add_Window_Page(0, "", 3);
  QApplication::processEvents();
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"Titled", "(Scofield)"}));
  auto* content_pane = dynamic_cast<TVLDR_Control*>(notes->Content_Pane());
  ASSERT_NE(content_pane, nullptr);
  TVLDR_Control& content = *content_pane;
  EXPECT_EQ(content.Work_Index(), 0);
  content.Data_Kind = 6;
  content.Reference_Text = "John 3:16";
  tabs->Retitle_Current_Tab();
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"Titled", "John 3:16 (Scofield)"}));
  content.Reference_Text = "John 3:17";
  tabs->Retitle_Tab(&content);
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"Titled", "John 3:17 (Scofield)"}));
  tabs->Select_Tab(titled);
  tabs->Retitle_Current_Tab();
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"Titled", "John 3:17 (Scofield)"}));
  // The verse pane had the focus: it gives the caption from now on.
  auto* verse = TVLDR_Control::Create_For_Work(&content, false, false, 0);
  verse->Data_Kind = 9;
  verse->Reference_Text = "John 3:18";
  notes->Note_Focused_Control(verse);
  tabs->Select_Tab(notes);
  tabs->Retitle_Current_Tab();
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"Titled", "John 3:18 (Scofield)"}));
  close(notes);
  app_core::Reference_Work_List().Clear();
}

// Each tab shows its own companion: switching tabs hides the other tab's companion and shows
// the current one's again.
TEST_F(Tabbed, EachTabShowsItsOwnCompanion) {
  TVLDR_Window* first = open("First");
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* first_link = open("First link");
  TVLDR_Window* second = open("Second");
  ASSERT_EQ(first->Right_Window, first_link);
  EXPECT_EQ(tabs->Current_Window(), second);
  EXPECT_FALSE(first_link->isVisible());
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* second_link = open("Second link");
  EXPECT_EQ(second->Right_Window, second_link);
  EXPECT_TRUE(second_link->isVisible());
  // Expanding the panel for the second tab's companion leaves the first tab's hidden.
  EXPECT_FALSE(first_link->isVisible());
  tabs->Select_Tab(first);
  EXPECT_TRUE(first_link->isVisible());
  EXPECT_FALSE(second_link->isVisible());
  EXPECT_TRUE(tabs->Expanded());
  tabs->Select_Tab(second);
  EXPECT_TRUE(second_link->isVisible());
  EXPECT_FALSE(first_link->isVisible());
  EXPECT_EQ(row_captions(), (std::vector<std::string>{"First", "Second"}));
}

// The split starts from "Combination Pane\Width"; dragging the splitter stores the split, and a
// later resize of the main window keeps the right-hand panel's share.
TEST_F(Tabbed, DraggingTheSplitterStoresTheSplitAndAResizeKeepsIt) {
  EXPECT_EQ(tabs->Right_Split, 10000 - 45 * 100);
  open("One");
  tabs->Toggle_Right_Panel();
  ASSERT_TRUE(tabs->Expanded());
  EXPECT_EQ(tabs->Right_Side_Panel->width(), tabs->Right_Panel_Width());
  // The panel's width is the client width's share plus half the splitter, rounded: the share is
  // off by at most that much of the client width.
  const int32_t slack = int32_t(std::ceil((tabs->Simplified_Splitter->width() / 2 + 1) * 10000.0 /
                                          tabs->Main_Panel->contentsRect().width()));
  EXPECT_NEAR(right_share(), 10000 - tabs->Right_Split, slack);
  app_shell::TPanel_Splitter* splitter = tabs->Simplified_Splitter;
  const int32_t left_before = splitter->x();
  ASSERT_TRUE(splitter->isVisible());
  const QPoint grip(2, splitter->height() / 2);
  QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, grip);
  QMouseEvent move(QEvent::MouseMove, QPointF(grip) - QPointF(200, 0), splitter->mapToGlobal(QPointF(grip) - QPointF(200, 0)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(splitter, &move);
  QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, splitter->mapFromParent(splitter->pos()) + grip);
  const int32_t client = tabs->Main_Panel->contentsRect().width();
  EXPECT_EQ(tabs->Right_Split, int32_t(std::lround((left_before - 200 + 2) * 10000.0 / client)));
  EXPECT_LT(tabs->Right_Split, 5500);
  const int32_t share = right_share();
  main.resize(1400, 700);
  central->resize(1400, 700);
  QApplication::processEvents();
  EXPECT_GT(tabs->Main_Panel->contentsRect().width(), client);
  EXPECT_NEAR(right_share(), share, 15);
  EXPECT_EQ(tabs->Right_Side_Panel->width(), tabs->Right_Panel_Width());
}

// A window opened for the right-hand panel becomes the current tab's companion there; a second
// one replaces it and the first closes; the information toggle is enabled while a companion is
// shown. Without a current tab it is an assertion failure.
TEST_F(Tabbed, ACompanionOpensInTheRightPanelAndASecondReplacesIt) {
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* lone = open("Lone");
  EXPECT_EQ(lone->parentWidget(), tabs->Window_Area) << "with no tab the window is a tab";
  EXPECT_FALSE(tabs->Open_Into_Right_Panel);
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* first = open("First link");
  EXPECT_EQ(first->parentWidget(), tabs->Right_Panel);
  EXPECT_EQ(lone->Right_Window, first);
  EXPECT_TRUE(tabs->Expanded());
  EXPECT_TRUE(lone->Right_Expanded);
  EXPECT_TRUE(tabs->Info_Toggle->isEnabled());
  EXPECT_FALSE(tabs->Right_Info_Wanted());
  EXPECT_EQ(tabs->Tab_Count(), 1);
  QPointer<TVLDR_Window> first_alive(first);
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* second = open("Second link");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(lone->Right_Window, second);
  EXPECT_EQ(second->parentWidget(), tabs->Right_Panel);
  EXPECT_TRUE(first_alive.isNull());
  EXPECT_EQ(tabs->Tab_Count(), 1);
  picture("tabbed-right-panel.png");
  // Closing the tab window takes its companion along.
  close(lone);
  EXPECT_EQ(frame->Window_Count, 0);
  TTabbed_Arrangement empty(central, *frame);
  TVLDR_Window stray(nullptr, -1);
  EXPECT_THROW(empty.Set_Right_Panel_Window(&stray), std::logic_error);
}

// A click on the right-hand panel itself toggles it; a click in the companion shown there, which
// the companion's controls leave unhandled and so comes up to the panel, leaves the panel open.
TEST_F(Tabbed, AClickInTheCompanionLeavesTheRightPanelOpen) {
  TVLDR_Window* lone = open("Lone");
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* companion = open("Link");
  ASSERT_EQ(lone->Right_Window, companion);
  ASSERT_TRUE(tabs->Expanded());
  QTest::mouseClick(companion, Qt::LeftButton, {}, companion->rect().center());
  QApplication::processEvents();
  EXPECT_TRUE(tabs->Expanded());
  EXPECT_TRUE(companion->isVisible());

  tabs->Toggle_Right_Panel();
  ASSERT_FALSE(tabs->Expanded());
  const QPoint bare(tabs->Right_Panel->width() / 2, tabs->Right_Panel->height() - 5);
  ASSERT_EQ(tabs->Right_Panel->childAt(bare), nullptr);
  QTest::mouseClick(tabs->Right_Panel, Qt::LeftButton, {}, bare);
  QApplication::processEvents();
  EXPECT_TRUE(tabs->Expanded());
  close(lone);
}

// The right-hand panel's caption names the current tab's companion (by its title while it has no
// main pane) and follows its title; a second companion renames it, a closed one empties it. Its
// toggle sits at the left end, centred, and collapses the panel; the new-window button sits at
// the right end, its top away from it.
TEST_F(Tabbed, TheRightCaptionNamesTheCompanion) {
  app_shell::TRight_Panel_Caption& caption = *tabs->Right_Caption;
  open("Lone");
  EXPECT_EQ(caption.Text(), "");
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* first = open("First link");
  EXPECT_EQ(caption.Text(), "First link");
  EXPECT_EQ(caption.toolTip().toStdString(), "First link");
  first->Set_Window_Caption("John 3 (KJV)");
  EXPECT_EQ(caption.Text(), "John 3 (KJV)");
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* second = open("Second link");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(caption.Text(), "Second link");
  ASSERT_TRUE(caption.isVisible());
  EXPECT_EQ(caption.width(), tabs->Right_Panel->width());
  QAbstractButton* toggle = caption.Toggle_Button();
  QAbstractButton* new_window = caption.New_Window_Button();
  EXPECT_EQ(toggle->x(), 0);
  EXPECT_EQ(toggle->y(), (caption.height() - toggle->height()) / 2);
  EXPECT_EQ(new_window->y(), toggle->y());
  EXPECT_EQ(new_window->x() + new_window->width(), caption.width() - toggle->y());
  EXPECT_EQ(static_cast<QToolButton*>(toggle)->arrowType(), Qt::RightArrow);
  picture("tabbed-right-caption.png");
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_FALSE(tabs->Expanded());
  EXPECT_EQ(static_cast<QToolButton*>(toggle)->arrowType(), Qt::LeftArrow);
  close(second);
  EXPECT_EQ(caption.Text(), "");
}

// Switching to the frame of document windows and back keeps every window object with its panes
// and their references, in the same order.
TEST_F(Tabbed, SwitchingToTheFrameOfWindowsAndBackKeepsEveryWindow) {
  std::vector<TVLDR_Window*> windows;
  std::vector<QPointer<TVLDR_Control>> contents;
  const char* references[] = {"John 3:16", "Rom 8:28", "Gen 1:1"};
  for (int i = 0; i < 3; ++i) {
    windows.push_back(open(std::string("Window ") + char('A' + i)));
    TVLDR_Control* content = windows.back()->Document_Content();
    content->Reference_Text = references[i];
    content->Stored_Key = 100 + i;
    contents.emplace_back(content);
  }
  tabs->Set_MDI_Mode(true);
  QApplication::processEvents();
  ASSERT_TRUE(tabs->Is_MDI_Mode());
  ASSERT_NE(frame->Area(), nullptr);
  EXPECT_TRUE(tabs->isHidden());
  const QList<QMdiSubWindow*> subs = frame->Area()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(subs.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(subs[i]->widget(), windows[size_t(i)]);
    EXPECT_TRUE(subs[i]->isVisible());
  }
  EXPECT_EQ(tabs->Tab_Count(), 0);
  picture("tabbed-switched-to-frame.png");
  // A window opened now is a child of the area.
  TVLDR_Window* fourth = open("Window D");
  EXPECT_NE(qobject_cast<QMdiSubWindow*>(fourth->parentWidget()), nullptr);
  windows.push_back(fourth);

  tabs->Set_MDI_Mode(false);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(tabs->Is_MDI_Mode());
  EXPECT_EQ(frame->Area(), nullptr);
  EXPECT_EQ(tabs->Tab_Windows(), windows);
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(contents[size_t(i)].isNull());
    EXPECT_EQ(windows[size_t(i)]->Document_Content(), contents[size_t(i)]);
    EXPECT_EQ(contents[size_t(i)]->Reference_Text, references[i]);
    EXPECT_EQ(contents[size_t(i)]->Stored_Key, 100 + i);
    EXPECT_EQ(windows[size_t(i)]->parentWidget(), tabs->Window_Area);
  }
  EXPECT_EQ(frame->Window_Count, 4);
}

// A pane that moved to a work of another kind opens a new window: that window takes the old
// window's tab with its history, the old window closes, and a window that refuses to close keeps
// its tab.
TEST_F(Tabbed, ANewWindowTakesTheTabOfTheWindowItReplaces) {
  open("First");
  TVLDR_Window* old_window = open("Old");
  tabs->Save_Tab_Snapshot();
  display::THistory_List* history = &tabs->Current_Tab()->History();
  open("Third");
  TVLDR_Window* replacement = open("Replacement");
  EXPECT_EQ(captions(), (std::vector<std::string>{"First", "Old", "Third", "Replacement"}));
  QPointer<TVLDR_Window> old_alive(old_window);
  ASSERT_TRUE(tabs->Replace_Tab_Window(old_window, replacement));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(captions(), (std::vector<std::string>{"First", "Replacement", "Third"}));
  EXPECT_EQ(tabs->Current_Window(), replacement);
  EXPECT_EQ(&tabs->Current_Tab()->History(), history);
  EXPECT_EQ(history->Count(), 2);
  EXPECT_TRUE(old_alive.isNull());
  EXPECT_FALSE(tabs->Replace_Tab_Window(replacement, replacement));
  EXPECT_EQ(frame->Window_Count, 3);
}

// A recording information panel of a classic window.
class Tinfo_panel final : public app_script::TInfo_Panel_Face {
 public:
  bool Info_Panel_Shown() const override { return shown; }
  void Show_Info_Panel(bool value) override { shown = value; }
  QWidget* Info_Panel_Pane() const override { return nullptr; }
  void Show_Info_Panel_For(TVLDR_Control*) override {}
  void Scroll_Info_Panel(bool) override {}
  bool shown = false;
};

// Script_Toggle_Info from a pane: in the classic arrangement the panel of the pane's own
// document window, also when that window is an MDI child of the main window; in the tabbed one
// the main window's.
TEST_F(Tabbed, ToggleInfoReachesTheWindowsPanelInTheClassicArrangementAndTheMainOneOtherwise) {
  Tinfo_panel main_panel, window_panel;
  app_script::Register_Info_Panel(nullptr, &main_panel);
  TVLDR_Window* window = open("Tabbed");
  TVLDR_Control* pane = window->Document_Content();
  pane->Toggle_Info_Panel();
  EXPECT_TRUE(main_panel.shown);
  pane->Toggle_Info_Panel();
  EXPECT_FALSE(main_panel.shown);

  app_core::Classic_UI = true;
  QMdiArea area(&main);
  auto* child = new TVLDR_Window(nullptr, -1);
  QMdiSubWindow* sub = area.addSubWindow(child);
  sub->show();
  ASSERT_NE(child->Document_Content()->window(), child);
  app_script::Register_Info_Panel(child, &window_panel);
  child->Document_Content()->Toggle_Info_Panel();
  EXPECT_TRUE(window_panel.shown);
  EXPECT_FALSE(main_panel.shown);
  app_script::Register_Info_Panel(child, nullptr);
  app_script::Register_Info_Panel(nullptr, nullptr);
  app_core::Classic_UI = false;
}

// The left control strip: narrower than its three buttons, the anchor follows the grow button's
// width and the shrink button the anchor; otherwise the shrink button is at the right end and the
// anchor just left of it.
TEST_F(Tabbed, TheLeftStripPlacesItsButtonsByItsWidth) {
  app_shell::TLeft_Panel_Controls& strip = *tabs->Left_Controls;
  const int32_t button = strip.Grow_Button()->width();
  struct Case {
    int32_t width;
    int32_t anchor, shrink;
  } cases[] = {
      {button * 3 - 1, button, button * 2},
      {button, button, button * 2},
      {button * 3, button, button * 2},
      {200, 200 - button * 2, 200 - button},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    strip.resize(c.width, strip.height());
    EXPECT_EQ(strip.Anchor_Button()->x(), c.anchor);
    EXPECT_EQ(strip.Shrink_Button()->x(), c.shrink);
  }
}

// The navigation panel stands in the left host below the strip, with its items in order; in a
// main window 300 pixels high its arrow buttons show; the strip's shrink button narrows the host to
// the glyph column (the anchor moves next to the grow button, which shows) and the grow button
// restores it.
TEST_F(Tabbed, TheNavigationPanelStandsBelowTheLeftStrip) {
  app_shell::TLeft_Panel& panel = *tabs->Left_Panel;
  EXPECT_EQ(panel.parentWidget(), tabs->Left_Host);
  EXPECT_EQ(panel.y(), tabs->Left_Controls->height());
  EXPECT_FALSE(panel.Size_Buttons->isVisible());
  const std::vector<std::string> captions = {"Bibles", "Concordance", "Topics", "Commentary", "Greek/Hebrew",
                                             "Books",  "Media",       "Links",  "Bookmarks",  "Search"};
  EXPECT_EQ(panel.Item_Captions(), captions);
  EXPECT_EQ(panel.width(), tabs->Left_Host->width());
  EXPECT_FALSE(panel.Scroll_Up_Button->isVisible());

  main.resize(1000, 300);
  central->resize(1000, 300);
  QApplication::processEvents();
  EXPECT_EQ(panel.height(), 300 - tabs->Left_Controls->height());
  EXPECT_TRUE(panel.Scroll_Up_Button->isVisible());
  EXPECT_TRUE(panel.Scroll_Down_Button->isVisible());
  for (const app_shell::TSub_Panel& sub : panel.Sub_Panels) {
    if (sub.Panel) {
      EXPECT_GE(sub.Panel->height(), sub.Minimum_Height) << sub.Panel->objectName().toStdString();
    }
  }
  picture("tabbed_navigation_panel_300.png");

  const int32_t full = tabs->Left_Host->width();
  QTest::mouseClick(tabs->Left_Controls->Shrink_Button(), Qt::LeftButton);
  EXPECT_TRUE(panel.Shrunk);
  EXPECT_EQ(tabs->Left_Host->width(), panel.Glyph_Width);
  EXPECT_TRUE(tabs->Left_Controls->Grow_Button()->isVisible());
  EXPECT_EQ(tabs->Left_Controls->Anchor_Button()->x(), tabs->Left_Controls->Grow_Button()->width());
  EXPECT_EQ(tabs->Main_Panel->x(), panel.Glyph_Width + tabs->Left_Splitter->width());
  picture("tabbed_navigation_panel_shrunk.png");
  QTest::mouseClick(tabs->Left_Controls->Grow_Button(), Qt::LeftButton);
  EXPECT_FALSE(panel.Shrunk);
  EXPECT_EQ(tabs->Left_Host->width(), full);
  EXPECT_FALSE(tabs->Left_Controls->Grow_Button()->isVisible());
}

// The topic and word lists fly out of the navigation panel into the main panel: at the left
// host's right edge, at the top, the main panel's full height, in front of the tab row and the
// windows, keeping their width; hidden and shown again they come back to the same place (also
// after the main panel changed its height).
TEST_F(Tabbed, TheTopicAndWordListsShowBesideTheNavigationPanelAtTheMainPanelsHeight) {
  app_shell::TLeft_Panel& panel = *tabs->Left_Panel;
  open("John 3:16");
  const struct {
    const char* name;
    int32_t index;
    QWidget* list;
    app_shell::TVLDR_Caption_Button* button;
  } lists[] = {{"topics", panel.Topics_Index, panel.Topic_List, panel.Topic_List_Button},
               {"words", panel.Greek_Hebrew_Index, panel.Word_List, panel.Word_List_Button}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    ASSERT_NE(l.list, nullptr);
    ASSERT_NE(l.button, nullptr);
    panel.Menu->Open_Sub_Menu(l.index);
    QApplication::processEvents();
    ASSERT_FALSE(l.list->isVisible());
    for (int32_t height : {600, 450}) {
      SCOPED_TRACE(height);
      central->resize(1000, height);
      tabs->resize(1000, height);
      QApplication::processEvents();
      l.button->setEnabled(true);
      l.button->click();
      ASSERT_TRUE(l.list->isVisible());
      EXPECT_EQ(l.list->parentWidget(), tabs->Main_Panel);
      const QPoint host_edge = tabs->Left_Host->mapTo(tabs, QPoint(tabs->Left_Host->width(), 0));
      EXPECT_EQ(tabs->Main_Panel->mapTo(tabs, l.list->pos()), host_edge);
      EXPECT_EQ(l.list->height(), tabs->Main_Panel->height());
      EXPECT_GT(l.list->width(), 0);
      EXPECT_EQ(tabs->Main_Panel->children().last(), l.list) << "in front";
      // The panel still counts the list as its own window.
      EXPECT_TRUE(panel.Owns_Window(l.list));
      const int32_t width = l.list->width();
      l.button->click();
      EXPECT_FALSE(l.list->isVisible());
      l.button->click();
      EXPECT_TRUE(l.list->isVisible());
      EXPECT_EQ(l.list->width(), width);
      l.button->click();
    }
  }
  // While the panel updates itself the word-list button does nothing.
  panel.Updating = true;
  panel.Word_List_Button->click();
  EXPECT_FALSE(panel.Word_List->isVisible());
  panel.Updating = false;
  panel.Menu->Open_Sub_Menu(panel.Topics_Index);
  panel.Topic_List_Button->click();
  picture("tabbed_navigation_topic_list.png");
}

// The first snapshot of a fresh tab gives two entries; moving back and saving again drops the
// forward entries; a window whose main pane has no place is recorded by its content pane; with
// neither nothing is added.
TEST_F(Tabbed, TheHistoryOfATab) {
  TVLDR_Window* window = open("History");
  TTab* tab = tabs->Current_Tab();
  ASSERT_NE(tab, nullptr);
  display::THistory_List& history = tab->History();
  auto save = [&] { return tabs->Save_Tab_Snapshot(); };
  // A window without a main pane records no place and restores nothing.
  ASSERT_TRUE(save());
  EXPECT_EQ(history.Count(), 2);
  EXPECT_EQ(history.Current(), 1);
  auto* first = static_cast<app_shell::TStandard_History_Snapshot*>(history.Snapshot(0));
  EXPECT_EQ(first->Left.Work, app_shell::NO_PLACE);
  EXPECT_EQ(first->Right.Work, app_shell::NO_PLACE);
  EXPECT_EQ(first->Caption(), "");
  ASSERT_TRUE(save());
  ASSERT_TRUE(save());
  EXPECT_EQ(history.Count(), 4);
  ASSERT_TRUE(tabs->History_Back());
  ASSERT_TRUE(tabs->History_Back());
  EXPECT_EQ(history.Forward_Count(), 2);
  ASSERT_TRUE(tabs->History_Forward());
  EXPECT_EQ(history.Current(), 2);
  ASSERT_TRUE(tabs->History_Go_To(1));
  EXPECT_FALSE(tabs->History_Go_To(7));
  ASSERT_TRUE(save());
  EXPECT_EQ(history.Count(), 3);
  EXPECT_EQ(history.Forward_Count(), 0);

  // A main pane that shows kind 0 stands for the content pane's place.
  TVLDR_Control* content = window->Document_Content();
  auto* main_pane = new TVLDR_Control(content);
  window->Main_Pane = main_pane;
  content->Data_Kind = 5;
  content->Stored_Key = 42;
  app_shell::TStandard_History_Snapshot snapshot;
  ASSERT_TRUE(snapshot.Take(window));
  EXPECT_EQ(snapshot.Left.Kind, 5);
  EXPECT_EQ(snapshot.Left.Key, 42);
  EXPECT_EQ(snapshot.Left.Work, content->Work_Index());
  // The main pane's own place when it has one.
  main_pane->Data_Kind = 3;
  main_pane->Stored_Key = 26136;
  ASSERT_TRUE(snapshot.Take(window));
  EXPECT_EQ(snapshot.Left.Kind, 3);
  EXPECT_EQ(snapshot.Left.Key, 26136);
  // Neither: no place, and the list adds nothing.
  main_pane->Data_Kind = 0;
  content->Data_Kind = 0;
  EXPECT_FALSE(snapshot.Take(window));
  const int32_t count = history.Count();
  EXPECT_FALSE(save());
  EXPECT_EQ(history.Count(), count);
  EXPECT_TRUE(app_shell::TStandard_History_Snapshot::Keeps_Hit_List(12));
  EXPECT_TRUE(app_shell::TStandard_History_Snapshot::Keeps_Hit_List(34));
  EXPECT_FALSE(app_shell::TStandard_History_Snapshot::Keeps_Hit_List(3));
}

// Page mode and back: every window, the last first, gives its content pane (with the panes in it)
// to a page of the central control captioned like the pane, and closes; back, each page, the last
// first, is a window again holding that same pane, so the windows come back in their order with
// their references; the pages go and the central control hides.
TEST_F(Tabbed, PageModeTurnsTheWindowsIntoPagesAndBack) {
  QWidget host(&main);
  host.setGeometry(0, 0, 900, 500);
  host.show();
  auto* central = new TVLDR_Control(nullptr);
  central->hide();
  central->setEnabled(false);
  const std::vector<std::string> names = {"One", "Two", "Three"};
  std::vector<QPointer<TVLDR_Control>> contents, inner;
  for (const std::string& name : names) {
    TVLDR_Window* window = open(name);
    TVLDR_Control* content = window->Document_Content();
    content->Set_Caption_Text(name + " pane");
    content->Reference_Text = name + " 1:1";
    contents.emplace_back(content);
    // A pane the window's template would have built into the content pane.
    inner.emplace_back(new TVLDR_Control(content));
  }

  app_shell::Windows_To_Pages(*frame, *central, host);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame->Created_Windows().empty());
  EXPECT_EQ(tabs->Tab_Count(), 0);
  EXPECT_EQ(central->parentWidget(), &host);
  EXPECT_EQ(central->geometry(), host.rect());
  EXPECT_TRUE(central->isVisibleTo(&host));
  EXPECT_TRUE(central->isEnabled());
  ASSERT_TRUE(central->Is_Tabbed());
  app_script::TVLDR_Page_Control& pages = central->Page_Control();
  ASSERT_EQ(pages.Page_Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const size_t from = size_t(2 - i);  // the last window gave the first page
    ASSERT_FALSE(contents[from].isNull());
    EXPECT_EQ(pages.Page(i)->Text(), names[from] + " pane");
    EXPECT_EQ(contents[from]->parentWidget(), pages.Page(i));
    EXPECT_EQ(contents[from]->Own_Tab_Sheet(), pages.Page(i));
    EXPECT_EQ(inner[from]->parentWidget(), contents[from]);
  }
  host.resize(700, 400);
  EXPECT_EQ(central->geometry(), host.rect());

  app_shell::Pages_To_Windows(*central, [this](const std::string& caption) { return frame->Add_Window_Page(-1, caption, 0); });
  QApplication::processEvents();
  EXPECT_FALSE(central->isVisibleTo(&host));
  EXPECT_FALSE(central->isEnabled());
  EXPECT_FALSE(central->Is_Tabbed());
  EXPECT_EQ(central->Page_Control().Page_Count(), 0);
  const std::vector<TVLDR_Window*> windows = frame->Created_Windows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(tabs->Tab_Windows(), windows);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_FALSE(contents[i].isNull());
    EXPECT_EQ(windows[i]->Document_Content(), contents[i]);
    EXPECT_EQ(contents[i]->parentWidget(), &windows[i]->Root_Pane());
    EXPECT_EQ(contents[i]->Own_Tab_Sheet(), nullptr);
    EXPECT_EQ(contents[i]->Reference_Text, names[i] + " 1:1");
    EXPECT_EQ(inner[i]->parentWidget(), contents[i]);
    EXPECT_EQ(windows[i]->windowTitle().toStdString(), names[i] + " pane");
  }
  // The current tab's window shows its pane filling the window, within its margins.
  TVLDR_Window* current = tabs->Current_Window();
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->Document_Content()->isVisible());
  EXPECT_GT(current->Document_Content()->width(), current->width() / 2);
  delete central;
}

}  // namespace

// While the keyboard focus sits in a control outside the panes (the navigation panel's edit), the
// pane that commands apply to stays the current tab's: the pane made current last when it lies in
// that tab's window or its companion, else the pane the window remembers, else its main pane; no
// tab, or the frame of document windows, gives none.
TEST_F(Tabbed, TheCurrentTabsPaneStaysCurrentWhileTheFocusIsOutsideThePanes) {
  auto* edit = new QLineEdit(&main);
  edit->setGeometry(0, 0, 80, 20);
  edit->show();
  main.activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  app_core::Set_Focus_Destination(nullptr);
  EXPECT_EQ(app_core::Get_Current_Pane(), nullptr);

  TVLDR_Window* first = open("First");
  auto* first_pane = new TVLDR_Control(first->Document_Content());
  TVLDR_Window* second = open("Second");
  auto* second_pane = new TVLDR_Control(second->Document_Content());
  auto* second_main = new TVLDR_Control(second->Document_Content());
  second_main->Data_Kind = 3;
  tabs->Open_Into_Right_Panel = true;
  TVLDR_Window* companion = open("Companion");
  auto* companion_pane = new TVLDR_Control(companion->Document_Content());
  ASSERT_EQ(tabs->Current_Window(), second);
  ASSERT_EQ(second->Right_Window, companion);
  edit->setFocus();
  QApplication::processEvents();

  struct Tcase {
    const char* name;
    TVLDR_Control* last_active;
    TVLDR_Control* remembered;
    TVLDR_Control* main_pane;
    QWidget* expected;
  };
  const Tcase cases[] = {
      {"the last active pane of the current tab", second_pane, nullptr, nullptr, second_pane},
      {"the last active pane in the tab's companion", companion_pane, second_pane, nullptr, companion_pane},
      {"another tab's pane: the remembered pane", first_pane, second_pane, second_main, second_pane},
      {"none remembered: the main pane with a kind", first_pane, nullptr, second_main, second_main},
      {"nothing: the window's content pane", nullptr, nullptr, nullptr, second->Document_Content()},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    app_script::Set_Last_Active_Pane(c.last_active);
    second->Last_Focused_Pane = c.remembered;
    second->Main_Pane = c.main_pane;
    EXPECT_EQ(app_core::Get_Current_Pane(), c.expected);
    EXPECT_EQ(app_core::Current_Content_Pane(), c.expected);
    EXPECT_EQ(app_core::Pane_Framework().Current_Tab_Window(), second);
    EXPECT_EQ(QApplication::focusWidget(), edit);
  }

  // The frame of document windows has no current tab.
  app_script::Set_Last_Active_Pane(second_pane);
  tabs->Set_MDI_Mode(true);
  EXPECT_EQ(app_core::Pane_Framework().Last_Active_Pane(), nullptr);
  EXPECT_EQ(app_core::Pane_Framework().Current_Tab_Window(), nullptr);
  tabs->Set_MDI_Mode(false);
  QApplication::processEvents();
  // Without any window there is no current pane.
  app_script::Set_Last_Active_Pane(nullptr);
  for (TVLDR_Window* window : {companion, second, first}) close(window);
  EXPECT_EQ(tabs->Current_Window(), nullptr);
  edit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(app_core::Get_Current_Pane(), nullptr);
}
