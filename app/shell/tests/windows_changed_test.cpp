// Global command 5 over a real frame of commands: the commands, menus, local toolbars and
// toolbar groups that follow the number of open document windows, in both arrangements.
#include <QAction>
#include <QMenuBar>
#include <map>
#include <set>

#include "app_core/button_factories.h"
#include "app_core/menu_factories.h"
#include "app_core/toolbar_groups.h"
#include "app_shell/toolbar.h"
#include "app_shell/windows_changed.h"
#include "command_frame_fixture.h"
#include "foundation/message_table.h"

namespace {

using command_frame_test::Command_Frame_Test;

struct Tform final : app_shell::TWindows_Changed_Form {
  int32_t count = 0, minimised = 0;
  bool classic = true, mdi = true, maximised = false;
  // What the command did to the window.
  int keep_maximised = -1, welcome = -1;
  bool right_panel_emptied = false, list_rebuilt = false;
  int32_t height_change = 0;
  int32_t Window_Count() const override { return count; }
  bool Classic() const override { return classic; }
  bool MDI_Frame() const override { return mdi; }
  int32_t Minimised_Windows() const override { return minimised; }
  bool Active_Window_Maximised() const override { return maximised; }
  void Set_Keep_Maximised(bool keep) override { keep_maximised = keep; }
  void Rebuild_Window_List() override { list_rebuilt = true; }
  void Show_Welcome_Page(bool shown) override { welcome = shown; }
  void Empty_Right_Panel() override { right_panel_emptied = true; }
  void Change_Client_Height(int32_t change) override { height_change += change; }
};

struct Tcontrols final : app_core::TCommand_Controls {
  std::map<int32_t, bool> enabled;
  void Set_Enabled(app_core::TCommand_Id command, bool on) override { enabled[command.Number] = on; }
  void Set_Checked(app_core::TCommand_Id, bool) override {}
  void Set_Visible(app_core::TCommand_Id, bool) override {}
};

class Windows_Changed : public Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    previous_controls_ = app_core::Set_Command_Controls(&controls);
    frame->Main_Window()->resize(800, 600);
    frame->Main_Window()->show();
    // Local toolbars 0 to 4, each with one button: 1 on top, 3 (the fourth) on the right, the
    // others at the bottom; two groups that the arrangement shows or hides.
    for (int32_t i = 0; i < 5; ++i) {
      app_shell::TVLDR_Toolbar* toolbar = frame->Toolbar(false, i);
      app_core::TProgram_Speed_Button* button =
          app_core::Create_Speed_Button(nullptr, "", 0, "", "", 0, 0, {-1, 1}, "");
      button->Button()->resize(30, 20);
      toolbar->Add_Control(button->Button(), "Tools");
      app_core::Dock_Toolbar(toolbar, i == 1 ? 1 : i == 3 ? 4 : 2);
    }
    for (const std::string& group : {foundation::Msg_Popup_727(), foundation::Msg_Search_724()}) {
      app_core::Declare_Toolbar_Group("", group);
      app_core::Show_Toolbar_Group("", group, true);
    }
    // The menus that serve windows ("Nav" for the navigation menu) and File with its Print item.
    QMenuBar* bar = frame->Main_Menu();
    for (const std::string& caption : {foundation::Msg_Window_738(), foundation::Msg_Clipboard_741(),
                                       foundation::Msg_Pathmarks_736(), foundation::Msg_Crossrefs_737(),
                                       foundation::Msg_Nav_743(), std::string("Edit")})
      bar->addAction(app_core::Create_Menu_Item(caption, "", 0, {}, true, true)->Action());
    app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item(foundation::Msg_File_733(), "", 0, {}, true, true);
    file->Add_Item(app_core::Create_Menu_Item(foundation::Msg_Print_1098(), "", 0, {-1, 250}, true, true));
    bar->addAction(file->Action());
  }
  void TearDown() override {
    app_core::Set_Command_Controls(previous_controls_);
    Command_Frame_Test::TearDown();
  }
  // Every local toolbar shown, or every one hidden, as before a window change.
  void set_local_toolbars(bool shown) {
    for (int32_t i = 0; i < 5; ++i) {
      frame->Toolbar(false, i)->setVisible(shown);
      frame->Toolbar(false, i)->Set_Visible_Flag(shown);
    }
    app_shell::Repaint_Marked_Toolbars();
    app_core::Update_Status_Bar_Grip();
    frame->Realign();
  }
  std::string shown_toolbars() {
    std::string text;
    for (int32_t i = 0; i < 5; ++i)
      if (frame->Toolbar(false, i)->isVisibleTo(frame->Main_Window()) && frame->Toolbar(false, i)->Visible_Flag())
        text += std::to_string(i);
    return text;
  }
  std::string shown_menus() {
    std::string text;
    for (QAction* action : frame->Main_Menu()->actions())
      if (action->isVisible()) text += (text.empty() ? "" : ",") + action->text().toStdString();
    return text;
  }
  bool group_shown(const std::string& group) {
    return frame->Toolbar(true, 0)->Group_Visible("", group);
  }
  // The height of the toolbars on the top and bottom edges (not the fourth, on the right).
  int32_t across_height(bool laid_out) {
    int32_t height = 0;
    for (int32_t i : {0, 1, 2, 4})
      height += laid_out ? frame->Toolbar(false, i)->Needed_Height() : frame->Toolbar(false, i)->height();
    return height;
  }
  Tcontrols controls;
  app_core::TPreferences preferences;

 private:
  app_core::TCommand_Controls* previous_controls_ = nullptr;
};

TEST_F(Windows_Changed, EachStepFollowsTheWindowsAndTheArrangement) {
  const std::string all_menus = "Window,Clipboard,Pathmarks,Crossrefs,Nav,Edit,File";
  struct Case {
    const char* name;
    int32_t count, minimised;
    bool classic, mdi, maximised, toolbars_before;
    bool arrange;
    const char* menus;
    const char* toolbars;  // the local toolbars shown afterwards
    int keep;              // the keep-maximised mark set (1, 0) or left alone (-1)
    int groups;            // Popup and Search shown (1), hidden (0) or left as they were (-1)
    int height;            // the window's height: shrinks by (-1) or grows by (1) the toolbars on
                           // the top and bottom edges, shrinks by the navigation toolbar (-2), or
                           // stays (0)
  } cases[] = {
      {"no window, classic", 0, 0, true, true, false, true, false, "Edit,File", "3", 0, 1, 0},
      {"no window, tabbed", 0, 0, false, false, false, true, false, "Edit,File", "3", -1, 0, -1},
      {"one window, classic", 1, 1, true, true, true, true, true, all_menus.c_str(), "024", 1, -1, 0},
      {"one restored window, classic", 1, 0, true, true, false, false, false, all_menus.c_str(), "02", 0, -1, 0},
      {"classic without a frame", 2, 0, true, false, false, false, false, all_menus.c_str(), "02", -1, -1, 1},
      // The tabbed arrangement's navigation toolbar (the reference bar's) follows its preference.
      {"two windows, tabbed", 2, 0, false, false, false, true, false, all_menus.c_str(), "0234", -1, 0, -2},
  };
  preferences.Toolbars_Local_Toolbar0_Enable = true;
  preferences.Toolbars_Navigation_Toolbar_Enabled = false;
  preferences.Toolbars_XRef_Toolbar_Enable = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_local_toolbars(c.toolbars_before);
    for (QAction* action : frame->Main_Menu()->actions()) action->setVisible(true);
    for (const std::string& group : {foundation::Msg_Popup_727(), foundation::Msg_Search_724()})
      app_core::Show_Toolbar_Group("", group, true);
    const int32_t height_before = across_height(false);
    const int32_t navigation_before = frame->Toolbar(false, 1)->height();
    controls.enabled.clear();
    Tform form;
    form.count = c.count;
    form.minimised = c.minimised;
    form.classic = c.classic;
    form.mdi = c.mdi;
    form.maximised = c.maximised;
    const std::vector<std::string> done = app_shell::Windows_Changed(preferences, *frame, form);
    EXPECT_FALSE(done.empty());
    EXPECT_EQ(controls.enabled[161], c.arrange);
    EXPECT_EQ(controls.enabled[11], c.count > 0);
    for (int32_t number : {657, 102, 100})
      EXPECT_EQ(controls.enabled.count(number) ? int(controls.enabled[number]) : -1, c.count > 0 ? -1 : 0) << number;
    EXPECT_EQ(shown_menus(), c.menus);
    EXPECT_EQ(form.right_panel_emptied, c.count == 0);
    EXPECT_TRUE(form.list_rebuilt);
    EXPECT_EQ(form.keep_maximised, c.keep);
    EXPECT_EQ(form.welcome, c.count == 0 ? 1 : 0);
    EXPECT_EQ(shown_toolbars(), c.toolbars);
    if (c.groups >= 0) {
      EXPECT_EQ(group_shown(foundation::Msg_Popup_727()), c.groups == 1);
      EXPECT_EQ(group_shown(foundation::Msg_Search_724()), c.groups == 1);
    } else {
      EXPECT_TRUE(group_shown(foundation::Msg_Popup_727()));
    }
    const int32_t expected_change = c.height == -2 ? -navigation_before
                                    : c.height < 0 ? -height_before
                                    : c.height > 0 ? frame->Toolbar(false, 0)->Needed_Height() +
                                                         frame->Toolbar(false, 2)->Needed_Height()
                                                   : 0;
    EXPECT_EQ(form.height_change, expected_change);
    if (c.height < 0) EXPECT_GT(height_before, 0);
  }
}

// Without a window the edges that held only local toolbars go, and the central area reaches down
// to the status bar; the fourth toolbar stays on its edge. The File menu's Print item is disabled.
TEST_F(Windows_Changed, WithoutWindowsTheEdgesOfTheLocalToolbarsGo) {
  set_local_toolbars(true);
  ASSERT_FALSE(frame->Dock_Edge(2).Site->isHidden());
  const int32_t central_bottom_before = frame->Central()->geometry().bottom();
  Tform form;
  form.count = 0;
  app_shell::Windows_Changed(preferences, *frame, form);
  EXPECT_TRUE(frame->Dock_Edge(2).Site->isHidden());
  EXPECT_TRUE(frame->Dock_Edge(1).Site->isHidden());
  EXPECT_FALSE(frame->Dock_Edge(4).Site->isHidden());
  EXPECT_GT(frame->Central()->geometry().bottom(), central_bottom_before);
  EXPECT_EQ(frame->Central()->geometry().bottom() + 1, frame->Status_Bar()->geometry().top());
  app_core::TProgram_Menu_Item* print = app_core::Find_Menu_Item(foundation::Msg_File_733(), foundation::Msg_Print_1098());
  ASSERT_NE(print, nullptr);
  EXPECT_FALSE(print->Action()->isEnabled());
  // A window again (classic, local toolbar enabled): its toolbar and edge come back.
  preferences.Toolbars_Local_Toolbar0_Enable = true;
  form.count = 1;
  app_shell::Windows_Changed(preferences, *frame, form);
  EXPECT_FALSE(frame->Dock_Edge(2).Site->isHidden());
  EXPECT_LT(frame->Central()->geometry().bottom() + 1, frame->Status_Bar()->geometry().top());
}

}  // namespace
