// The virtual list box: only visible rows are asked for, the focused entry and its scrolling,
// the three selection modes, prefix search and the drag that scrolls past the list's edge.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "app_display/scroller.h"
#include "app_shell/virtual_list_box.h"
#include "dialog_fixture.h"

using namespace app_shell;

namespace {

// The application exists before any widget of a test is made.
struct With_Application {
  With_Application() { dialog_test::Application(); }
};

// A list 160 x 160 of 16-pixel rows: a page of 10 rows.
struct List : With_Application {
  TVLDR_VirtualListBox box;
  std::vector<int32_t> asked;
  explicit List(int32_t count) {
    box.resize(160, 160);
    box.Set_Count(count);
    box.Set_OnGetString([this](QObject*, int32_t index, std::string& text) {
      asked.push_back(index);
      text = "Entry " + std::to_string(index);
    });
  }
};

std::vector<int32_t> selected(TVLDR_VirtualListBox& box, int32_t up_to) {
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < up_to; ++i)
    if (box.Selection().Is_Selected(i)) rows.push_back(i);
  return rows;
}

TEST(VirtualListBox, AMillionEntriesAskOnlyForTheVisibleRows) {
  List list(1000000);
  list.box.show();
  list.box.grab();
  EXPECT_EQ(list.asked, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  list.asked.clear();
  list.box.Set_TopIndex(500000);
  list.box.grab();
  ASSERT_EQ(list.asked.size(), 10u);
  EXPECT_EQ(list.asked.front(), 500000);
  // The last page stays full.
  list.box.Set_TopIndex(999999);
  EXPECT_EQ(list.box.TopIndex(), 999990);
  dialog_test::Save_Picture(list.box, "virtual_list_box");
}

TEST(VirtualListBox, ItemIndexIsClampedAndScrolled) {
  List list(100);
  struct Case {
    const char* what;
    int32_t set;
    int32_t index;
    int32_t top;
  } cases[] = {
      {"count + 5: the last entry, in the middle of the last page", 105, 99, 90},
      {"-1: none, and the list goes to the top", -1, -1, 0},
      {"two pages below the top: scrolled to the middle", 20, 20, 15},
      {"within the page: no scrolling", 22, 22, 15},
  };
  for (const Case& c : cases) {
    list.box.SetItemIndex(c.set);
    EXPECT_EQ(list.box.ItemIndex(), c.index) << c.what;
    EXPECT_EQ(list.box.TopIndex(), c.top) << c.what;
  }
  EXPECT_THROW(list.box.SetItemIndex(-2), EVirtualListBox);
  EXPECT_THROW(list.box.Set_ItemHeight(0), EVirtualListBox);
  // An empty list: nothing focused, a scroll range of 0 .. 0.
  List empty(0);
  empty.box.SetItemIndex(3);
  EXPECT_EQ(empty.box.ItemIndex(), -1);
  EXPECT_EQ(empty.box.Scroller()->Max(), 0);
}

TEST(VirtualListBox, ExtendedSelectionByMouse) {
  List list(20);
  list.box.Set_MultiSelect(true);
  list.box.Set_ExtendedSelect(true);
  list.box.show();
  list.box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list.box));
  auto click = [&](int32_t row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(&list.box, Qt::LeftButton, modifiers, QPoint(20, row * 16 + 8));
  };
  struct Step {
    int32_t row;
    Qt::KeyboardModifiers modifiers;
    std::vector<int32_t> selected;
  } steps[] = {
      {3, Qt::NoModifier, {3}},
      {7, Qt::ShiftModifier, {3, 4, 5, 6, 7}},
      {5, Qt::ControlModifier, {3, 4, 6, 7}},
      {9, Qt::NoModifier, {9}},
  };
  for (const Step& step : steps) {
    click(step.row, step.modifiers);
    EXPECT_EQ(selected(list.box, 20), step.selected) << step.row;
    EXPECT_EQ(list.box.ItemIndex(), step.row);
  }
  // Keys move the focused entry and select it; with Shift the range from the anchor.
  QTest::keyClick(&list.box, Qt::Key_Down);
  EXPECT_EQ(selected(list.box, 20), (std::vector<int32_t>{10}));
  QTest::keyClick(&list.box, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&list.box, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(selected(list.box, 20), (std::vector<int32_t>{10, 11, 12}));
}

TEST(VirtualListBox, MultipleAndSingleSelection) {
  TSelection multiple;
  multiple.Multi = true;
  for (int32_t row : {2, 4, 2, 6}) {
    multiple.Mouse_Down(row, 0);
    multiple.Mouse_Up();
  }
  multiple.Toggle(8);
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < 10; ++i)
    if (multiple.Is_Selected(i)) rows.push_back(i);
  EXPECT_EQ(rows, (std::vector<int32_t>{4, 6, 8}));

  TSelection single;
  std::vector<std::pair<int32_t, int32_t>> notices;
  single.On_Change = [&](int32_t from, int32_t to) { notices.emplace_back(from, to); };
  single.Mouse_Down(3, 0);
  single.Mouse_Move(5);
  single.Mouse_Up();
  EXPECT_TRUE(single.Is_Selected(5));
  EXPECT_FALSE(single.Is_Selected(3));
  EXPECT_TRUE(notices.empty());  // single mode names no rows
}

TEST(VirtualListBox, PrefixSearch) {
  dialog_test::Application();
  struct Case {
    std::vector<std::string> entries;
    bool sorted;
    const char* typed;
    int32_t position;   // StringPosition of the typed text
    int32_t selected;   // ItemIndex after Search_Prefix
    bool found;
  } cases[] = {
      {{"Aaron", "Abel", "Abraham", "Adam", "Boaz"}, true, "ABR", 2, 2, true},
      {{"Aaron", "Abel", "Abraham", "Adam", "Boaz"}, true, "abz", 3, 3, true},  // where it would go
      {{"Aaron", "Abel", "Abraham", "Adam", "Boaz"}, true, "zed", 5, -1, false},
      {{"Ruth", "Micah", "Mark", "Amos"}, false, "Mz", -1, 1, true},  // falls back to "M"
      {{"Ruth", "Micah", "Mark", "Amos"}, false, "amo", 3, 3, true},
      {{"Ruth", "Micah", "Mark", "Amos"}, false, "Qo", -1, -1, false},
  };
  for (const Case& c : cases) {
    TVLDR_VirtualListBox box;
    box.resize(160, 160);
    box.Set_Count(int32_t(c.entries.size()));
    box.Set_OnGetString([&](QObject*, int32_t i, std::string& text) { text = c.entries[size_t(i)]; });
    EXPECT_EQ(box.StringPosition(c.typed, c.sorted), c.position) << c.typed;
    EXPECT_EQ(box.Search_Prefix(c.typed, c.sorted), c.found) << c.typed;
    EXPECT_EQ(box.ItemIndex(), c.selected) << c.typed;
  }
  TVLDR_VirtualListBox bare;
  bare.Set_Count(3);
  EXPECT_THROW(bare.StringPosition("a", true), EVirtualListBox);
  std::string text;
  bare.Get_Item_String(2, text);
  EXPECT_EQ(text, "2");  // without OnGetString an entry shows its index
}

TEST(VirtualListBox, DragBelowTheListScrollsOneRowPer40ms) {
  uint64_t now = 1000;
  Set_Program_Tick_Source([&] { return now; });
  List list(100);
  list.box.show();
  list.box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list.box));
  QTest::mousePress(&list.box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  ASSERT_TRUE(list.box.Drag_Active());
  struct Step {
    uint64_t advance;  // ms since the previous step
    int32_t top;
    int32_t index;
  } steps[] = {
      {40, 1, 10},   // below the list: one row
      {0, 1, 10},    // again at once: nothing
      {39, 1, 10},   // not yet 40 ms
      {1, 2, 11},
      {200, 3, 12},  // a long pause still gives one row
  };
  for (const Step& step : steps) {
    now += step.advance;
    list.box.Drag_Step(QPoint(20, 400));
    EXPECT_EQ(list.box.TopIndex(), step.top) << now;
    EXPECT_EQ(list.box.ItemIndex(), step.index) << now;
  }
  // The timer repeats the step while the button stays down and the pointer rests below.
  // (The tick source stands still meanwhile, so however often the timer fires, one row only.)
  now += 40;
  for (int wait = 0; wait < 200 && list.box.TopIndex() != 4; ++wait) QTest::qWait(10);
  QTest::qWait(30);
  EXPECT_EQ(list.box.TopIndex(), 4);
  QTest::mouseRelease(&list.box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 400));
  EXPECT_FALSE(list.box.Drag_Active());
  now += 1000;
  list.box.Drag_Step(QPoint(20, 400));
  EXPECT_EQ(list.box.TopIndex(), 4);  // no drag any more
  Set_Program_Tick_Source(nullptr);
}

}  // namespace
