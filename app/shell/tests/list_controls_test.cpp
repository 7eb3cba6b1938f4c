// The reorder list, the choice list, the list form, the Messages window and the list box that
// reports to its pane.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app_display/control_properties.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_display/scrolling_listbox.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_shell/list_controls.h"
#include "dialog_fixture.h"

using namespace app_shell;

namespace {

// Drives the list controls with simulated keys and clicks, or by calling their drag steps
// directly, then checks entry order, selection, callbacks and the messages a parent pane receives.
// The table tests build a fresh control for each case, so nothing carries over from one to the
// next. The helpers read a reorder list back as plain vectors or turn a row into a drop point.
// Each test asks for the application object before it makes a widget, because Qt widgets cannot
// exist without one.
std::vector<std::string> texts(const TReorder_List_Box& list) {
  std::vector<std::string> all;
  for (int32_t i = 0; i < list.count(); ++i) all.push_back(list.Text(i));
  return all;
}

// Collects every selected row rather than asking for the current one, so comparing with a single
// row also proves that no other row stayed marked.
std::vector<int32_t> marked(const TReorder_List_Box& list) {
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// The point is in viewport coordinates, as the drag calls below take it. The row must exist, since
// item() gives null outside the list.
QPoint row_point(const TReorder_List_Box& list, int32_t row) {
  return list.visualItemRect(list.item(row)).center();
}

TEST(ReorderList, DragsAndAltKeys) {
  dialog_test::Application();
  struct Case {
    const char* what;
    std::function<void(TReorder_List_Box&)> act;
    std::vector<std::string> order;
    std::vector<int32_t> marked;
    // The On_Move calls expected, in order. The second number is the row where the entry ends up:
    // A dropped on C in A B C D gives B C A D, so the pair is 0, 2.
    std::vector<std::pair<int32_t, int32_t>> moves;
  } cases[] = {
      {"drag B below the last entry: to the end",
       [](TReorder_List_Box& l) {
         // Two pixels above the bottom edge is still inside the viewport but under the four rows,
         // so the point hits no entry.
         l.Start_Drag(1);
         l.Drag_Over(QPoint(10, l.viewport()->height() - 2));
         l.Drop_At(QPoint(10, l.viewport()->height() - 2));
       },
       {"A", "C", "D", "B"}, {3}, {{1, 3}}},
      {"drag A onto C", [](TReorder_List_Box& l) {
         l.Start_Drag(0);
         l.Drop_At(row_point(l, 2));
       },
       {"B", "C", "A", "D"}, {2}, {{0, 2}}},
      {"drop B on itself: only the selection changes", [](TReorder_List_Box& l) {
         // An empty move list means that On_Move must stay silent when an entry lands where it
         // started.
         l.Start_Drag(1);
         l.Drop_At(row_point(l, 1));
       },
       {"A", "B", "C", "D"}, {1}, {}},
      {"Alt+Down on the last entry does nothing", [](TReorder_List_Box& l) {
         l.setCurrentRow(3);
         QTest::keyClick(&l, Qt::Key_Down, Qt::AltModifier);
       },
       {"A", "B", "C", "D"}, {3}, {}},
      {"Alt+Down on the first", [](TReorder_List_Box& l) {
         l.setCurrentRow(0);
         QTest::keyClick(&l, Qt::Key_Down, Qt::AltModifier);
       },
       {"B", "A", "C", "D"}, {1}, {{0, 1}}},
      {"Alt+Up, Alt+Home, Alt+End", [](TReorder_List_Box& l) {
         // Each key acts on the current row, which follows the moved entry: C goes up to give A C
         // B D, then to the end for A B D C. Row 2 is now D, and Alt+Home brings it to the front.
         l.setCurrentRow(2);
         QTest::keyClick(&l, Qt::Key_Up, Qt::AltModifier);   // C to 1
         QTest::keyClick(&l, Qt::Key_End, Qt::AltModifier);  // C to 3
         l.setCurrentRow(2);
         QTest::keyClick(&l, Qt::Key_Home, Qt::AltModifier);  // D to 0
       },
       {"D", "A", "B", "C"}, {0}, {{2, 1}, {1, 3}, {2, 0}}},
  };
  for (const Case& c : cases) {
    TReorder_List_Box list;
    list.resize(120, 200);
    std::vector<std::pair<int32_t, int32_t>> moves;
    list.On_Move = [&](QObject*, int32_t from, int32_t to) { moves.emplace_back(from, to); };
    // Each entry gets an object holding its own text, so the check after the action can tell when
    // an entry and its object have been parted.
    for (const char* text : {"A", "B", "C", "D"}) list.Add_Item(text, std::make_shared<std::string>(text));
    list.show();
    c.act(list);
    EXPECT_EQ(texts(list), c.order) << c.what;
    EXPECT_EQ(marked(list), c.marked) << c.what;
    EXPECT_EQ(moves, c.moves) << c.what;
    for (int32_t i = 0; i < list.count(); ++i)  // the objects moved with their entries
      EXPECT_EQ(*std::static_pointer_cast<std::string>(list.Object(i)), list.Text(i)) << c.what;
    // Start_Drag starts this timer, so a drop must stop it again or the list would go on scrolling
    // with nothing dragged.
    EXPECT_FALSE(list.Scroll_Timer->isActive());
  }
}

// Calls Scroll_Step by hand instead of waiting for the timer. No event loop runs in between, so
// the number of steps is exact.
TEST(ReorderList, DraggingBelowTheListMovesTheCaretOn) {
  dialog_test::Application();
  TReorder_List_Box list;
  list.resize(120, 60);
  for (int i = 0; i < 30; ++i) list.Add_Item("Entry " + std::to_string(i), nullptr);
  list.show();
  list.Start_Drag(0);
  EXPECT_TRUE(list.Scroll_Timer->isActive());
  const int32_t row = list.visualItemRect(list.item(0)).height();
  // Two whole rows and one pixel below the edge count as three rows, which takes the caret from 0
  // to 3 and then to 6.
  list.Drag_Over(QPoint(10, list.viewport()->height() + 2 * row + 1));  // below: 3 rows a tick
  list.Scroll_Step();
  EXPECT_EQ(list.Drop_Index, 3);
  list.Scroll_Step();
  EXPECT_EQ(list.Drop_Index, 6);
  EXPECT_EQ(list.currentRow(), 6);
  list.Drag_Over(QPoint(10, -1));  // above: one row a tick, never below 0
  // Six steps already bring the caret from 6 to 0; the other four show that it stops there.
  for (int i = 0; i < 10; ++i) list.Scroll_Step();
  EXPECT_EQ(list.Drop_Index, 0);
}

TEST(ChoiceList, ClosesOnAClickNotOnArrowKeys) {
  dialog_test::Application();
  TChoice_List choice(QPoint(500, 400));
  // The window opens to the left of and above the given point: 500, 400 becomes 345, 253.
  EXPECT_EQ(choice.pos(), QPoint(500 - 155, 400 - 137 - 10));
  // Rows below refer to the sorted order: John is 0, Luke 1 and Mark 2.
  choice.Set_Items({"Mark", "John", "Luke"});
  EXPECT_EQ(choice.Get_Items(), (std::vector<std::string>{"John", "Luke", "Mark"}));  // sorted
  choice.show();
  EXPECT_EQ(choice.ListBox1->currentRow(), 0);
  QTest::keyClick(choice.ListBox1, Qt::Key_Down);
  QTest::keyClick(choice.ListBox1, Qt::Key_Down);
  EXPECT_TRUE(choice.isVisible());
  EXPECT_TRUE(choice.Key_Used);
  EXPECT_EQ(choice.ListBox1->currentRow(), 2);
  // The arrow keys left the highlight on Mark, so getting Luke shows that the clicked row is
  // taken, and that earlier key use does not keep a click from closing the list.
  QTest::mouseClick(choice.ListBox1->viewport(), Qt::LeftButton, Qt::NoModifier,
                    choice.ListBox1->visualItemRect(choice.ListBox1->item(1)).center());
  EXPECT_FALSE(choice.isVisible());
  EXPECT_EQ(choice.result(), QDialog::Accepted);
  EXPECT_EQ(choice.Choice, "Luke");

  TChoice_List by_key(QPoint(300, 300));
  by_key.Set_Items({"a", "b"});
  by_key.show();
  QTest::keyClick(by_key.ListBox1, Qt::Key_Down);
  // Return accepts the highlighted row: one Down from row 0 reaches "b".
  QTest::keyClick(by_key.ListBox1, Qt::Key_Return);
  EXPECT_EQ(by_key.result(), QDialog::Accepted);
  EXPECT_EQ(by_key.Choice, "b");
  TChoice_List cancelled(QPoint(300, 300));
  cancelled.Set_Items({"a"});
  cancelled.show();
  QTest::keyClick(cancelled.ListBox1, Qt::Key_Escape);
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  // A cancelled list leaves Choice empty, so a caller can't mistake the highlighted entry for a
  // chosen one.
  EXPECT_EQ(cancelled.Choice, "");
}

TEST(ListBoxForm, OkFollowsTheSelectionAndHelpContexts) {
  dialog_test::Application();
  // Made with new because the form deletes itself after closing; a local object would be destroyed
  // twice. The QPointer turns null when that happens.
  auto* form = new TList_Box_Form;
  QPointer<TList_Box_Form> alive = form;
  // One base number serves the whole form: the form takes 700 itself and its controls take 701 to
  // 705.
  form->Set_Help_Contexts(700);
  const std::pair<QWidget*, int32_t> contexts[] = {{form, 700},          {form->List_Box, 701},
                                                   {form->Button_Panel, 702}, {form->OK_Button, 703},
                                                   {form->Cancel_Button, 704}, {form->Help_Button, 705}};
  for (const auto& [control, context] : contexts) EXPECT_EQ(display::Control_Help_Context(control), context);
  form->Button_Panel->show();
  form->List_Box->addItems({"one", "two"});
  form->show();
  // Filling the list selects nothing, so OK stays disabled until a row is clicked.
  EXPECT_FALSE(form->OK_Button->isEnabled());
  QTest::mouseClick(form->List_Box->viewport(), Qt::LeftButton, Qt::NoModifier,
                    form->List_Box->visualItemRect(form->List_Box->item(1)).center());
  EXPECT_TRUE(form->OK_Button->isEnabled());
  QTest::mouseDClick(form->List_Box->viewport(), Qt::LeftButton, Qt::NoModifier,
                     form->List_Box->visualItemRect(form->List_Box->item(1)).center());
  EXPECT_FALSE(form->isVisible());
  // A deferred delete normally waits for an event loop, and none runs here, so it is delivered by
  // hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());  // the form freed itself
}

TEST(MessagesWindow, AddsLinesWhileEnabledAndWidensForLongOnes) {
  dialog_test::Application();
  TScrolling_ListBox_Window window;
  window.resize(200, 100);
  window.show();
  window.Add_Line("short");
  // A line of 120 wide letters can't fit in 200 pixels, so the window has to grow.
  window.Add_Line(std::string(120, 'W'));
  EXPECT_EQ(window.List()->count(), 2);
  EXPECT_GT(window.width(), 200);
  window.setEnabled(false);
  // A line added while the window is disabled is dropped, so the count stays at 2.
  window.Add_Line("while disabled");
  EXPECT_EQ(window.List()->count(), 2);
}

// The pane the list box reports to: the messages it receives, as (message index, value).
class TRecording_Pane : public QWidget {
 public:
  std::vector<std::pair<int32_t, intptr_t>> received;

 protected:
  bool event(QEvent* event) override {
    // Other events go on to QWidget, which the pane still needs in order to behave as a normal
    // parent.
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
      received.emplace_back(message->Index, message->Word);
      return true;
    }
    return QWidget::event(event);
  }
};

// With Edge_Keys on, Enter above the last row and Backspace below the first become command
// notifications. At those two edges, or for Enter with Edge_Keys off, the pane gets a plain key
// message.
TEST(VldrListBox, ReportsToItsPane) {
  dialog_test::Application();
  display::Register_Program_Messages();
  namespace message = display::vldr_message;
  struct Case {
    const char* what;
    bool edge_keys;
    int32_t row;
    Qt::Key key;
    std::pair<int32_t, intptr_t> report;
  } cases[] = {
      {"Enter in the middle with edge keys", true, 1, Qt::Key_Return, {message::Child_Command_Notification, 65533}},
      {"Enter on the last entry: an ordinary key", true, 2, Qt::Key_Return, {message::Key_Down, 0}},
      {"Backspace on the first entry: an ordinary key", true, 0, Qt::Key_Backspace, {message::Key_Down, 0}},
      {"Backspace further down", true, 2, Qt::Key_Backspace, {message::Child_Command_Notification, 65533}},
      {"Enter without edge keys", false, 1, Qt::Key_Return, {message::Key_Down, 0}},
  };
  for (const Case& c : cases) {
    TRecording_Pane pane;
    // The pane is both the list's parent, which deletes it, and the receiver of its reports.
    auto* list = new TVLDR_List_Box(&pane);
    list->Edge_Keys = c.edge_keys;
    list->addItems({"a", "b", "c"});
    list->setCurrentRow(c.row);
    // Drops whatever arrived while the list was filled and its row set, so that what is checked
    // next comes from the key press.
    pane.received.clear();
    QTest::keyClick(list, c.key);
    ASSERT_FALSE(pane.received.empty()) << c.what;
    EXPECT_EQ(pane.received.back().first, c.report.first) << c.what;
    // The 0 in the Key_Down cases is only a filler; for those the message index alone is compared.
    if (c.report.first == message::Child_Command_Notification) {
      EXPECT_EQ(pane.received.back().second, c.report.second) << c.what;
    }
  }
  TRecording_Pane pane;
  auto* list = new TVLDR_List_Box(&pane);
  list->addItems({"first", "second"});
  EXPECT_EQ(display::Perform_Program_Message(list, message::Query_Selection_Active, 0, 0), 0);
  list->setCurrentRow(1);
  // The answer is -1 for an active selection and 0 for none, so callers should not test for 1. The
  // start key is the row counted from 0.
  EXPECT_EQ(display::Perform_Program_Message(list, message::Query_Selection_Active, 0, 0), -1);
  EXPECT_EQ(display::Perform_Program_Message(list, message::Query_Selection_Start_Key, 0, 0), 1);
  // The text comes back as an address in the integer result and is copied into a string at once.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(
                display::Perform_Program_Message(list, message::Query_Selection_Text, 0, 0))),
            "second");
  pane.show();
  QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(pane.received.back(), (std::pair<int32_t, intptr_t>{message::Child_Command_Notification, 65535}));
  // A double click reports the same value as Enter with edge keys, 65533, while a right click
  // reports 65535.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(pane.received.back(), (std::pair<int32_t, intptr_t>{message::Child_Command_Notification, 65533}));
  display::Unregister_Program_Messages();
}

}  // namespace
