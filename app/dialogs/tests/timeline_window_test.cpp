// The timeline window over the sample timeline that timeline_fixtures/make_timeline_work.sh draws
// and compiles with the project's compiler (three periods, each a strip 100 pixels wide): opened
// through its template, then used with the mouse and the keyboard on the real widgets (the scroll
// bar's arrow and trough, clicks on events, the synonym bar's buttons, Escape for the period
// chooser, the event list), with the template's commands where a toolbar button would run them.
// The period chooser is also shown over the sample maps and photos. Pictures of each step go to
// build/tests/timelines/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app_core/background_jobs.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/command_state.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/current_pane.h"
#include "app_core/open_reference_work.h"
#include "app_core/search_hit_list.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_dialogs/photo_location_dialog.h"
#include "app_dialogs/timeline_window.h"
#include "app_display/default_printer.h"
#include "app_display/search_source.h"
#include "app_panes/full_screen_viewer.h"
#include "app_panes/reference_tasks.h"
#include "app_panes/maps_window.h"
#include "app_panes/picture_view.h"
#include "app_panes/template_registration.h"
#include "app_panes/timeline_pane.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/bookshelf_commands.h"
#include "app_shell/map_dialog.h"
#include "app_shell/timeline_reference_edit.h"
#include "app_shell/pathmark_job_host.h"
#include "app_shell/search_control.h"
#include "app_shell/search_templates.h"
#include "app_shell/selection_box_dialog.h"
#include "app_shell/tab_caption.h"
#include "app_shell/pane_parts.h"
#include "app_shell/xref_outline.h"
#include "engine_api/creator.h"
#include "engine_render/text_type.h"
#include "engine_search/pathmark.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_accessors.h"
#include "compiled_works.h"
#include "current_pane_stub.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "engine_refs/section_hits.h"
#include "kvtopic/topics.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

using app_panes::TBMPView;
using app_panes::TTimeline_Mouse;
using app_panes::TTimeline_Pane;
using app_script::TVLDR_Control;

TEST(TimelineMouse, EachActionAndButtonHasItsCode) {
  struct Tcase {
    TTimeline_Mouse action;
    Qt::MouseButton button;
    int32_t code;
  } cases[] = {
      {TTimeline_Mouse::Click, Qt::LeftButton, 257},          {TTimeline_Mouse::Click, Qt::RightButton, 258},
      {TTimeline_Mouse::Click, Qt::MiddleButton, 260},        {TTimeline_Mouse::Double_Click, Qt::LeftButton, -10},
      {TTimeline_Mouse::Double_Click, Qt::MiddleButton, -12}, {TTimeline_Mouse::Drag_Move, Qt::RightButton, -2},
      {TTimeline_Mouse::Drag_End, Qt::LeftButton, -4},        {TTimeline_Mouse::Drag_End, Qt::MiddleButton, -6},
      {TTimeline_Mouse::Pressed, Qt::LeftButton, 0},          {TTimeline_Mouse::Pressed, Qt::RightButton, -8},
      {TTimeline_Mouse::Released, Qt::LeftButton, -19},       {TTimeline_Mouse::Released, Qt::RightButton, -21},
      {TTimeline_Mouse::Released, Qt::MiddleButton, -20},     {TTimeline_Mouse::Click, Qt::BackButton, 0},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.action)) + " " + std::to_string(int(c.button)));
    EXPECT_EQ(app_panes::Timeline_Mouse_Code(c.action, c.button), c.code);
  }
}

// One hot spot of the fixture: its strip, rectangle and joined names.
struct Tspot {
  int32_t strip;
  QRect rect;
  std::string names;
};

class TimelineWindow : public pane_test::Compiled_Works {
 protected:
  void SetUp() override {
    Start_Engine();
    const std::string folder = Make_Works(std::string(TIMELINE_FIXTURES_DIR) + "/make_timeline_work.sh", BUILD_DIR, "timelines");
    ASSERT_FALSE(HasFailure());
    timeline_work = Install(folder + "/BibleTimeline.KDR");
    made_folder = folder;
    QFile spots(QString::fromStdString(folder + "/spots.txt"));
    ASSERT_TRUE(spots.open(QIODevice::ReadOnly));
    QTextStream in(&spots);
    while (!in.atEnd()) {
      const QStringList fields = in.readLine().split(' ');
      if (fields.size() < 6) continue;
      spot.push_back({fields[0].toInt(), QRect(QPoint(fields[1].toInt(), fields[2].toInt()),
                                               QPoint(fields[3].toInt() - 1, fields[4].toInt() - 1)),
                      fields.mid(5).join(' ').toStdString()});
    }
    app_dialogs::Start_Timeline_Window();
    QDir().mkpath(TIMELINES_OUTPUT_DIR);
  }
  void TearDown() override {
    app_dialogs::Finish_Timeline_Window();
    Stop_Engine();
  }

  // Installs the work file made at that path; its catalogue index.
  int32_t Install(const std::string& made) {
    const std::filesystem::path path(made);
    const int32_t index = Compiled_Works::Install(path.parent_path().string(), path.filename().string());
    EXPECT_GE(index, 0) << made;
    return index;
  }

  // Opens the timeline through its template's open command in a window of its own, as wide as
  // makes the strip panel the given width.
  TVLDR_Control* Open(QWidget& window, int32_t strip_panel_width, const std::string& text = "",
                       int32_t key = -1, int32_t work = -1) {
    window.resize(600, 300);
    auto* pane = new TVLDR_Control(&window);
    pane->setGeometry(0, 0, 600, 300);
    window.show();
    Open_In(pane, text, key, work);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    TTimeline_Pane* timeline = Timeline(pane);
    if (timeline && strip_panel_width > 0) {
      const int32_t grow = strip_panel_width - timeline->Strip_Panel()->width();
      window.resize(window.width() + grow, window.height());
      pane->setGeometry(0, 0, window.width(), window.height());
      QApplication::processEvents();
      EXPECT_EQ(timeline->Strip_Panel()->width(), strip_panel_width);
    }
    return pane;
  }
  // The template's open command with the pane as the target.
  void Open_In(TVLDR_Control* pane, const std::string& text = "", int32_t key = -1, int32_t work = -1) {
    app_script::TScript_Open_Record record;
    record.Reference_Work = work >= 0 ? work : timeline_work;
    record.Data_Kind = foundation::DK_Timeline;
    record.Text = text.empty() && key == -1 ? "The United Kingdom, 1050-930 BC" : text;
    record.Key = key;
    record.Target = pane;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_dialogs::TIMELINE_TEMPLATE_CATEGORY, app_script::Script_Open, pane, cell);
  }
  static TTimeline_Pane* Timeline(TVLDR_Control* pane) {
    app_dialogs::TTimeline_Window_Data* data = app_dialogs::Timeline_Window_Data(pane);
    return data ? data->Timeline.data() : nullptr;
  }
  static app_panes::TSynonym_Bar* Bar(TVLDR_Control* pane) { return app_dialogs::Timeline_Window_Data(pane)->Synonym_Bar; }
  static void Command(TVLDR_Control* pane, int32_t number) {
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(app_dialogs::TIMELINE_TEMPLATE_CATEGORY, number, pane, cell);
    QApplication::processEvents();
  }
  static void Save(QWidget& window, const char* name) {
    window.grab().save(QString(TIMELINES_OUTPUT_DIR) + "/" + name + ".png");
  }
  // The colour of the strip panel's pixel at x (halfway down the first event row).
  static QRgb Panel_Pixel(TTimeline_Pane& timeline, int32_t x) {
    return timeline.Strip_Panel()->grab().toImage().pixel(x, 5);
  }
  // Runs the action while a modal dialog is open: the answer is called with the dialog first.
  static void With_Modal(const std::function<void(QWidget*)>& answer, const std::function<void()>& action) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      answer(QApplication::activeModalWidget());
      answered = true;
    });
    action();
    EXPECT_TRUE(answered);
  }
  const Tspot& Spot(const std::string& names) const {
    for (const Tspot& s : spot)
      if (s.names == names) return s;
    throw std::runtime_error("no spot " + names);
  }

  Tengine_test_environment env;
  std::string made_folder;
  int32_t timeline_work = -1;
  std::vector<Tspot> spot;
};

constexpr QRgb STRIP_COLOUR[3] = {0xFFD8E8F8, 0xFFE0F4D0, 0xFFF8E0D8};
constexpr QRgb HEADER_COLOUR = 0xFFF0E6C8;

TEST_F(TimelineWindow, OpensWithTheHeaderBesideThreeStripsLaidEndToEnd) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane* timeline = Timeline(pane);
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(pane->Script_Name(), "Timeline Template");
  EXPECT_TRUE(timeline->Horizontal());
  EXPECT_EQ(timeline->Header_View()->Picture().size(), QSize(80, 160));
  EXPECT_EQ(timeline->Header_Panel()->width(), 80);
  ASSERT_EQ(timeline->Strips().size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TBMPView& strip = *timeline->Strips()[size_t(i)];
    EXPECT_EQ(strip.size(), QSize(100, 160));
    EXPECT_EQ(strip.x(), 100 * i);
    EXPECT_EQ(strip.Picture().pixel(2, 2), STRIP_COLOUR[i]);
    EXPECT_EQ(strip.Hot_Spots().size(), i == 2 ? 4u : 5u);
  }
  EXPECT_EQ(timeline->Timeline_Reference_Work_Number(), timeline_work);
  // 300 pixels of strips in a panel of 100: the bar runs to 200.
  EXPECT_TRUE(timeline->Horizontal_Bar()->isEnabled());
  EXPECT_EQ(timeline->Horizontal_Bar()->maximum(), 200);
  // Without a key text the first event of the first strip is current, and the bar names it.
  EXPECT_EQ(timeline->Current_Strip(), 0);
  EXPECT_EQ(timeline->Current_Topic_String(), "Saul");
  EXPECT_EQ(Bar(pane)->Label()->text(), " Saul");
  EXPECT_EQ(timeline->Header_View()->grab().toImage().pixel(40, 2), HEADER_COLOUR);
  Save(window, "opened");
}

TEST_F(TimelineWindow, PagingRightFromFiftyShowsTheSecondHalfOfStripOneAndTheFirstOfStripTwo) {
  QWidget window;
  TTimeline_Pane& timeline = *Timeline(Open(window, 100));
  QScrollBar& bar = *timeline.Horizontal_Bar();
  // Five clicks on the bar's right arrow: 10 pixels each.
  const QPoint arrow(bar.width() - 4, bar.height() / 2);
  for (int32_t i = 0; i < 5; ++i) QTest::mouseClick(&bar, Qt::LeftButton, {}, arrow);
  EXPECT_EQ(bar.value(), 50);
  EXPECT_EQ(timeline.Strips()[0]->x(), -50);
  // A click in the trough right of the thumb pages by the strip panel's width.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 30, bar.height() / 2));
  EXPECT_EQ(bar.value(), 150);
  EXPECT_EQ(timeline.First_Visible_Strip(), 1);
  EXPECT_EQ(timeline.Strips()[1]->x(), -50);
  EXPECT_EQ(timeline.Strips()[2]->x(), 50);
  EXPECT_EQ(Panel_Pixel(timeline, 10), STRIP_COLOUR[1]);
  EXPECT_EQ(Panel_Pixel(timeline, 60), STRIP_COLOUR[2]);
  Save(window, "paged_right");
  // A wide window holds the whole timeline: the bar is disabled and back at 0.
  window.resize(900, 300);
  window.findChild<TVLDR_Control*>()->setGeometry(0, 0, 900, 300);
  QApplication::processEvents();
  EXPECT_FALSE(bar.isEnabled());
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(timeline.Strips()[0]->x(), 0);
}

TEST_F(TimelineWindow, NextAndPreviousLocationStepAcrossStripsAndTheBarFollows) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  app_panes::TSynonym_Bar& bar = *Bar(pane);
  struct Tstep {
    int32_t command;
    int32_t strip;
    const char* names;
  } steps[] = {
      {app_dialogs::TIMELINE_NEXT_LOCATION, 0, "David, Son of Jesse"},
      {app_dialogs::TIMELINE_NEXT_LOCATION, 0, "Solomon"},
      {app_dialogs::TIMELINE_NEXT_LOCATION, 0, "Jerusalem, City of David"},
      {app_dialogs::TIMELINE_NEXT_LOCATION, 0, "Jeroboam I, Son of Nebat"},
      // Past the last event of a strip: the first of the next.
      {app_dialogs::TIMELINE_NEXT_LOCATION, 1, "Ahab"},
      {app_dialogs::TIMELINE_PREVIOUS_LOCATION, 0, "Jeroboam I, Son of Nebat"},
      {app_dialogs::TIMELINE_NEXT_LOCATION, 1, "Ahab"},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.names);
    Command(pane, s.command);
    EXPECT_EQ(timeline.Current_Strip(), s.strip);
    EXPECT_EQ(timeline.Current_Topic_List(), s.names);
    EXPECT_EQ(bar.Label()->text().toStdString(), std::string(" ") + s.names);
    // One current event across all strips.
    for (size_t i = 0; i < timeline.Strips().size(); ++i)
      EXPECT_EQ(timeline.Strips()[i]->Current_Hot_Spot() != nullptr, int32_t(i) == s.strip);
  }
  EXPECT_TRUE(timeline.Is_Current_Hot_Spot_Visible());
  Save(window, "stepped_to_strip_1");
  // The last event of the last strip steps on to the first of strip 0; before it, back again.
  timeline.Find_Topic("Crucifixion");
  Command(pane, app_dialogs::TIMELINE_NEXT_LOCATION);
  EXPECT_EQ(timeline.Current_Strip(), 0);
  EXPECT_EQ(timeline.Current_Topic_String(), "Saul");
  Command(pane, app_dialogs::TIMELINE_PREVIOUS_LOCATION);
  EXPECT_EQ(timeline.Current_Strip(), 2);
  EXPECT_EQ(timeline.Current_Topic_String(), "Crucifixion");
}

TEST_F(TimelineWindow, FindTopicPrefersEqualNamesThenNamesThatBeginWithTheText) {
  QWidget window;
  TTimeline_Pane& timeline = *Timeline(Open(window, 100));
  struct Tcase {
    const char* text;
    int32_t strip;
    const char* names;
  } cases[] = {
      // Strip 0 begins with it and strip 1 lists it, but strip 2's names are exactly it.
      {"Jerusalem", 2, "Jerusalem"},
      {"jerusalem", 2, "Jerusalem"},
      {"City of David", 0, "Jerusalem, City of David"},
      {"Golgotha", 2, "Crucifixion, Calvary, Golgotha"},
      {"Exile", 1, "Fall of Jerusalem, Exile"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    timeline.Find_Topic(c.text);
    EXPECT_EQ(timeline.Current_Strip(), c.strip);
    EXPECT_EQ(timeline.Current_Topic_List(), c.names);
    EXPECT_TRUE(timeline.Is_Current_Hot_Spot_Visible());
  }
  // A name no event has changes nothing.
  timeline.Find_Topic("Babylon");
  EXPECT_EQ(timeline.Current_Topic_List(), "Fall of Jerusalem, Exile");
}

TEST_F(TimelineWindow, AClickOnAnEventSelectsItAloneAndTheBarStepsThroughItsNames) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  app_panes::TSynonym_Bar& bar = *Bar(pane);
  // Strip 1 in sight, its tunnel clicked.
  QScrollBar& scroll = *timeline.Horizontal_Bar();
  QTest::mouseClick(&scroll, Qt::LeftButton, {}, QPoint(scroll.width() - 30, scroll.height() / 2));
  ASSERT_EQ(timeline.First_Visible_Strip(), 1);
  const Tspot& tunnel = Spot("Hezekiah's Tunnel, Jerusalem");
  QTest::mouseClick(timeline.Strips()[1]->widget(), Qt::LeftButton, {}, tunnel.rect.center());
  EXPECT_EQ(timeline.Current_Strip(), 1);
  EXPECT_EQ(timeline.Current_Topic_String(), "Hezekiah's Tunnel");
  EXPECT_EQ(timeline.Strips()[0]->Current_Hot_Spot(), nullptr);
  EXPECT_EQ(bar.Label()->text(), " Hezekiah's Tunnel, Jerusalem");
  EXPECT_EQ(pane->Sub_Reference_Text, "Hezekiah's Tunnel");
  QTest::mouseClick(bar.Right_Button(), Qt::LeftButton);
  EXPECT_TRUE(bar.Label()->text().mid(bar.Scroll_Position() - 1).startsWith(" Jerusalem"));
  EXPECT_FALSE(bar.Right_Button()->isEnabled());
  Save(window, "tunnel_clicked");
  QTest::mouseClick(bar.First_Button(), Qt::LeftButton);
  EXPECT_EQ(bar.Scroll_Position(), 1);
}

TEST_F(TimelineWindow, EscapeChoosesAPeriodThatStartsAtTheLeftEdge) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  QStringList offered;
  With_Modal(
      [&](QWidget* modal) {
        auto* dialog = dynamic_cast<app_shell::TMap_Dialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int32_t i = 0; i < dialog->Image_List->count(); ++i) offered << dialog->Image_List->item(i)->text();
        EXPECT_FALSE(dialog->RW_Panel->isVisible());
        EXPECT_FALSE(dialog->Page_Control->isTabEnabled(1));
        EXPECT_EQ(dialog->Page_Control->tabText(0), "Period");
        dialog->grab().save(QString(TIMELINES_OUTPUT_DIR) + "/period_chooser.png");
        QTest::keyClick(dialog->Image_List, Qt::Key_Down);
        QTest::keyClick(dialog->Image_List, Qt::Key_Return);
      },
      [&] { QTest::keyClick(timeline.Strips()[0]->widget(), Qt::Key_Escape); });
  // The header's name is never offered.
  EXPECT_EQ(offered, QStringList({"The United Kingdom, 1050-930 BC", "The Divided Kingdom, 930-586 BC",
                                  "The Life of Christ, 5 BC-AD 30"}));
  EXPECT_EQ(timeline.First_Visible_Strip(), 1);
  EXPECT_EQ(timeline.Strips()[1]->x(), 0);
  EXPECT_EQ(pane->Reference_Text, "The Divided Kingdom, 930-586 BC");
  EXPECT_EQ(Panel_Pixel(timeline, 10), STRIP_COLOUR[1]);
  Save(window, "period_chosen");
}

TEST_F(TimelineWindow, ChooseLocationFindsTheEventAndCentresIt) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  With_Modal(
      [&](QWidget* modal) {
        // The location list of the timeline's events, without the choice of works.
        auto* list = dynamic_cast<app_dialogs::TPhoto_Location_Dlg*>(modal);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), "Location list");
        EXPECT_FALSE(list->Where_To_Search()->isVisible());
        // Preselected with the current event; typing picks another.
        EXPECT_EQ(list->Selected_Place(), "Saul");
        QLineEdit* edit = list->Selection_List()->Select_Edit_Box;
        edit->selectAll();
        QTest::keyClicks(edit, "Crucif");
        EXPECT_EQ(list->Selected_Place(), "Crucifixion");
        QTest::keyClick(edit, Qt::Key_Return);
      },
      [&] { Command(pane, app_dialogs::TIMELINE_CHOOSE_LOCATION); });
  EXPECT_EQ(timeline.Current_Strip(), 2);
  EXPECT_EQ(timeline.Current_Topic_String(), "Crucifixion");
  EXPECT_TRUE(timeline.Is_Current_Hot_Spot_Visible());
  EXPECT_EQ(Bar(pane)->Label()->text(), " Crucifixion, Calvary, Golgotha");
  // Centred: strip 2 at the left edge (200), then moved by the smaller of the event's left edge
  // (5) and its middle less half the strip panel's width (50 - 50): the event's middle stands in
  // the middle of the strips in sight.
  EXPECT_EQ(timeline.Horizontal_Bar()->value(), 200);
  const Tspot& cross = Spot("Crucifixion, Calvary, Golgotha");
  EXPECT_EQ(timeline.Strips()[2]->x() + cross.rect.left() + cross.rect.width() / 2, 50);
  Save(window, "location_chosen");
}

// Opened without a period or an event, the window asks: on the chooser's location sheet the
// location list of the timeline's events, answered with the keys; Escape there opens nothing.
TEST_F(TimelineWindow, OpenedWithoutAPlaceItAsksAndTheLocationSheetListsTheEvents) {
  struct Tcase {
    const char* typed;
    Qt::Key key;
    bool opens;
  } cases[] = {{"Crucif", Qt::Key_Return, true}, {"Crucif", Qt::Key_Escape, false}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(QTest::toString(c.key));
    QWidget window;
    window.resize(600, 300);
    auto* pane = new TVLDR_Control(&window);
    pane->setGeometry(0, 0, 600, 300);
    window.show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = timeline_work;
    record.Data_Kind = foundation::DK_Timeline;
    record.Target = pane;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    QStringList tabs;
    std::vector<std::string> events;
    With_Modal(
        [&](QWidget* modal) {
          auto* chooser = dynamic_cast<app_shell::TMap_Dialog*>(modal);
          ASSERT_NE(chooser, nullptr);
          EXPECT_EQ(chooser->windowTitle(), "Timeline");
          EXPECT_FALSE(chooser->RW_Panel->isVisible());
          for (int32_t i = 0; i < chooser->Page_Control->count(); ++i) tabs << chooser->Page_Control->tabText(i);
          QTabBar* bar = chooser->Page_Control->tabBar();
          QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
          auto* list = chooser->Location_Sheet->findChild<app_dialogs::TPhoto_Location_Dlg*>();
          ASSERT_NE(list, nullptr);
          ASSERT_TRUE(list->isVisible());
          EXPECT_FALSE(list->Location_OK_Button->isVisible());
          events = list->Places();
          QLineEdit* edit = list->Selection_List()->Select_Edit_Box;
          edit->selectAll();
          QTest::keyClicks(edit, c.typed);
          QTest::keyClick(edit, c.key);
        },
        [&] {
          app_script::Execute_Script(app_dialogs::TIMELINE_TEMPLATE_CATEGORY, app_script::Script_Open, pane, cell);
        });
    QApplication::processEvents();
    EXPECT_EQ(tabs, QStringList({"Period", "Locations"}));
    EXPECT_NE(std::find(events.begin(), events.end(), "Crucifixion"), events.end());
    for (const std::string& e : events) EXPECT_NE(e[0], '^') << e;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    TTimeline_Pane* timeline = Timeline(pane);
    if (!c.opens) {
      EXPECT_EQ(timeline, nullptr);
      continue;
    }
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->Current_Strip(), 2);
    EXPECT_EQ(timeline->Current_Topic_String(), "Crucifixion");
    EXPECT_EQ(Bar(pane)->Label()->text(), " Crucifixion, Calvary, Golgotha");
  }
}

TEST_F(TimelineWindow, CopyPutsTheHeaderAndTheFirstStripInSightOnTheClipboard) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  QApplication::clipboard()->clear();
  Command(pane, app_dialogs::TIMELINE_COPY);
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), QSize(180, 160));
  EXPECT_EQ(copied.pixel(40, 2), HEADER_COLOUR);
  EXPECT_EQ(copied.pixel(82, 2), STRIP_COLOUR[0]);
  copied.save(QString(TIMELINES_OUTPUT_DIR) + "/copied.png");
  // Printed to a PDF file through the program's printer.
  const QString pdf = QString::fromStdString(env.works() + "/timeline.pdf");
  QPrinter& printer = display::Default_Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  Command(pane, 77);
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.read(5).startsWith("%PDF"));
  EXPECT_GT(printed.size(), 1000);
}

TEST_F(TimelineWindow, OpenedForAnEventOrATopicItShowsThatEvent) {
  // A topic of the work comes as its index, bitwise negated (below -1); an event also by name.
  const std::vector<std::string> topics = app_core::Reference_Work_List().Get_Item(timeline_work)->Topic_Names();
  const auto crucifixion = std::find(topics.begin(), topics.end(), "Crucifixion");
  ASSERT_NE(crucifixion, topics.end());
  struct Tcase {
    const char* what;
    std::string text;
    int32_t key;
    int32_t strip;
    const char* names;
  } cases[] = {
      {"a topic's index", "", ~int32_t(crucifixion - topics.begin()), 2, "Crucifixion, Calvary, Golgotha"},
      {"an event's other name", "Nativity", -1, 2, "Birth of Jesus, Nativity"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    TVLDR_Control* pane = Open(window, 0, c.text, c.key);
    TTimeline_Pane& timeline = *Timeline(pane);
    EXPECT_EQ(timeline.Current_Strip(), c.strip);
    EXPECT_EQ(timeline.Current_Topic_List(), c.names);
    EXPECT_TRUE(timeline.Is_Current_Hot_Spot_Visible());
    EXPECT_EQ(Bar(pane)->Label()->text().toStdString(), std::string(" ") + c.names);
  }
}

TEST_F(TimelineWindow, AWindowAskedAgainKeepsItsTimelineAndGoesToTheNewEvent) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane* first = Timeline(pane);
  app_script::TScript_Open_Record record;
  record.Reference_Work = timeline_work;
  record.Data_Kind = foundation::DK_Timeline;
  record.Text = "Exile";
  record.Target = pane;
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(app_dialogs::TIMELINE_TEMPLATE_CATEGORY, app_script::Script_Open, pane, cell);
  QApplication::processEvents();
  EXPECT_EQ(Timeline(pane), first);
  int32_t timelines = 0;
  for (QWidget* child : pane->findChildren<QWidget*>()) timelines += dynamic_cast<TTimeline_Pane*>(child) ? 1 : 0;
  EXPECT_EQ(timelines, 1);
  EXPECT_EQ(first->Current_Strip(), 1);
  EXPECT_EQ(first->Current_Topic_List(), "Fall of Jerusalem, Exile");
  EXPECT_TRUE(first->Is_Current_Hot_Spot_Visible());
  EXPECT_EQ(Bar(pane)->Label()->text(), " Fall of Jerusalem, Exile");
}

TEST_F(TimelineWindow, FullScreenShowsTheFirstStripInSight) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  // Two pages right: strip 2 is the first in sight.
  QScrollBar& bar = *Timeline(pane)->Horizontal_Bar();
  for (int32_t i = 0; i < 2; ++i) QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 30, bar.height() / 2));
  ASSERT_EQ(Timeline(pane)->First_Visible_Strip(), 2);
  QSize shown;
  With_Modal(
      [&](QWidget* modal) {
        // The full-screen viewer, where routes are drawn, with the strip's picture.
        auto* viewer = dynamic_cast<app_panes::TFull_Screen_Viewer*>(modal);
        ASSERT_NE(viewer, nullptr);
        shown = viewer->Paint_Box()->size();
        EXPECT_EQ(viewer->Paint_Box()->grab().toImage().pixel(2, 2), STRIP_COLOUR[2]);
        QTest::keyClick(viewer, Qt::Key_Space);
      },
      [&] { Command(pane, app_dialogs::TIMELINE_FULL_SCREEN); });
  EXPECT_EQ(shown, QSize(100, 160));
}

TEST_F(TimelineWindow, ADownwardTimelineStacksItsStripsUnderTheHeaderAndScrollsDownwards) {
  const int32_t down = Install(made_folder + "/BibleTimelineDown.KDR");
  QWidget window;
  TVLDR_Control* pane = Open(window, 0, "The United Kingdom, 1050-930 BC", -1, down);
  TTimeline_Pane& timeline = *Timeline(pane);
  ASSERT_EQ(timeline.Strips().size(), 3u);
  EXPECT_FALSE(timeline.Horizontal());
  // The header on top, at most half the pane high; the strips one below the other.
  EXPECT_EQ(timeline.Header_Panel()->height(), std::min(160, timeline.height() / 2));
  EXPECT_EQ(timeline.Strip_Panel()->y(), timeline.Splitter()->y() + timeline.Splitter()->height());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(timeline.Strips()[size_t(i)]->y(), 160 * i);
    EXPECT_EQ(timeline.Strips()[size_t(i)]->x(), 0);
  }
  // 100 pixels wide in a wide panel: no horizontal scrolling. 480 high: the vertical bar runs
  // until the last strip's top reaches the panel's top.
  EXPECT_FALSE(timeline.Horizontal_Bar()->isEnabled());
  QScrollBar& bar = *timeline.Vertical_Bar();
  const int32_t client = timeline.Strip_Panel()->height();
  ASSERT_TRUE(bar.isEnabled());
  EXPECT_EQ(bar.maximum(), 480 + std::abs(160 - client) - client);
  // Five clicks on the bar's down arrow: 10 pixels each, the header moving with the strips'
  // sideways position only.
  for (int32_t i = 0; i < 5; ++i) QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 4));
  EXPECT_EQ(bar.value(), 50);
  EXPECT_EQ(timeline.Strips()[0]->y(), -50);
  EXPECT_EQ(timeline.Strips()[1]->y(), 110);
  EXPECT_EQ(timeline.First_Visible_Strip(), 0);
  // Stepping past strip 0's last event goes down to strip 1, which comes into sight.
  timeline.Find_Topic("Jeroboam I");
  Command(pane, app_dialogs::TIMELINE_NEXT_LOCATION);
  EXPECT_EQ(timeline.Current_Strip(), 1);
  EXPECT_EQ(timeline.Current_Topic_String(), "Ahab");
  EXPECT_TRUE(timeline.Is_Current_Hot_Spot_Visible());
  EXPECT_EQ(Bar(pane)->Label()->text(), " Ahab");
  Save(window, "downwards");
}

TEST_F(TimelineWindow, ATimelineOfTheHeaderAloneShowsItWithBothBarsDisabled) {
  const int32_t header_only = Install(made_folder + "/BibleTimelineHeader.KDR");
  QWidget window;
  window.resize(400, 300);
  TTimeline_Pane timeline(&window, 0);
  timeline.setGeometry(0, 0, 400, 300);
  window.show();
  timeline.Load(timeline_work);
  ASSERT_EQ(timeline.Strips().size(), 3u);
  timeline.Load(header_only);
  EXPECT_TRUE(timeline.Strips().empty());
  EXPECT_EQ(timeline.Header_View()->Picture().size(), QSize(80, 160));
  EXPECT_FALSE(timeline.Horizontal_Bar()->isEnabled());
  EXPECT_FALSE(timeline.Vertical_Bar()->isEnabled());
  EXPECT_EQ(timeline.Horizontal_Bar()->value(), 0);
  EXPECT_EQ(timeline.First_Visible_Strip(), -1);
  EXPECT_EQ(timeline.Current_Topic(), -1);
  EXPECT_EQ(timeline.Timeline_Reference_Work_Number(), -1);
  // Nothing to step through, copy takes the header alone.
  timeline.Next_Location();
  timeline.Previous_Location();
  EXPECT_EQ(timeline.Current_Strip(), -1);
  EXPECT_EQ(timeline.Timeline_Picture().size(), QSize(80, 160));
  // -1 only clears.
  timeline.Load(-1);
  EXPECT_TRUE(timeline.Header_View()->Picture().isNull());
}

TEST_F(TimelineWindow, TheChooserListsTheEntriesOfEachKindInTheirTablesOrder) {
  const std::string folder = env.works() + "/maps";
  const platform::ProgramRun made =
      platform::run_program({"/bin/bash", std::string(MAP_FIXTURES_DIR) + "/make_map_work.sh", BUILD_DIR, folder});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  const int32_t maps = Install(folder + "/HolyLandMaps.KDR");
  const int32_t photos = Install(folder + "/HolyLandPhotos.KDR");
  struct Tcase {
    uint8_t kind;
    int32_t work;
    QStringList names;
    const char* work_name;
  } cases[] = {
      {foundation::DK_Map, maps, {"Holy Land", "Sinai"}, "Holy Land Sample Maps"},
      {foundation::DK_Map_Legend, maps, {"Holy Land", "Sinai"}, "Holy Land Sample Maps"},
      {foundation::DK_Photo, photos, {"Temple Mount", "Gate Detail"}, "Holy Land Sample Photos"},
      {foundation::DK_Timeline, timeline_work,
       {"The United Kingdom, 1050-930 BC", "The Divided Kingdom, 930-586 BC", "The Life of Christ, 5 BC-AD 30"},
       "Bible Sample Timeline"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.work_name);
    app_shell::TMap_Dialog dialog;
    dialog.Data_Kind = c.kind;
    dialog.Fill_Reference_Works(c.work);
    // One work of the kind: the chooser shows it but is disabled.
    EXPECT_EQ(dialog.RefWorks->count(), 1);
    EXPECT_FALSE(dialog.RefWorks->isEnabled());
    EXPECT_EQ(dialog.RefWorks->currentText().toStdString(), c.work_name);
    EXPECT_EQ(dialog.Chosen_Work(), c.work);
    QStringList shown;
    for (int32_t i = 0; i < dialog.Image_List->count(); ++i) shown << dialog.Image_List->item(i)->text();
    EXPECT_EQ(shown, c.names);
    EXPECT_EQ(dialog.Image_List->currentRow(), 0);
  }
  // Shown: "Photos" until the opener names it; a double click on a name accepts it.
  app_shell::TMap_Dialog dialog;
  dialog.Data_Kind = foundation::DK_Timeline;
  dialog.Fill_Reference_Works(timeline_work);
  EXPECT_EQ(dialog.windowTitle(), "Photos");
  EXPECT_EQ(dialog.Page_Control->tabText(0), "Map");
  EXPECT_EQ(dialog.Page_Control->tabText(1), "Locations");
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dialog.isVisible());
    QListWidgetItem* last = dialog.Image_List->item(2);
    const QPoint at = dialog.Image_List->visualItemRect(last).center();
    QTest::mouseClick(dialog.Image_List->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.Image_List->viewport(), Qt::LeftButton, {}, at);
  });
  EXPECT_EQ(dialog.Show_Modal(), app_shell::mrOk);
  EXPECT_TRUE(dialog.Image_Sheet_Active());
  EXPECT_EQ(dialog.Chosen_Image(), "The Life of Christ, 5 BC-AD 30");
}

// A dispatch of a timeline's period moves the window there: a plain move shows the period with
// its first event, a search hit also makes the event it names current; a dispatch of another
// kind, or of another mode, leaves the window as it is.
TEST_F(TimelineWindow, ADispatchOfAPeriodMovesTheWindowAndShowsTheEventItNames) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  app_core::Preferences().UI_Tab_Text_Format = "$1$2 ($3)";
  EXPECT_EQ(app_shell::Tab_Caption_Text(pane, 100), "The United Kingdom, 1050-930 BC (BTimeline)");
  app_script::Create_Dispatcher();
  struct Tcase {
    const char* what;
    uint8_t link_kind, kind;
    uint32_t key;
    std::string text;
    int32_t strip;
    const char* period;
    const char* event;
    const char* label;
  } cases[] = {
      {"a move to the third period", 1, foundation::DK_Timeline, 2, "", 2, "The Life of Christ, 5 BC-AD 30",
       "Birth of Jesus, Nativity", " Birth of Jesus, Nativity"},
      {"a search hit on the exile", 4, foundation::DK_Timeline, 1, "Exile", 1, "The Divided Kingdom, 930-586 BC",
       "Fall of Jerusalem, Exile", " Exile"},
      {"a Bible verse", 1, foundation::DK_Bible, 0, "Saul", 1, "The Divided Kingdom, 930-586 BC",
       "Fall of Jerusalem, Exile", " Exile"},
      {"a period in another mode", 3, foundation::DK_Timeline, 0, "Saul", 1, "The Divided Kingdom, 930-586 BC",
       "Fall of Jerusalem, Exile", " Exile"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    pane->Send_Dispatcher(nullptr, timeline_work, -1, {}, c.text, 0, c.key, c.link_kind, c.kind);
    QApplication::processEvents();
    EXPECT_EQ(timeline.First_Visible_Strip(), c.strip);
    EXPECT_EQ(pane->Reference_Text, c.period);
    // The window is named after the period it shows, and so is its tab, which reads the period
    // from the window's key.
    EXPECT_EQ(pane->Pane_Caption_Text(), c.period);
    EXPECT_EQ(pane->Pane_Key(), c.strip);
    EXPECT_EQ(app_shell::Tab_Caption_Text(pane, 100), std::string(c.period) + " (BTimeline)");
    EXPECT_EQ(timeline.Current_Strip(), c.strip);
    EXPECT_EQ(timeline.Current_Topic_List(), c.event);
    EXPECT_EQ(Bar(pane)->Label()->text().toStdString(), c.label);
    EXPECT_TRUE(timeline.Is_Current_Hot_Spot_Visible());
  }
  // The event a dispatch named is the topic the program remembers.
  EXPECT_EQ(app_script::Dispatcher().Get_Context_Text(app_script::Topic_Text), "Exile");
  EXPECT_EQ(pane->Sub_Reference_Text, "Exile");
  app_script::Free_Dispatcher();
}

// A new period from the key selector (command 23 on the window) or a new work from the work
// selector (22) refreshes the timeline: it goes to the period, shows its first event and the
// window takes the period's name.
TEST_F(TimelineWindow, ANewPeriodOrWorkOnTheWindowMovesTheTimelineThereAndNamesTheWindowAfterIt) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  EXPECT_EQ(pane->Pane_Caption_Text(), "The United Kingdom, 1050-930 BC");
  struct Tcase {
    const char* period;
    bool work;
    int32_t strip;
    const char* event;
  } cases[] = {{"The Life of Christ, 5 BC-AD 30", false, 2, "Birth of Jesus, Nativity"},
               {"The Divided Kingdom, 930-586 BC", true, 1, "Ahab"},
               {"The United Kingdom, 1050-930 BC", false, 0, "Saul"}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.period);
    pane->Reference_Text = c.period;
    pane->Sub_Reference_Text.clear();
    if (c.work) pane->Send_Set_Reference_Work();
    else pane->Send_Set_Reference();
    QApplication::processEvents();
    EXPECT_EQ(timeline.First_Visible_Strip(), c.strip);
    EXPECT_EQ(timeline.Current_Topic_List(), c.event);
    EXPECT_EQ(pane->Pane_Caption_Text(), c.period);
    EXPECT_EQ(pane->Pane_Key(), c.strip);
  }
}

// The window's key box lists the periods and stands at the one the window shows, whether the
// window was given it or the reader scrolled to it: while it serves the window, and when it comes
// back to the window after serving another pane.
TEST_F(TimelineWindow, TheKeyBoxStandsAtThePeriodTheWindowShows) {
  app_script::TScript_Class* script_class = app_panes::Template_Class("Timeline Template");
  ASSERT_NE(script_class, nullptr);
  auto box = std::make_unique<app_shell::TTimeline_Reference_Edit>(nullptr);
  QWidget* kept = script_class->Key_Box;
  script_class->Key_Box = box.get();
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  QScrollBar& bar = *timeline.Horizontal_Bar();
  const auto given = [&](const char* period) {
    return [&, period] {
      pane->Reference_Text = period;
      pane->Sub_Reference_Text.clear();
      pane->Send_Set_Reference();
      QApplication::processEvents();
    };
  };
  const auto page = [&](bool right) {
    return [&, right] {
      QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(right ? bar.width() - 30 : 30, bar.height() / 2));
      QApplication::processEvents();
    };
  };
  struct Tstep {
    const char* what;
    std::function<void()> action;
    bool bound;
    const char* period;
  } steps[] = {
      {"given the last period, unbound", given("The Life of Christ, 5 BC-AD 30"), false, "The Life of Christ, 5 BC-AD 30"},
      {"given the second period, bound", given("The Divided Kingdom, 930-586 BC"), true, "The Divided Kingdom, 930-586 BC"},
      {"a page left, bound", page(false), true, "The United Kingdom, 1050-930 BC"},
      {"a page right, unbound", page(true), false, "The Divided Kingdom, 930-586 BC"},
      {"given the first period, bound", given("The United Kingdom, 1050-930 BC"), true, "The United Kingdom, 1050-930 BC"},
  };
  // Opened at the first period: the box, bound once, stands there.
  pane->Flags |= app_script::PANE_FOCUSED;
  pane->Bind_Boxes();
  EXPECT_EQ(box->Box_Text(), "The United Kingdom, 1050-930 BC");
  pane->Unbind_Boxes();
  pane->Flags &= uint8_t(~app_script::PANE_FOCUSED);
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.bound) {
      pane->Flags |= app_script::PANE_FOCUSED;
      pane->Bind_Boxes();
    }
    // Another pane has the box meanwhile.
    if (!s.bound) box->Set_Item_Index(0);
    s.action();
    if (!s.bound) {
      EXPECT_EQ(box->Box_Text(), "The United Kingdom, 1050-930 BC") << "an unbound window leaves the box alone";
      pane->Flags |= app_script::PANE_FOCUSED;
      pane->Bind_Boxes();
    }
    EXPECT_EQ(pane->Reference_Text, s.period);
    EXPECT_EQ(box->Item_Count(), 3);
    EXPECT_EQ(box->Box_Text(), s.period);
    pane->Unbind_Boxes();
    pane->Flags &= uint8_t(~app_script::PANE_FOCUSED);
  }
  script_class->Key_Box = kept;
}

// The reader's way back to a period through the window's search pane: the hit of the period that
// shows the event chosen (Ctrl+L) is clicked after the timeline was paged away from it with the
// scroll bar, after another period was chosen, and a second time. The window, its key and its tab
// follow the period in sight after each scroll, and each click brings the hit's period back.
TEST_F(TimelineWindow, TheSearchPanesHitOfAPeriodTakesTheTimelineBackThereWhereverTheReaderWent) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  QScrollBar& bar = *timeline.Horizontal_Bar();
  app_core::Preferences().UI_Tab_Text_Format = "$1$2 ($3)";
  app_script::Create_Dispatcher();
  With_Modal(
      [](QWidget* modal) {
        auto* list = dynamic_cast<app_dialogs::TPhoto_Location_Dlg*>(modal);
        ASSERT_NE(list, nullptr);
        QLineEdit* edit = list->Selection_List()->Select_Edit_Box;
        edit->selectAll();
        QTest::keyClicks(edit, "Crucif");
        QTest::keyClick(edit, Qt::Key_Return);
      },
      [&] { Command(pane, app_dialogs::TIMELINE_CHOOSE_LOCATION); });
  ASSERT_EQ(bar.value(), 200);
  // The hit the window lists for the event: its period's entry in the timeline's section, whose
  // entry 0 is the header; the search pane's click dispatches it to the window.
  auto* found = new app_core::TSearch_Hit_List();
  found->Set_Reference_Work(timeline_work);
  found->Set_Data_Kind(foundation::DK_Timeline);
  const Tsection_hit hit(uint32_t(app_core::Engine_Work_Id(timeline_work)), SECTION_TIMELINE_DATA, 3, 0, 0);
  found->Append(&hit);
  app_shell::TSearch_Control hits;
  hits.Set_Search_Hit_List(found);
  EXPECT_EQ(hits.Search_Hit_Text(0), "The Life of Christ, 5 BC-AD 30");
  EXPECT_EQ(hits.Search_Hit_Key(0), 2);
  hits.SetItemIndex(0);
  const auto click_hit = [&] {
    app_script::TDispatch d;
    app_shell::Make_Search_Hit_Dispatch(nullptr, hits, d);
    pane->Send_Dispatcher(d.Source, d.Work, d.Paragraph, d.Reference, d.Text, d.Offset, d.Key, d.Link_Kind, d.Kind);
    QApplication::processEvents();
  };
  const auto page_left = [&] {
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(30, bar.height() / 2));
    QApplication::processEvents();
  };
  const auto choose_second_period = [&] {
    With_Modal(
        [](QWidget* modal) {
          auto* dialog = dynamic_cast<app_shell::TMap_Dialog*>(modal);
          ASSERT_NE(dialog, nullptr);
          QTest::keyClick(dialog->Image_List, Qt::Key_Down);
          QTest::keyClick(dialog->Image_List, Qt::Key_Return);
        },
        [&] { QTest::keyClick(timeline.Strips()[0]->widget(), Qt::Key_Escape); });
  };
  struct Tstep {
    const char* what;
    std::function<void()> action;
    int32_t strip;
    const char* period;
  } steps[] = {
      {"a page left: the second period in sight", page_left, 1, "The Divided Kingdom, 930-586 BC"},
      {"another page left: the first period", page_left, 0, "The United Kingdom, 1050-930 BC"},
      {"the hit clicked", click_hit, 2, "The Life of Christ, 5 BC-AD 30"},
      {"the second period chosen", choose_second_period, 1, "The Divided Kingdom, 930-586 BC"},
      {"the hit clicked again", click_hit, 2, "The Life of Christ, 5 BC-AD 30"},
      {"the same hit clicked once more", click_hit, 2, "The Life of Christ, 5 BC-AD 30"},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    s.action();
    EXPECT_EQ(timeline.First_Visible_Strip(), s.strip);
    EXPECT_EQ(pane->Reference_Text, s.period);
    EXPECT_EQ(pane->Pane_Key(), s.strip);
    EXPECT_EQ(pane->Pane_Caption_Text(), s.period);
    EXPECT_EQ(app_shell::Tab_Caption_Text(pane, 100), std::string(s.period) + " (BTimeline)");
  }
  app_script::Free_Dispatcher();
}

// Pathmark and the cross-reference tasks ask the window for its place: the timeline's work and
// kind, the period in sight and, as the key list, the topic of the current event, which follows
// the event stepped to.
TEST_F(TimelineWindow, ThePathmarkQueryNamesThePeriodInSightAndTheCurrentEventsTopic) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  app_core::TReference_Work_Info& work = *app_core::Reference_Work_List().Get_Item(timeline_work);
  pane_stub::Tcurrent_pane framework;
  framework.pane = pane;
  struct Tcase {
    const char* find;
    uint32_t key;
    const char* topic;
  } cases[] = {{"", 0, "Saul"}, {"Exile", 1, "Fall of Jerusalem"}, {"Golgotha", 2, "Crucifixion"}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.topic);
    if (*c.find) Timeline(pane)->Find_Topic(c.find);
    app_script::TPathmark_Reference_Info info;
    pane->Send_Query_Pathmark_Reference_Info(info);
    EXPECT_EQ(info.Work, timeline_work);
    EXPECT_EQ(info.Kind, foundation::DK_Timeline);
    EXPECT_EQ(info.Key, c.key);
    ASSERT_EQ(info.Hits.size(), 1u);
    EXPECT_EQ(work.Topic_Name(uint32_t(info.Hits[0])), c.topic);
    // The reference tasks take it as a timeline's place with its event's topic.
    app_panes::TReference_Task_Place place;
    ASSERT_TRUE(app_shell::Shell_Reference_Task_Host().Task_Place(place));
    EXPECT_EQ(place.Content, app_panes::TASK_CONTENT_TIMELINE);
    EXPECT_EQ(place.Kind, foundation::DK_Timeline);
    EXPECT_EQ(place.Key, int32_t(c.key));
    EXPECT_TRUE(place.Has_Key_List);
    EXPECT_EQ(place.Keys, std::vector<uint32_t>{uint32_t(info.Hits[0])});
  }
}

// The command records the program's buttons and menu items are told.
class Trecording_controls final : public app_core::TCommand_Controls {
 public:
  void Set_Enabled(app_core::TCommand_Id command, bool enabled) override { enabled_[command.Number] = enabled; }
  void Set_Checked(app_core::TCommand_Id, bool) override {}
  void Set_Visible(app_core::TCommand_Id, bool) override {}
  std::map<int32_t, bool> enabled_;
};

// The concordance search is offered while the default Bible holds a name of the current event:
// Saul and Calvary (a name of the crucifixion) stand in the fixture Bible, the baptism and Ahab
// do not.
TEST_F(TimelineWindow, TheConcordanceSearchIsOfferedWhileTheBibleHoldsANameOfTheEvent) {
  ASSERT_GE(Install(made_folder + "/TimelineBible.KDR"), 0);
  app_core::Add_Stand_In_Categories();
  Trecording_controls controls;
  app_core::TCommand_Controls* before = app_core::Set_Command_Controls(&controls);
  const int32_t concordance = app_dialogs::TIMELINE_TEMPLATE_BASE_CODE + app_dialogs::TIMELINE_CONCORDANCE;
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  ASSERT_EQ(controls.enabled_.count(concordance), 1u);
  EXPECT_TRUE(controls.enabled_[concordance]) << "Saul";
  struct Tcase {
    const char* event;
    bool offered;
  } cases[] = {{"Baptism of Jesus", false}, {"Crucifixion", true}, {"Ahab", false}, {"Saul", true}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.event);
    // The event clicked, as the reader does.
    const Tspot& spot = [&]() -> const Tspot& {
      for (const Tspot& s : this->spot)
        if (s.names.rfind(c.event, 0) == 0) return s;
      throw std::runtime_error(c.event);
    }();
    timeline.Show_Strip(spot.strip);
    QApplication::processEvents();
    QTest::mouseClick(timeline.Strips()[size_t(spot.strip)]->widget(), Qt::LeftButton, {}, spot.rect.center());
    QApplication::processEvents();
    ASSERT_EQ(timeline.Current_Topic_String(), c.event);
    EXPECT_EQ(controls.enabled_[concordance], c.offered);
  }
  app_core::Set_Command_Controls(before);
}

// The hits of the window's search pane on the events searched for: each row shows its event's
// names (the hot spot of the hit's word in its period's entry), and a click on the row brings
// that event into view in its period, whatever period the reader chose or paged to before. The
// hits are those of Jerusalem in each period and of the crucifixion, at words of their events.
TEST_F(TimelineWindow, AHitOfTheSearchPaneBringsTheEventSearchedForIntoView) {
  QWidget window;
  TVLDR_Control* pane = Open(window, 100);
  TTimeline_Pane& timeline = *Timeline(pane);
  QScrollBar& bar = *timeline.Horizontal_Bar();
  app_script::Create_Dispatcher();
  auto* found = new app_core::TSearch_Hit_List();
  found->Set_Reference_Work(timeline_work);
  found->Set_Data_Kind(foundation::DK_Timeline);
  const uint32_t engine_work = uint32_t(app_core::Engine_Work_Id(timeline_work));
  // Section key (the period + 1) and word of each hit.
  const std::pair<uint32_t, uint32_t> words[] = {{1, 70}, {2, 45}, {3, 57}, {3, 75}};
  for (const auto& [key, word] : words) {
    const Tsection_hit hit(engine_work, SECTION_TIMELINE_DATA, key, word, word);
    found->Append(&hit);
  }
  app_shell::TSearch_Control hits;
  hits.Set_Search_Hit_List(found);
  const char* const rows[] = {"Jerusalem, City of David", "Hezekiah's Tunnel, Jerusalem", "Jerusalem",
                              "Crucifixion, Calvary, Golgotha"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(hits.Search_Hit_Context_Text(i), rows[i]) << i;
  const auto click_hit = [&](int32_t row) {
    hits.SetItemIndex(row);
    app_script::TDispatch d;
    app_shell::Make_Search_Hit_Dispatch(nullptr, hits, d);
    pane->Send_Dispatcher(d.Source, d.Work, d.Paragraph, d.Reference, d.Text, d.Offset, d.Key, d.Link_Kind, d.Kind);
    QApplication::processEvents();
  };
  const auto choose_period = [&](int32_t period) {
    With_Modal(
        [period](QWidget* modal) {
          auto* dialog = dynamic_cast<app_shell::TMap_Dialog*>(modal);
          ASSERT_NE(dialog, nullptr);
          QTest::keyClick(dialog->Image_List, Qt::Key_Home);
          for (int32_t i = 0; i < period; ++i) QTest::keyClick(dialog->Image_List, Qt::Key_Down);
          QTest::keyClick(dialog->Image_List, Qt::Key_Return);
        },
        [&] { QTest::keyClick(timeline.Strips()[0]->widget(), Qt::Key_Escape); });
  };
  const auto page_left = [&] {
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(30, bar.height() / 2));
    QApplication::processEvents();
  };
  struct Tstep {
    const char* what;
    std::function<void()> before;
    int32_t row;
    int32_t strip;
    const char* event;
  } steps[] = {
      {"the second period chosen, then the crucifixion's hit", [&] { choose_period(1); }, 3, 2,
       "Crucifixion, Calvary, Golgotha"},
      {"a page left, then Jerusalem in the third period", page_left, 2, 2, "Jerusalem"},
      {"the first period chosen, then Jerusalem in the second", [&] { choose_period(0); }, 1, 1,
       "Hezekiah's Tunnel, Jerusalem"},
      {"the third period chosen, then Jerusalem in the first", [&] { choose_period(2); }, 0, 0,
       "Jerusalem, City of David"},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    s.before();
    click_hit(s.row);
    EXPECT_EQ(timeline.First_Visible_Strip(), s.strip);
    EXPECT_EQ(timeline.Current_Strip(), s.strip);
    EXPECT_EQ(timeline.Current_Topic_List(), s.event);
    EXPECT_EQ(Bar(pane)->Label()->text().toStdString(), std::string(" ") + s.event);
    EXPECT_TRUE(timeline.Is_Current_Hot_Spot_Visible());
  }
  Save(window, "search_hit_event");
  app_script::Free_Dispatcher();
}

// A hit names its period as the window does, in the search list and when a Pathmark opens it:
// the timeline's header (section key 0) is no period, period k is the section's key k + 1.
TEST_F(TimelineWindow, AHitNamesThePeriodTheWindowShows) {
  const uint32_t engine_work = uint32_t(app_core::Engine_Work_Id(timeline_work));
  auto* found = new app_core::TSearch_Hit_List();
  found->Set_Reference_Work(timeline_work);
  found->Set_Data_Kind(foundation::DK_Timeline);
  for (const uint32_t key : {3u, 0u, 1u}) {
    const Tsection_hit hit(engine_work, SECTION_TIMELINE_DATA, key, 75, 75);
    found->Append(&hit);
  }
  found->Attach();
  app_shell::TSearch_Control list;
  list.Set_Search_Hit_List(found);
  const int32_t periods[] = {2, -1, 0};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(found->Hit_Key(uint32_t(i)), periods[i]) << i;
    EXPECT_EQ(list.Search_Hit_Key(i), periods[i]) << i;
  }
  EXPECT_EQ(found->Hit_Key(3), -1);
  // A Pathmark's hits open through the timeline's template at the first hit's period, with the
  // place searched for as the text.
  class Trecording_host final : public app_core::TOpen_Command_Host {
   public:
    bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) override {
      commands.push_back(number);
      keys.push_back(request.Key);
      texts.push_back(request.Key_Text);
      opened = new TVLDR_Control(&parent);
      current->pane = opened;
      return true;
    }
    std::vector<int32_t> commands, keys;
    std::vector<std::string> texts;
    QWidget parent;
    TVLDR_Control* opened = nullptr;
    pane_stub::Tcurrent_pane* current = nullptr;
  } host;
  pane_stub::Tcurrent_pane current;
  host.current = &current;
  app_core::Set_Current_Control(nullptr);
  app_script::Register_Window_Templates();
  app_shell::Start_Pane_Parts();
  app_core::TOpen_Command_Host* before = app_core::Set_Open_Command_Host(&host);
  const bool chooser_before = app_core::Preferences().Pathmarker_Dialog;
  app_core::Preferences().Pathmarker_Dialog = false;
  app_shell::Xref_Search_Source().Search_Text.clear();
  app_shell::Show_Search_Hits(timeline_work, found, "Crucifixion", foundation::DK_Timeline);
  EXPECT_EQ(host.commands, std::vector<int32_t>{app_dialogs::TIMELINE_TEMPLATE_BASE_CODE + app_script::Script_Open});
  EXPECT_EQ(host.keys, std::vector<int32_t>{2});
  EXPECT_EQ(host.texts, std::vector<std::string>{"Crucifixion"});
  app_core::Preferences().Pathmarker_Dialog = chooser_before;
  app_core::Set_Open_Command_Host(before);
  app_core::Set_Current_Control(nullptr);
  app_shell::Finish_Pane_Parts();
  app_script::Free_Script_Class_List();
}

// A Bible passage whose text names an event of the timeline: the map task marks the timelines'
// category by the passage's text (the engine's Pathmark index of the topics the text names), the
// category's Pathmark menu then offers the timeline with the command that opens a place's hits
// (216), and the Pathmark search of the text hits the period that shows the event, its row naming
// the event. A passage that names no event marks nothing and offers nothing.
TEST_F(TimelineWindow, AVerseNamingAnEventMarksTheTimelinesAndItsHitIsThatEventsPeriod) {
  class Tsupply final : public app_core::TCategory_Command_Supply {
   public:
    int32_t Next() override { return next++; }
    void Mark_Template_Used(int32_t) override {}
    int32_t next = 300;
  } supply;
  // The served pane is a Bible pane's editor at the passage; the engine answers for the rest.
  class Ttask_host final : public app_panes::TReference_Task_Host {
   public:
    bool Task_Place(app_panes::TReference_Task_Place& p) override {
      p = place;
      return true;
    }
    bool Task_Pane_Alive() override { return true; }
    bool Bible_Available(const app_panes::TReference_Task_Place&, const std::vector<int32_t>&,
                         const std::vector<uint8_t>&) override {
      return false;
    }
    bool Pathmark_Available(const std::string& text, const std::vector<int32_t>& works,
                            const std::vector<uint8_t>& kinds) override {
      return app_shell::Shell_Reference_Task_Host().Pathmark_Available(text, works, kinds);
    }
    void Enable_Category_Command(int32_t command, bool enabled) override { enabled_[command] = enabled; }
    void Update_Links_Entry() override {}
    app_panes::TReference_Task_Place place;
    std::map<int32_t, bool> enabled_;
  } host;
  // The engine's topic database, as its start-up makes it, with the timeline registered: the
  // topics named in a text are found through it.
  TopicDatabase = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
  ASSERT_NE(TopicDatabase, nullptr);
  TopicDatabase->initialize();
  Treference_work handle{uint32_t(app_core::Reference_Work_List().Get_Item(timeline_work)->Engine_Index())};
  TopicDatabase->install(&handle);
  Pathmarker().set_topic_database(TopicDatabase);
  app_core::Set_Category_Command_Supply(&supply);
  app_panes::TReference_Task_Host* host_before = app_panes::Set_Reference_Task_Host(&host);
  app_core::Set_Pending_Events_Handler([] {});
  app_core::TCategory_List& categories = app_core::Category_List();
  app_core::TCategory& timelines =
      *categories.Get_Item(categories.Add_Category(true, foundation::Msg_TIMELINES_1145(), foundation::DK_Timeline));
  timelines.Pathmarkers->Add_Entry(timeline_work, foundation::DK_Timeline, 0, 0, "Bible Sample Timeline");
  const int32_t pathmark_command = timelines.Pathmarkers->Command;

  struct Tcase {
    const char* verse;
    const char* text;
    bool marked;
    int32_t period;  // of the first hit; -1 none
    const char* event;
  } cases[] = {
      {"1 Kings 16:29", "And in the thirty and eighth year of Asa king of Judah began Ahab the son of Omri to reign.",
       true, 1, "Ahab"},
      {"2 Samuel 5:4", "David was thirty years old when he began to reign, and he reigned forty years.", true, 0,
       "David, Son of Jesse"},
      {"John 19:17", "And he bearing his cross went forth into a place called the place of a skull, which is called "
                     "in the Hebrew Golgotha:",
       true, 2, "Crucifixion, Calvary, Golgotha"},
      {"Genesis 1:3", "And God said, Let there be light: and there was light.", false, -1, ""},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.verse);
    host.place = {};
    host.place.Work = -1;
    host.place.Kind = foundation::DK_Bible;
    host.place.Key = 1;
    host.place.Content = app_panes::TASK_CONTENT_EDITOR;
    host.place.Reference_Text = c.verse;
    host.place.Key_Text = c.text;
    host.enabled_.clear();
    auto* task = new app_panes::TMaps_Pathmarker_Thread;
    task->Finished = true;
    app_core::Run_Background_Job();
    ASSERT_EQ(host.enabled_.count(pathmark_command), 1u);
    EXPECT_EQ(host.enabled_[pathmark_command], c.marked);

    // The category's Pathmark menu: the timeline, opened by its place's hits, or nothing.
    app_shell::TXref_Place place;
    place.Kind = foundation::DK_Bible;
    place.Reference_Text = c.verse;
    place.Key_Text = c.text;
    const std::vector<app_shell::TRW_Candidate> offered = app_shell::Select_Candidates(
        timelines, app_shell::RW_MODE_PATHMARK, app_shell::Xref_Qualifier(app_shell::RW_MODE_PATHMARK, place, true), {});
    ASSERT_EQ(offered.size(), c.marked ? 1u : 0u);
    if (c.marked) {
      EXPECT_EQ(offered[0].Work, timeline_work);
      EXPECT_EQ(offered[0].Command, app_shell::SCRIPT_OPEN_PATHMARK_TEXT);
    }

    // The Pathmark search of the text: its first hit is the event's period, its row the event.
    auto* found = display::Pathmark_Text_Search(timeline_work, foundation::DK_Timeline, c.text);
    ASSERT_NE(found, nullptr);
    found->Set_Reference_Work(timeline_work);
    found->Set_Data_Kind(foundation::DK_Timeline);
    ASSERT_EQ(found->Count() > 0, c.period >= 0) << found->Count();
    if (c.period < 0) {
      delete found;
      continue;
    }
    EXPECT_EQ(found->Hit_Key(0), c.period);
    app_shell::TSearch_Control rows;
    rows.Set_Search_Hit_List(found);
    EXPECT_EQ(rows.Search_Hit_Context_Text(0), c.event);
  }
  categories.Clear();
  app_core::Set_Pending_Events_Handler(nullptr);
  app_panes::Set_Reference_Task_Host(host_before);
  app_core::Set_Category_Command_Supply(nullptr);
  Pathmarker().set_topic_database(nullptr);
}

}  // namespace
