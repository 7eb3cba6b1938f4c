// Child panes of a document window: the multipane grid (adding, removing, rows, the pane-count
// commands), tabs and back, and the popup panel below its splitter. Pictures of each are kept.
#include <QDir>
#include <QImage>
#include <memory>

#include "app_core/children_of_type.h"
#include "app_display/layout.h"
#include "app_display/scroller.h"
#include "app_display/splitter.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_shell/document_window.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using pane_test::Panes;

void keep_picture(QWidget& window, const char* name) {
  QDir().mkpath(PANE_OUTPUT_DIR);
  // As a person would see it: after the events waiting now, the idle pass among them.
  road_test::App().processEvents();
  window.grab().save(QString(PANE_OUTPUT_DIR) + "/" + name);
}

// A window whose root pane is a multipane grid of "Grid Pane" children; the grid template's open
// command names each new child.
class Grid : public Panes {
 protected:
  Grid() {
    auto window_class = std::make_unique<TScript_Class>();
    window_class->Name = "Grid Window";
    window_class->Base_Code = 5000;
    window_class->Default_Pane = "Grid Pane";
    Register_Class(std::move(window_class));
    auto pane_class = std::make_unique<TScript_Class>();
    pane_class->Name = "Grid Pane";
    pane_class->Base_Code = 5500;
    Register_Class(std::move(pane_class));
    Record({-12});
    Executor(-12).action = [](int32_t number, TScript_Control* control, TScript_Cell&) {
      if (number == 7) control->Set_Script_Name("Grid Pane");
    };
    window.resize(641, 480);
    window.show();
    road_test::App().processEvents();
    root().Set_Script_Name("Grid Window");
    root().Group_Script_Name = "Grid Pane";
    root().Set_Multipane(true);
  }
  TVLDR_Control& root() { return window.Root_Pane(); }
  // Script_Add_Pane and Script_Remove_Pane as the grid's buttons send them (indirect codes).
  void add() { root().Send_Command(-Script_Add_Pane); }
  void remove() { root().Send_Command(-Script_Remove_Pane); }
  bool enabled(int32_t number) { return root().Is_Command_Enabled(number); }
  app_shell::TVLDR_Window window;
};

// Above three panes the grid holds an even number: an add that makes five makes six, a removal
// that leaves five leaves four; three is a grid of its own. Script_Add_Pane is disabled at 8,
// Script_Remove_Pane at 1.
TEST_F(Grid, PaneCountsStayEvenAboveThree) {
  const struct {
    bool add;
    int32_t count;
    bool add_enabled, remove_enabled;
  } steps[] = {
      {true, 1, true, false},  {true, 2, true, true},   {true, 3, true, true},   {true, 4, true, true},
      {true, 6, true, true},   {true, 8, false, true},  {false, 6, true, true},  {false, 4, true, true},
      {false, 3, true, true},  {false, 2, true, true},  {false, 1, true, false},
  };
  for (const auto& k : steps) {
    if (k.add)
      add();
    else
      remove();
    road_test::App().processEvents();
    EXPECT_EQ(root().Child_Pane_Count(), k.count) << (k.add ? "add" : "remove");
    EXPECT_EQ(enabled(Script_Add_Pane), k.add_enabled) << k.count;
    EXPECT_EQ(enabled(Script_Remove_Pane), k.remove_enabled) << k.count;
    for (int32_t i = 0; i < k.count; ++i) {
      ASSERT_NE(root().Child_Pane(i), nullptr);
      EXPECT_NE(root().Child_Pane(i)->Editor(), nullptr);
    }
  }
}

// Three panes lie in one row, four in two rows of two; the last pane of a row takes what is left
// of the width.
// The grid's link and paging switches flip on their commands, also when a pane of the grid asks;
// paging is off the menu while the panes are linked.
TEST_F(Grid, TheLinkAndPagingSwitchesFlip) {
  add();
  add();
  road_test::App().processEvents();
  ASSERT_EQ(root().Child_Pane_Count(), 2);
  ASSERT_FALSE(root().Multipane_Link());
  root().Send_Command(Script_Toggle_Multipane_Paging);
  EXPECT_TRUE(root().Multipane_Paging);
  // A pane of the grid hands the switch to the grid.
  root().Child_Pane(0)->Send_Command(Script_Toggle_Multipane_Paging);
  EXPECT_FALSE(root().Multipane_Paging);
  root().Child_Pane(1)->Send_Command(Script_Toggle_Multipane_Link);
  EXPECT_TRUE(root().Multipane_Link());
  EXPECT_FALSE(enabled(Script_Toggle_Multipane_Paging));
  root().Send_Command(Script_Toggle_Multipane_Paging);
  EXPECT_FALSE(root().Multipane_Paging);
  root().Send_Command(Script_Toggle_Multipane_Link);
  EXPECT_FALSE(root().Multipane_Link());
  EXPECT_TRUE(enabled(Script_Toggle_Multipane_Paging));
}

TEST_F(Grid, RowsOfTheGrid) {
  for (int i = 0; i < 3; ++i) add();
  // The grid's scroll bar stands at the right, one gap beside the panes.
  ASSERT_NE(root().Scroller(), nullptr);
  EXPECT_EQ(root().Scroller()->geometry().right(), 640);
  const int32_t gap = 2, W = 641 - root().Scroller()->width() - gap, H = 480;
  const int32_t third = (W - 2 * gap) / 3;
  const QRect three[] = {{0, 0, third, H}, {third + gap, 0, third, H}, {2 * (third + gap), 0, W - 2 * (third + gap), H}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(root().Child_Pane(i)->geometry(), three[i]) << i;
  add();
  const int32_t half = (W - gap) / 2, row = (H - gap) / 2;
  const QRect four[] = {{0, 0, half, row}, {half + gap, 0, W - half - gap, row},
                        {0, row + gap, half, row}, {half + gap, row + gap, W - half - gap, row}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(root().Child_Pane(i)->geometry(), four[i]) << i;
  for (int i = 0; i < 4; ++i) root().Child_Pane(i)->Set_Caption_Text("Pane " + std::to_string(i + 1));
  keep_picture(window, "grid.png");
}

// The grid's scroll bar is the window's only vertical bar: the panes' editors have none of their
// own, and it drives the editor of the first pane until another pane is activated, then that
// pane's; removing the pane that has it hands it back to the first. The hint shown while its
// thumb is dragged is that of the pane it drives.
TEST_F(Grid, OneVerticalBarDrivesTheEditorOfThePaneActivatedLast) {
  auto vertical_bars = [&] {
    int count = 0;
    for (auto* bar : app_core::Children_Of_Type<display::TControlScroller>(window))
      count += bar->Kind() == display::sbVertical;
    return count;
  };
  auto driven = [&](int32_t n) -> QWidget* {
    return root().Child_Pane(n)->Editor()->Virtual_Editor().Get_Vertical_Scrollbar();
  };
  add();
  add();
  road_test::App().processEvents();
  ASSERT_EQ(root().Child_Pane_Count(), 2);
  EXPECT_EQ(vertical_bars(), 1);
  EXPECT_EQ(driven(0), root().Scroller());
  EXPECT_EQ(driven(1), nullptr);
  EXPECT_EQ(root().Scrolled_Content(), root().Child_Pane(0)->Editor());
  auto hint = [&]() -> QWidget* { return static_cast<display::TControlScroller*>(root().Scroller())->Control; };
  auto hint_of = [&](int32_t n) -> QWidget* { return &root().Child_Pane(n)->Editor()->Hint_Panel(); };
  EXPECT_EQ(hint(), hint_of(0));
  root().Child_Pane(1)->Activate();
  EXPECT_EQ(driven(0), nullptr);
  EXPECT_EQ(driven(1), root().Scroller());
  EXPECT_EQ(hint(), hint_of(1));
  EXPECT_EQ(root().Scroller()->parentWidget(), &root()) << "the bar stays beside the panes";
  remove();
  road_test::App().processEvents();
  EXPECT_EQ(vertical_bars(), 1);
  EXPECT_EQ(driven(0), root().Scroller());
  EXPECT_EQ(hint(), hint_of(0));
}

// Tabs and back: each child pane gets its sheet with its caption as the tab's text and its
// caption hidden; back side by side, bounds, captions and the recorded constraints return.
TEST_F(Panes, TabsAndBackRestoreBoundsCaptionsAndConstraints) {
  app_shell::TVLDR_Window window;
  window.resize(600, 400);
  window.show();
  road_test::App().processEvents();
  TVLDR_Control& root = window.Root_Pane();
  TVLDR_Control* left = root.Add_Editor_Child(-1, "Genesis 1");
  TVLDR_Control* right = root.Add_Editor_Child(-1, "Notes");
  left->setGeometry(0, 0, 300, 400);
  root.Add_Constraint(right, display::Edge_Left, 310, display::Edge_Left, nullptr);
  root.Add_Constraint(right, display::Edge_Right, 0, display::Edge_Right, nullptr);
  right->setGeometry(310, 20, 290, 300);
  root.Realign();
  const QRect left_bounds = left->geometry(), right_bounds = right->geometry();
  EXPECT_EQ(right_bounds.left(), 310);
  EXPECT_EQ(right_bounds.right(), 599);

  root.Set_Tabbed(true);
  road_test::App().processEvents();
  EXPECT_TRUE(root.Is_Tabbed());
  ASSERT_EQ(root.Page_Control().Page_Count(), 2);
  EXPECT_EQ(root.Page_Control().Page(0)->Text(), "Genesis 1");
  EXPECT_EQ(root.Page_Control().Page(1)->Text(), "Notes");
  EXPECT_FALSE(left->Caption_Visible());
  EXPECT_EQ(left->parentWidget(), root.Page_Control().Page(0));
  EXPECT_EQ(root.Constraint_List().size(), 2u);
  keep_picture(window, "tabs.png");

  root.Set_Tabbed(false);
  road_test::App().processEvents();
  EXPECT_FALSE(root.Is_Tabbed());
  EXPECT_EQ(left->parentWidget(), &root);
  EXPECT_TRUE(left->Caption_Visible());
  EXPECT_TRUE(right->Caption_Visible());
  EXPECT_EQ(left->geometry(), left_bounds);
  EXPECT_EQ(right->geometry(), right_bounds);
  // The recorded constraint is live again: the right pane follows the window's width.
  window.resize(700, 400);
  road_test::App().processEvents();
  EXPECT_EQ(right->geometry().left(), 310);
  EXPECT_EQ(right->geometry().right(), 699);
}

// The popup panel comes below its splitter on first show: the content's bottom then ends at the
// splitter, and hiding the panel gives the content the whole pane again.
TEST_F(Panes, PopupPanelBelowItsSplitter) {
  app_shell::TVLDR_Window window;
  window.resize(500, 400);
  TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(-1, "John 3");
  pane->setGeometry(0, 0, 500, 400);
  pane->Stored_Key = 7;
  window.show();
  road_test::App().processEvents();
  QWidget* content = pane->Content();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->geometry().bottom(), 399);

  pane->Send_Command(-Script_Toggle_Footnote);
  road_test::App().processEvents();
  ASSERT_NE(pane->Popup_Panel(), nullptr);
  EXPECT_TRUE(pane->Popup_Panel()->isVisible());
  EXPECT_EQ(builders.heard, (std::vector<std::string>{"popup panel", "footnote pane -1 0", "popup content 13"}));
  TVLDR_Control* footnotes = dynamic_cast<TVLDR_Control*>(pane->Popup_Panel()->Content());
  ASSERT_NE(footnotes, nullptr);
  EXPECT_TRUE(footnotes->Subordinate());
  EXPECT_EQ(footnotes->Popup_Owner, pane);
  EXPECT_EQ(footnotes->Pane_Key(), 7);
  EXPECT_EQ(content->geometry().bottom() + 1, pane->Popup_Splitter()->geometry().top());
  EXPECT_EQ(pane->Popup_Panel()->geometry().top(), pane->Popup_Splitter()->geometry().bottom() + 1);
  EXPECT_EQ(pane->Popup_Panel()->geometry().bottom(), 399);
  EXPECT_TRUE(pane->Is_Command_Checked(Script_Toggle_Footnote));
  footnotes->Set_Caption_Text("Footnotes");
  keep_picture(window, "popup.png");

  pane->Send_Command(-Script_Toggle_Footnote);
  road_test::App().processEvents();
  EXPECT_FALSE(pane->Popup_Panel()->isVisible());
  EXPECT_EQ(content->geometry().bottom(), 399);
  EXPECT_FALSE(pane->Is_Command_Checked(Script_Toggle_Footnote));
}

}  // namespace
