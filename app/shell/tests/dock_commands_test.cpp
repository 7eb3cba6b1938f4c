// The status bar and the toolbars docked on the main window's edges by global command (164, 165,
// 176-179, 207-210), and the pages of the Preferences dialog taken over by the main window
// (global command 15).
#include <QAction>
#include <QApplication>

#include "app_core/application_hints.h"
#include "app_core/button_factories.h"
#include "app_shell/apply_preferences.h"
#include "app_shell/dock_commands.h"
#include "app_shell/toolbar.h"
#include "command_frame_fixture.h"

namespace {

using command_frame_test::Command_Frame_Test;

class Dock_Commands : public Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    frame->Main_Window()->resize(800, 600);
    frame->Main_Window()->show();
  }
  // The toolbar of that set and slot with one 30 x 20 button in a group of its own.
  app_shell::TVLDR_Toolbar* filled(bool main_set, int32_t i) {
    app_shell::TVLDR_Toolbar* toolbar = frame->Toolbar(main_set, i);
    app_core::TProgram_Speed_Button* button = app_core::Create_Speed_Button(nullptr, "", 0, "", "", 0, 0, {-1, 1}, "");
    button->Button()->resize(30, 20);
    toolbar->Add_Control(button->Button(), "Tools");
    toolbar->resize(toolbar->Needed_Width(), toolbar->Needed_Height());
    return toolbar;
  }
  // The edge the widget lies along, read from where it is in the window: inside the dock site of
  // an edge that touches the top (below a status bar there), the bottom (above a status bar
  // there), the left or the right of the window, wider than high on the top and bottom, higher
  // than wide on the left and right; 0 when it is on no edge or not shown.
  int32_t edge_seen(QWidget* widget) {
    QWidget* window = frame->Main_Window();
    if (!widget->isVisibleTo(window)) return 0;
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QRect status = frame->Status_Bar()->geometry();
    const bool status_on_top = status.top() == 0;
    for (int32_t edge = 1; edge <= 4; ++edge) {
      QWidget* site = frame->Dock_Edge(edge).Site;
      const QRect s = site->geometry();
      if (site->isHidden() || !s.contains(r.center())) continue;
      const bool across = r.width() >= r.height();
      const bool touches = edge == 1   ? s.top() == (status_on_top ? status.bottom() + 1 : 0)
                           : edge == 2 ? s.bottom() + 1 == (status_on_top ? window->height() : status.top())
                           : edge == 3 ? s.left() == 0
                                       : s.right() == window->width() - 1;
      if (touches && across == (edge <= 2)) return edge;
    }
    return 0;
  }
};

// Every docking number docks on its edge the toolbar its data names (the toolbar itself, or the
// position-menu item that carries it), and without one the arrangement's main toolbar or local
// toolbar 0; the toolbar is then seen along that edge of the window.
TEST_F(Dock_Commands, EachNumberDocksItsToolbarOnItsEdge) {
  enum Tdata { Self, Menu_Item, None };
  struct Case {
    int32_t number;
    Tdata data;
    bool classic;
    bool main_set;
    int32_t slot;
    int32_t edge;
    const char* done;
  } cases[] = {
      {178, Self, true, true, 0, 3, "Main_Toolbar_0 on edge 3"},
      {179, Menu_Item, true, false, 2, 4, "Local_Toolbar_2 on edge 4"},
      {176, None, true, true, 0, 2, "Main_Toolbar_0 on edge 2"},
      {177, None, false, true, 1, 1, "Main_Toolbar_1 on edge 1"},
      {210, Self, false, false, 2, 4, "Local_Toolbar_2 on edge 4"},
      {209, None, true, false, 0, 3, "Local_Toolbar_0 on edge 3"},
      {207, Menu_Item, false, false, 0, 2, "Local_Toolbar_0 on edge 2"},
      {208, None, false, false, 0, 1, "Local_Toolbar_0 on edge 1"},
  };
  for (bool main_set : {true, false})
    for (int32_t slot : {0, 1, 2}) filled(main_set, slot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    app_shell::TVLDR_Toolbar* toolbar = frame->Toolbar(c.main_set, c.slot);
    QAction item;
    item.setProperty("target", QVariant::fromValue<QObject*>(toolbar));
    QObject* data = c.data == Self ? static_cast<QObject*>(toolbar) : c.data == Menu_Item ? &item : nullptr;
    EXPECT_EQ(app_shell::Dock_By_Command(*frame, c.number, data, c.classic), c.done);
    EXPECT_EQ(toolbar->parentWidget(), frame->Dock_Edge(c.edge).Panel);
    EXPECT_EQ(toolbar->Vertical(), c.edge >= 3);
    EXPECT_EQ(edge_seen(toolbar), c.edge);
  }
}

// 165 puts the status bar at the top, 164 back at the bottom, with the size grip only there;
// numbers that dock nothing change nothing.
TEST_F(Dock_Commands, TheStatusBarMovesBetweenTopAndBottom) {
  app_shell::TVLDR_Toolbar* toolbar = filled(true, 0);
  app_core::Dock_Toolbar(toolbar, 1);
  EXPECT_EQ(app_shell::Dock_By_Command(*frame, 165, nullptr, true), "the status bar on edge 1");
  EXPECT_EQ(frame->Status_Bar()->geometry().top(), 0);
  EXPECT_FALSE(frame->Size_Grip_Shown());
  // The top edge's toolbar comes below the status bar.
  EXPECT_EQ(edge_seen(toolbar), 1);
  EXPECT_EQ(toolbar->mapTo(frame->Main_Window(), QPoint(0, 0)).y(), frame->Status_Bar()->height());
  EXPECT_EQ(app_shell::Dock_By_Command(*frame, 164, nullptr, true), "the status bar on edge 2");
  EXPECT_EQ(frame->Status_Bar()->geometry().bottom(), frame->Main_Window()->height() - 1);
  EXPECT_TRUE(frame->Size_Grip_Shown());
  for (int32_t number : {163, 166, 175, 180, 206, 211}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(app_shell::Dock_Command_Edge(number), 0);
    EXPECT_EQ(app_shell::Dock_By_Command(*frame, number, toolbar, true), "");
    EXPECT_EQ(toolbar->parentWidget(), frame->Dock_Edge(1).Panel);
  }
  // Data that names no toolbar: the default toolbar.
  QObject plain;
  EXPECT_EQ(app_shell::Dock_Command_Toolbar(&plain), nullptr);
  EXPECT_EQ(app_shell::Dock_Command_Toolbar(nullptr), nullptr);
}

// ---- Global command 15 ----

struct Trecording_modes final : app_shell::TPreference_Window_Modes {
  bool classic = true, mdi = true, page_mode = false, tile_vertical = true;
  std::vector<std::string> calls;
  bool Classic() const override { return classic; }
  bool MDI_Frame() const override { return mdi; }
  void Set_MDI_Mode(bool on) override {
    mdi = on;
    calls.push_back(on ? "MDI on" : "MDI off");
  }
  bool Page_Mode() const override { return page_mode; }
  void Set_Page_Mode(bool on) override {
    page_mode = on;
    calls.push_back(on ? "page mode on" : "page mode off");
  }
  void Remove_Window_List() override { calls.push_back("window list removed"); }
  void Windows_Changed() override { calls.push_back("5"); }
  void Set_Tile_Vertical(bool vertical) override { tile_vertical = vertical; }
};

struct Trecording_controls final : app_core::TCommand_Controls {
  std::vector<std::string> checks;
  void Set_Enabled(app_core::TCommand_Id, bool) override {}
  void Set_Checked(app_core::TCommand_Id command, bool checked) override {
    checks.push_back(std::to_string(command.Number) + (checked ? " checked" : " unchecked"));
  }
  void Set_Visible(app_core::TCommand_Id, bool) override {}
};

class Apply_Preferences : public Dock_Commands {
 protected:
  void SetUp() override {
    Dock_Commands::SetUp();
    previous_controls_ = app_core::Set_Command_Controls(&controls);
    for (bool main_set : {true, false})
      for (int32_t slot : {0, 1, 2, 3}) filled(main_set, slot);
    // Where the main window puts them at its start.
    app_core::Dock_Toolbar(frame->Toolbar(true, 0), 1);
    app_core::Dock_Toolbar(frame->Toolbar(true, 1), 1);
  }
  void TearDown() override {
    app_core::Set_Command_Controls(previous_controls_);
    Dock_Commands::TearDown();
  }
  app_core::TPreferences preferences;
  Trecording_modes modes;
  Trecording_controls controls;

 private:
  app_core::TCommand_Controls* previous_controls_ = nullptr;
};

// Page 2: the main toolbars on the edge of the main-toolbar position, the arrangement's own main
// toolbar shown or hidden, the tiling and the Append Mode check; empty slots stay where they are.
TEST_F(Apply_Preferences, PageTwoDocksAndShowsTheMainToolbars) {
  struct Case {
    bool classic;
    int32_t position;
    bool enabled, vertical, append;
    bool first_shown, second_shown;  // main toolbars 0 and 1 afterwards
  } cases[] = {
      {true, 3, false, false, true, false, true},
      {true, 4, true, true, false, true, true},
      {false, 2, false, true, true, true, false},
      {false, 1, true, false, false, true, true},
  };
  QWidget* empty = frame->Toolbar(true, 5);
  QWidget* empty_parent = empty->parentWidget();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.classic << " at " << c.position);
    modes.classic = c.classic;
    preferences.Toolbars_Main_Toolbar0_Position = uint8_t(c.position);
    preferences.Toolbars_Main_Toolbar0_Enable = c.enabled;
    preferences.Tiling_Vertical = c.vertical;
    preferences.Clipboard_Append = c.append;
    controls.checks.clear();
    app_shell::Apply_Preferences_Page(2, preferences, *frame, modes);
    for (int32_t slot : {0, 1, 2, 3})
      EXPECT_EQ(frame->Toolbar(true, slot)->parentWidget(), frame->Dock_Edge(c.position).Panel) << slot;
    EXPECT_EQ(frame->Toolbar(true, 0)->isVisibleTo(frame->Main_Window()), c.first_shown);
    EXPECT_EQ(frame->Toolbar(true, 1)->isVisibleTo(frame->Main_Window()), c.second_shown);
    if (c.first_shown) EXPECT_EQ(edge_seen(frame->Toolbar(true, 0)), c.position);
    EXPECT_EQ(empty->parentWidget(), empty_parent);
    EXPECT_EQ(modes.tile_vertical, c.vertical);
    EXPECT_EQ(controls.checks, std::vector<std::string>{c.append ? "239 checked" : "239 unchecked"});
  }
  // No position among the four edges leaves the toolbars where they are.
  preferences.Toolbars_Main_Toolbar0_Position = 0;
  app_shell::Apply_Preferences_Page(2, preferences, *frame, modes);
  EXPECT_EQ(frame->Toolbar(true, 0)->parentWidget(), frame->Dock_Edge(1).Panel);
  EXPECT_TRUE(modes.calls.empty());
}

// Page 3: local toolbar 1 at the navigation toolbar's position, the others but the fourth at the
// local toolbar's, the status bar at its own, the short hint pause; the classic arrangement
// switches its frame of document windows, either arrangement its page mode, each followed by
// the windows-changed command.
TEST_F(Apply_Preferences, PageThreeDocksTheLocalToolbarsAndSwitchesTheWindowModes) {
  QWidget* fourth_parent = frame->Toolbar(false, 3)->parentWidget();
  struct Case {
    bool classic, mdi_before, page_before;
    bool mdi, tabbed;
    int32_t status;
    std::vector<std::string> calls;
  } cases[] = {
      {true, true, false, true, false, 1, {}},
      {true, true, false, false, false, 2, {"MDI off", "5"}},
      {true, false, false, true, false, 2, {"window list removed", "MDI on", "5"}},
      {true, true, false, true, true, 1, {"page mode on", "5"}},
      {false, false, true, true, false, 2, {"page mode off", "5"}},
  };
  preferences.Toolbars_Local_Toolbar0_Position = 2;
  preferences.Toolbars_Navigation_Toolbar_Position = 1;
  preferences.Hints_Short_Delay = 0.1236;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.classic << c.mdi_before << c.page_before << c.mdi << c.tabbed);
    modes.classic = c.classic;
    modes.mdi = c.mdi_before;
    modes.page_mode = c.page_before;
    modes.calls.clear();
    preferences.Application_MDI = c.mdi;
    preferences.Application_Tabbed = c.tabbed;
    preferences.Status_Bar_Position = uint8_t(c.status);
    app_shell::Apply_Preferences_Page(3, preferences, *frame, modes);
    EXPECT_EQ(modes.calls, c.calls);
    EXPECT_EQ(frame->Status_Bar_Edge(), c.status);
    EXPECT_EQ(edge_seen(frame->Toolbar(false, 1)), 1);
    for (int32_t slot : {0, 2}) EXPECT_EQ(edge_seen(frame->Toolbar(false, slot)), 2) << slot;
    EXPECT_EQ(frame->Toolbar(false, 3)->parentWidget(), fourth_parent);
    EXPECT_EQ(app_core::Hint_Short_Pause(), 124);
  }
  // Another status-bar position keeps the bar where it is; other pages change nothing.
  preferences.Status_Bar_Position = 0;
  app_shell::Apply_Preferences_Page(3, preferences, *frame, modes);
  EXPECT_EQ(frame->Status_Bar_Edge(), 2);
  preferences.Toolbars_Local_Toolbar0_Position = 4;
  for (int32_t page : {0, 1, 4, 5}) EXPECT_TRUE(app_shell::Apply_Preferences_Page(page, preferences, *frame, modes).empty());
  EXPECT_EQ(edge_seen(frame->Toolbar(false, 0)), 2);
}

}  // namespace
