// The maps window over the sample map work that map_fixtures/make_map_work.sh draws and compiles
// with the project's compiler: opened through its template, then used with the mouse and the
// keyboard on the real widgets (hovering and clicking Jerusalem, stepping through its names,
// dragging the overview's rectangle, measuring Jerusalem to Bethlehem with Shift held, copying
// the picture). Pictures of each step go to build/tests/maps/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <filesystem>
#include <map>
#include <string>

#include "app_core/clipboard_copy.h"
#include "app_core/engine_bridge.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/maps_window.h"
#include "app_panes/picture_view.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "engine_api/creator.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

using app_panes::TBMPView;
using app_script::TVLDR_Control;

// Scale times pixel length is a count of which 10,000 make a mile. A move of 30 by 40 is 50 pixels
// long; at scale 100 that gives 5,000, half a mile, so 2,640 feet or 804.67 meters cut to 804. The
// sample map's row is 42.7 pixels at 1250, about 53,400: 5.34 miles and 8.59 kilometres, shown as
// 5 and 8. Rounding to nearest would turn that 8 into 9.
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
    // The text is a copy, so its separators can be folded below without touching the expectations.
    // A dot or an apostrophe becomes a comma; this loses nothing because the expected numbers are
    // whole and have no decimal point.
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
  // The view gets a null parent and an image handed in directly, so no reference work is read. At
  // 300 by 200 it is larger than the 100 by 50 pictures used with it, and clicks can therefore be
  // given in picture pixels without scrolling.
  explicit Tfilled_view(QSize picture) : view(nullptr, 0, foundation::DK_Map) {
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::white);
    view.Set_Picture_Image(image);
    view.resize(300, 200);
  }
  void Add(QRect r, std::vector<std::string> names) {
    // QRect's right() and bottom() are the last pixel inside, so QRect(0, 0, 10, 10) is passed on
    // as 0, 0, 9, 9. Rectangles built from two corner points keep both corners unchanged.
    view.Add_Hot_Spot(tagRECT{r.left(), r.top(), r.right(), r.bottom()}, 0, false, names);
  }
  TBMPView view;
};

// The halves are chosen to tell rounding rules apart: 2.5 to 2 and 4.5 to 4 would fail with halves
// rounded up, while 1.5 to 2 and 3.5 to 4 would fail with truncation. The larger spot is added
// last, so the hit also can't depend on the first or last spot winning by chance of size.
TEST_F(PictureView, HotSpotsScaleRoundingHalfToEvenAndTheSmallestNestedOneIsHit) {
  Tfilled_view f(QSize(100, 50));
  f.view.Set_Scale(200, 100);
  // Given in a space twice the picture's size: 3 → 1.5 → 2, 5 → 2.5 → 2, 7 → 3.5 → 4.
  f.Add(QRect(QPoint(3, 5), QPoint(7, 9)), {"Inner"});
  f.Add(QRect(QPoint(0, 0), QPoint(200, 100)), {"Whole"});
  f.view.Refresh();
  // Hot_Spots() keeps the order of the Add calls here: index 0 is Inner and index 1 is Whole.
  const app_panes::THot_Spot& inner = *f.view.Hot_Spots()[0];
  EXPECT_EQ(inner.RecLeft(), 2);
  EXPECT_EQ(inner.RecTop(), 2);
  EXPECT_EQ(inner.RecRight(), 4);
  EXPECT_EQ(inner.RecBottom(), 4);
  // 200 in the doubled space halves exactly to 100, one more than the picture's last column, 99.
  // The spot's edge is expected as scaled and not clipped to the picture.
  EXPECT_EQ(f.view.Hot_Spots()[1]->RecRight(), 100);
  f.view.show();
  // Inside both: the smaller one; a second click inside both keeps it.
  QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(f.view.Topic_String(), "Inner");
  // (2, 2) is the scaled top left corner of Inner, so this click also checks that the corner
  // belongs to the spot.
  QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(f.view.Topic_String(), "Inner");
  QTest::mouseClick(f.view.widget(), Qt::LeftButton, {}, QPoint(50, 40));
  EXPECT_EQ(f.view.Topic_String(), "Whole");
}

// The search compares a whole name and ignores case: "b" must skip "AB" at index 0 and find the
// second name of spot 1. The joined form "A, B" also finds spot 1, but just as long as that spot
// is not the current one, so the table has to run before Set_Topic_String below.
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
    // The index is compared for hits alone; the test makes no demand on what a miss leaves in it.
    if (c.found) EXPECT_EQ(index, c.index);
  }
  // The whole joined text of the current spot finds nothing, though that spot would match.
  f.view.Set_Topic_String("B");
  // Setting the topic to one of the spot's names is enough to make that spot current, which the
  // next search relies on.
  EXPECT_EQ(f.view.Current_Index(), 1);
  int32_t index = -1;
  EXPECT_FALSE(f.view.Find_Hot_Spot("a, b", index));
  // A negative key leaves the view as it was.
  f.view.Set_BMP_Key(-1);
  EXPECT_EQ(f.view.Hot_Spots().size(), 2u);
}

TEST_F(PictureView, ASelectionShowsOnceItSpansMoreThanSevenPixelsAndStaysOnThePicture) {
  Tfilled_view f(QSize(100, 50));
  f.view.show();
  QWidget* layer = f.view.widget();
  QTest::mousePress(layer, Qt::LeftButton, {}, QPoint(10, 10));
  // The move is built by hand because QTest::mouseMove has no argument for held buttons. In a move
  // event the button that caused it is NoButton, and the left button held down is given in the
  // separate set of buttons. From (10, 10) to (17, 17) is exactly seven pixels each way, which is
  // still too little.
  QMouseEvent small(QEvent::MouseMove, QPointF(17, 17), layer->mapToGlobal(QPointF(17, 17)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(layer, &small);
  EXPECT_FALSE(f.view.Has_Selection());
  QMouseEvent large(QEvent::MouseMove, QPointF(150, 90), layer->mapToGlobal(QPointF(150, 90)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(layer, &large);
  EXPECT_TRUE(f.view.Has_Selection());
  // The drag ended at (150, 90), outside the 100 by 50 picture, so the far corner is held to the
  // last pixel, (99, 49). QRect built from two points includes both.
  EXPECT_EQ(f.view.Selection(), QRect(QPoint(10, 10), QPoint(99, 49)));
  QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(99, 49));
  // The next press takes it away.
  QTest::mousePress(layer, Qt::LeftButton, {}, QPoint(5, 5));
  // Checked between press and release: the press itself clears the old selection, without waiting
  // for a click to complete.
  EXPECT_FALSE(f.view.Has_Selection());
  QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(5, 5));
}

// Fixture for the whole window. SetUp builds a settings work in memory, has the script produce the
// two sample works, installs them and registers the templates; Open then brings up a window on one
// of them. This is done afresh for every test, so one test can't leave scroll positions or current
// spots to the next.
class MapsWindow : public pane_test::Panes {
 protected:
  void SetUp() override {
    foundation::Fill_Kind_Nouns();
    auto* settings = new Tmemory_reference_work("Settings.KDR");
    settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
    settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
    Ttext_type normal;
    Tblob_base* blob = _create_blob(0, 64);
    normal.store(blob);
    // The style's name and its record are tied together by number: the index that the string table
    // gives "Normal" is the key under which the serialized text type is put.
    Tstrtable_base* names = settings->string_table(SECTION_TEXT_TYPE_NAMES);
    names->add("Normal");
    settings->put(SECTION_TEXT_TYPES, names->index("Normal"),
                  std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
    // The blob can go here because its bytes were copied into the std::string above, with an
    // explicit size so that zero bytes inside don't end the copy.
    blob->DestroySelf();
    const uint32_t settings_id = ReferenceWorkManager->load_cache(settings, "Settings.KDR");
    *SettingsReferenceWork = Treference_work(settings_id);
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();

    const std::string folder = env.works() + "/maps";
    const platform::ProgramRun made = platform::run_program(
        {"/bin/bash", std::string(MAP_FIXTURES_DIR) + "/make_map_work.sh", BUILD_DIR, folder});
    // A failed ASSERT leaves SetUp at once and googletest skips the test body, but TearDown still
    // runs. The script's output is streamed into the message to show why it failed.
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(settings_id)));
    // Looping over the two members' addresses lets one body fill both: the address decides which
    // file is taken, and the result is written back through the pointer. What is stored is the
    // value the work list's Add returns, not the engine's work id; Open passes it on as the
    // record's Reference_Work.
    for (int32_t* index : {&maps, &photos}) {
      const std::string name = index == &maps ? "HolyLandMaps.KDR" : "HolyLandPhotos.KDR";
      const std::string path = env.works() + "/" + name;
      std::filesystem::rename(folder + "/" + name, path);
      Treference_work work;
      ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
      ASSERT_TRUE(work.is_valid()) << name;
      *index = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id())));
    }
    QFile places(QString::fromStdString(folder + "/places.txt"));
    ASSERT_TRUE(places.open(QIODevice::ReadOnly));
    QTextStream in(&places);
    while (!in.atEnd()) {
      const QStringList fields = in.readLine().split(' ');
      // The first field is the place's name and the fourth and fifth are its x and y in the large
      // picture. Lines without exactly five fields are passed over, so a name containing a space
      // would not arrive in the map and place.at() would throw for it.
      if (fields.size() == 5) place[fields[0].toStdString()] = QPoint(fields[3].toInt(), fields[4].toInt());
    }
    app_script::Register_Window_Templates();
    app_panes::Start_Picture_Windows();
    QDir().mkpath(MAPS_OUTPUT_DIR);
  }
  // The picture windows end first and the engine is detached last, after the caches, the work list
  // and the globals have been released. The env member outlives this method, since members are
  // destroyed with the fixture object afterwards.
  void TearDown() override {
    app_panes::Finish_Picture_Windows();
    app_core::Release_Style_Caches();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  // Opens the map (or the photo) through its template's open command in a window of its own.
  TVLDR_Control* Open(QWidget& window, bool map = true) {
    // The caller owns the window, and the pane is its child, so both go when the test's local
    // window is destroyed. The returned pointer and the window data reached through it must not be
    // used after that.
    window.resize(900, 600);
    auto* pane = new TVLDR_Control(&window);
    pane->setGeometry(0, 0, 900, 600);
    window.show();
    app_script::TScript_Open_Record record;
    record.Reference_Work = map ? maps : photos;
    record.Data_Kind = map ? foundation::DK_Map : foundation::DK_Photo;
    record.Key = 0;
    record.Target = pane;
    // The script receives the record's address as a plain cell. The record is a local of this
    // method, so it is valid during the Execute_Script call and gone once Open returns.
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(map ? app_panes::MAPS_TEMPLATE_CATEGORY : app_panes::PHOTO_TEMPLATE_CATEGORY,
                               app_script::Script_Open, pane, cell);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Qt gives keyboard focus to widgets of the active window, and the tests go on to send keys
    // and call setFocus(), so activation is awaited here. The events processed afterwards let
    // pending layout and scroll updates settle before sizes are read.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    return pane;
  }
  static void Save(QWidget& window, const char* name) {
    // The result of save() is not checked: the pictures are for looking at, and no test outcome
    // depends on them.
    window.grab().save(QString(MAPS_OUTPUT_DIR) + "/" + name + ".png");
  }
  // A move over the picture with the buttons and keys held.
  static void Move(TBMPView& view, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // Positions are in the scrolled layer, not in the viewport. They equal picture pixels, so a
    // place from the list can be used as it stands wherever the view is scrolled.
    QWidget* layer = view.widget();
    QMouseEvent move(QEvent::MouseMove, at, layer->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(layer, &move);
  }

  Tengine_test_environment env;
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
  // The small picture is about a fifth of the large one (562 / 5 = 112.4, 939 / 5 = 187.8), so the
  // same town is looked for at a fifth of its coordinates.
  EXPECT_TRUE(overview.Hot_Spots()[3]->Rect().contains(jerusalem / 5));
  // The overview's rectangle is the part of the main picture in sight.
  EXPECT_TRUE(overview.Is_Overview());
  EXPECT_FALSE(main.Is_Overview());
  // The rectangle's height is the viewport's height scaled by 187 / 939: a viewport 470 pixels
  // high would give 93.6. One pixel of tolerance leaves room for rounding.
  EXPECT_NEAR(overview.RecHeight, main.viewport()->height() * 187.0 / 939.0, 1.0);
  EXPECT_EQ(overview.MapY, 0);
  EXPECT_TRUE(data->Legend_Editor->isVisible());
  // The paragraph text may be a null pointer, from which a std::string can't be built, so an empty
  // text stands in and the search then fails as a normal expectation.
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
  // Brings the town to 100 pixels below the top of the viewport, as far as the scroll range
  // allows, so that the mouse events land on a visible part of the layer.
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
  // The rows are one continuous walk, each starting where the one before ended, so their order
  // matters. Positions count characters of the label from 1 and point at the blank before a name:
  // in " Jerusalem, Zion, Salem" the blank before Zion is character 12 and the one before Salem is
  // 18.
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
    // In the third row the right button is already disabled at the last name, so no click is sent
    // and the row checks that the position has stayed at 18.
    if (s.button->isEnabled()) QTest::mouseClick(s.button, Qt::LeftButton);
    EXPECT_EQ(bar.Scroll_Position(), s.position);
    // mid() counts from 0 and the position from 1, hence the minus one: position 12 gives mid(11),
    // which begins with " Zion".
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
  // Stepping back to the first name must also bring the label itself to the left edge, not just
  // reset the position.
  EXPECT_EQ(bar.Label()->x(), 0);
  // A click inside Judaea but outside the towns makes the region current.
  QTest::mouseClick(main.widget(), Qt::LeftButton, {}, jerusalem + QPoint(-40, 60));
  EXPECT_EQ(main.Topic_String(), "Judaea");
  // A new current spot replaces the bar's text with that spot's own names.
  EXPECT_EQ(bar.Label()->text(), " Judaea, Judea");
}

TEST_F(MapsWindow, DraggingTheOverviewRectangleScrollsTheMainView) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  TBMPView& overview = *data->Overview;
  // Without a scroll range the main view could not follow the drag, and the comparisons below
  // would say nothing.
  ASSERT_GT(main.verticalScrollBar()->maximum(), 0);
  // The press is at the middle of the rectangle, so it grabs the rectangle instead of landing
  // beside it. Four moves of ten pixels then add up to 40.
  const QPoint start(overview.MapX + overview.RecWidth / 2, overview.MapY + overview.RecHeight / 2);
  QTest::mousePress(overview.widget(), Qt::LeftButton, {}, start);
  for (int32_t step = 1; step <= 4; ++step) Move(overview, start + QPoint(0, 10 * step), Qt::LeftButton, {});
  QTest::mouseRelease(overview.widget(), Qt::LeftButton, {}, start + QPoint(0, 40));
  QApplication::processEvents();
  // The rectangle began at 0, the top of the map, so its new position equals the distance dragged.
  EXPECT_EQ(overview.MapY, 40);
  // 40 overview pixels are 40 × 939 / 187 main pixels.
  EXPECT_EQ(main.verticalScrollBar()->value(), qRound(939.0 * 40 / 187));
  Save(window, "overview_dragged");
  // Scrolling the main view with the keys moves the rectangle back.
  main.setFocus();
  for (int32_t i = 0; i < 5; ++i) QTest::keyClick(&main, Qt::Key_Up);
  // 939 × 40 / 187 is 200.86, so the drag ends at 201. Five presses of Up take off 40, eight
  // pixels a key, leaving 161.
  EXPECT_EQ(main.verticalScrollBar()->value(), qRound(939.0 * 40 / 187) - 40);
  // The way back uses the inverse ratio: 187 × 161 / 939 is 32.06, so the rectangle stands at 32.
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
  // A reference to the program's preferences, not a copy: switching the units here is what changes
  // the hint in the next drag, with the window left open.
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
    // The halfway move makes the hint update during the drag; the text is checked after the second
    // move and must be that of the full distance from the press.
    Move(main, (jerusalem + bethlehem) / 2, Qt::LeftButton, Qt::ShiftModifier);
    Move(main, bethlehem, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_NE(main.Distance_Hint(), nullptr);
    EXPECT_TRUE(main.Distance_Hint()->isVisible());
    // The label separates the two units with a bare line feed, whereas Map_Distance_Text joins
    // them with a carriage return and a line feed.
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
  // Bethlehem lies 12 pixels left of Jerusalem and 41 below, so moving the end 20 to the right
  // makes the drag 8 by 41, more than seven pixels in both directions.
  Move(main, bethlehem + QPoint(20, 0), Qt::LeftButton, {});
  EXPECT_EQ(main.Distance_Hint(), nullptr);
  EXPECT_TRUE(main.Has_Selection());
  QTest::mouseRelease(main.widget(), Qt::LeftButton, {}, bethlehem + QPoint(20, 0));
  // Leaves the shared preferences at US units alone after the table has switched them about.
  preferences.Maps_US_Units = true;
  preferences.Maps_Metric_Units = false;
}

TEST_F(MapsWindow, CtrlCCopiesThePictureOrTheSelectionAsPng) {
  QWidget window;
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(Open(window));
  ASSERT_NE(data, nullptr);
  TBMPView& main = *data->Main_View;
  app_core::Preferences().Clipboard_Message = false;
  // The undragged row must come first, because a selection left by a drag would be copied in place
  // of the whole picture. The second row's size counts both corners: 120 - 20 + 1 = 101 wide and
  // 90 - 30 + 1 = 61 high.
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
    // The clipboard owns this object and may invalidate it when its contents change, so it is
    // fetched again after every copy.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(QApplication::clipboard()->image().size(), c.copied);
    // The copy is offered twice: as an ordinary image, whose size was just checked, and as PNG
    // bytes under the program's own format. Both must show the same part of the picture.
    const QByteArray png = copied->data(app_core::PROGRAM_BITMAP_CLIPBOARD_FORMAT);
    ASSERT_GT(png.size(), 8);
    // The eight bytes are the signature that opens every PNG file. The length is given explicitly
    // so that exactly these bytes are compared.
    EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.size(), c.copied);
    // The width in the name keeps the two results apart, as copied_562.png and copied_101.png.
    image.save(QString(MAPS_OUTPUT_DIR) + "/copied_" + QString::number(c.copied.width()) + ".png");
  }
}

}  // namespace

namespace {

TEST_F(MapsWindow, APhotoShowsItsLabelledRegionsAndAShiftDragSelectsInsteadOfMeasuring) {
  QWidget window;
  TVLDR_Control* pane = Open(window, false);
  // Photo windows use the same window data as maps, so the main view, overview, legend and bar are
  // reached in the same way.
  app_panes::TMaps_Window_Data* data = app_panes::Maps_Window_Data(pane);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(pane->Script_Name(), "Photo Template");
  TBMPView& main = *data->Main_View;
  EXPECT_EQ(main.Picture().size(), QSize(480, 320));
  // Here the overview is a quarter of the main picture, not about a fifth as on the map.
  EXPECT_EQ(data->Overview->Picture().size(), QSize(120, 80));
  // An ASSERT, since the click below needs the regions to be there.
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
  // On the map the same gesture shows a hint and leaves no selection; here it must do the reverse.
  EXPECT_TRUE(main.Has_Selection());
  Save(window, "photo_selection");
  QTest::mouseRelease(main.widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 180));
}

}  // namespace
