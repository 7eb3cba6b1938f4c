// The integer edit (keys typed into it), the string list with a current index, the tool window
// and the resizable panel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "app_display/indexed_string_list.h"
#include "app_display/int_edit.h"
#include "app_display/resizable_panel.h"
#include "app_display/tool_win.h"
#include "controls_test_support.h"

using namespace display;

// Each case starts from a new edit, sends one key and compares text and beeps. A refused character
// leaves the text alone and beeps once: a second minus before "-12" would give "--12", which is no
// integer.
TEST(IntEdit, TypedCharacters) {
  controls_test::App();
  struct Case {
    bool allow_negative;
    const char* text;
    int selection_start, selection_length;  // the caret alone when the length is 0
    // The test tells the two kinds apart by value: below 128 it is sent as a character, above as a
    // Qt key, whose special keys have far larger codes.
    int key;                               // a character, or a Qt key
    const char* result;
    int beeps;
  } cases[] = {
      {true, "12", 0, 0, '-', "-12", 0},
      {true, "12", 2, 0, '-', "12", 1},  // "12-" is no integer
      {true, "", 0, 0, '-', "-", 0},
      {true, "12", 1, 0, '-', "12", 1},
      {true, "-12", 0, 0, '-', "-12", 1},
      {true, "12", 0, 2, '-', "-", 0},  // the selection is replaced
      {true, "12", 2, 0, '5', "125", 0},
      {true, "12", 2, 0, 'a', "12", 1},
      {true, "12", 2, 0, ' ', "12", 1},
      {true, "12", 2, 0, Qt::Key_Backspace, "1", 0},
      {false, "12", 0, 0, '-', "12", 1},
      {false, "", 0, 0, '7', "7", 0},
      {false, "12", 2, 0, 'x', "12", 1},
      {false, "12", 2, 0, Qt::Key_Left, "12", 0},  // no character typed
  };
  controls_test::Beep_Counter beeps;
  for (const Case& c : cases) {
    TInt_Edit edit;
    edit.Allow_Negative = c.allow_negative;
    edit.setText(c.text);
    if (c.selection_length > 0) edit.setSelection(c.selection_start, c.selection_length);
    else edit.setCursorPosition(c.selection_start);
    // Reset after the set-up, so that the count covers the key alone.
    beeps.reset();
    if (c.key < 128) QTest::keyClick(&edit, char(c.key));
    else QTest::keyClick(&edit, Qt::Key(c.key));
    EXPECT_EQ(edit.text().toStdString(), c.result) << c.text << " + " << c.key;
    EXPECT_EQ(beeps.count(), c.beeps) << c.text << " + " << c.key;
  }
}

// The index is meant to stay with its item: an insertion at or before it adds 1, a deletion before
// it takes 1 away. When the current item itself goes, the number stays and names the next item, or
// moves back to the new last one.
TEST(IndexedStringList, TheIndexFollowsTheList) {
  struct Case {
    const char* what;
    // An index of -1 means no current item, and the list is then left empty.
    int32_t index;  // on a list of five
    std::function<void(TIndexed_StringList&)> change;
    int32_t result;
  } cases[] = {
      {"insert at 0 before the current", 2, [](TIndexed_StringList& l) { l.Insert(0, "x"); }, 3},
      {"insert at the current", 2, [](TIndexed_StringList& l) { l.Insert(2, "x"); }, 3},
      {"insert after the current", 2, [](TIndexed_StringList& l) { l.Insert(3, "x"); }, 2},
      {"add to a list without index", -1, [](TIndexed_StringList& l) { l.Add("x"); }, 0},
      {"delete before the current", 2, [](TIndexed_StringList& l) { l.Delete(0); }, 1},
      {"delete the current last item", 4, [](TIndexed_StringList& l) { l.Delete(4); }, 3},
      {"delete the current inner item", 2, [](TIndexed_StringList& l) { l.Delete(2); }, 2},
      {"delete after the current", 2, [](TIndexed_StringList& l) { l.Delete(3); }, 2},
      {"clear", 2, [](TIndexed_StringList& l) { l.Clear(); }, -1},
      {"a change inside an update is not followed", 2,
       [](TIndexed_StringList& l) {
         // Within an update the index keeps its number, not its item. After the insertion the list
         // is x, a, b, c, d, e, so index 2 names b where it named c before.
         l.Begin_Update();
         l.Insert(0, "x");
         l.End_Update();
       },
       2},
      {"an index below -1 is ignored", 2, [](TIndexed_StringList& l) { l.Set_Index(-2); }, 2},
      {"an index past the end is ignored", 2, [](TIndexed_StringList& l) { l.Set_Index(5); }, 2},
  };
  for (const Case& c : cases) {
    TIndexed_StringList list;
    if (c.index >= 0)
      for (const char* item : {"a", "b", "c", "d", "e"}) list.Add(item);
    // Set after the items are added, because the first Add to a list without an index already
    // makes it 0.
    list.Set_Index(c.index);
    ASSERT_EQ(list.Index(), c.index) << c.what;
    c.change(list);
    EXPECT_EQ(list.Index(), c.result) << c.what;
  }
}

// The event runs after the list has changed but before the new index is final. Clearing the flag
// passed by reference keeps the old index, though the change to the list itself stands.
TEST(IndexedStringList, TheEventSeesAndMayRefuseTheChange) {
  TIndexed_StringList list;
  for (const char* item : {"a", "b", "c"}) list.Add(item);
  list.Set_Index(1);
  std::vector<std::pair<int32_t, int32_t>> seen;
  bool allow = true;
  // The handler is attached after Set_Index(1), so seen records nothing but the insertion's move
  // from 1 to 2.
  list.On_Index_Change = [&](TIndexed_StringList& l, int32_t old_index, bool& allowed, int32_t new_index) {
    seen.emplace_back(old_index, new_index);
    EXPECT_EQ(l.Count(), 4);  // seen after the list changed
    allowed = allow;
  };
  list.Insert(0, "z");
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  EXPECT_EQ(list.Index(), 2);
  allow = false;
  // A new handler is needed because the first one expects 4 items, and the deletion leaves 3.
  list.On_Index_Change = [&](TIndexed_StringList&, int32_t, bool& allowed, int32_t) { allowed = allow; };
  list.Delete(0);
  // Following its item, the index would have gone to 1. The refused 2 is still valid in a list of
  // three.
  EXPECT_EQ(list.Index(), 2);  // refused: the old index stays
}

// First the defaults of an unused window, then a label's way from its form into the tool window
// and back on close.
TEST(ToolWin, HostsAControlWhileShown) {
  controls_test::App();
  TTool_Win fresh;
  EXPECT_EQ(fresh.size(), QSize(518, 37));
  EXPECT_EQ(fresh.windowTitle(), "Tool Bar");
  EXPECT_TRUE(fresh.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(fresh.Hosted_Control(), nullptr);

  QWidget form;
  auto* bar = new QLabel("tools", &form);
  bar->resize(200, 30);
  // The form must be on screen, since a child of a hidden parent never counts as visible and the
  // last check would fail.
  form.show();
  TTool_Win tool;
  tool.Set_Hosted_Control(bar);
  tool.show();
  EXPECT_EQ(bar->parentWidget(), &tool);
  // The window takes the label's size in place of its default of 518 by 37.
  EXPECT_EQ(tool.size(), QSize(200, 30));
  EXPECT_EQ(tool.Previous_Parent(), &form);
  tool.close();
  EXPECT_EQ(bar->parentWidget(), &form);
  // Qt hides a widget when its parent changes, so giving the label back is not enough. It has to
  // be shown again as well.
  EXPECT_TRUE(bar->isVisible());
}

TEST(ResizablePanel, NamedAndResizedByItsFrame) {
  controls_test::App();
  QWidget host;
  host.resize(400, 300);
  auto* panel = new TResizable_Panel(&host);
  EXPECT_EQ(panel->objectName(), QString("TResizable_Panel_%1").arg(panel->Serial_Number()));
  panel->setGeometry(50, 50, 100, 80);
  host.show();
  // Sends the event straight to the panel, without a real mouse. Positions are relative to the
  // panel. As Qt expects, a move names no button but lists the held one, and a release lists none
  // as held.
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(panel->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &event);
  };
  // The right frame dragged 30 to the right, then the bottom-left corner 10 down and left.
  send(QEvent::MouseButtonPress, QPoint(99, 40), Qt::LeftButton, Qt::LeftButton);
  // The panel is 100 wide, so x = 99 lies on its right frame. Moving to 129 adds 30 to the width
  // and leaves the left edge at 50.
  send(QEvent::MouseMove, QPoint(129, 40), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(129, 40), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(panel->geometry(), QRect(50, 50, 130, 80));
  send(QEvent::MouseButtonPress, QPoint(0, 79), Qt::LeftButton, Qt::LeftButton);
  // The left edge goes from 50 to 40 and the width from 130 to 140, so the right edge stays at
  // 180. The height grows from 80 to 90 with the top in place.
  send(QEvent::MouseMove, QPoint(-10, 89), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(-10, 89), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(panel->geometry(), QRect(40, 50, 140, 90));
  // Inside the frame nothing moves.
  send(QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(panel->geometry(), QRect(40, 50, 140, 90));
}
