// The tab strip: its rows and height, the Right and Left positioning of the selected tab, clicks
// (released, not pressed; in gaps and below the rows; on the selected tab), its painting with the
// corner bitmaps' colours, and the tabs that bind captions to windows. Captions are measured on
// a recording canvas with an 8-point font: every character 8 pixels wide, "A" 16 pixels high, so
// a tab of n characters is 8n + 15 pixels wide and a row 22 pixels high.
#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/custom_tab_control.h"
#include "app_shell/vldr_tab_control.h"
#include "gtest/gtest.h"
#include "platform/ui/canvas.h"
#include "road_test_support.h"

namespace {

using app_shell::TCustom_Tab_Control;
using app_shell::TTab;
using app_shell::TVLDR_Tab_Control;

class TabStrip : public ::testing::Test {
 protected:
  TabStrip() {
    road_test::App();
    QFont font("Sans");
    font.setPointSize(8);
    strip = std::make_unique<TVLDR_Tab_Control>();
    strip->setFont(font);
    strip->Set_Measuring_Canvas(&measure);
  }
  ~TabStrip() override {
    for (TTab* tab : tabs) delete tab;
  }
  void add(const std::vector<std::string>& captions) {
    for (const std::string& caption : captions) tabs.push_back(strip->Add_Tab(caption));
  }
  std::vector<std::string> captions() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < strip->Tab_Count(); ++i) out.push_back(strip->Get_Tabs().Strings(i));
    return out;
  }
  void show(int32_t width) {
    strip->resize(width, 100);
    strip->show();
    strip->resize(width, std::max(strip->Needed_Height(), 1));
  }

  platform::ui::RecordingCanvas measure;
  std::unique_ptr<TVLDR_Tab_Control> strip;
  std::vector<TTab*> tabs;
};

// Rows and height over the client width: no tabs need nothing; a wrap happens when a tab's
// right edge passes the width less 10; the first caption never wraps however wide; each row is
// "A"'s height + 6 and the strip 9 more.
TEST_F(TabStrip, RowsAndNeededHeight) {
  struct Case {
    int32_t width;
    std::vector<std::string> captions;
    int32_t rows;
    int32_t height;
  };
  const std::string eight = "Window 0";  // 79 pixels wide
  const Case cases[] = {
      {200, {}, 0, 0},
      {200, {"abc"}, 1, 31},
      {200, {eight, eight}, 1, 31},                       // 10..89, 97..176: the second ends by 190
      {185, {eight, eight}, 2, 53},                       // 176 passes 175
      {200, {eight, eight, eight, eight, eight}, 3, 75},  // two, two and one
      {100, {"A caption wider than the strip"}, 1, 31},
      {100, {"A caption wider than the strip", "b"}, 2, 53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " pixels, " + std::to_string(c.captions.size()) + " captions");
    for (TTab* tab : tabs) delete tab;
    tabs.clear();
    strip->resize(c.width, 40);
    add(c.captions);
    EXPECT_EQ(strip->Row_Count, c.rows);
    EXPECT_EQ(strip->Needed_Height(), c.height);
  }
}

// Right: the selected tab always ends the strip. Left: it opens the bottom row, the other tabs
// keeping their order. None moves nothing.
TEST_F(TabStrip, PositioningMovesTheSelectedTab) {
  struct Case {
    uint8_t positioning;
    int32_t select;
    std::vector<std::string> order;
    int32_t index;
    int32_t rows;
  };
  const Case cases[] = {
      {TCustom_Tab_Control::Positioning_None, 1, {"Window 0", "Window 1", "Window 2", "Window 3", "Window 4", "Window 5"}, 1, 3},
      {TCustom_Tab_Control::Positioning_Right, 1, {"Window 0", "Window 2", "Window 3", "Window 4", "Window 5", "Window 1"}, 5, 3},
      {TCustom_Tab_Control::Positioning_Right, 5, {"Window 0", "Window 1", "Window 2", "Window 3", "Window 4", "Window 5"}, 5, 3},
      // Three rows of two: the first tab moves to the start of the bottom row.
      {TCustom_Tab_Control::Positioning_Left, 0, {"Window 1", "Window 2", "Window 3", "Window 4", "Window 0", "Window 5"}, 4, 3},
      {TCustom_Tab_Control::Positioning_Left, 3, {"Window 0", "Window 1", "Window 2", "Window 4", "Window 3", "Window 5"}, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("positioning " + std::to_string(c.positioning) + ", selecting " + std::to_string(c.select));
    for (TTab* tab : tabs) delete tab;
    tabs.clear();
    strip->Set_Tab_Positioning(TCustom_Tab_Control::Positioning_None);
    strip->resize(200, 40);
    add({"Window 0", "Window 1", "Window 2", "Window 3", "Window 4", "Window 5"});
    strip->Set_Tab_Index(-1);
    strip->Set_Tab_Positioning(c.positioning);
    strip->Set_Tab_Index(c.select);
    EXPECT_EQ(captions(), c.order);
    EXPECT_EQ(strip->Get_Tab_Index(), c.index);
    EXPECT_EQ(strip->Row_Count, c.rows);
  }
  // Every caption kept its tab through the moves.
  for (TTab* tab : tabs) EXPECT_EQ(strip->Get_Tab(tab->Index()), tab);
}

// A positioning value outside the three is an internal error.
TEST_F(TabStrip, AnUnknownPositioningFails) {
  add({"a"});
  EXPECT_THROW(strip->Set_Tab_Positioning(3), std::logic_error);
  strip->Set_Tab_Positioning(TCustom_Tab_Control::Positioning_None);
}

// Clicks: the selection changes when the left button is released on a tab; a press, a click in
// a gap or below the rows, and the right button change nothing; On_Changing may redirect or
// refuse; clicking the selected tab asks and tells but does not arrange again.
TEST_F(TabStrip, ClicksSelectOnRelease) {
  add({"Window 0", "Window 1", "Window 2"});  // 10..89 and 97..176 on row one, 10..89 on row two
  show(200);
  ASSERT_EQ(strip->Row_Count, 2);
  ASSERT_EQ(strip->Get_Tab_Index(), 0);
  std::vector<std::string> heard;
  int32_t redirect = -1;
  bool refuse = false;
  strip->On_Changing = [&](TCustom_Tab_Control&, int32_t& index, const platform::ui::Rect& rect, bool& allow) {
    heard.push_back("changing " + std::to_string(index) + " at " + std::to_string(rect.left) + "," +
                    std::to_string(rect.top) + "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    if (redirect >= 0) index = redirect;
    if (refuse) allow = false;
  };
  strip->On_Change = [&](TCustom_Tab_Control& sender) {
    heard.push_back("change " + std::to_string(sender.Get_Tab_Index()));
  };

  struct Case {
    const char* what;
    Qt::MouseButton button;
    QPoint at;
    int32_t redirect;
    bool refuse;
    std::vector<std::string> heard;
    int32_t index;
  };
  const Case cases[] = {
      {"in the gap between two tabs", Qt::LeftButton, {93, 15}, -1, false, {}, 0},
      {"below the last row", Qt::LeftButton, {20, 50}, -1, false, {}, 0},
      {"right of the last tab", Qt::LeftButton, {150, 40}, -1, false, {}, 0},
      {"with the right button", Qt::RightButton, {120, 15}, -1, false, {}, 0},
      {"on the second tab", Qt::LeftButton, {120, 15}, -1, false, {"changing 1 at 97,5,176,27", "change 1"}, 1},
      {"on the third, refused", Qt::LeftButton, {20, 35}, -1, true, {"changing 2 at 10,27,89,49"}, 1},
      {"on the third, redirected", Qt::LeftButton, {20, 35}, 0, false, {"changing 2 at 10,27,89,49", "change 0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    redirect = c.redirect;
    refuse = c.refuse;
    QTest::mouseClick(strip.get(), c.button, {}, c.at);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(strip->Get_Tab_Index(), c.index);
  }

  // A press alone selects nothing; the release does.
  heard.clear();
  redirect = -1;
  QTest::mousePress(strip.get(), Qt::LeftButton, {}, {120, 15});
  EXPECT_EQ(strip->Get_Tab_Index(), 0);
  EXPECT_TRUE(heard.empty());
  QTest::mouseRelease(strip.get(), Qt::LeftButton, {}, {120, 15});
  EXPECT_EQ(strip->Get_Tab_Index(), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"changing 1 at 97,5,176,27", "change 1"}));

  // The selected tab: asked and told, not arranged again (a row count that no arrangement would
  // give stays).
  heard.clear();
  strip->Row_Count = 7;
  QTest::mouseClick(strip.get(), Qt::LeftButton, {}, {120, 15});
  EXPECT_EQ(heard, (std::vector<std::string>{"changing 1 at 97,5,176,27", "change 1"}));
  EXPECT_EQ(strip->Row_Count, 7);
}

// Painting: the white ground, a black base line under each row, each tab framed in its state's
// colours with its corner bitmaps (the inactive one a pixel higher, the selected one open at the
// bottom), its caption grey or white, and the active band below the last row.
TEST_F(TabStrip, PaintsFramesCornersAndTheBand) {
  strip->resize(200, 40);
  platform::ui::RecordingCanvas canvas;
  strip->Paint(canvas);
  EXPECT_EQ(canvas.calls(), (std::vector<std::string>{
                                "fill 0,0,200,40 #00FFFFFF",
                                "line 0,26 200,26 #00000000",
                                "fill 0,27,200,40 #00C06000",
                            }));

  add({"ab", "ab"});
  strip->Set_Tab_Index(1);
  canvas.clear();
  strip->Paint(canvas);
  EXPECT_EQ(canvas.calls(), (std::vector<std::string>{
                                "fill 0,0,200,40 #00FFFFFF",
                                "line 0,26 200,26 #00000000",
                                // inactive: border RGB (96, 96, 128), fill RGB (192, 192, 192)
                                "fill 10,4,41,27 #00806060",
                                "fill 11,5,40,26 #00C0C0C0",
                                "bitmap 6x6 0,0,6,6 -> 10,4,16,10",
                                "bitmap 8x8 0,0,8,8 -> 36,4,44,12",
                                "fill 41,12,44,26 #00A4A0A0",
                                "text 18,8 \"ab\" Sans/8 #00606060",
                                // active: border RGB (0, 64, 128), fill RGB (0, 96, 192)
                                "fill 49,5,80,27 #00804000",
                                "fill 50,6,79,26 #00C06000",
                                "bitmap 6x6 0,0,6,6 -> 49,5,55,11",
                                "line 50,26 79,26 #00C06000",
                                "bitmap 8x8 0,0,8,8 -> 75,5,83,13",
                                "fill 80,13,83,26 #00A4A0A0",
                                "text 57,8 \"ab\" Sans/8 #00FFFFFF",
                                "fill 0,27,200,40 #00C06000",
                            }));

  // A second row gets its own base line; an owner may draw a caption itself.
  strip->resize(60, 60);
  strip->On_Draw_Tab = [](TCustom_Tab_Control&, platform::ui::Canvas& on, int32_t index, int32_t x, int32_t y,
                          bool& handled) {
    on.text_out(x, y, "own " + std::to_string(index), 0);
    handled = index == 0;
  };
  canvas.clear();
  strip->Paint(canvas);
  std::vector<std::string> lines_and_texts;
  for (const std::string& call : canvas.calls())
    if (call.rfind("line 0,", 0) == 0 || call.rfind("text", 0) == 0) lines_and_texts.push_back(call);
  EXPECT_EQ(lines_and_texts, (std::vector<std::string>{
                                 "line 0,26 60,26 #00000000",
                                 "text 18,8 \"own 0\" Sans/8 #00000000",
                                 "line 0,48 60,48 #00000000",
                                 "text 18,30 \"own 1\" Sans/8 #00000000",
                                 "text 18,30 \"ab\" Sans/8 #00FFFFFF",
                             }));
}

// Tabs: each finds its caption by position, renames it (which may change the rows), binds a
// window or none, and takes its caption with it when it goes; the strip checks that an entry
// holds a tab.
TEST_F(TabStrip, TabsBindCaptionsToWindows) {
  strip->resize(300, 40);
  QWidget window;
  add({"Window 0"});
  tabs.push_back(strip->Add_Window_Tab("Window 1", &window));
  TTab* inserted = strip->Insert_Form_Tab(0, "First", &window);
  tabs.push_back(inserted);
  EXPECT_EQ(captions(), (std::vector<std::string>{"First", "Window 0", "Window 1"}));
  EXPECT_EQ(inserted->Index(), 0);
  EXPECT_TRUE(tabs[0]->Is_Unbound());
  EXPECT_EQ(tabs[1]->Get_Form(), &window);
  EXPECT_FALSE(tabs[1]->Is_Unbound());
  EXPECT_TRUE(tabs[1]->Info_Panel_Shown);
  EXPECT_EQ(tabs[1]->History().Count(), 0);
  EXPECT_EQ(strip->Row_Count, 1);

  strip->Set_Tab_Index(2);
  tabs[0]->Set_Caption("A much longer caption");
  EXPECT_EQ(captions(), (std::vector<std::string>{"First", "A much longer caption", "Window 1"}));
  EXPECT_EQ(strip->Row_Count, 2);
  EXPECT_EQ(strip->Selected_Tab(), tabs[1]);
  EXPECT_EQ(tabs[0]->Get_Caption(), "A much longer caption");

  delete inserted;
  tabs.pop_back();
  EXPECT_EQ(captions(), (std::vector<std::string>{"A much longer caption", "Window 1"}));
  EXPECT_EQ(strip->Selected_Tab(), tabs[1]);

  int32_t not_a_tab = 0;
  strip->Get_Tabs().Add("stray", &not_a_tab);
  EXPECT_THROW(strip->Get_Tab(2), std::logic_error);
  EXPECT_THROW(strip->Get_Tab(5), std::out_of_range);
  strip->Get_Tabs().Delete(2);
  EXPECT_THROW(TTab(nullptr), std::logic_error);

  // A tab whose strip went has no caption left to remove.
  TTab* orphan = strip->Add_Tab("orphan");
  for (TTab* tab : tabs) delete tab;
  tabs.clear();
  strip.reset();
  EXPECT_EQ(orphan->Index(), -1);
  EXPECT_THROW(orphan->Tab_Control(), std::logic_error);
  delete orphan;
}

}  // namespace
