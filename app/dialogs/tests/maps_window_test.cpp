// The maps window over the sample map work that map_fixtures/make_map_work.sh draws and compiles
// with the project's compiler: opened through its template, then used with the mouse and the
// keyboard on the real widgets (hovering and clicking Jerusalem, stepping through its names,
// dragging the overview's rectangle, measuring Jerusalem to Bethlehem with Shift held, copying
// the picture). Pictures of each step go to build/tests/maps/.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QListWidget>
#include <QComboBox>
#include <QTest>
#include <QTextStream>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app_core/clipboard_copy.h"
#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/preferences.h"
#include "app_core/categories.h"
#include "app_core/catalogue_lookups.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/topic_list.h"
#include "app_dialogs/edit_print_commands.h"
#include "app_dialogs/photo_location_dialog.h"
#include "app_dialogs/print_options_dialog.h"
#include "app_script/global_print_commands.h"
#include "app_display/clicked_reference.h"
#include "app_display/default_printer.h"
#include "app_panes/full_screen_viewer.h"
#include "app_panes/maps_window.h"
#include "app_panes/picture_view.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/entered_controls.h"
#include "app_script/execute_script.h"
#include "app_script/link_opening.h"
#include "app_script/script_class.h"
#include "app_shell/map_dialog.h"
#include "app_shell/selection_box.h"
#include "app_shell/selection_box_dialog.h"
#include "compiled_works.h"
#include "null_pane_framework.h"
#include "app_core/pane_framework.h"
#include "engine_search/pathmark.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvtopic/topics.h"
#include "foundation/data_kinds.h"

namespace {

using app_panes::TBMPView;
using app_script::TVLDR_Control;

// The selection box's button opens its dialog, where the letters typed (over the entry it shows)
// and Return choose a line.
void Choose_In_Box_Dialog(app_shell::TVLDR_Selection_Box& box, const char* typed) {
  QTimer::singleShot(0, [typed] {
    auto* dialog = dynamic_cast<app_shell::TVLDR_Selection_Box_Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->Select_Edit_Box->selectAll();
    QTest::keyClicks(dialog->Select_Edit_Box, typed);
    QTest::keyClick(dialog->Select_Edit_Box, Qt::Key_Return);
  });
  QTest::mouseClick(static_cast<QAbstractButton*>(box.Dialog_Button()), Qt::LeftButton);
  QApplication::processEvents();
}

TEST(MapDistance, TheHintFollowsTheUnitsAndTruncates) {
  struct Tcase {
    const char* what;
    uint32_t scale;
    int32_t dx, dy;
    bool us, metric;
    const char* text;
  } cases[] = {
      {"30 by 40 pixels at 100 in feet", 100, 30, 40, true, false, "2,640 feet"},
      {"the same in meters", 100, 30, 40, false, true, "804 meters"},
      {"a mile is singular", 100, 100, 0, true, false, "1 mile"},
      {"both units, the kilometre singular too", 100, 0, -100, true, true, "1 mile\r\n1 Km"},
      {"no movement shows no hint", 100, 0, 0, true, true, ""},
      {"no units: the bare number", 100, 0, 100, false, false, "1 "},
      {"a pixel in inches", 1, 1, 0, true, false, "6 inches"},
      {"and in centimetres", 1, 1, 0, false, true, "16 cm"},
      {"the sample map's Jerusalem to Bethlehem", 1250, -12, 41, true, true, "5 miles\r\n8 Km"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = app_panes::Map_Distance_Text(c.scale, c.dx, c.dy, c.us, c.metric);
    // The thousands separator is the locale's.
    for (char& ch : text)
      if (ch == '.' || ch == '\'') ch = ',';
    EXPECT_EQ(text, c.text);
  }
}

// The view alone, in the command road's test fixture (which makes the application).
class PictureView : public pane_test::Panes {};

// A view without a work, filled as the bitmap renderer fills it.
struct Tfilled_view {
  explicit Tfilled_view(QSize picture) : view(nullptr, 0, foundation::DK_Map) {
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::white);
    view.Set_Picture_Image(image);
    view.resize(300, 200);
  }
  void Add(QRect r, std::vector<std::string> names) {
    view.Add_Hot_Spot(tagRECT{r.left(), r.top(), r.right(), r.bottom()}, 0, false, names);
  }
  TBMPView view;
};

TEST_F(PictureView, HotSpotsScaleRoundingHalfToEvenAndTheSmallestNestedOneIsHit) {
  Tfilled_view f(QSize(100, 50));
  f.view.Set_Scale(200, 100);
  // Given in a space twice the picture's size: 3 → 1.5 → 2, 5 → 2.5 → 2, 7 → 3.5 → 4.
  f.Add(QRect(QPoint(3, 5), QPoint(7, 9)), {"Inner"});
  f.Add(QRect(QPoint(0, 0), QPoint(200, 100)), {"Whole"});
  f.view.Refresh();
  const app_panes::THot_Spot& inner = *f.view.Hot_Spots()[0];
  EXPECT_EQ(inner.RecLeft(), 2);
  EXPECT_EQ(inner.RecTop(), 2);
  EXPECT_EQ(inner.RecRight(), 4);
  EXPECT_EQ(inner.RecBottom(), 4);
  EXPECT_EQ(f.view.Hot_Spots()[1]->RecRight(), 100);
  f.view.show();
  // Inside both: the smaller one; a second click inside both keeps it.
  QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(f.view.Topic_String(), "Inner");
  QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(f.view.Topic_String(), "Inner");
  QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(50, 40));
  EXPECT_EQ(f.view.Topic_String(), "Whole");
}

TEST_F(PictureView, NamesMatchWholeEntriesOfTheTopicList) {
  Tfilled_view f(QSize(100, 50));
  f.Add(QRect(0, 0, 10, 10), {"AB"});
  f.Add(QRect(20, 0, 10, 10), {"A", "B"});
  f.view.Refresh();
  struct Tcase {
    const char* text;
    bool found;
    int32_t index;
  } cases[] = {{"b", true, 1}, {"ab", true, 0}, {"A", true, 1}, {"C", false, -1}, {"A, B", true, 1}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t index = -1;
    EXPECT_EQ(f.view.Find_Hot_Spot(c.text, index), c.found);
    if (c.found) EXPECT_EQ(index, c.index);
  }
  // The whole joined text of the current spot finds nothing, though that spot would match.
  f.view.Set_Topic_String("B");
  EXPECT_EQ(f.view.Current_Index(), 1);
  int32_t index = -1;
  EXPECT_FALSE(f.view.Find_Hot_Spot("a, b", index));
  // A negative key leaves the view as it was.
  f.view.Set_BMP_Key(-1);
  EXPECT_EQ(f.view.Hot_Spots().size(), 2u);
}

// A spot's names are stored text: its hint shows their characters and its joined text keeps the
// stored bytes.
TEST_F(PictureView, AHotSpotsHintShowsTheCharactersOfItsStoredNames) {
  const struct {
    std::vector<std::string> names;
    const char16_t* hint;
    const char* joined;
  } cases[] = {{{"\xB6 Zion"}, u"\u00B6 Zion", "\xB6 Zion"},
               {{"\x93" "Ephrath\x94", "Bethlehem"}, u"\u201CEphrath\u201D, Bethlehem", "\x93" "Ephrath\x94, Bethlehem"},
               {{"Caf\xE9"}, u"Caf\u00E9", "Caf\xE9"}};
  Tfilled_view f(QSize(100, 50));
  for (const auto& c : cases) f.Add(QRect(0, 0, 10, 10), c.names);
  ASSERT_EQ(f.view.Hot_Spots().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].joined);
    EXPECT_EQ(f.view.Hot_Spots()[i]->toolTip(), QString::fromUtf16(cases[i].hint));
    EXPECT_EQ(f.view.Hot_Spots()[i]->Joined_Text, cases[i].joined);
  }
}

TEST_F(PictureView, ASelectionShowsOnceItSpansMoreThanSevenPixelsAndStaysOnThePicture) {
  Tfilled_view f(QSize(100, 50));
  f.view.show();
  QWidget* layer = f.view.widget();
  QTest::mousePress(layer, Qt::LeftButton, {}, QPoint(10, 10));
  QMouseEvent small(QEvent::MouseMove, QPointF(17, 17), layer->mapToGlobal(QPointF(17, 17)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(layer, &small);
  EXPECT_FALSE(f.view.Has_Selection());
  QMouseEvent large(QEvent::MouseMove, QPointF(150, 90), layer->mapToGlobal(QPointF(150, 90)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(layer, &large);
  EXPECT_TRUE(f.view.Has_Selection());
  EXPECT_EQ(f.view.Selection(), QRect(QPoint(10, 10), QPoint(99, 49)));
  QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(99, 49));
  // The next press takes it away.
  QTest::mousePress(layer, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(f.view.Has_Selection());
  QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(5, 5));
}

class MapsWindow : public pane_test::Compiled_Works {
 protected:
  void SetUp() override {
    Start_Engine();
    const std::string folder = Make_Works(std::string(MAP_FIXTURES_DIR) + "/make_map_work.sh", BUILD_DIR, "maps");
    maps = Install(folder, "HolyLandMaps.KDR");
    photos = Install(folder, "HolyLandPhotos.KDR");
    ASSERT_GE(maps, 0);
    ASSERT_GE(photos, 0);
    // The engine's topic database, as its start-up makes it, with both works registered: the
    // searches for a place find the topics named in a text through it.
    TopicDatabase = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
    ASSERT_NE(TopicDatabase, nullptr);
    TopicDatabase->initialize();
    for (const int32_t work : {maps, photos}) {
      Treference_work handle{uint32_t(app_core::Reference_Work_List().Get_Item(work)->Engine_Index())};
      TopicDatabase->install(&handle);
    }
    Pathmarker().set_topic_database(TopicDatabase);
    QFile places(QString::fromStdString(folder + "/places.txt"));
    ASSERT_TRUE(places.open(QIODevice::ReadOnly));
    QTextStream in(&places);
    while (!in.atEnd()) {
      const QStringList fields = in.readLine().split(' ');
      if (fields.size() == 5) place[fields[0].toStdString()] = QPoint(fields[3].toInt(), fields[4].toInt());
    }
    app_panes::Start_Picture_Windows();
    // The program's default bound on the hits of a search (the preferences' own is none).
    app_core::Preferences().Search_Maximum = 5000;
    QDir().mkpath(MAPS_OUTPUT_DIR);
  }
  void TearDown() override {
    app_panes::Finish_Picture_Windows();
    Pathmarker().set_topic_database(nullptr);
    Stop_Engine();
  }

  // Opens the map (or the photo) through its template's open command in a window of its own; a
  // place given goes with the entry's key (as a Pathmark hit opens it); in_pane: the window pane
  // stands in a pane, as a document window's content does.
  TVLDR_Control* Open(QWidget& window, bool map = true, const std::string& place = "", bool in_pane = false) {
    window.resize(900, 600);
    QWidget* holder = &window;
    if (in_pane) {
      holder = new TVLDR_Control(&window);
      holder->setGeometry(0, 0, 900, 600);
    }
    auto* pane = new TVLDR_Control(holder);
    pane->setGeometry(0, 0, 900, 600);
    window.show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = map ? maps : photos;
    record.Data_Kind = map ? foundation::DK_Map : foundation::DK_Photo;
    record.Key = 0;
    record.Text = place;
    record.Target = pane;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(map ? app_panes::MAPS_TEMPLATE_CATEGORY : app_panes::PHOTO_TEMPLATE_CATEGORY,
                               app_script::Script_Open, pane, cell);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    return pane;
  }
  // The window opened as Open does, with its data and legend pane; legend is null when either is
  // missing, which the caller asserts.
  struct Topened_Legend {
    TVLDR_Control* pane;
    app_panes::TMaps_Window_Data* data;
    TVLDR_Control* legend;
  };
  Topened_Legend Open_Legend(QWidget& window, bool map = true, const std::string& place = "") {
    TVLDR_Control* pane = Open(window, map, place);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    return {pane, data, data ? data->Legend_Pane : nullptr};
  }
  // A pane filling a shown 900x600 window, for an open that asks or searches first.
  static TVLDR_Control* Bare_Pane(QWidget& window) {
    window.resize(900, 600);
    auto* pane = new TVLDR_Control(&window);
    pane->setGeometry(0, 0, 900, 600);
    window.show();
    return pane;
  }
  app_script::TScript_Open_Record Open_Record(bool map, TVLDR_Control* pane) const {
    app_script::TScript_Open_Record record;
    record.Reference_Work = map ? maps : photos;
    record.Data_Kind = map ? foundation::DK_Map : foundation::DK_Photo;
    record.Target = pane;
    return record;
  }
  static void Execute_Open(bool map, TVLDR_Control* pane, app_script::TScript_Open_Record& record) {
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(map ? app_panes::MAPS_TEMPLATE_CATEGORY : app_panes::PHOTO_TEMPLATE_CATEGORY,
                               app_script::Script_Open, pane, cell);
    QApplication::processEvents();
  }
  static void Save(QWidget& window, const char* name) {
    window.grab().save(QString(MAPS_OUTPUT_DIR) + "/" + name + ".png");
  }
  // A move over the picture with the buttons and keys held.
  static void Move(TBMPView& view, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QWidget* layer = view.widget();
    QMouseEvent move(QEvent::MouseMove, at, layer->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(layer, &move);
  }

  int32_t maps = -1, photos = -1;
  std::map<std::string, QPoint> place;
};

TEST_F(MapsWindow, OpensWithThePicturesTheLegendAndTheBar) {
  QWidget window;
  TVLDR_Control* pane = Open(window);
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(pane->Script_Name(), "Maps Template");
  TBMPView& main = *data->Main_View;
  TBMPView& overview = *data->Overview;
  // The large picture in the main view, the small one in the overview, both with their hot
  // spots scaled onto them.
  EXPECT_EQ(main.Picture().size(), QSize(562, 939));
  EXPECT_EQ(overview.Picture().size(), QSize(112, 187));
  EXPECT_EQ(main.Hot_Spots().size(), 9u);
  EXPECT_EQ(overview.Hot_Spots().size(), 9u);
  const QPoint jerusalem = place.at("Jerusalem");
  EXPECT_TRUE(main.Hot_Spots()[3]->Rect().contains(jerusalem));
  EXPECT_TRUE(overview.Hot_Spots()[3]->Rect().contains(jerusalem / 5));
  // The overview's rectangle is the part of the main picture in sight.
  EXPECT_TRUE(overview.Is_Overview());
  EXPECT_FALSE(main.Is_Overview());
  EXPECT_NEAR(overview.RecHeight, main.viewport()->height() * 187.0 / 939.0, 1.0);
  EXPECT_EQ(overview.MapY, 0);
  EXPECT_TRUE(data->Legend_Editor->isVisible());
  const char* legend = data->Legend_Editor->Virtual_Editor().Caret_Paragraph_Text();
  EXPECT_NE(std::string(legend ? legend : "").find("The Holy Land from Galilee to Hebron."), std::string::npos);
  EXPECT_TRUE(data->Synonym_Bar->isVisible());
  Save(window, "map_opened");
}

TEST_F(MapsWindow, HoveringAndClickingJerusalemShowsItsNamesAndTheBarStepsThroughThem) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  const QPoint jerusalem = place.at("Jerusalem");
  main.verticalScrollBar()->setValue(jerusalem.y() - 100);
  QApplication::processEvents();
  QTest::mouseMove(main.widget(), jerusalem);
  // The hint of the smallest spot under the mouse: Jerusalem's, not Judaea's around it.
  EXPECT_EQ(main.widget()->toolTip(), "Jerusalem, Zion, Salem");
  QTest::mouseClick(main.widget(), Qt::LeftButton, {}, jerusalem);
  ASSERT_NE(main.Current_Hot_Spot(), nullptr);
  EXPECT_EQ(main.Topic_String(), "Jerusalem");
  app_panes::TSynonym_Bar& bar = *data->Synonym_Bar;
  EXPECT_EQ(bar.Label()->text(), " Jerusalem, Zion, Salem");
  Save(window, "jerusalem_clicked");
  struct Tstep {
    QToolButton* button;
    int32_t position;
    const char* first_name;
    bool right_enabled;
  } steps[] = {
      {bar.Right_Button(), 12, " Zion", true},
      {bar.Right_Button(), 18, " Salem", false},
      {bar.Right_Button(), 18, " Salem", false},
      {bar.Left_Button(), 12, " Zion", true},
      {bar.Left_Button(), 1, " Jerusalem", true},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.first_name);
    if (s.button->isEnabled()) QTest::mouseClick(s.button, Qt::LeftButton);
    EXPECT_EQ(bar.Scroll_Position(), s.position);
    EXPECT_TRUE(bar.Label()->text().mid(s.position - 1).startsWith(s.first_name));
    EXPECT_EQ(bar.Right_Button()->isEnabled(), s.right_enabled);
    EXPECT_EQ(bar.First_Button()->isEnabled(), s.position > 1);
  }
  // The keys: Alt+Right steps on, Alt+Home goes back to the first name.
  QTest::keyClick(main.widget(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(bar.Scroll_Position(), 12);
  Save(window, "synonym_stepped");
  QTest::keyClick(main.widget(), Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(bar.Scroll_Position(), 1);
  EXPECT_EQ(bar.Label()->x(), 0);
  // A click inside Judaea but outside the towns makes the region current.
  QTest::mouseClick(main.widget(), Qt::LeftButton, {}, jerusalem + QPoint(-40, 60));
  EXPECT_EQ(main.Topic_String(), "Judaea");
  EXPECT_EQ(bar.Label()->text(), " Judaea, Judea");
}

TEST_F(MapsWindow, DraggingTheOverviewRectangleScrollsTheMainView) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  TBMPView& overview = *data->Overview;
  ASSERT_GT(main.verticalScrollBar()->maximum(), 0);
  const QPoint start(overview.MapX + overview.RecWidth / 2, overview.MapY + overview.RecHeight / 2);
  QTest::mousePress(overview.widget(), Qt::LeftButton, {}, start);
  for (int32_t step = 1; step <= 4; ++step) Move(overview, start + QPoint(0, 10 * step), Qt::LeftButton, {});
  QTest::mouseRelease(overview.widget(), Qt::LeftButton, {}, start + QPoint(0, 40));
  QApplication::processEvents();
  EXPECT_EQ(overview.MapY, 40);
  // 40 overview pixels are 40 × 939 / 187 main pixels.
  EXPECT_EQ(main.verticalScrollBar()->value(), qRound(939.0 * 40 / 187));
  Save(window, "overview_dragged");
  // Scrolling the main view with the keys moves the rectangle back.
  main.setFocus();
  for (int32_t i = 0; i < 5; ++i) QTest::keyClick(&main, Qt::Key_Up);
  EXPECT_EQ(main.verticalScrollBar()->value(), qRound(939.0 * 40 / 187) - 40);
  EXPECT_EQ(overview.MapY, qRound(187.0 * main.verticalScrollBar()->value() / 939));
}

TEST_F(MapsWindow, ShiftDragFromJerusalemToBethlehemMeasuresTheDistance) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  const QPoint jerusalem = place.at("Jerusalem"), bethlehem = place.at("Bethlehem");
  main.verticalScrollBar()->setValue(jerusalem.y() - 100);
  QApplication::processEvents();
  app_core::TPreferences& preferences = app_core::Preferences();
  struct Tcase {
    bool us, metric;
    const char* hint;
    const char* picture;
  } cases[] = {
      {true, false, "5 miles", "distance_miles"},
      {false, true, "8 Km", "distance_metric"},
      {true, true, "5 miles\n8 Km", "distance_both"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.hint);
    preferences.Maps_US_Units = c.us;
    preferences.Maps_Metric_Units = c.metric;
    QTest::mousePress(main.widget(), Qt::LeftButton, Qt::ShiftModifier, jerusalem);
    Move(main, (jerusalem + bethlehem) / 2, Qt::LeftButton, Qt::ShiftModifier);
    Move(main, bethlehem, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_NE(main.Distance_Hint(), nullptr);
    EXPECT_TRUE(main.Distance_Hint()->isVisible());
    EXPECT_EQ(main.Distance_Hint()->text(), c.hint);
    // No selection is drawn while measuring.
    EXPECT_FALSE(main.Has_Selection());
    Save(window, c.picture);
    // The hint is a window of its own.
    Save(*main.Distance_Hint(), (std::string(c.picture) + "_hint").c_str());
    QTest::mouseRelease(main.widget(), Qt::LeftButton, Qt::ShiftModifier, bethlehem);
  }
  // Without Shift the drag selects instead, and the hint goes.
  QTest::mousePress(main.widget(), Qt::LeftButton, {}, jerusalem);
  Move(main, bethlehem + QPoint(20, 0), Qt::LeftButton, {});
  EXPECT_EQ(main.Distance_Hint(), nullptr);
  EXPECT_TRUE(main.Has_Selection());
  QTest::mouseRelease(main.widget(), Qt::LeftButton, {}, bethlehem + QPoint(20, 0));
  preferences.Maps_US_Units = true;
  preferences.Maps_Metric_Units = false;
}

TEST_F(MapsWindow, CtrlCCopiesThePictureOrTheSelectionAsPng) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  app_core::Preferences().Clipboard_Message = false;
  struct Tcase {
    const char* what;
    QRect selection;  // empty: none
    QSize copied;
  } cases[] = {
      {"the whole picture", QRect(), QSize(562, 939)},
      {"a dragged region", QRect(QPoint(20, 30), QPoint(120, 90)), QSize(101, 61)},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.selection.isNull()) {
      QTest::mousePress(main.widget(), Qt::LeftButton, {}, c.selection.topLeft());
      Move(main, c.selection.bottomRight(), Qt::LeftButton, {});
      QTest::mouseRelease(main.widget(), Qt::LeftButton, {}, c.selection.bottomRight());
    }
    main.setFocus();
    QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(QApplication::clipboard()->image().size(), c.copied);
    const QByteArray png = copied->data(app_core::PROGRAM_BITMAP_CLIPBOARD_FORMAT);
    ASSERT_GT(png.size(), 8);
    EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.size(), c.copied);
    image.save(QString(MAPS_OUTPUT_DIR) + "/copied_" + QString::number(c.copied.width()) + ".png");
  }
}

}  // namespace

namespace {

TEST_F(MapsWindow, APhotoShowsItsLabelledRegionsAndAShiftDragSelectsInsteadOfMeasuring) {
  QWidget window;
  TVLDR_Control* pane = Open(window, false);
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(pane->Script_Name(), "Photo Template");
  TBMPView& main = *data->Main_View;
  EXPECT_EQ(main.Picture().size(), QSize(480, 320));
  EXPECT_EQ(data->Overview->Picture().size(), QSize(120, 80));
  ASSERT_EQ(main.Hot_Spots().size(), 3u);
  const char* legend = data->Legend_Editor->Virtual_Editor().Caret_Paragraph_Text();
  EXPECT_NE(std::string(legend ? legend : "").find("Mount of Olives"), std::string::npos);
  // The gate inside the Temple Mount's region: the smaller spot.
  QTest::mouseClick(main.widget(), Qt::LeftButton, {}, QPoint(345, 210));
  EXPECT_EQ(main.Topic_String(), "Golden Gate");
  EXPECT_EQ(data->Synonym_Bar->Label()->text(), " Golden Gate, Eastern Gate");
  // A photo has no scale: Shift and a drag make a selection, and no hint comes.
  QTest::mousePress(main.widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 100));
  Move(main, QPoint(200, 180), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(main.Distance_Hint(), nullptr);
  EXPECT_TRUE(main.Has_Selection());
  Save(window, "photo_selection");
  QTest::mouseRelease(main.widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 180));
}

}  // namespace

namespace {

// The first image's size in a PDF as the page shows it, in points, and the page's size in points.
struct Tprinted_image {
  double width = 0, height = 0, page_width = 0, page_height = 0;
};
Tprinted_image Printed_Image(const std::string& file) {
  Tprinted_image printed;
  // pdfimages -list: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
  const platform::ProgramRun list = platform::run_program({"/usr/bin/pdfimages", "-list", file});
  std::istringstream lines(list.out);
  std::string line;
  for (int32_t row = 0; std::getline(lines, line); ++row) {
    if (row < 2) continue;
    std::istringstream fields(line);
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
    if (f.size() < 14) continue;
    printed.width = std::stod(f[3]) / std::stod(f[12]) * 72;
    printed.height = std::stod(f[4]) / std::stod(f[13]) * 72;
    break;
  }
  const platform::ProgramRun info = platform::run_program({"/usr/bin/pdfinfo", file});
  const size_t at = info.out.find("Page size:");
  if (at != std::string::npos) {
    std::istringstream size(info.out.substr(at + 10));
    std::string by;
    size >> printed.page_width >> by >> printed.page_height;
  }
  return printed;
}

std::string Pdf_Text(const std::string& file) {
  return platform::run_program({"/usr/bin/pdftotext", file, "-"}).out;
}

int32_t Pdf_Pages(const std::string& file) {
  const std::string out = platform::run_program({"/usr/bin/pdfinfo", file}).out;
  const size_t at = out.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(out.substr(at + 6));
}

TEST_F(MapsWindow, PrintingPutsThePictureOrTheSelectionWhollyOnOnePage) {
  QWidget window;
  TVLDR_Control* pane = Open(window);
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  // The window's caption is the map's name, which heads the printout.
  EXPECT_EQ(pane->Caption_Title(), "Holy Land");
  QPrinter& printer = display::Default_Printer();
  struct Tcase {
    const char* file;
    QRect selection;  // empty: none
    const char* caption;
    double aspect;  // height / width of what is printed
    bool full_width;  // nine tenths of the page's width; else as high as the page leaves room for
  } cases[] = {
      // The whole map is taller than a page at nine tenths of its width: it is made to fit.
      {"printed_map.pdf", QRect(), "Holy Land", 939.0 / 562.0, false},
      {"printed_region.pdf", QRect(QPoint(20, 30), QPoint(220, 130)), "Holy Land - Selected Region", 101.0 / 201.0,
       true},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = std::string(MAPS_OUTPUT_DIR) + "/" + c.file;
    std::filesystem::remove(file);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    if (!c.selection.isNull()) {
      QTest::mousePress(main.widget(), Qt::LeftButton, {}, c.selection.topLeft());
      Move(main, c.selection.bottomRight(), Qt::LeftButton, {});
      QTest::mouseRelease(main.widget(), Qt::LeftButton, {}, c.selection.bottomRight());
      ASSERT_TRUE(main.Has_Selection());
    }
    // The print command of the File menu, as it reaches the current pane.
    pane->Send_Command(77);
    ASSERT_EQ(Pdf_Pages(file), 1);
    const std::string text = Pdf_Text(file);
    EXPECT_NE(text.find(c.caption), std::string::npos) << text;
    const Tprinted_image printed = Printed_Image(file);
    ASSERT_GT(printed.page_width, 0);
    // Within the printer's margins, below the caption and the work's notice (five lines of 12
    // points at least) the picture keeps its shape and ends above the page's bottom margin.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
    const double page_width = printed.page_width - margins.left() - margins.right();
    const double page_height = printed.page_height - margins.top() - margins.bottom();
    EXPECT_NEAR(printed.height / printed.width, c.aspect, 0.02);
    EXPECT_LE(5 * 12 + printed.height, page_height);
    EXPECT_LE(printed.width, page_width * 0.9 + 2.0);
    if (c.full_width)
      EXPECT_NEAR(printed.width, page_width * 0.9, 2.0);
    else
      EXPECT_GT(printed.height, page_height * 0.8);
  }
  printer.setOutputFileName(QString());
}

TEST_F(MapsWindow, CtrlFShowsTheMapFullScreenWhereTheLeftButtonDrawsRoutes) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  struct Tseen {
    bool shown = false, full_screen = false, help = false;
    size_t lines_drawn = 0, lines_after_right_click = 9;
    bool route_painted = false;
  } seen;
  // The viewer is modal: what it shows is looked at, and it is closed with a key, from inside.
  QTimer::singleShot(0, [&] {
    auto* viewer = dynamic_cast<app_panes::TFull_Screen_Viewer*>(QApplication::activeModalWidget());
    if (!viewer) return;
    if (!QTest::qWaitForWindowExposed(viewer)) return;
    seen.shown = viewer->isVisible();
    seen.full_screen = viewer->geometry() == QGuiApplication::primaryScreen()->geometry();
    seen.help = viewer->Help_Label()->isVisible() &&
                viewer->Help_Label()->text().startsWith("Hold down the left mouse button to draw lines");
    QWidget* box = viewer->Paint_Box();
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 100));
    for (int32_t step = 1; step <= 5; ++step) {
      QMouseEvent move(QEvent::MouseMove, QPointF(100 + 20 * step, 100), box->mapToGlobal(QPointF(100 + 20 * step, 100)),
                       Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(box, &move);
    }
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 100));
    seen.lines_drawn = viewer->Lines().size();
    const QImage shown = box->grab().toImage();
    seen.route_painted = shown.pixelColor(150, 99) == QColor(0x80, 0x00, 0x00);
    viewer->grab().save(QString(MAPS_OUTPUT_DIR) + "/full_screen_route.png");
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(300, 300));
    seen.lines_after_right_click = viewer->Lines().size();
    QTest::keyClick(viewer, Qt::Key_Space);
  });
  main.setFocus();
  QTest::keyClick(&main, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.full_screen);
  EXPECT_TRUE(seen.help);
  EXPECT_EQ(seen.lines_drawn, 1u);
  EXPECT_TRUE(seen.route_painted);
  EXPECT_EQ(seen.lines_after_right_click, 0u);
  // The key closed it: the map window is back.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Records the Concordance window template's open command.
class Trecorded_concordance final : public app_script::TScript_Executor {
 public:
  void Execute(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& data) override {
    if (number != app_script::Script_Open || !data) return;
    texts.push_back(reinterpret_cast<app_script::TScript_Open_Record*>(data)->Text);
  }
  std::vector<std::string> texts;
};

TEST_F(MapsWindow, CtrlSSearchesTheConcordanceForEveryNameOfThePlace) {
  Trecorded_concordance concordance;
  app_script::TScript_Executor* before = app_script::Set_Script_Executor(-48, &concordance);
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window, true, "Jerusalem", true));
  ASSERT_NE(data, nullptr);
  // The text besides the entry's key is the place shown.
  EXPECT_EQ(data->Main_View->Topic_String(), "Jerusalem");
  data->Main_View->setFocus();
  QTest::keyClick(data->Main_View, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(concordance.texts.size(), 1u);
  EXPECT_EQ(concordance.texts[0], " Jerusalem | Zion | Salem");
  app_script::Set_Script_Executor(-48, before);
}

TEST_F(MapsWindow, APathmarkHitOnAPlaceOpensTheMapThereAndThePaneAnswersWithThePlace) {
  struct Tcase {
    const char* place;
    const char* names;
  } cases[] = {{"Bethlehem", " Bethlehem, Ephrath"}, {"Ephrath", " Bethlehem, Ephrath"}, {"Capernaum", " Capernaum"}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.place);
    QWidget window;
    // What a Pathmark hit opens: the map by its key, the place as the text.
    TVLDR_Control* pane = Open(window, true, c.place);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    TBMPView& main = *data->Main_View;
    ASSERT_NE(main.Current_Hot_Spot(), nullptr);
    EXPECT_EQ(data->Synonym_Bar->Label()->text().toStdString(), c.names);
    // The place is in sight.
    const QRect spot = main.Current_Hot_Spot()->Rect();
    const QRect seen(main.horizontalScrollBar()->value(), main.verticalScrollBar()->value(), main.viewport()->width(),
                     main.viewport()->height());
    EXPECT_TRUE(seen.contains(spot)) << spot.y() << " " << seen.y();
    Save(window, (std::string("pathmark_") + c.place).c_str());
    // Asked for its reference, the pane names the map's legend and the place's topic.
    app_script::TPathmark_Reference_Info info;
    pane->Send_Query_Pathmark_Reference_Info(info);
    EXPECT_EQ(info.Work, maps);
    EXPECT_EQ(info.Kind, foundation::DK_Map_Legend);
    EXPECT_EQ(info.Key, 0u);
    EXPECT_EQ(info.Hits, std::vector<int32_t>{main.Topic()});
  }
}

TEST_F(PictureView, ADoubleClickOnATopicAsksForItsArticleAndIsNoClick) {
  Tfilled_view f(QSize(100, 50));
  f.Add(QRect(10, 10, 30, 20), {"Temple"});
  f.view.Refresh();
  app_panes::THot_Spot& spot = *f.view.Hot_Spots()[0];
  spot.Topic = 42;
  spot.Is_Location = false;
  std::vector<display::TClicked_Reference> asked;
  int32_t clicks = 0;
  f.view.On_Open_Reference = [&](const display::TClicked_Reference& r) { asked.push_back(r); };
  f.view.On_Left_Click = [&] { ++clicks; };
  f.view.show();
  QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(clicks, 1);
  QTest::mouseDClick(f.view.widget(), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Work, -2);
  EXPECT_EQ(asked[0].Kind, foundation::DK_Encyclopedia);
  EXPECT_EQ(asked[0].Key, 42);
  // The release after the double click is no click.
  EXPECT_EQ(clicks, 1);
  // Outside the spot a double click asks for nothing.
  QTest::mouseDClick(f.view.widget(), Qt::LeftButton, {}, QPoint(80, 40));
  EXPECT_EQ(asked.size(), 1u);
}

// The renderer marks a place (a name led by "^") as one whose double click searches for it; any
// other hot spot stands for a topic, whose article a double click asks for.
TEST_F(PictureView, ADoubleClickAsksForTheArticleOfEveryHotSpotTheRendererDidNotMarkAPlace) {
  struct Tcase {
    const char* name;
    bool marked;  // as the renderer passes it: the name starts with "^"
    bool article;
  } cases[] = {{"Temple", false, true}, {"^Bethel", true, false}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    Tfilled_view f(QSize(100, 50));
    f.view.Add_Hot_Spot(tagRECT{10, 10, 40, 30}, 42, c.marked, {c.name});
    f.view.Refresh();
    std::vector<display::TClicked_Reference> asked;
    f.view.On_Open_Reference = [&](const display::TClicked_Reference& r) { asked.push_back(r); };
    f.view.show();
    QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseDClick(f.view.widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(f.view.Hot_Spots()[0]->Is_Location, c.marked);
    ASSERT_EQ(asked.size(), c.article ? 1u : 0u);
    if (c.article) {
      EXPECT_EQ(asked[0].Kind, foundation::DK_Encyclopedia);
      EXPECT_EQ(asked[0].Key, 42);
    }
  }
}

TEST_F(MapsWindow, ALocationSearchLooksForThePlaceOnTheEntryShown) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  main.Set_Topic_String("Zion");
  EXPECT_EQ(main.Location_Query(), std::string("\x02") + "LOCATION(Holy Land;Jerusalem)");
}

}  // namespace

namespace {

// The location list as the program registers it, and the hits of the search that follows it kept;
// the program's services while it lives.
class Trecorded_picture_hits final : public app_panes::TPicture_Window_Services {
 public:
  Trecorded_picture_hits() : before_(app_panes::Set_Picture_Window_Services(this)) {}
  ~Trecorded_picture_hits() override { app_panes::Set_Picture_Window_Services(before_); }
  Trecorded_picture_hits(const Trecorded_picture_hits&) = delete;
  Trecorded_picture_hits& operator=(const Trecorded_picture_hits&) = delete;
  bool Choose_Location(uint8_t kind, int32_t work, const std::string& preselected, std::string& place,
                       bool& all_works) override {
    return app_dialogs::Choose_Picture_Location(kind, work, preselected, place, all_works);
  }
  bool Choose_Picture(uint8_t kind, int32_t& work, bool work_fixed, std::string& entry, std::string& place,
                      bool& all_works) override {
    return app_dialogs::Choose_Picture_Entry(kind, work, work_fixed, entry, place, all_works);
  }
  bool Choose_Entry(uint8_t kind, int32_t work, std::string& entry) override {
    asked_kinds.push_back(kind);
    return app_dialogs::Choose_Legend_Entry(kind, work, entry);
  }
  void Show_Picture_Hits(TVLDR_Control*, app_core::TSearch_Hit_List* hits, int32_t work, const std::string& text,
                         const std::string& caption) override {
    shown.push_back(caption + " | " + text + " | " + std::to_string(work) + " | " + std::to_string(hits->Count()));
    delete hits;
  }
  std::vector<std::string> shown;
  std::vector<uint8_t> asked_kinds;

 private:
  app_panes::TPicture_Window_Services* before_;
};

TEST_F(MapsWindow, CtrlLListsThePlacesAndTheChosenOneBecomesCurrent) {
  Trecorded_picture_hits services;
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  main.Set_Topic_String("Jerusalem");
  struct Tseen {
    std::string caption, preselected;
    std::vector<std::string> places;
    bool where_hidden = false;
  } seen;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<app_dialogs::TPhoto_Location_Dlg*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen.caption = dialog->windowTitle().toStdString();
    seen.preselected = dialog->Selected_Place();
    seen.places = dialog->Places();
    seen.where_hidden = !dialog->Where_To_Search()->isVisible();
    dialog->grab().save(QString(MAPS_OUTPUT_DIR) + "/location_list.png");
    // Typed letters find the place; Return in the edit takes it.
    QLineEdit* edit = dialog->Selection_List()->Select_Edit_Box;
    edit->selectAll();
    QTest::keyClicks(edit, "Beth");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  main.setFocus();
  QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(seen.caption, "Location list");
  EXPECT_EQ(seen.preselected, "Jerusalem");
  EXPECT_TRUE(seen.where_hidden);
  // The map's places in the work's order; none begins with "^".
  EXPECT_NE(std::find(seen.places.begin(), seen.places.end(), "Bethlehem"), seen.places.end());
  for (const std::string& p : seen.places) EXPECT_NE(p[0], '^') << p;
  EXPECT_EQ(main.Topic_String(), "Bethlehem");
  EXPECT_EQ(data->Synonym_Bar->Label()->text(), " Bethlehem, Ephrath");
  // Escape changes nothing.
  QTimer::singleShot(0, [] {
    if (auto* dialog = dynamic_cast<app_dialogs::TPhoto_Location_Dlg*>(QApplication::activeModalWidget()))
      QTest::keyClick(dialog->Selection_List()->Select_Edit_Box, Qt::Key_Escape);
  });
  QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(main.Topic_String(), "Bethlehem");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Opened without an entry or a place, the window asks with the chooser of its kind: a name of the
// image sheet is the entry shown; a place of the location sheet's list is shown current; Escape
// opens nothing.
TEST_F(MapsWindow, OpenedWithoutAnEntryOrAPlaceItAsksWithTheChooser) {
  enum Tanswer { image, location, escape };
  struct Tcase {
    bool map;
    Tanswer answer;
    const char *caption, *sheet, *entry, *place, *names;
  } cases[] = {
      {true, image, "Maps", "Map", "Holy Land", "", ""},
      {true, location, "Maps", "Map", "Holy Land", "Bethlehem", " Bethlehem, Ephrath"},
      {false, image, "Photos", "Photo", "Temple Mount", "", ""},
      {true, escape, "Maps", "Map", nullptr, "", ""},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + " " + std::to_string(c.answer));
    Trecorded_picture_hits services;
    QWidget window;
    TVLDR_Control* pane = Bare_Pane(window);
    app_script::TScript_Open_Record record = Open_Record(c.map, pane);
    struct Tseen {
      std::string caption, sheet;
      bool works_offered = true, list_embedded = false;
    } seen;
    QTimer::singleShot(0, [&] {
      auto* chooser = dynamic_cast<app_shell::TMap_Dialog*>(QApplication::activeModalWidget());
      if (!chooser) return;
      seen.caption = chooser->windowTitle().toStdString();
      seen.sheet = chooser->Page_Control->tabText(0).toStdString();
      seen.works_offered = chooser->RW_Panel->isVisible();
      chooser->grab().save(QString(MAPS_OUTPUT_DIR) + "/chooser.png");
      if (c.answer == escape) {
        QTest::keyClick(chooser->Image_List, Qt::Key_Escape);
      } else if (c.answer == image) {
        // A double click on the first name takes it.
        const QPoint at = chooser->Image_List->visualItemRect(chooser->Image_List->item(0)).center();
        QTest::mouseClick(chooser->Image_List->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(chooser->Image_List->viewport(), Qt::LeftButton, {}, at);
      } else {
        QTabBar* bar = chooser->Page_Control->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        auto* list = chooser->Location_Sheet->findChild<app_dialogs::TPhoto_Location_Dlg*>();
        if (!list || !list->isVisible()) return chooser->reject();
        seen.list_embedded = true;
        chooser->grab().save(QString(MAPS_OUTPUT_DIR) + "/chooser_locations.png");
        QLineEdit* edit = list->Selection_List()->Select_Edit_Box;
        edit->selectAll();
        QTest::keyClicks(edit, "Beth");
        QTest::keyClick(edit, Qt::Key_Return);
      }
    });
    Execute_Open(c.map, pane, record);
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.sheet, c.sheet);
    // The record named the work: the chooser offers no other.
    EXPECT_FALSE(seen.works_offered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    if (!c.entry) {
      EXPECT_EQ(data, nullptr);
      continue;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(pane->Reference_Text, c.entry);
    if (*c.place) {
      EXPECT_TRUE(seen.list_embedded);
      EXPECT_EQ(data->Main_View->Topic_String(), c.place);
      EXPECT_EQ(data->Synonym_Bar->Label()->text().toStdString(), c.names);
    }
  }
}

// Without the program's services the location list cannot be asked for.
TEST_F(MapsWindow, TheLocationListNeedsItsServices) {
  app_panes::TPicture_Window_Services* before = app_panes::Set_Picture_Window_Services(nullptr);
  QWidget window;
  TVLDR_Control* pane = Open(window);
  EXPECT_THROW(app_panes::Choose_Location(pane), std::logic_error);
  app_panes::Set_Picture_Window_Services(before);
}

}  // namespace

namespace {

TEST_F(MapsWindow, ARightClickOffersTheLocationCommandsAndTheyRun) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  main.Set_Topic_String("Jerusalem");
  const int32_t at = main.Current_Index();
  QStringList offered;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions()) offered << action->text();
    menu->grab().save(QString(MAPS_OUTPUT_DIR) + "/context_menu.png");
    // The second item, Next Location, by the keys.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QTest::mouseClick(main.widget(), Qt::RightButton, {}, QPoint(30, 30));
  EXPECT_EQ(offered, QStringList({"&Previous Location", "&Next Location", "Copy &Map to clipboard", "Choose &Location",
                                  "&Center location on the map", "&Display image at maximum size"}));
  EXPECT_EQ(main.Current_Index(), at + 1);
}

}  // namespace

namespace {

// The legend pane's key selector as the main window's toolbar gives it to the legend's template:
// a selection box whose dialog lists the work's maps.
class MapsWindowSelectors : public MapsWindow {
 protected:
  void SetUp() override {
    MapsWindow::SetUp();
    legend_class = app_panes::Template_Class("Maps As Photos Legend");
    ASSERT_NE(legend_class, nullptr);
    legend_class->Key_Box = &box;
    box.show();
  }
  void TearDown() override {
    if (legend_class) legend_class->Key_Box = nullptr;
    MapsWindow::TearDown();
  }
  // A click in the legend makes its pane the one worked in (the main window enters the focused
  // control at idle); then the box's button opens its dialog, where the letters typed and Return
  // choose a map.
  void Choose_Map(app_panes::TMaps_Window_Data& data, const char* typed) {
    QTest::mouseClick(data.Legend_Editor, Qt::LeftButton, {}, QPoint(20, 20));
    app_script::Enter_Control(QApplication::focusWidget());
    Choose_In_Box_Dialog(box, typed);
  }

  app_shell::TVLDR_Selection_Box box{nullptr};
  app_script::TScript_Class* legend_class = nullptr;
};

// A window each: the legend pane's key selector lists the work's maps and the window shows the one
// chosen, its pictures, legend and places.
TEST_F(MapsWindowSelectors, TheLegendIsAPaneWhoseKeySelectorChoosesTheMap) {
  struct Tcase {
    const char *typed, *map;
    int32_t key;
    size_t spots;
    const char *legend_text, *names;
  } cases[] = {
      {"Sin", "Sinai", 1, 2, "The wilderness of Sinai", " Mount Sinai, Horeb"},
      {"Hol", "Holy Land", 0, 9, "The Holy Land from Galilee to Hebron.", " Judaea, Judea"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.map);
    QWidget window;
    auto [pane, data, legend] = Open_Legend(window);
    ASSERT_NE(legend, nullptr);
    TBMPView& main = *data->Main_View;
    Choose_Map(*data, c.typed);
    EXPECT_TRUE(legend->Flags & app_script::PANE_FOCUSED);
    EXPECT_EQ(box.Box_Text(), c.map);
    EXPECT_EQ(box.Get_Item_Index(), c.key);
    EXPECT_EQ(pane->Reference_Text, c.map);
    EXPECT_EQ(pane->Caption_Title(), c.map);
    EXPECT_EQ(main.BMP_Key(), c.key);
    EXPECT_EQ(data->Overview->BMP_Key(), c.key);
    EXPECT_EQ(main.Hot_Spots().size(), c.spots);
    const char* text = data->Legend_Editor->Virtual_Editor().Caret_Paragraph_Text();
    EXPECT_NE(std::string(text ? text : "").find(c.legend_text), std::string::npos);
    EXPECT_EQ(data->Synonym_Bar->Label()->text().toStdString(), c.names);
    Save(window, (std::string("legend_chose_") + c.typed).c_str());
  }
}

// One window, one choice after another: each map chosen in the legend's key selector is shown,
// the one before it no longer.
TEST_F(MapsWindowSelectors, TheLegendsKeySelectorChoosesOneMapAfterAnother) {
  QWidget window;
  auto [pane, data, legend] = Open_Legend(window);
  ASSERT_NE(legend, nullptr);
  struct Tcase {
    const char *typed, *map;
    int32_t key;
  } steps[] = {{"Sin", "Sinai", 1}, {"Hol", "Holy Land", 0}, {"Sin", "Sinai", 1}};
  for (const Tcase& c : steps) {
    SCOPED_TRACE(c.map);
    Choose_Map(*data, c.typed);
    EXPECT_TRUE(legend->Flags & app_script::PANE_FOCUSED);
    EXPECT_EQ(box.Box_Text(), c.map);
    EXPECT_EQ(pane->Reference_Text, c.map);
    EXPECT_EQ(legend->Reference_Text, c.map);
    EXPECT_EQ(data->Main_View->BMP_Key(), c.key);
    EXPECT_EQ(data->Overview->BMP_Key(), c.key);
  }
}

// A click on another place makes it the window's place: the key text Pathmark takes and the topic
// the window and its legend answer Pathmark's query with.
TEST_F(MapsWindow, TheWindowsPlaceFollowsThePlaceClicked) {
  QWidget window;
  TVLDR_Control* pane = Open(window, true, "Bethlehem");
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  EXPECT_EQ(pane->Sub_Reference_Text, "Bethlehem");
  const QPoint jerusalem = place.at("Jerusalem");
  main.verticalScrollBar()->setValue(jerusalem.y() - 100);
  QApplication::processEvents();
  QTest::mouseClick(main.widget(), Qt::LeftButton, {}, jerusalem);
  EXPECT_EQ(main.Topic_String(), "Jerusalem");
  EXPECT_EQ(pane->Sub_Reference_Text, "Jerusalem");
  for (TVLDR_Control* asked : {pane, data->Legend_Pane.data()}) {
    app_script::TPathmark_Reference_Info info;
    asked->Send_Query_Pathmark_Reference_Info(info);
    EXPECT_EQ(info.Work, maps) << asked->Script_Name();
    EXPECT_EQ(info.Kind, foundation::DK_Map_Legend) << asked->Script_Name();
    EXPECT_EQ(info.Hits, std::vector<int32_t>{main.Topic()}) << asked->Script_Name();
  }
  // Stepping with the keys is no click: the window keeps its place.
  main.setFocus();
  QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
  EXPECT_NE(main.Topic_String(), "Jerusalem");
  EXPECT_EQ(pane->Sub_Reference_Text, "Jerusalem");
}

// A window asked for a place alone (a text that names no entry, or a key below -1 for a topic of
// the work's list): a photos window opens only when a photo shows the place, and both kinds offer
// the pictures that show it, the place current on the first entry.
TEST_F(MapsWindow, OpenedWithOnlyAPlaceTheWindowOffersThePicturesThatShowIt) {
  struct Tcase {
    bool map;
    const char* text;
    const char* topic;  // the key is ~(the topic's place in the work's topic list) when given
    const char* entry;  // nullptr: nothing opens
    const char* current;
    const char* shown;
  } cases[] = {
      {false, "Golden Gate", nullptr, "Temple Mount", "Golden Gate", "Images with Golden Gate | Golden Gate | 2"},
      {false, "Eastern Gate", nullptr, "Temple Mount", "Golden Gate", "Images with Eastern Gate | Eastern Gate | 2"},
      {false, "", "Dome", "Temple Mount", "Dome", "Images with Dome | Dome | 1"},
      {false, "Mount Sinai", nullptr, nullptr, "", ""},
      {true, "Mount Sinai", nullptr, "Holy Land", "Judaea", "Images with Mount Sinai | Mount Sinai | 1"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text + std::string(c.topic ? c.topic : ""));
    Trecorded_picture_hits services;
    QWidget window;
    TVLDR_Control* pane = Bare_Pane(window);
    app_script::TScript_Open_Record record = Open_Record(c.map, pane);
    record.Text = c.text;
    if (c.topic) {
      std::unique_ptr<app_core::TTopic_List> topics(
          app_core::Reference_Work_List().Get_Item(record.Reference_Work)->Topic_List(0));
      ASSERT_GE(topics->Index_Of(c.topic), 0);
      record.Key = ~topics->Index_Of(c.topic);
    }
    Execute_Open(c.map, pane, record);
    // No chooser was asked.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    if (!c.entry) {
      EXPECT_EQ(data, nullptr);
      EXPECT_TRUE(services.shown.empty());
      continue;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(pane->Reference_Text, c.entry);
    EXPECT_EQ(data->Main_View->Topic_String(), c.current);
    const std::string work = std::to_string(c.map ? maps : photos);
    const std::string shown(c.shown);
    const size_t last = shown.rfind(" | ");
    EXPECT_EQ(services.shown, std::vector<std::string>{shown.substr(0, last) + " | " + work + shown.substr(last)});
  }
}

// The entry shown sets the window's commands: the place steps with places to step through, the
// print command for maps only (photos are not printed).
TEST_F(MapsWindow, ThePlaceStepsNeedPlacesAndOnlyMapsPrint) {
  for (const bool map : {true, false}) {
    SCOPED_TRACE(map ? "map" : "photo");
    QWidget window;
    TVLDR_Control* pane = Open(window, map);
    ASSERT_NE(app_panes::Maps_Window_Data(pane), nullptr);
    const auto enabled = [pane](int32_t number) {
      return pane->Is_Command_Enabled(app_core::TTools_List::Slot_Of(app_panes::PHOTO_TEMPLATE_BASE_CODE + number));
    };
    EXPECT_TRUE(enabled(app_panes::PICTURE_NEXT_LOCATION));
    EXPECT_TRUE(enabled(app_panes::PICTURE_PREVIOUS_LOCATION));
    EXPECT_EQ(enabled(app_panes::PICTURE_PRINT), map);
  }
}

// Each window's legend is a pane of its window's legend template, captioned "Information", over
// the legend editor, and its key table is the work's entries of the window's kind.
TEST_F(MapsWindow, TheLegendIsAPaneOfTheWindowsLegendTemplate) {
  struct Tcase {
    bool map;
    const char* script;
    uint8_t kind;
    std::vector<std::string> keys;
  } cases[] = {
      {true, "Maps As Photos Legend", foundation::DK_Map_Legend, {"Holy Land", "Sinai"}},
      {false, "Photo Legend", foundation::DK_Photo_Legend, {"Temple Mount", "Gate Detail"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.script);
    QWidget window;
    auto [pane, data, legend] = Open_Legend(window, c.map);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->Script_Name(), c.script);
    EXPECT_EQ(legend->Data_Kind, c.kind);
    EXPECT_EQ(legend->Caption_Title(), "Information");
    EXPECT_EQ(legend->Content(), data->Legend_Editor.data());
    EXPECT_EQ(legend->Parent_Pane(), pane);
    EXPECT_EQ(legend->Work_Index(), c.map ? maps : photos);
    EXPECT_EQ(legend->Key_Table, c.keys);
    EXPECT_EQ(legend->Reference_Text, c.keys[0]);
    EXPECT_TRUE(legend->isVisible());
  }
}

// Esc in the legend asks for another map (photo) of the work, on the chooser's image sheet alone;
// the one double-clicked is shown, Esc in the chooser keeps the one shown.
TEST_F(MapsWindow, EscInTheLegendChoosesAnotherMapOrPhoto) {
  struct Tcase {
    bool map;
    int32_t row;  // -1: the chooser is left with Esc
    const char *caption, *sheet, *entry;
    uint8_t kind;
    int32_t key;
  } cases[] = {
      {true, 1, "Maps", "Map", "Sinai", foundation::DK_Map_Legend, 1},
      {false, 1, "Photos", "Photo", "Gate Detail", foundation::DK_Photo_Legend, 1},
      {true, -1, "Maps", "Map", "Holy Land", foundation::DK_Map_Legend, 0},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.entry);
    Trecorded_picture_hits services;
    QWidget window;
    TVLDR_Control* pane = Open(window, c.map);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    QTest::mouseClick(data->Legend_Editor, Qt::LeftButton, {}, QPoint(20, 20));
    struct Tseen {
      std::string caption, sheet;
      bool works_offered = true, locations_enabled = true;
    } seen;
    QTimer::singleShot(0, [&] {
      auto* chooser = dynamic_cast<app_shell::TMap_Dialog*>(QApplication::activeModalWidget());
      if (!chooser) return;
      seen.caption = chooser->windowTitle().toStdString();
      seen.sheet = chooser->Page_Control->tabText(0).toStdString();
      seen.works_offered = chooser->RW_Panel->isVisible();
      seen.locations_enabled = chooser->Page_Control->isTabEnabled(1);
      if (c.row < 0) {
        QTest::keyClick(chooser->Image_List, Qt::Key_Escape);
        return;
      }
      const QPoint at = chooser->Image_List->visualItemRect(chooser->Image_List->item(c.row)).center();
      QTest::mouseClick(chooser->Image_List->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(chooser->Image_List->viewport(), Qt::LeftButton, {}, at);
    });
    // The key goes where the reader's keys go: to the legend's editor, which the click focused.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && data->Legend_Editor->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(services.asked_kinds, std::vector<uint8_t>{c.kind});
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.sheet, c.sheet);
    EXPECT_FALSE(seen.works_offered);
    EXPECT_FALSE(seen.locations_enabled);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(pane->Reference_Text, c.entry);
    EXPECT_EQ(data->Legend_Pane->Reference_Text, c.entry);
    EXPECT_EQ(data->Main_View->BMP_Key(), c.key);
    EXPECT_EQ(data->Overview->BMP_Key(), c.key);
  }
}

// The right column takes a quarter of the window (halves rounded to the even neighbour) and four
// pixels besides the bar; hidden, it leaves the main picture the whole width and the legend out of
// reach, through resizing, until it is shown again.
TEST_F(MapsWindow, TheLegendColumnTakesAQuarterAndHidesWholly) {
  struct Tcase {
    int32_t width, left;
  } cases[] = {{900, 666}, {802, 593}, {806, 595}};
  QWidget window;
  TVLDR_Control* pane = Open(window);
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  QSplitter& splitter = *data->Vertical_Splitter;
  const auto resize_to = [&](int32_t width) {
    const int32_t room = pane->width() - splitter.width();
    window.resize(width + room, 600);
    pane->setGeometry(0, 0, width + room, 600);
    QApplication::processEvents();
    ASSERT_EQ(splitter.width(), width);
    app_script::TScript_Cell none = 0;
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_panes::PHOTO_TEMPLATE_BASE_CODE + app_script::Script_Size,
                               pane, none);
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.width);
    resize_to(c.width);
    EXPECT_EQ(splitter.sizes().value(0), c.left);
    EXPECT_EQ(splitter.sizes().value(1), c.width - c.left - splitter.handleWidth());
  }
  app_panes::Toggle_Legend(pane);
  resize_to(900);
  EXPECT_FALSE(data->Legend_Pane->isVisible());
  EXPECT_FALSE(data->Overview->isVisible());
  EXPECT_TRUE(data->Legend_Pane->Skip_Focus());
  EXPECT_EQ(data->Main_View->width(), 900);
  EXPECT_EQ(app_core::Current_Control(), data->Main_View.data());
  // Tab from the picture never lands in the hidden legend.
  data->Main_View->setFocus();
  QTest::keyClick(data->Main_View, Qt::Key_Tab);
  EXPECT_FALSE(data->Legend_Editor->hasFocus());
  app_panes::Toggle_Legend(pane);
  QApplication::processEvents();
  EXPECT_TRUE(data->Legend_Pane->isVisible());
  EXPECT_TRUE(data->Overview->isVisible());
  EXPECT_FALSE(data->Legend_Pane->Skip_Focus());
  EXPECT_EQ(splitter.sizes().value(0), 666);
  EXPECT_EQ(app_core::Current_Control(), data->Legend_Pane.data());
}

// The legend's print commands, as the File menu sends them to the legend when it is the pane worked
// in: the default print is the picture under the legend's caption; Print Selection without text
// selected in the legend prints the window's picture under the map's name.
// File > Print... (the print options' command) and the main toolbar's Print (the default print)
// from whichever pane of the window is the current one print the picture through the window's own
// print: one page with the map, and no print options, which offer only a text's prints.
TEST_F(MapsWindow, FileAndToolbarPrintFromAnyPaneOfTheWindowPrintThePicture) {
  QWidget window;
  TVLDR_Control* pane = Open(window);
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  const auto pane_of = [](QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget())
      if (auto* control = dynamic_cast<TVLDR_Control*>(widget)) return control;
    return static_cast<TVLDR_Control*>(nullptr);
  };
  struct Tprint_commands {
    Tprint_commands() { app_dialogs::Start_Edit_Print_Commands(); }
    ~Tprint_commands() { app_dialogs::Finish_Edit_Print_Commands(); }
  } commands;
  bool options_shown = false;
  app_dialogs::Set_Print_Options_Watcher([&](app_dialogs::TPrintOptionsDlg& dialog) {
    options_shown = true;
    QTest::mouseClick(dialog.Cancel_Button, Qt::LeftButton);
  });
  QPrinter& printer = display::Default_Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const struct {
    const char* name;
    TVLDR_Control* pane;
  } panes[] = {{"picture", pane_of(data->Main_View)}, {"overview", pane_of(data->Overview)},
               {"legend", data->Legend_Pane.data()}, {"window", pane}};
  for (const auto& p : panes) {
    ASSERT_NE(p.pane, nullptr) << p.name;
    for (const bool file_menu : {true, false}) {
      SCOPED_TRACE(std::string(p.name) + (file_menu ? " File > Print" : " toolbar Print"));
      const std::string file = std::string(MAPS_OUTPUT_DIR) + "/own_print_" + p.name + (file_menu ? "_file" : "_bar") + ".pdf";
      std::filesystem::remove(file);
      printer.setOutputFileName(QString::fromStdString(file));
      options_shown = false;
      if (file_menu)
        app_script::Print_Choice(*p.pane);
      else
        p.pane->Send_Command(152);
      EXPECT_FALSE(options_shown);
      ASSERT_EQ(Pdf_Pages(file), 1);
      EXPECT_GT(Printed_Image(file).width, 0);
    }
  }
  app_dialogs::Set_Print_Options_Watcher(nullptr);
  printer.setOutputFileName(QString());
}

TEST_F(MapsWindow, PrintingFromTheLegendWithoutASelectionPrintsThePicture) {
  QWidget window;
  auto [pane, data, legend] = Open_Legend(window);
  ASSERT_NE(legend, nullptr);
  QPrinter& printer = display::Default_Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  struct Tcase {
    const char* file;
    int32_t command;
    const char* heading;
  } cases[] = {
      {"legend_default.pdf", 152, "Information"},
      {"legend_selection_none.pdf", 88, "Holy Land"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = std::string(MAPS_OUTPUT_DIR) + "/" + c.file;
    std::filesystem::remove(file);
    printer.setOutputFileName(QString::fromStdString(file));
    legend->Send_Command(c.command);
    ASSERT_EQ(Pdf_Pages(file), 1);
    EXPECT_NE(Pdf_Text(file).find(c.heading), std::string::npos) << Pdf_Text(file);
    EXPECT_GT(Printed_Image(file).width, 0);
  }
  printer.setOutputFileName(QString());
}

// The information toggle in the legend brings a hidden legend column back.
TEST_F(MapsWindow, TheInformationToggleInTheLegendShowsItsHiddenColumn) {
  QWidget window;
  TVLDR_Control* pane = Open(window);
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  app_panes::Toggle_Legend(pane);
  QApplication::processEvents();
  ASSERT_FALSE(data->Legend_Pane->isVisible());
  data->Legend_Pane->Send_Command(56);
  QApplication::processEvents();
  EXPECT_FALSE(data->Legend_Hidden);
  EXPECT_TRUE(data->Legend_Pane->isVisible());
  EXPECT_TRUE(data->Overview->isVisible());
  EXPECT_FALSE(data->Legend_Pane->Skip_Focus());
  // Shown already, it stays shown.
  data->Legend_Pane->Send_Command(56);
  QApplication::processEvents();
  EXPECT_TRUE(data->Legend_Pane->isVisible());
}

// The legend's place follows the picture's current place, however it became current (the place
// the window opened at, a click, a step with the keys).
TEST_F(MapsWindow, TheLegendsPlaceFollowsThePicturesPlace) {
  QWidget window;
  auto [pane, data, legend] = Open_Legend(window, true, "Bethlehem");
  ASSERT_NE(legend, nullptr);
  TBMPView& main = *data->Main_View;
  EXPECT_EQ(legend->Sub_Reference_Text, "Bethlehem");
  const QPoint jerusalem = place.at("Jerusalem");
  main.verticalScrollBar()->setValue(jerusalem.y() - 100);
  QApplication::processEvents();
  QTest::mouseClick(main.widget(), Qt::LeftButton, {}, jerusalem);
  EXPECT_EQ(legend->Sub_Reference_Text, "Jerusalem");
  main.setFocus();
  QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
  EXPECT_NE(main.Topic_String(), "Jerusalem");
  EXPECT_EQ(legend->Sub_Reference_Text, main.Topic_String());
}

// The legend's commands that make its place the picture's: the key text's change (24), the legend
// becoming the pane worked in by a click (8), a dispatch the legend hears (6). A place the picture
// already stands at, under any of its names, leaves the picture where it was scrolled to.
TEST_F(MapsWindow, TheLegendsPlaceBecomesThePicturesPlace) {
  enum Thow { SUB_REFERENCE, CLICK, DISPATCH };
  struct Tcase {
    Thow how;
    const char* place;
    const char* current;
    bool scrolled;  // the picture moved from where it was left
  } cases[] = {
      {SUB_REFERENCE, "Jericho", "Jericho", true},
      {CLICK, "Jericho", "Jericho", true},
      {DISPATCH, "Jericho", "Jericho", true},
      {SUB_REFERENCE, "Zion", "Jerusalem", true},
      {CLICK, "Salem", "Jerusalem", true},
      {SUB_REFERENCE, "Judea", "Judaea", false},
      {CLICK, "Nowhere", "Judaea", false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.how) + " " + c.place);
    QWidget window;
    auto [pane, data, legend] = Open_Legend(window);
    ASSERT_NE(legend, nullptr);
    TBMPView& main = *data->Main_View;
    ASSERT_EQ(main.Topic_String(), "Judaea");
    main.verticalScrollBar()->setValue(0);
    const int32_t left_at = main.verticalScrollBar()->value();
    legend->Sub_Reference_Text = c.place;
    switch (c.how) {
      case SUB_REFERENCE: legend->Send_Command(24); break;
      case CLICK:
        QTest::mouseClick(data->Legend_Editor, Qt::LeftButton, {}, QPoint(20, 20));
        app_script::Enter_Control(QApplication::focusWidget());
        EXPECT_TRUE(legend->Flags & app_script::PANE_FOCUSED);
        break;
      case DISPATCH:
        legend->Send_Dispatcher(nullptr, -1, -1, {}, "", 0, 0, TVLDR_Control::DISPATCH_MOVE, foundation::DK_Bible);
        break;
    }
    QApplication::processEvents();
    EXPECT_EQ(main.Topic_String(), c.current);
    EXPECT_EQ(main.verticalScrollBar()->value() != left_at, c.scrolled);
    // The window's entry stays.
    EXPECT_EQ(pane->Reference_Text, "Holy Land");
    EXPECT_EQ(main.BMP_Key(), 0);
  }
}

// Asked for its text, the legend gives its selected text; with no legend text to show, the window
// answers for it, with nothing.
TEST_F(MapsWindow, TheLegendsContentsAreItsTextElseTheWindowsNone) {
  QWidget window;
  auto [pane, data, legend] = Open_Legend(window);
  ASSERT_NE(legend, nullptr);
  // The legend's first paragraph selected.
  display::TAbstract_Virtual_Editor& ve = data->Legend_Editor->Virtual_Editor();
  ASSERT_GT(ve.Paragraph_Count(), 0);
  ve.Set_Selection_Range(0, 0, ve.Paragraph_End_Position(0));
  EXPECT_NE(legend->Send_Contents(false).find("The Holy Land from Galilee to Hebron."), std::string::npos)
      << legend->Send_Contents(false);
  data->Legend_Editor->Virtual_Editor().Set_Data_Source(nullptr);
  EXPECT_EQ(legend->Send_Contents(false), "");
  EXPECT_EQ(pane->Send_Contents(false), "");
}

// A move dispatched to the window (a map, or a map's legend, of the work with the place in its
// text, or a topic) shows that entry and place in the window, the picture and the legend; a
// dispatch of another link kind, of photos or of a Bible verse changes nothing.
TEST_F(MapsWindow, AMoveDispatchedToTheWindowShowsItsEntryAndPlace) {
  struct Tcase {
    const char* name;
    uint8_t kind, link;
    uint32_t key;  // for the topic: the topic of the place named by text
    const char* text;
    const char *entry, *current, *legend_place;
  } cases[] = {
      {"map", foundation::DK_Map, 1, 0, "Jericho", "Holy Land", "Jericho", "Jericho"},
      {"legend hit", foundation::DK_Map_Legend, 4, 1, "Horeb", "Sinai", "Mount Sinai", "Horeb"},
      {"map without a place", foundation::DK_Map, 1, 1, "", "Sinai", "Mount Sinai", "Mount Sinai"},
      {"topic", foundation::DK_Encyclopedia, 1, 0, "Jericho", "Holy Land", "Jericho", "Jericho"},
      {"view notification", foundation::DK_Map, 2, 1, "Horeb", "Holy Land", "Judaea", "Judaea"},
      {"photo", foundation::DK_Photo, 1, 1, "Golden Gate", "Holy Land", "Judaea", "Judaea"},
      {"verse", foundation::DK_Bible, 1, 5, "", "Holy Land", "Judaea", "Judaea"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    TVLDR_Control* pane = Open(window);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    TBMPView& main = *data->Main_View;
    uint32_t key = c.key;
    std::string text = c.text;
    int32_t work = c.kind == foundation::DK_Photo ? photos : maps;
    if (c.kind == foundation::DK_Encyclopedia) {
      const auto& spots = main.Hot_Spots();
      const auto spot = std::find_if(spots.begin(), spots.end(), [&](const auto* s) { return s->Topic_String() == text; });
      ASSERT_NE(spot, spots.end());
      key = uint32_t((*spot)->Topic);
      text.clear();
    }
    if (c.kind == foundation::DK_Bible) work = -1;
    pane->Send_Dispatcher(nullptr, work, -1, {}, text, 0, key, c.link, c.kind);
    QApplication::processEvents();
    EXPECT_EQ(pane->Reference_Text, c.entry);
    EXPECT_EQ(data->Legend_Pane->Reference_Text, c.entry);
    EXPECT_EQ(main.Topic_String(), c.current);
    EXPECT_EQ(data->Legend_Pane->Sub_Reference_Text, c.legend_place);
    EXPECT_EQ(pane->Caption_Title(), c.entry);
  }
}

// The window's commands as its menu gives them to the pane worked in, here its legend: they act on
// the window's picture and column.
TEST_F(MapsWindow, TheWindowsCommandsGivenToTheLegendActOnTheWindow) {
  struct Tcase {
    int32_t number;
    const char* current;  // the picture's current place after the command
    bool legend_hidden;
  } cases[] = {
      {app_panes::PICTURE_NEXT_LOCATION, "Sea of Galilee", false},
      {app_panes::PICTURE_PREVIOUS_LOCATION, "Capernaum", false},
      {app_panes::PICTURE_TOGGLE_LEGEND, "Judaea", true},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.number);
    QWidget window;
    TVLDR_Control* pane = Open(window);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Main_View->Topic_String(), "Judaea");
    app_script::TScript_Cell none = 0;
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_panes::PHOTO_TEMPLATE_BASE_CODE + c.number,
                               data->Legend_Pane.data(), none);
    QApplication::processEvents();
    EXPECT_EQ(data->Main_View->Topic_String(), c.current);
    EXPECT_EQ(data->Legend_Hidden, c.legend_hidden);
  }
}

// The hint of a distance measured on the map stays after the drag until the maps legend is left,
// laid out or loses the mouse.
TEST_F(MapsWindow, TheMapsLegendTakesTheDistanceHintAway) {
  for (const int32_t command : {9, 10, 81}) {
    SCOPED_TRACE(command);
    QWidget window;
    TVLDR_Control* pane = Open(window);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    TBMPView& main = *data->Main_View;
    const QPoint jerusalem = place.at("Jerusalem"), bethlehem = place.at("Bethlehem");
    main.verticalScrollBar()->setValue(jerusalem.y() - 100);
    QApplication::processEvents();
    QTest::mousePress(main.widget(), Qt::LeftButton, Qt::ShiftModifier, jerusalem);
    Move(main, bethlehem, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseRelease(main.widget(), Qt::LeftButton, Qt::ShiftModifier, bethlehem);
    ASSERT_NE(main.Distance_Hint(), nullptr);
    data->Legend_Pane->Send_Command(command);
    EXPECT_EQ(main.Distance_Hint(), nullptr);
  }
}

// A document window of the stand-in main window, with a pane for its content; it keeps its
// caption and the kinds its templates mark on it.
class Tpicture_document_window final : public QWidget, public app_core::TDocument_Window_Face {
 public:
  Tpicture_document_window() : pane(new TVLDR_Control(this)) {
    resize(900, 600);
    pane->setGeometry(0, 0, 900, 600);
  }
  QWidget* Content_Pane() const override { return pane; }
  QWidget* Remembered_Pane() const override { return nullptr; }
  void Set_Window_Caption(const std::string& text) override { caption = text; }
  void Mark_Window_Kind(int32_t kind) override { marked.insert(kind); }
  bool Holds_Window_Kind(int32_t kind) const override { return marked.count(kind) != 0; }
  TVLDR_Control* pane;
  std::string caption;
  std::set<int32_t> marked;
};

// The stand-in main window: it records the window kind each document window is asked with.
class Twindow_kind_framework final : public pane_test::Tnull_pane_framework {
 public:
  QWidget* Open_Document_Window(int32_t, const std::string&, int32_t kind) override {
    kinds.push_back(kind);
    windows.push_back(std::make_unique<Tpicture_document_window>());
    return windows.back().get();
  }
  int32_t Open_Window_Count() const override { return int32_t(windows.size()); }
  std::vector<int32_t> kinds;
  std::vector<std::unique_ptr<Tpicture_document_window>> windows;
};

// Opened without a pane to go into, a maps window asks for a document window of the maps kind (8),
// a photos window for one of the photos kind (9), which takes their sizes from the preferences;
// the window's pane then holds the picture.
TEST_F(MapsWindow, OpenedWithoutATargetItAsksForAWindowOfItsKind) {
  struct Tcase {
    bool map;
    int32_t kind;
    const char* entry;
  } cases[] = {{true, 8, "Holy Land"}, {false, 9, "Temple Mount"}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.entry);
    Twindow_kind_framework framework;
    app_core::TPane_Framework* before = app_core::Set_Pane_Framework(&framework);
    app_script::TScript_Open_Record record = Open_Record(c.map, nullptr);
    record.Key = 0;
    Execute_Open(c.map, nullptr, record);
    EXPECT_EQ(framework.kinds, std::vector<int32_t>{c.kind});
    ASSERT_EQ(framework.windows.size(), 1u);
    TVLDR_Control* pane = framework.windows[0]->pane;
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(pane->Reference_Text, c.entry);
    EXPECT_EQ(data->Main_View->BMP_Key(), 0);
    framework.windows.clear();
    app_core::Set_Pane_Framework(before);
  }
}


// Built in a document window, a maps window marks maps on it and a photos window photos, so
// that the window opens those kinds in place.
TEST_F(MapsWindow, TheWindowMarksTheKindOfPicturesItHolds) {
  struct Tcase {
    bool map;
    int32_t marked, unmarked;
  } cases[] = {{true, foundation::DK_Map, foundation::DK_Photo}, {false, foundation::DK_Photo, foundation::DK_Map}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.marked);
    Tpicture_document_window window;
    window.show();
    app_script::TScript_Open_Record record = Open_Record(c.map, window.pane);
    record.Key = 0;
    Execute_Open(c.map, window.pane, record);
    ASSERT_NE(app_panes::Maps_Window_Data(window.pane), nullptr);
    EXPECT_TRUE(window.Holds_Window_Kind(c.marked));
    EXPECT_FALSE(window.Holds_Window_Kind(c.unmarked));
  }
}

// The picture pane's own open: a pane of its own (the record's target, else the content pane of a
// new window of the maps kind) shows the entry the record names, captions its window with the
// entry's name and answers Pathmark with the entry and its current place; a record without a
// work with pictures opens nothing.
TEST_F(MapsWindow, APicturePaneOpensInAWindowOfItsOwn) {
  struct Tcase {
    const char* what;
    bool map, targeted;
    int32_t key;
    const char* text;
    const char* entry;
    int32_t bmp_key;
    size_t spots;
    uint8_t legend_kind;
  } cases[] = {
      {"the map of the key", true, true, 1, "", "Sinai", 1, 2, foundation::DK_Map_Legend},
      {"the photo the text names", false, true, -1, "Gate Detail", "Gate Detail", 1, 1, foundation::DK_Photo_Legend},
      {"neither: the first map", true, true, -1, "Nowhere", "Holy Land", 0, 9, foundation::DK_Map_Legend},
      {"no target: a window of the maps kind", true, false, 1, "", "Sinai", 1, 2, foundation::DK_Map_Legend},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    Twindow_kind_framework framework;
    app_core::TPane_Framework* before = app_core::Set_Pane_Framework(&framework);
    Tpicture_document_window target_window;
    target_window.show();
    app_script::TScript_Open_Record record = Open_Record(c.map, c.targeted ? target_window.pane : nullptr);
    record.Key = c.key;
    record.Text = c.text;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(-7, app_script::Script_Open, nullptr, cell);
    QApplication::processEvents();
    Tpicture_document_window* window = &target_window;
    if (!c.targeted) {
      ASSERT_FALSE(framework.windows.empty());
      window = framework.windows.back().get();
      EXPECT_EQ(framework.kinds.back(), 8);
    }
    TVLDR_Control* pane = window->pane;
    EXPECT_EQ(pane->Script_Name(), "Photo Pane");
    EXPECT_EQ(pane->Reference_Text, c.entry);
    EXPECT_EQ(window->caption, c.entry);
    auto* view = dynamic_cast<TBMPView*>(pane->Content());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->BMP_Key(), c.bmp_key);
    EXPECT_EQ(view->Hot_Spots().size(), c.spots);
    EXPECT_GT(view->Picture().width(), 0);
    app_script::TPathmark_Reference_Info info;
    pane->Send_Query_Pathmark_Reference_Info(info);
    EXPECT_EQ(info.Work, c.map ? maps : photos);
    EXPECT_EQ(info.Kind, c.legend_kind);
    EXPECT_EQ(info.Key, uint32_t(c.bmp_key));
    EXPECT_EQ(info.Hits, std::vector<int32_t>{view->Topic()});
    framework.windows.clear();
    app_core::Set_Pane_Framework(before);
  }
  // A work without pictures, or none: nothing opens.
  Twindow_kind_framework framework;
  app_core::TPane_Framework* before = app_core::Set_Pane_Framework(&framework);
  for (int32_t work : {0, -1, 99}) {
    app_script::TScript_Open_Record record;
    record.Reference_Work = work;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(-7, app_script::Script_Open, nullptr, cell);
    EXPECT_TRUE(framework.windows.empty()) << work;
  }
  app_core::Set_Pane_Framework(before);
}

// A dispatch the window follows while a link is being opened brings the focus to the window's pane
// when it asks for that; without a link opening, without the flag, or for a dispatch the window
// does not follow, the focus destination stays.
TEST_F(MapsWindow, AFollowedDispatchOfALinkBringsTheFocusToAPaneThatAsksForIt) {
  struct Tcase {
    const char* what;
    bool focus_on_link, link;
    uint8_t kind, link_kind;
    bool focused;
  } cases[] = {
      {"a map moved by a link", true, true, foundation::DK_Map, 1, true},
      {"a legend's search hit by a link", true, true, foundation::DK_Map_Legend, 4, true},
      {"a topic by a link", true, true, foundation::DK_Encyclopedia, 1, true},
      {"no link being opened", true, false, foundation::DK_Map, 1, false},
      {"the pane does not ask", false, true, foundation::DK_Map, 1, false},
      {"a verse is not followed", true, true, foundation::DK_Bible, 1, false},
      {"a view notification is not followed", true, true, foundation::DK_Map, 2, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    TVLDR_Control* pane = Open(window);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    app_script::Set_Focus_On_Link(pane, c.focus_on_link);
    app_core::Set_Focus_Destination(data->Main_View);
    {
      std::optional<app_script::TLink_Open_Scope> link;
      if (c.link) link.emplace();
      pane->Send_Dispatcher(nullptr, c.kind == foundation::DK_Bible ? -1 : maps, -1, {}, "", 0, 1, c.link_kind,
                            c.kind);
    }
    EXPECT_EQ(app_script::Link_Open_Depth(), 0);
    EXPECT_EQ(app_core::Current_Control(), c.focused ? static_cast<QWidget*>(pane) : data->Main_View.data());
  }
}

// Keys typed in the legend. Ctrl+N and Ctrl+P, which the legend's text does not use, pass on to
// the window and step through the picture's places; so does Ctrl+C, which copies the picture. A key
// that ends a sequence of the legend's own stays with the legend: Ctrl+Q then Ctrl+C takes its
// caret to the last line and copies nothing.
TEST_F(MapsWindow, KeysTheLegendDoesNotUseGoToTheWindowAndItsOwnSequencesStayWithIt) {
  app_core::Preferences().Clipboard_Message = false;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  struct Tkey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  struct Tcase {
    const char* what;
    std::vector<Tkey> keys;
    const char* current;
    bool copied;
  } cases[] = {
      {"Ctrl+N", {{Qt::Key_N, ctrl}}, "Sea of Galilee", false},
      {"Ctrl+P", {{Qt::Key_P, ctrl}}, "Capernaum", false},
      {"Ctrl+C", {{Qt::Key_C, ctrl}}, "Judaea", true},
      {"Ctrl+Q then Ctrl+C", {{Qt::Key_Q, ctrl}, {Qt::Key_C, ctrl}}, "Judaea", false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Main_View->Topic_String(), "Judaea");
    QApplication::clipboard()->clear();
    QTest::mouseClick(data->Legend_Editor, Qt::LeftButton, {}, QPoint(20, 20));
    QWidget* typed_in = QApplication::focusWidget();
    ASSERT_TRUE(typed_in == data->Legend_Editor || data->Legend_Editor->isAncestorOf(typed_in));
    for (const Tkey& key : c.keys) QTest::keyClick(typed_in, key.key, key.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(data->Main_View->Topic_String(), c.current);
    EXPECT_EQ(!QApplication::clipboard()->image().isNull(), c.copied);
  }
}

// The maps and the second set of maps in the category of maps, and the photos in that of photos.
class MapsWindowWorks : public MapsWindow {
 protected:
  void SetUp() override {
    MapsWindow::SetUp();
    more_maps = Install(env.works() + "/maps", "HolyLandMoreMaps.KDR");
    ASSERT_GE(more_maps, 0);
    app_core::TCategory_List& categories = app_core::Category_List();
    maps_category = categories.Add_Category(false, "MAPS", foundation::DK_Map_Legend);
    for (int32_t work : {maps, more_maps})
      categories.Get_Item(maps_category)->Bookshelf->Add_Entry(work, foundation::DK_Map_Legend, 0, 0, "");
    photos_category = categories.Add_Category(false, "PHOTOS", foundation::DK_Photo_Legend);
    categories.Get_Item(photos_category)->Bookshelf->Add_Entry(photos, foundation::DK_Photo_Legend, 0, 0, "");
    legend_class = app_panes::Template_Class("Maps As Photos Legend");
    ASSERT_NE(legend_class, nullptr);
    legend_class->Work_Box = &work_box;
    legend_class->Key_Box = &key_box;
    work_box.show();
    key_box.show();
  }
  void TearDown() override {
    if (legend_class) legend_class->Work_Box = legend_class->Key_Box = nullptr;
    app_core::Category_List().Clear();
    MapsWindow::TearDown();
  }
  static std::vector<std::string> Lines(const app_shell::TVLDR_Selection_Box& box) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < box.Item_Count(); ++i) lines.push_back(box.Get_Item_Text(i));
    return lines;
  }

  int32_t more_maps = -1, maps_category = -1, photos_category = -1;
  app_shell::TVLDR_Selection_Box work_box{nullptr}, key_box{nullptr};
  app_script::TScript_Class* legend_class = nullptr;
};

// The works of a kind in a category that hold an entry of the name, in the bookshelf's order.
TEST_F(MapsWindowWorks, TheWorksHoldingAnEntryAreThoseOfItsKindThatNameIt) {
  struct Tcase {
    const char* what;
    bool maps_category;
    uint8_t kind;
    const char* name;
    std::vector<int32_t> works;
  } cases[] = {
      {"a map both sets hold", true, foundation::DK_Map, "Holy Land", {maps, more_maps}},
      {"a map of the first set alone", true, foundation::DK_Map, "Sinai", {maps}},
      {"a name no map has", true, foundation::DK_Map, "Nowhere", {}},
      {"a photo", false, foundation::DK_Photo, "Temple Mount", {photos}},
      {"a photo's name among the maps", true, foundation::DK_Photo, "Temple Mount", {}},
      {"names match whole and in case", true, foundation::DK_Map, "holy land", {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(app_panes::Works_Holding_Entry(c.maps_category ? maps_category : photos_category, c.kind, c.name),
              c.works);
  }
  EXPECT_TRUE(app_panes::Works_Holding_Entry(-1, foundation::DK_Map, "Holy Land").empty());
  EXPECT_TRUE(app_panes::Works_Holding_Entry(99, foundation::DK_Map, "Holy Land").empty());
}

// The legend's work selector, while the legend is the pane worked in, lists the works that hold
// the map shown; the second set chosen there shows its own Holy Land and legend in the window. A
// map only the first set holds leaves the selector one work, and disabled.
TEST_F(MapsWindowWorks, TheLegendsWorkSelectorOffersTheWorksHoldingItsMap) {
  QWidget window;
  auto [pane, data, legend] = Open_Legend(window);
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->Category_Index, maps_category);
  QTest::mouseClick(data->Legend_Editor, Qt::LeftButton, {}, QPoint(20, 20));
  app_script::Enter_Control(QApplication::focusWidget());
  ASSERT_TRUE(legend->Flags & app_script::PANE_FOCUSED);
  const std::vector<std::string> both{app_core::Reference_Work_Name(maps), app_core::Reference_Work_Name(more_maps)};
  EXPECT_EQ(Lines(work_box), both);
  EXPECT_TRUE(work_box.Box_Enabled());
  EXPECT_EQ(work_box.Box_Text(), both[0]);
  Choose_In_Box_Dialog(work_box, "Holy Land Sample Maps, S");
  EXPECT_EQ(pane->Work_Index(), more_maps);
  EXPECT_EQ(legend->Work_Index(), more_maps);
  EXPECT_EQ(pane->Reference_Text, "Holy Land");
  EXPECT_EQ(data->Main_View->RefWork(), more_maps);
  EXPECT_EQ(data->Main_View->Hot_Spots().size(), 9u);
  const char* text = data->Legend_Editor->Virtual_Editor().Caret_Paragraph_Text();
  EXPECT_NE(std::string(text ? text : "").find("second set of sample maps"), std::string::npos);
  EXPECT_EQ(work_box.Box_Text(), both[1]);
  Save(window, "legend_chose_second_set");
  // Back to the first set, then its Sinai: the second set does not hold it.
  Choose_In_Box_Dialog(work_box, "Holy Land Sample Maps");
  EXPECT_EQ(pane->Work_Index(), maps);
  Choose_In_Box_Dialog(key_box, "Sin");
  EXPECT_EQ(pane->Reference_Text, "Sinai");
  EXPECT_EQ(Lines(work_box), std::vector<std::string>{both[0]});
  EXPECT_FALSE(work_box.Box_Enabled());
}

// The window's category, which its legend walks for the works that hold the entry: the record's
// when it is a category of maps, else the first category of maps.
TEST_F(MapsWindowWorks, TheWindowTakesTheRecordsCategoryOfMapsElseTheFirst) {
  app_core::TCategory_List& categories = app_core::Category_List();
  const int32_t second_maps = categories.Add_Category(false, "MORE MAPS", foundation::DK_Map_Legend);
  categories.Get_Item(second_maps)->Bookshelf->Add_Entry(more_maps, foundation::DK_Map_Legend, 0, 0, "");
  struct Tcase {
    const char* what;
    int32_t category, taken;
  } cases[] = {
      {"a category of maps", second_maps, second_maps},
      {"a category of photos", photos_category, maps_category},
      {"none", -1, maps_category},
      {"no such category", 99, maps_category},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    TVLDR_Control* pane = Bare_Pane(window);
    app_script::TScript_Open_Record record = Open_Record(true, pane);
    record.Key = 0;
    record.Category = c.category;
    Execute_Open(true, pane, record);
    app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(pane->Category_Index, c.taken);
    EXPECT_EQ(data->Legend_Pane->Category_Index, c.taken);
  }
}

}  // namespace
