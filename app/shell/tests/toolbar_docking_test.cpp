// Toolbars docked on the main window's edges, the layout of the edges with their scroll buttons,
// the status bar's size grip and the packing of a button panel.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "app_core/button_factories.h"
#include "app_core/option_store.h"
#include "app_core/toolbar_groups.h"
#include "app_shell/edge_drop.h"
#include "app_shell/frame_scroll.h"
#include "app_shell/hint_window.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar_iterator.h"
#include "command_frame_fixture.h"
#include "foundation/startup.h"
#include "platform/ui/canvas.h"

namespace {

using command_frame_test::Command_Frame_Test;

class Toolbar_Docking : public Command_Frame_Test {
 protected:
  // A toolbar of the main set with buttons of the given widths (each 20 high).
  app_shell::TVLDR_Toolbar* toolbar_with(int32_t i, std::vector<int32_t> widths) {
    app_shell::TVLDR_Toolbar* toolbar = frame->Toolbar(true, i);
    for (int32_t width : widths) {
      app_core::TProgram_Speed_Button* button =
          app_core::Create_Speed_Button(nullptr, "", 0, "", "", 0, 0, {-1, 1}, "");
      button->Button()->resize(width, 20);
      toolbar->Add_Control(button->Button(), "Tools");
    }
    toolbar->resize(toolbar->width(), 20);
    return toolbar;
  }
};

TEST_F(Toolbar_Docking, DockOnAnEdge) {
  struct Case {
    int32_t edge;
    const char* panel;  // nullptr: stays where it was
    bool vertical;
  } cases[] = {
      {1, "Top_Docking_Panel", false},  {3, "Left_Docking_Panel", true}, {2, "Bottom_Docking_Panel", false},
      {4, "Right_Docking_Panel", true}, {5, nullptr, true},              {0, nullptr, true},
  };
  app_shell::TVLDR_Toolbar* toolbar = toolbar_with(0, {30});
  QWidget* before = toolbar->parentWidget();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    app_core::Dock_Toolbar(toolbar, c.edge);
    if (c.panel != nullptr) before = frame->Dock_Edge(c.edge).Panel;
    EXPECT_EQ(toolbar->parentWidget(), before);
    EXPECT_EQ(toolbar->parentWidget()->objectName(), c.panel != nullptr ? c.panel : "Right_Docking_Panel");
    EXPECT_EQ(toolbar->Vertical(), c.vertical);
  }
}

TEST_F(Toolbar_Docking, EdgeWithOnlyHiddenControlsHidesItsSite) {
  app_shell::TVLDR_Toolbar* toolbar = toolbar_with(0, {30});
  app_core::Dock_Toolbar(toolbar, 1);
  QWidget* site = frame->Dock_Edge(1).Site;
  EXPECT_FALSE(site->isHidden());
  EXPECT_EQ(site->height(), 20);
  toolbar->hide();
  app_core::Layout_Dock_Panel(1, 0);
  EXPECT_TRUE(site->isHidden());
  toolbar->show();
  app_core::Layout_Dock_Panel(1, 0);
  EXPECT_FALSE(site->isHidden());
}

TEST_F(Toolbar_Docking, ToolbarsStackInTagOrderAndScrollWhenTooWide) {
  app_shell::TVLDR_Toolbar* second = toolbar_with(2, {40});
  app_shell::TVLDR_Toolbar* first = toolbar_with(1, {50});
  app_core::Dock_Toolbar(second, 1);
  app_core::Dock_Toolbar(first, 1);
  app_core::TDock_Edge top = frame->Dock_Edge(1);
  const int32_t width = frame->Main_Window()->width();
  // Ordered by tag (main toolbar 1 before 2), each as wide as the edge.
  EXPECT_EQ(first->geometry(), QRect(0, 0, width, 20));
  EXPECT_EQ(second->geometry(), QRect(0, 20, width, 20));
  EXPECT_EQ(top.Site->height(), 40);
  EXPECT_TRUE(top.Forward->isHidden());
  EXPECT_TRUE(top.Back->isHidden());
  EXPECT_EQ(frame->Central()->y(), 40);

  // A toolbar wider than the window: the edge scrolls, forward only.
  toolbar_with(2, {width});
  app_core::Layout_Dock_Panel(1, 0);
  EXPECT_GT(second->width(), width);
  EXPECT_EQ(top.Panel->width(), second->width());
  EXPECT_FALSE(top.Forward->isHidden());
  EXPECT_FALSE(top.Back->isHidden());
  EXPECT_TRUE(top.Forward->isEnabled());
  EXPECT_FALSE(top.Back->isEnabled());
}

TEST_F(Toolbar_Docking, EdgesFollowTheWindowsSize) {
  app_core::Dock_Toolbar(toolbar_with(0, {30}), 1);
  // A hidden window hears of its new size only when it is shown.
  frame->Main_Window()->show();
  frame->Main_Window()->resize(500, 400);
  EXPECT_EQ(frame->Dock_Edge(1).Site->width(), 500);
  EXPECT_EQ(frame->Status_Bar()->geometry().bottom(), 399);
  EXPECT_EQ(frame->Central()->geometry(), QRect(0, 20, 500, 400 - 20 - frame->Status_Bar()->height()));
}

TEST_F(Toolbar_Docking, VerticalEdgeTakesTheAvailableHeight) {
  app_shell::TVLDR_Toolbar* toolbar = toolbar_with(0, {30, 30});
  app_core::Dock_Toolbar(toolbar, 3);
  app_core::Layout_Dock_Panel(3, 300);
  EXPECT_EQ(toolbar->height(), 300);
  EXPECT_EQ(frame->Dock_Edge(3).Panel->size(), QSize(toolbar->width(), 300));
  EXPECT_EQ(frame->Dock_Edge(3).Site->width(), toolbar->width());
}

TEST_F(Toolbar_Docking, StatusBarGrip) {
  app_core::Update_Status_Bar_Grip();
  EXPECT_TRUE(frame->Size_Grip_Shown());
  // The bottom edge scrolling takes the grip away.
  app_shell::TVLDR_Toolbar* toolbar = toolbar_with(0, {2000});
  app_core::Dock_Toolbar(toolbar, 2);
  EXPECT_FALSE(frame->Dock_Edge(2).Back->isHidden());
  EXPECT_FALSE(frame->Size_Grip_Shown());
  // While a layout is being applied nothing is laid out.
  app_core::Layout_Being_Applied = true;
  toolbar->hide();
  app_core::Update_Status_Bar_Grip();
  EXPECT_FALSE(frame->Dock_Edge(2).Site->isHidden());
  app_core::Layout_Being_Applied = false;
  app_core::Update_Status_Bar_Grip();
  EXPECT_TRUE(frame->Dock_Edge(2).Site->isHidden());
  EXPECT_TRUE(frame->Size_Grip_Shown());
}

TEST_F(Toolbar_Docking, ArrangeButtonPanel) {
  struct Case {
    const char* what;
    int32_t panel_width;
    std::vector<int32_t> lefts;  // the buttons' places before, in child order
    std::vector<int32_t> widths;
    std::vector<int32_t> expected;  // their places after, in child order
  } cases[] = {
      {"equal cells", 300, {0, 10, 20}, {50, 50, 50}, {25, 125, 225}},
      {"ordered by their places, not their order", 300, {20, 10, 0}, {50, 60, 70}, {225, 120, 15}},
      {"too wide together: packed from the left", 100, {0, 5, 9}, {40, 50, 30}, {0, 40, 90}},
      {"exactly as wide: packed", 150, {0, 1, 2}, {50, 50, 50}, {0, 50, 100}},
      {"no width at all: left alone", 100, {3, 7}, {0, 0}, {3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget panel;
    panel.resize(c.panel_width, 30);
    std::vector<QWidget*> buttons;
    for (size_t i = 0; i < c.lefts.size(); ++i) {
      auto* button = new QPushButton(&panel);
      button->setGeometry(c.lefts[i], 0, c.widths[i], 20);
      buttons.push_back(button);
    }
    auto* hidden = new QPushButton(&panel);
    hidden->setGeometry(1, 0, 500, 20);
    hidden->hide();
    app_core::Arrange_Button_Panel(&panel);
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->x(), c.expected[i]) << i;
    EXPECT_EQ(hidden->x(), 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
      for (size_t j = 0; j < buttons.size(); ++j) {
        if (i == j || c.widths[i] == 0 || c.widths[j] == 0) continue;
        EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry())) << i << " " << j;
      }
    }
  }
}

// Leaves a picture of the frame with glyph buttons docked on its top edge, to be looked at.
TEST_F(Toolbar_Docking, PictureOfTheFrame) {
  app_shell::TVLDR_Toolbar* toolbar = frame->Toolbar(true, 0);
  for (const char* glyph : {"R_BUTTON", "M_BUTTON", "COMMENTARY_BUTTON", "\"Text"})
    toolbar->Add_Control(app_core::Create_Speed_Button(nullptr, glyph, 1, "", "", 0, 0, {-1, 1}, "")->Button(),
                         "Tools");
  app_core::Dock_Toolbar(toolbar, 1);
  const QImage picture = frame->Main_Window()->grab().toImage();
  EXPECT_EQ(picture.size(), frame->Main_Window()->size());
  const std::string path = std::string(getenv("VELDARO_BUILD_DIR")) + "/tests/command_frame.png";
  EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
}

// One tick of a held frame scroll button: the step (10, 2 with Shift, halved with Ctrl) and the
// two ends, which no tick passes.
TEST(Frame_Scroll, TicksStopAtEitherEnd) {
  EXPECT_EQ(app_shell::Frame_Scroll_Step(false, false), 10);
  EXPECT_EQ(app_shell::Frame_Scroll_Step(true, false), 2);
  EXPECT_EQ(app_shell::Frame_Scroll_Step(false, true), 5);
  EXPECT_EQ(app_shell::Frame_Scroll_Step(true, true), 1);
  struct Case {
    const char* what;
    bool forward;
    int32_t offset, tools, frame, step;
    int32_t moved_to;
    bool at_end;
  } cases[] = {
      {"forward from the start", true, 0, 500, 300, 10, -10, false},
      {"forward onto the end", true, -190, 500, 300, 10, -200, true},
      {"forward past the end stops at it", true, -195, 500, 300, 10, -200, true},
      {"forward at the end stays", true, -200, 500, 300, 10, -200, true},
      {"back towards the start", false, -100, 500, 300, 10, -90, false},
      {"back past the start stops at 0", false, -4, 500, 300, 10, 0, true},
      {"back at the start stays", false, 0, 500, 300, 10, 0, true},
      {"tools shorter than the frame never move", true, 0, 200, 300, 10, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app_shell::TFrame_Scroll_Tick tick = app_shell::Frame_Scroll_Tick(c.forward, c.offset, c.tools, c.frame, c.step);
    EXPECT_EQ(tick.Offset, c.moved_to);
    EXPECT_EQ(tick.At_End, c.at_end);
  }
}

// Holding a scroll button of a scrolling edge: the timer of 10 ms moves the tools until the end,
// never past it; the button of the end reached is disabled and the other enabled; the release
// stops the timer.
TEST_F(Toolbar_Docking, AHeldScrollButtonScrollsTheEdgeToItsEnd) {
  frame->Main_Window()->show();
  app_shell::TVLDR_Toolbar* toolbar = toolbar_with(0, {frame->Main_Window()->width() + 35});
  app_core::Dock_Toolbar(toolbar, 1);
  const app_core::TDock_Edge top = frame->Dock_Edge(1);
  ASSERT_FALSE(top.Forward->isHidden());
  ASSERT_TRUE(top.Forward->isEnabled());
  const int32_t end = top.Scroller->width() - top.Panel->width();
  ASSERT_LT(end, 0);
  app_shell::TFrame_Scroller& scroller = frame->Scroller();
  QTest::mousePress(top.Forward, Qt::LeftButton);
  EXPECT_EQ(scroller.Held_Scroll_Button(), top.Forward);
  EXPECT_TRUE(scroller.Button_Scroll_Timer().isActive());
  EXPECT_EQ(scroller.Button_Scroll_Timer().interval(), 10);
  int32_t lowest = 0;
  for (int i = 0; i < 200 && top.Forward->isEnabled(); ++i) {
    QTest::qWait(5);
    lowest = std::min(lowest, top.Panel->x());
  }
  EXPECT_EQ(top.Panel->x(), end);
  EXPECT_GE(lowest, end);
  EXPECT_FALSE(top.Forward->isEnabled());
  EXPECT_TRUE(top.Back->isEnabled());
  EXPECT_FALSE(scroller.Button_Scroll_Timer().isActive());
  // Back, released after a few ticks: the timer stops where the tools were.
  QTest::mousePress(top.Back, Qt::LeftButton);
  QTest::qWait(30);
  QTest::mouseRelease(top.Back, Qt::LeftButton);
  EXPECT_FALSE(scroller.Button_Scroll_Timer().isActive());
  const int32_t stopped = top.Panel->x();
  EXPECT_GT(stopped, end);
  EXPECT_TRUE(top.Forward->isEnabled());
  QTest::qWait(30);
  EXPECT_EQ(top.Panel->x(), stopped);
  // Ticks of the back button run to 0 and no further.
  scroller.Press(top.Back);
  for (int i = 0; i < 200 && top.Back->isEnabled(); ++i) scroller.Tick(true, false);
  EXPECT_EQ(top.Panel->x(), 0);
  EXPECT_FALSE(top.Back->isEnabled());
}

// The edges' scroll buttons are caption buttons that draw the system's scroll arrows (frame
// control 3 by type: 0 up, 1 down, 2 left, 3 right), inactive while disabled, with the hint of
// their direction and the one of their end while disabled.
TEST_F(Toolbar_Docking, TheScrollButtonsDrawScrollArrowsWithTheirHints) {
  struct Case {
    int32_t edge;
    bool forward;
    int32_t type;
    const char* hint;
    const char* disabled_hint;
  } cases[] = {
      {1, false, 2, "Scroll left", "At the far left"}, {1, true, 3, "Scroll right", "At the far right"},
      {2, false, 2, "Scroll left", "At the far left"}, {2, true, 3, "Scroll right", "At the far right"},
      {3, false, 0, "Scroll up", "At the top"},        {3, true, 1, "Scroll down", "At the bottom"},
      {4, false, 0, "Scroll up", "At the top"},        {4, true, 1, "Scroll down", "At the bottom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edge) + (c.forward ? " forward" : " back"));
    const app_core::TDock_Edge dock = frame->Dock_Edge(c.edge);
    auto* button = dynamic_cast<app_shell::TVLDR_Caption_Button*>(c.forward ? dock.Forward : dock.Back);
    ASSERT_NE(button, nullptr);
    button->resize(12, 20);
    const std::string face = "frame 0,0,12,20 3 " + std::to_string(c.type);
    button->setEnabled(true);
    platform::ui::RecordingCanvas enabled;
    button->Paint_Caption(enabled);
    EXPECT_EQ(enabled.calls(), std::vector<std::string>{face});
    EXPECT_EQ(app_shell::Speed_Button_Hint(*button), c.hint);
    button->setEnabled(false);
    platform::ui::RecordingCanvas disabled;
    button->Paint_Caption(disabled);
    EXPECT_EQ(disabled.calls(), std::vector<std::string>{"frame 0,0,12,20 3 " + std::to_string(c.type | 256)});
    EXPECT_EQ(app_shell::Speed_Button_Hint(*button), c.disabled_hint);
  }
  // The picture of a top edge that scrolls, its back button disabled at the start, to be looked at.
  QWidget* window = frame->Main_Window();
  window->resize(400, 200);
  window->show();
  app_core::Dock_Toolbar(toolbar_with(0, {window->width() + 60}), 1);
  const std::string path = std::string(getenv("VELDARO_BUILD_DIR")) + "/tests/frame_scroll_buttons.png";
  EXPECT_TRUE(window->grab().toImage().save(QString::fromStdString(path), "PNG"));
}

// Hints stored for the scroll buttons replace the built-in texts of every button of that
// direction; directions with nothing stored keep theirs.
TEST_F(Toolbar_Docking, StoredScrollButtonHintsReplaceTheBuiltInOnes) {
  class Tstore final : public app_core::TOption_Store {
   public:
    Tstore() { app_core::Use_Option_Store(this); }
    ~Tstore() override { app_core::Use_Option_Store(nullptr); }
    bool Read_Value(int32_t key1, int32_t key2, const std::string& name, int32_t& type, std::string& bytes) override {
      const std::string prefix = "Hints\\" + foundation::Current_Language + "\\";
      if (key1 != app_core::APPLICATION_OPTIONS || key2 != app_core::APPLICATION_WORK) return false;
      if (name == prefix + "Scroll_Up_Button\\Enabled") bytes = "Up we go";
      else if (name == prefix + "Scroll_Right_Button\\Disabled") bytes = "No further";
      else return false;
      type = app_core::STORED_TEXT;
      return true;
    }
    void Write_Boolean(int32_t, int32_t, const std::string&, bool) override {}
    void Write_Integer(int32_t, int32_t, const std::string&, int32_t) override {}
    void Write_String(int32_t, int32_t, const std::string&, const std::string&) override {}
    void Write_Binary(int32_t, int32_t, const std::string&, const std::string&) override {}
    void Delete_Value(int32_t, int32_t, const std::string&) override {}
  } store;
  frame->Load_Scroll_Button_Hints();
  auto* up = dynamic_cast<app_shell::TVLDR_Speed_Button*>(frame->Dock_Edge(4).Back);
  auto* right = dynamic_cast<app_shell::TVLDR_Speed_Button*>(frame->Dock_Edge(2).Forward);
  auto* left = dynamic_cast<app_shell::TVLDR_Speed_Button*>(frame->Dock_Edge(1).Back);
  ASSERT_TRUE(up && right && left);
  EXPECT_EQ(up->Enabled_Hint, "Up we go");
  EXPECT_EQ(up->Disabled_Hint, "At the top");
  EXPECT_EQ(right->Enabled_Hint, "Scroll right");
  EXPECT_EQ(right->Disabled_Hint, "No further");
  EXPECT_EQ(left->Enabled_Hint, "Scroll left");
  EXPECT_EQ(left->Disabled_Hint, "At the far left");
}

// Where a dragged status bar or toolbar docks, by the drop point in a client area of 600 x 300.
TEST(Edge_Drop, TheDropPointChoosesTheEdge) {
  const QSize client(600, 300);
  struct Case {
    bool status_bar;
    QPoint at;
    int32_t edge;
  } cases[] = {
      {true, {300, 10}, 1},   {true, {300, 149}, 1},  {true, {300, 150}, 2},  {true, {5, 299}, 2},
      {false, {590, 150}, 4}, {false, {10, 150}, 3},  {false, {300, 290}, 2}, {false, {300, 10}, 1},
      {false, {10, 10}, 0},   {false, {590, 10}, 0},  {false, {10, 290}, 0},  {false, {590, 290}, 0},
      {false, {300, 150}, 0}, {false, {199, 100}, 3}, {false, {200, 100}, 0}, {false, {400, 199}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x()) + ", " + std::to_string(c.at.y()));
    EXPECT_EQ(app_shell::Drop_Dock_Edge(c.status_bar, c.at, client), c.edge);
  }
  EXPECT_TRUE(app_shell::Accepts_Dock_Drag({5, 0}));
  EXPECT_FALSE(app_shell::Accepts_Dock_Drag({5, -1}));
}

// Dragged over and dropped on the window: the status bar in the upper half docks at the top and in the lower half
// at the bottom again; a toolbar dropped at the left docks there, in a corner it stays where it
// was; a drag above the client area is refused.
TEST_F(Toolbar_Docking, DroppingTheStatusBarAndAToolbarDocksThem) {
  QWidget* window = frame->Main_Window();
  window->resize(600, 400);
  window->show();
  app_shell::TVLDR_Toolbar* toolbar = toolbar_with(0, {30});
  app_core::Dock_Toolbar(toolbar, 1);
  auto drop = [&](const QString& item, QPoint at) {
    QMimeData data;
    data.setData(app_shell::DOCK_ITEM_MIME, item.toUtf8());
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    EXPECT_TRUE(frame->Drop_Target().Drag_Event(&move));
    if (!move.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(frame->Drop_Target().Drag_Event(&dropped));
    return true;
  };
  QWidget* bar = frame->Status_Bar();
  EXPECT_TRUE(drop(bar->objectName(), {300, 50}));
  EXPECT_EQ(frame->Status_Bar_Edge(), 1);
  EXPECT_EQ(bar->y(), 0);
  EXPECT_GE(frame->Dock_Edge(1).Site->y(), bar->height());
  EXPECT_TRUE(drop(bar->objectName(), {300, 350}));
  EXPECT_EQ(frame->Status_Bar_Edge(), 2);
  EXPECT_EQ(bar->geometry().bottom(), window->height() - 1);
  EXPECT_TRUE(drop(toolbar->objectName(), {10, 200}));
  EXPECT_EQ(toolbar->parentWidget(), frame->Dock_Edge(3).Panel);
  EXPECT_TRUE(drop(toolbar->objectName(), {590, 390}));
  EXPECT_EQ(toolbar->parentWidget(), frame->Dock_Edge(3).Panel);
  EXPECT_FALSE(drop(bar->objectName(), {300, -5}));
  EXPECT_EQ(frame->Status_Bar_Edge(), 2);
  // A drag of anything else is not the frame's.
  QMimeData text;
  text.setText("words");
  QDragMoveEvent other(QPoint(10, 10), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(frame->Drop_Target().Drag_Event(&other));
}

TEST_F(Toolbar_Docking, CollectToolbarControlsByEdgeAndTag) {
  app_shell::TVLDR_Toolbar* a = toolbar_with(3, {10});
  app_shell::TVLDR_Toolbar* b = toolbar_with(1, {10});
  app_shell::TVLDR_Toolbar* c = toolbar_with(2, {10});
  app_shell::TVLDR_Toolbar* d = toolbar_with(4, {10});
  app_core::Dock_Toolbar(d, 2);
  app_core::Dock_Toolbar(a, 1);
  app_core::Dock_Toolbar(c, 4);
  app_core::Dock_Toolbar(b, 1);
  EXPECT_EQ(app_core::Collect_Toolbar_Controls(), (std::vector<QWidget*>{b, a, c, d}));
}

}  // namespace

namespace {

// The information panel's button list reads the docked controls of the four edges (top, left,
// right, bottom) less the main toolbars and the local toolbars: the tabbed arrangement keeps the
// fourth local toolbar, the classic one every other.
TEST_F(Toolbar_Docking, TheInformationPanelReadsTheDockedContainers) {
  app_core::Dock_Toolbar(frame->Main_Toolbar(0), 1);
  app_core::Dock_Toolbar(frame->Local_Toolbar(3), 3);
  app_core::Dock_Toolbar(frame->Local_Toolbar(2), 4);
  auto* own = new QWidget(frame->Dock_Edge(2).Panel);
  QWidget* fourth = frame->Toolbar(false, 3);
  QWidget* third = frame->Toolbar(false, 2);
  struct Case {
    bool classic;
    std::vector<QWidget*> containers;
  } cases[] = {{false, {fourth, own}}, {true, {third, own}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classic);
    EXPECT_EQ(app_shell::Info_Panel_Containers(*frame, c.classic), c.containers);
  }
}

}  // namespace
