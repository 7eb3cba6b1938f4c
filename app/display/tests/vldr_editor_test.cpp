// The editor wrapper: its editor always fills its client area and takes the focus given to it,
// it answers the alignment messages, passes the editor's notifications on with itself as sender,
// holds plain text, and is in the program's list of editor controls for exactly its life.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "app_core/editor_control_list.h"
#include "app_display/editor.h"
#include "app_display/editor_interface.h"
#include "app_display/program_message_delivery.h"
#include "app_display/vldr_editor.h"
#include "app_display/vldr_virtual_editor.h"
#include "display_test_support.h"

namespace {

using namespace display;

// The window owns the wrapper made with new and deletes it as its parent, so the test frees
// nothing itself.
TEST(VLDR_Editor, TheEditorFillsTheClientAreaThroughEveryResize) {
  display_test::App();
  QWidget window;
  window.resize(500, 400);
  auto* wrapper = new TVLDR_Editor(&window);
  window.show();
  QApplication::processEvents();
  QWidget* inner = wrapper->Editor()->Get_Handle();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->parentWidget(), wrapper);
  // The sizes grow one side while shrinking the other and include 1 by 1, the smallest a widget
  // can be and still have an area. The wrapper sits at 7,9 so that a child placed in the window's
  // coordinates instead of the wrapper's would show: the child must stay at 0,0.
  for (QSize size : {QSize(300, 200), QSize(120, 340), QSize(1, 1), QSize(480, 390)}) {
    wrapper->setGeometry(QRect(QPoint(7, 9), size));
    EXPECT_EQ(inner->geometry(), QRect(QPoint(0, 0), wrapper->contentsRect().size())) << size.width();
  }
}

// The inner editor, not the wrapper, must end up as the focus widget, while the wrapper still
// reports the focus as its own event.
TEST(VLDR_Editor, FocusGivenToTheWrapperPutsTheCaretInTheEditor) {
  display_test::App();
  QWidget window;
  window.resize(400, 300);
  auto* wrapper = new TVLDR_Editor(&window);
  wrapper->setGeometry(0, 0, 400, 300);
  wrapper->Load_Text("In the beginning\nGod created");
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  int32_t focused = 0;
  // The handler is set only after the window is shown and activated, so a notification sent while
  // showing is not counted.
  wrapper->On_Focus = [&](TVLDR_Editor::TSender sender) {
    EXPECT_EQ(sender, wrapper);
    ++focused;
  };
  wrapper->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), wrapper->Editor()->Get_Handle());
  // At least one notification is asked for, not exactly one, so a repeated report does not fail
  // the test.
  EXPECT_GE(focused, 1);
  // The caret is at the start of the text: in the first paragraph, no text before it.
  TAbstract_Editor& editor = *wrapper->Editor();
  EXPECT_EQ(editor.Get_Caret_Paragraph(), 0);
  // A length of 0 between the paragraph's start and the caret means no text lies before it, even
  // if the two positions are not equal as numbers.
  EXPECT_EQ(editor.Text_Length_Between(editor.Paragraph_Start_Position(0), editor.Get_Caret_Position()), 0);
}

TEST(VLDR_Editor, AlignmentMessagesAndText) {
  display_test::App();
  TVLDR_Editor wrapper;
  wrapper.resize(300, 200);
  // Both kinds of line break are mixed here: each ends a paragraph, and reading the text back
  // gives a carriage return and line feed for both.
  wrapper.Load_Text("first line\nsecond line\r\nthird line");
  EXPECT_EQ(wrapper.Get_Text(), "first line\r\nsecond line\r\nthird line");
  EXPECT_EQ(wrapper.Paragraph_Count(), 3);
  // Text added to a wrapper that has content opens a new paragraph and does not continue the last
  // one: 3 paragraphs plus 2 lines make 5, with "third line" unchanged at index 2 and "fifth" at
  // 4.
  wrapper.Add_Plain_Text("fourth\nfifth");
  EXPECT_EQ(wrapper.Paragraph_Count(), 5);
  // With 5 paragraphs the valid indexes are 0 to 4, so 5 and -1 are the nearest ones outside. Both
  // must answer with no content and an empty text.
  struct Tcase {
    int32_t paragraph;
    bool content;
    std::string text;
  } cases[] = {{0, true, "first line"}, {2, true, "third line"}, {4, true, "fifth"}, {5, false, ""}, {-1, false, ""}};
  for (const Tcase& c : cases) {
    EXPECT_EQ(wrapper.Paragraph_Has_Content(c.paragraph), c.content) << c.paragraph;
    EXPECT_EQ(wrapper.Get_Paragraph_Text(c.paragraph), c.text) << c.paragraph;
  }
  // The answer must be exactly -1; another nonzero value would not pass.
  EXPECT_EQ(Perform_Program_Message(&wrapper, vldr_message::Query_Can_Align_Text, 0, 0), -1);
  // The alignment travels in the last argument of the message and comes back as the result of the
  // query. The getter is checked as well, so both ways must read the same state.
  Perform_Program_Message(&wrapper, vldr_message::Set_Alignment, 0, intptr_t(ALIGN_Right));
  EXPECT_EQ(Perform_Program_Message(&wrapper, vldr_message::Query_Text_Alignment, 0, 0), intptr_t(ALIGN_Right));
  EXPECT_EQ(wrapper.Get_Alignment(), ALIGN_Right);
  // The message is answered with 0 even for paragraph 100, far past the last one.
  for (intptr_t paragraph : {0, 2, 3, 100})
    EXPECT_EQ(Perform_Program_Message(&wrapper, vldr_message::Broadcast_Focus_Change, paragraph, 0), 0) << paragraph;
  wrapper.Reset_View();
  EXPECT_EQ(wrapper.Get_Text(), "");
  // Plain text added to an empty wrapper starts at its first paragraph.
  wrapper.Add_Plain_Text("alone\nagain");
  // Had the reset left an empty paragraph in front of the new text, the result would begin with a
  // line break.
  EXPECT_EQ(wrapper.Get_Text(), "alone\r\nagain");
}

// Each handler records only when the sender is the wrapper itself, so an event sent in the inner
// editor's name leaves the list empty and fails the test.
TEST(VLDR_Editor, NotificationsArriveWithTheWrapperAsSender) {
  display_test::App();
  TVLDR_Editor wrapper;
  wrapper.resize(300, 200);
  wrapper.Load_Text("one two three");
  std::vector<std::string> heard;
  wrapper.On_Caret_Movement = [&](TVLDR_Editor::TSender sender) {
    if (sender == &wrapper) heard.push_back("caret");
  };
  wrapper.On_Command = [&](TVLDR_Editor::TSender sender, int32_t command) {
    if (sender == &wrapper) heard.push_back("command " + std::to_string(command));
  };
  int32_t result = 0;
  // The caret starts before "one", so a move by one word is possible and must report a caret
  // movement. Other entries may stand beside it in the list.
  wrapper.Execute_Command(COMMAND_Caret_Right_Word, result);
  ASSERT_FALSE(heard.empty());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "caret"), heard.end());
  // Unset events are skipped.
  wrapper.On_Caret_Movement = nullptr;
  wrapper.On_Command = nullptr;
  heard.clear();
  // There are still words to the right, so the caret can move again and the silence comes from the
  // cleared handlers.
  wrapper.Execute_Command(COMMAND_Caret_Right_Word, result);
  EXPECT_TRUE(heard.empty());
}

TEST(VLDR_Editor, AWrapperIsInTheEditorListForItsLife) {
  display_test::App();
  app_core::TEditor_Control_List& list = app_core::Editor_Control_List();
  // The list is shared by the whole program, so counts are compared with this starting value and
  // not with fixed numbers.
  const size_t before = list.Count();
  auto hidden = std::make_unique<TVLDR_Editor>();
  // The address is kept for comparison only, since after the reset it no longer points to a living
  // wrapper.
  TVLDR_Editor* address = hidden.get();
  EXPECT_EQ(list.Count(), before + 1);
  EXPECT_TRUE(list.Contains(address));
  // A closing window hides the wrappers inside it.
  QWidget window;
  auto* inside = new TVLDR_Editor(&window);
  window.show();
  QApplication::processEvents();
  // Hiding works on everything inside the given window, and the inner editor goes out of sight
  // with its wrapper.
  list.Hide_Inside(&window);
  EXPECT_FALSE(inside->isVisible());
  EXPECT_FALSE(inside->Editor()->Get_Handle()->isVisible());
  hidden.reset();
  EXPECT_FALSE(list.Contains(address));
  // Two wrappers joined the list and one left it: before + 2 - 1. The one inside the window is
  // hidden but still listed, as hiding does not end its life.
  EXPECT_EQ(list.Count(), before + 1);
}

}  // namespace
