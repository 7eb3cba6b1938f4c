// The toolbar and tool panel: where a dropped button lands, the one layout per idle time, the
// right click on a disabled button and customising mode.
#include <QCoreApplication>
#include <QLineEdit>
#include <string>
#include <vector>

#include "app_core/button_commands.h"
#include "app_core/pane_framework.h"
#include "app_display/program_message_delivery.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar.h"
#include "command_road_fixture.h"
#include "foundation/message_accessors.h"

namespace {

using app_shell::TVLDR_Speed_Button;

class Toolbar_Test : public command_frame_test::Command_Road_Test {
 protected:
  TVLDR_Speed_Button* button(int32_t width, int32_t height, const std::string& name) {
    auto* b = new TVLDR_Speed_Button(frame->Tool_Panel());
    b->resize(width, height);
    b->setObjectName(QString::fromStdString(name));
    return b;
  }
  // The names of the group's controls in order.
  static std::vector<std::string> names(const app_shell::TTool_Group_List* group) {
    std::vector<std::string> out;
    for (const auto& item : group->Items())
      if (item.Control != nullptr) out.push_back(item.Control->objectName().toStdString());
    return out;
  }
};

// Drops on the halves of a button, on a vertical toolbar's upper and lower halves, and beyond
// the last control (a new top-level group "New").
TEST_F(Toolbar_Test, DropPlacesTheButtonByHalves) {
  struct Row {
    bool vertical;
    int32_t x, y;
    std::vector<std::string> group;  // the controls of group "tools" after the drop
    std::vector<std::string> fresh;  // of the new group
  };
  // Buttons a and b are 20 x 20 at 0 and 20 along the toolbar.
  const std::vector<Row> rows = {
      {false, 25, 3, {"a", "dropped", "b"}, {}},  // left half of b
      {false, 35, 3, {"a", "b", "dropped"}, {}},  // right half of b
      {false, 9, 3, {"dropped", "a", "b"}, {}},   // left half of a
      {true, 3, 22, {"a", "dropped", "b"}, {}},   // upper half of b
      {true, 3, 38, {"a", "b", "dropped"}, {}},   // lower half of b
      {false, 70, 3, {"a", "b"}, {"dropped"}},    // beyond the last control
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.vertical) + " " + std::to_string(row.x) + "," + std::to_string(row.y));
    auto* toolbar = new app_shell::TTool_Panel(frame->Tool_Panel());
    toolbar->Set_Vertical(row.vertical);
    app_shell::Toolbar_Group(toolbar, "", "Tools");
    app_shell::Add_Toolbar_Control(toolbar, button(20, 20, "a"), "Tools");
    app_shell::Add_Toolbar_Control(toolbar, button(20, 20, "b"), "Tools");
    toolbar->Relayout();
    TVLDR_Speed_Button* dropped = button(20, 20, "dropped");
    ASSERT_TRUE(toolbar->Drop(dropped, row.x, row.y));
    EXPECT_EQ(names(toolbar->Find_Group("tools")), row.group);
    const app_shell::TTool_Group_List* fresh = toolbar->Find_Group(foundation::Msg_New_730());
    if (row.fresh.empty()) {
      EXPECT_EQ(fresh, nullptr);
      EXPECT_EQ(dropped->Toolbar_Group_Name, "tools");
    } else {
      ASSERT_NE(fresh, nullptr);
      EXPECT_EQ(names(fresh), row.fresh);
    }
    EXPECT_EQ(dropped->parentWidget(), toolbar);
    delete toolbar;
  }
}

// A button dragged within its own toolbar leaves its old place first.
TEST_F(Toolbar_Test, DropWithinTheSameToolbarMovesTheButton) {
  auto* toolbar = new app_shell::TTool_Panel(frame->Tool_Panel());
  app_shell::Toolbar_Group(toolbar, "", "Tools");
  TVLDR_Speed_Button* a = button(20, 20, "a");
  app_shell::Add_Toolbar_Control(toolbar, a, "Tools");
  app_shell::Add_Toolbar_Control(toolbar, button(20, 20, "b"), "Tools");
  app_shell::Add_Toolbar_Control(toolbar, button(20, 20, "c"), "Tools");
  toolbar->Relayout();
  ASSERT_TRUE(toolbar->Drop(a, 55, 3));
  EXPECT_EQ(names(toolbar->Find_Group("tools")), (std::vector<std::string>{"b", "c", "a"}));
  delete toolbar;
}

// A button dragged from one toolbar onto another leaves every group of the first (a nested one
// too), so that the first neither keeps room for it nor moves it while it sits on the second.
TEST_F(Toolbar_Test, DropOnAnotherToolbarLeavesTheFirst) {
  auto* first = new app_shell::TTool_Panel(frame->Tool_Panel());
  auto* second = new app_shell::TTool_Panel(frame->Tool_Panel());
  app_shell::Toolbar_Group(first, "", "Tools");
  app_shell::Toolbar_Group(first, "Tools", "Inner");
  TVLDR_Speed_Button* a = button(20, 20, "a");
  TVLDR_Speed_Button* b = button(20, 20, "b");
  app_shell::Add_Toolbar_Control(first, a, "Tools");
  app_shell::Add_Toolbar_Control(first, b, "Tools\\Inner");
  first->Relayout();
  ASSERT_TRUE(second->Drop(a, 70, 3));
  ASSERT_TRUE(second->Drop(b, 70, 3));
  EXPECT_TRUE(names(first->Find_Group("tools")).empty());
  EXPECT_TRUE(names(first->Find_Group("tools\\inner")).empty());
  second->Relayout();
  const QPoint b_at = b->pos();
  first->Relayout();
  EXPECT_EQ(b->pos(), b_at);
  EXPECT_EQ(b->parentWidget(), second);
  delete first;
  delete second;
}

// Changes mark the toolbar; it is laid out once when the program is next idle, however many
// changes were made.
TEST_F(Toolbar_Test, OneRelayoutPerIdleTime) {
  auto* toolbar = new app_shell::TTool_Panel(frame->Tool_Panel());
  app_shell::Toolbar_Group(toolbar, "", "Tools");
  QCoreApplication::processEvents();
  const int32_t before = toolbar->Relayout_Count();
  std::vector<TVLDR_Speed_Button*> added;
  for (int32_t i = 0; i < 5; ++i) {
    added.push_back(button(20, 20, "b" + std::to_string(i)));
    app_shell::Add_Toolbar_Control(toolbar, added.back(), "Tools");
  }
  toolbar->Set_Margins(2, 2, 2, 2);
  EXPECT_TRUE(toolbar->Relayout_Pending());
  EXPECT_TRUE(app_shell::Toolbars_Need_Repaint());
  EXPECT_EQ(toolbar->Relayout_Count(), before);
  QCoreApplication::processEvents();
  EXPECT_EQ(toolbar->Relayout_Count(), before + 1);
  EXPECT_FALSE(toolbar->Relayout_Pending());
  EXPECT_EQ(added[4]->x(), 2 + 4 * 20);
  EXPECT_EQ(toolbar->width(), 2 + 5 * 20 + 2);
  delete toolbar;
}

// A right click on a disabled button shows that button's tool properties; elsewhere the
// toolbar's.
TEST_F(Toolbar_Test, RightClickOnADisabledButtonOpensItsProperties) {
  auto* toolbar = new app_shell::TTool_Panel(frame->Tool_Panel());
  app_shell::Toolbar_Group(toolbar, "", "Tools");
  TVLDR_Speed_Button* b = button(20, 20, "b");
  app_shell::Add_Toolbar_Control(toolbar, b, "Tools");
  b->setEnabled(false);
  toolbar->resize(200, 20);
  toolbar->Right_Button_Up(5, 5);
  toolbar->Right_Button_Up(150, 5);
  ASSERT_EQ(target.runs.size(), 2u);
  EXPECT_EQ(target.runs[0], (std::pair<int32_t, QObject*>{271, b}));
  EXPECT_EQ(target.runs[1], (std::pair<int32_t, QObject*>{271, toolbar}));
  delete toolbar;
}

// Customising enables every button and shows spacers as markers; afterwards each button has
// its own state again and the markers are gone.
TEST_F(Toolbar_Test, CustomisingGivesButtonsTheirStateBack) {
  auto message = [](QWidget* to, int32_t index) {
    display::TProgram_Message_Event event(index, 0, 0);
    QCoreApplication::sendEvent(to, &event);
  };
  auto* toolbar = new app_shell::TTool_Panel(frame->Tool_Panel());
  app_shell::Toolbar_Group(toolbar, "", "Tools");
  TVLDR_Speed_Button* off = button(20, 20, "off");
  TVLDR_Speed_Button* on = button(20, 20, "on");
  app_shell::Add_Toolbar_Control(toolbar, off, "Tools");
  app_shell::Add_Toolbar_Spacer(toolbar, "Tools", 8);
  app_shell::Add_Toolbar_Control(toolbar, on, "Tools");
  off->setEnabled(false);
  toolbar->Relayout();
  auto marker_list = [&] {
    std::vector<QWidget*> out;
    for (QObject* child : toolbar->children())
      if (auto* marker = dynamic_cast<app_shell::TSpacer_Button*>(child)) out.push_back(marker);
    return out;
  };
  auto markers = [&] { return marker_list().size(); };
  message(toolbar, 0);
  EXPECT_TRUE(off->isEnabled());
  ASSERT_EQ(markers(), 1u);
  EXPECT_EQ(marker_list()[0]->geometry(), QRect(20, 0, 8, 8));
  message(toolbar, 1);
  EXPECT_FALSE(off->isEnabled());
  EXPECT_TRUE(on->isEnabled());
  EXPECT_EQ(markers(), 0u);
  delete toolbar;
}

// Unplacing a command's buttons takes them off every toolbar into the button pool.
TEST_F(Toolbar_Test, UnplacedButtonsGoBackToThePool) {
  app_shell::TVLDR_Toolbar* main = frame->Toolbar(true, 0);
  app_shell::TVLDR_Toolbar* local = frame->Toolbar(false, 2);
  TVLDR_Speed_Button* first = button(20, 20, "first");
  TVLDR_Speed_Button* second = button(20, 20, "second");
  TVLDR_Speed_Button* other = button(20, 20, "other");
  first->Command = second->Command = {app_core::GLOBAL_COMMANDS, 90};
  other->Command = {app_core::GLOBAL_COMMANDS, 91};
  app_shell::Add_Toolbar_Control(main, first, "Tools");
  app_shell::Add_Toolbar_Control(main, other, "Tools");
  app_shell::Add_Toolbar_Control(local, second, "Tools");
  app_shell::Unplace_Buttons({app_core::GLOBAL_COMMANDS, 90});
  EXPECT_EQ(names(main->Find_Group("tools")), std::vector<std::string>{"other"});
  EXPECT_TRUE(local->Group_Controls("", "Tools").empty());
  EXPECT_EQ(first->parentWidget(), frame->Tool_Panel());
  EXPECT_EQ(second->parentWidget(), frame->Tool_Panel());
  EXPECT_EQ(other->parentWidget(), main);
}

// The streamed numbers come back in order; a damaged text changes nothing.
TEST_F(Toolbar_Test, StreamedNumbersRoundTrip) {
  app_shell::TVLDR_Toolbar toolbar(frame->Tool_Panel());
  toolbar.Largest_Width = 300;
  toolbar.Largest_Height = 24;
  toolbar.Margin_Left = 1;
  toolbar.Margin_Top = 2;
  toolbar.Margin_Right = 3;
  toolbar.Margin_Bottom = 4;
  toolbar.New_Group_X = 5;
  toolbar.New_Group_Y = 6;
  const std::string data = toolbar.Stream_Data();
  EXPECT_EQ(data, "300 24 1 2 3 4 5 6");
  app_shell::TVLDR_Toolbar other(frame->Tool_Panel());
  EXPECT_FALSE(other.Read_Stream_Data("300 24 1 2"));
  EXPECT_FALSE(other.Read_Stream_Data("300 24 1 2 3 4 5 6 7"));
  EXPECT_EQ(other.Largest_Width, 0);
  EXPECT_TRUE(other.Read_Stream_Data(data));
  EXPECT_EQ(other.Stream_Data(), data);
}

}  // namespace
