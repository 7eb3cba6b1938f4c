// The virtual editor's selections by source position over 400 numbered lines (one paragraph a
// line, the line number its key) with the program's keep count of 3: a selection survives its
// paragraphs being trimmed and loaded again, ends outside the window are -1 or 2147483647, and
// the text of a selection that reaches beyond the window is produced without changing the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/scroller.h"
#include "app_display/string_list.h"
#include "app_display/string_list_iterator.h"
#include "app_display/virtual_editor.h"
#include "display_test_support.h"
#include "foundation_ui/shared_handles.h"

namespace {

using namespace display;

std::string Line(int n) { return "Line number " + std::to_string(n) + " of the list"; }

// One paragraph a line, opening with the line's key tag (its offset field ten times the key).
class TCounted_Lines : public TString_List_Iterator {
 public:
  using TString_List_Iterator::TString_List_Iterator;
  int32_t Position_Count() override { return Key_Count(); }
  bool Render(TRender_Interface* ri) override {
    const uint32_t key = Get_Key();
    ri->begin_paragraph(nullptr);
    ri->add_tag(Ttag{TAG_KEYS, key, key * 10, 0});
    std::string text = Line(int(key));
    ri->add_text(text.data(), uint32_t(text.size()));
    return true;
  }
};

class VirtualEditorSelections : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 0; n < COUNT; ++n) lines.Add(Line(n));
    display_test::App();
    editor = std::make_unique<TVirtual_Editor>();
    editor->resize(300, 200);
    editor->show();
    QApplication::processEvents();
    editor->Keep_Count = 3;
    editor->Read_Ahead_Count = 3;
    editor->Set_Data_Source(&source);
  }
  TDisplay& Display() { return editor->Editor().Display(); }
  // The display offset of the text in the loaded window (the first hit).
  int32_t Offset_Of(const std::string& text) { return Display().Find_Text(text, 0, 0, 0x7FFFFFFF); }
  void Scroll(int32_t code, int times) {
    TControlScroller& bar = *editor->Vertical_Scrollbar();
    for (int n = 0; n < times; ++n) {
      int32_t position = bar.Position();
      editor->Vertical_Scroll(bar, code, position);
    }
  }
  // The paragraphs of the window by key, and its text.
  std::vector<uint32_t> Window_Keys() {
    std::vector<uint32_t> keys;
    for (int32_t p = 0; p < editor->Paragraph_Count(); ++p) keys.push_back(editor->Paragraph_Position(p).key);
    return keys;
  }
  static constexpr int COUNT = 400;
  TString_List lines;
  TCounted_Lines source{&lines};
  std::unique_ptr<TVirtual_Editor> editor;
};

// "number 5 of the list" through "Line number 6 of" selected, scrolled out in both directions
// and back: each way the ends leave the window as -1 or 2147483647, the set still counts as a
// selection with its whole text, and back in the window the same characters are selected.
TEST_F(VirtualEditorSelections, ASelectionComesBackOnTheSameCharacters) {
  const int32_t start = Offset_Of("number 5 of"), end = Offset_Of("Line number 6 of") + 16;
  ASSERT_GE(start, 0);
  ASSERT_GT(end, start);
  editor->Editor().Set_Selection_Range(0, start, end, true);
  const std::string text = editor->Selection_Text(0, true, false);
  EXPECT_EQ(text, "number 5 of the list\r\nLine number 6 of");
  EXPECT_EQ(editor->Selection_Start_Key(0), 5u);
  EXPECT_EQ(editor->Selection_End_Key(0), 6u);

  struct Trip {
    const char* name;
    int32_t away, back;  // scroll codes
    int32_t outside;     // both ends while away
  };
  const Trip trips[] = {
      {"down and up", SB_PAGEDOWN, SB_PAGEUP, BEFORE_WINDOW},
      {"bottom and top", SB_BOTTOM, SB_TOP, BEFORE_WINDOW},
  };
  for (const Trip& trip : trips) {
    if (trip.away == SB_BOTTOM) {
      editor->Go_To_Last();
    } else {
      Scroll(trip.away, 10);
    }
    EXPECT_GT(editor->Paragraph_Position(0).key, 6u) << trip.name;
    EXPECT_EQ(editor->Selection_Start_Offset(0), trip.outside) << trip.name;
    EXPECT_EQ(editor->Selection_End_Offset(0), trip.outside) << trip.name;
    EXPECT_TRUE(editor->Has_Selection(0)) << trip.name;
    EXPECT_TRUE(editor->Any_Selection()) << trip.name;
    EXPECT_EQ(editor->Selection_Text(0, true, false), text) << trip.name;
    if (trip.back == SB_TOP) {
      editor->Go_To_First();
    } else {
      Scroll(trip.back, 10);
    }
    ASSERT_EQ(editor->Paragraph_Position(0).key, 0u) << trip.name;
    EXPECT_EQ(editor->Selection_Start_Offset(0), start) << trip.name;
    EXPECT_EQ(editor->Selection_End_Offset(0), end) << trip.name;
    EXPECT_EQ(editor->Selection_Text(0, true, false), text) << trip.name;
  }

  // The other way: a selection far down, with the window moved above it, lies after the window.
  // Unlike a set before the window, a set wholly after it does not count as a selection.
  editor->Set_Key(300, 0);
  const int32_t low = Offset_Of("Line number 301"), high = Offset_Of("Line number 302") + 4;
  editor->Editor().Set_Selection_Range(1, low, high, true);
  editor->Go_To_First();
  EXPECT_EQ(editor->Selection_Start_Offset(1), AFTER_WINDOW);
  EXPECT_EQ(editor->Selection_End_Offset(1), AFTER_WINDOW);
  EXPECT_FALSE(editor->Has_Selection(1));
  editor->Set_Key(300, 0);
  EXPECT_EQ(editor->Selection_Start_Offset(1), low);
  EXPECT_EQ(editor->Selection_End_Offset(1), high);
  EXPECT_EQ(editor->Selection_Text(1, true, false), Line(301) + "\r\nLine");
}

// A selection from a loaded line to one 200 lines below the window: its end is 2147483647, its
// text is every line between, and the window keeps its paragraphs and text.
TEST_F(VirtualEditorSelections, ASelectionBeyondTheWindowIsRenderedThroughScratchParagraphs) {
  const int32_t start = Offset_Of("Line number 2 of");
  ASSERT_GE(start, 0);
  editor->Editor().Set_Selection_Range(0, start, start + 4, true);
  // The user goes 250 lines down and extends the selection there (its start is above the window).
  editor->Set_Key(250, 0);
  EXPECT_EQ(editor->Selection_Start_Offset(0), BEFORE_WINDOW);
  const int32_t far_end = Offset_Of("Line number 251 of") + 11;
  editor->Editor().Set_Selection_Range(0, BEFORE_WINDOW, far_end, true);
  EXPECT_EQ(editor->Selection_End_Key(0), 251u);
  // Back at the top: the start is loaded again, the end lies after the window.
  editor->Go_To_First();
  ASSERT_LT(editor->Last_Position().key, 51u);
  EXPECT_EQ(editor->Selection_Start_Offset(0), start);
  EXPECT_EQ(editor->Selection_End_Offset(0), AFTER_WINDOW);
  EXPECT_TRUE(editor->Has_Selection_Set(0));

  const std::vector<uint32_t> keys = Window_Keys();
  const std::string shown = Display().Plain_Text();
  const int32_t top = Display().Top_Paragraph(), caret = editor->Editor().Caret_Position();
  std::string expected;
  for (int n = 2; n <= 250; ++n) expected += Line(n) + "\r\n";
  expected += "Line number";
  EXPECT_EQ(editor->Selection_Text(0, true, false), expected);
  EXPECT_EQ(Window_Keys(), keys);
  EXPECT_EQ(Display().Plain_Text(), shown);
  EXPECT_EQ(Display().Top_Paragraph(), top);
  EXPECT_EQ(editor->Editor().Caret_Position(), caret);
  EXPECT_EQ(editor->Selection_Start_Offset(0), start);
  EXPECT_EQ(editor->Selection_End_Offset(0), AFTER_WINDOW);
}

// The questions about sets, each as one case.
TEST_F(VirtualEditorSelections, QuestionsAboutSets) {
  const int32_t start = Offset_Of("Line number 3 of"), end = Offset_Of("Line number 4 of");
  editor->Editor().Set_Selection_Range(0, start, end, true);
  editor->Set_Selection_Range_With_Tag(2, start + 5, end);

  EXPECT_TRUE(editor->Has_Selection_Set(0));
  EXPECT_TRUE(editor->Has_Selection_Set(2));
  EXPECT_FALSE(editor->Has_Selection_Set(1)) << "a set between two selections holds none";
  EXPECT_FALSE(editor->Has_Selection_Set(-1));
  EXPECT_FALSE(editor->Has_Selection_Set(3)) << "beyond the editor's sets";
  EXPECT_TRUE(editor->Selection_Active(0));
  EXPECT_FALSE(editor->Selection_Active(1));

  // The tag offset: recorded only through Set_Selection_Range_With_Tag.
  EXPECT_EQ(editor->Selection_Tag_Offset(0), -1) << "a set never given a tag";
  EXPECT_EQ(editor->Selection_Tag_Offset(7), -1) << "a set beyond the recorded ones";
  EXPECT_EQ(editor->Selection_Tag_Offset(2), 30) << "the offset field of line 3's key tag";
  try {
    editor->Selection_Tag_Offset(-1);
    ADD_FAILURE() << "no exception for set -1";
  } catch (const EVirtual_Editor& e) {
    EXPECT_STREQ(e.what(), "Invalid selection set");
  }

  // The anchor's key; -1 outside the list or without a selection.
  EXPECT_EQ(editor->Selection_Anchor_Key(0), 3);
  EXPECT_EQ(editor->Selection_Anchor_Key(1), -1);
  EXPECT_EQ(editor->Selection_Anchor_Key(9), -1);

  // Positions are written only for a remembered set.
  Titerator_position position(77, 7);
  editor->Selection_Start_Position(9, position);
  EXPECT_EQ(position, Titerator_position(77, 7));
  editor->Selection_End_Position(0, position);
  EXPECT_EQ(position.key, 4u);

  EXPECT_EQ(editor->Caret_Paragraph_Text(), Line(0));
}

TEST_F(VirtualEditorSelections, AttributesAndTheirLimits) {
  // Setting an attribute of a set the editor does not have makes the set.
  editor->Set_Selection_Background_Mode(4, SELECTION_Force);
  ASSERT_EQ(editor->Editor().Selection_Count(), 5);
  EXPECT_EQ(editor->Selection_Background_Mode(4), SELECTION_Force);
  EXPECT_EQ(editor->Selections().Count(), 5);
  editor->Set_Selection_Foreground_Color(4, 0x123456);
  EXPECT_EQ(editor->Selection_Foreground_Color(4), 0x123456u);
  EXPECT_EQ(editor->Selection_Background_Mode(4), SELECTION_Force) << "one attribute changes at a time";
  editor->Set_Selection_Foreground_Mode(4, SELECTION_Ignore);
  EXPECT_EQ(editor->Selection_Foreground_Mode(4), SELECTION_Ignore);
  try {
    editor->Set_Selection_Foreground_Mode(4, TSelection_Mode(3));
    ADD_FAILURE() << "no exception for mode 3";
  } catch (const EVirtual_Editor& e) {
    EXPECT_STREQ(e.what(), "Call to TVirtual_Editor.Set_Selection_Foreground_Mode with out-of-range Value");
  }

  // An active set whose record holds a mode above the three is refused when written back.
  const int32_t start = Offset_Of("Line number 1 of");
  editor->Editor().Set_Selection_Range(4, start, start + 4, true);
  TSelection_Record record = editor->Editor().Selection(4);
  record.Background_Mode = 3;
  editor->Editor().Set_Selection(4, record);
  try {
    editor->Write_Back_Selections();
    ADD_FAILURE() << "no exception for background mode 3";
  } catch (const EVirtual_Editor& e) {
    EXPECT_STREQ(e.what(), "Background_Mode out of range");
  }
  record.Background_Mode = SELECTION_Invert;
  editor->Editor().Set_Selection(4, record);

  // After the editor dropped its sets and made two, the list follows it down to two.
  editor->Editor().Kill_Selections();
  editor->Editor().Set_Selection_Range(1, start, start + 4, true);
  editor->Read_All_Selections();
  EXPECT_EQ(editor->Selections().Count(), 2);
}

// The share of dark pixels in the left half of a line as the editor draws it.
double Dark_Share(TVirtual_Editor& editor, int32_t paragraph, int32_t line) {
  TDisplay& d = editor.Editor().Display();
  const QImage image = editor.Editor().grab().toImage();
  const int32_t top = d.Line_Y(paragraph, line), height = d.Line_Height(paragraph, line);
  if (top < 0 || top + height > image.height()) return -1;
  int dark = 0, all = 0;
  for (int y = top + 1; y < top + height - 1; ++y)
    for (int x = 0; x < image.width() / 2; ++x, ++all)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  return all ? double(dark) / all : 0;
}

// A selection whose start was trimmed above the window is still drawn on its visible lines.
TEST_F(VirtualEditorSelections, ASelectionWithItsStartAboveTheWindowIsDrawn) {
  const int32_t start = Offset_Of("Line number 2 of"), end = Offset_Of("Line number 14 of");
  ASSERT_GE(end, 0);
  editor->Editor().Set_Selection_Range(0, start, end, true);
  for (int n = 0; n < 40 && editor->Selection_Start_Offset(0) != BEFORE_WINDOW; ++n) Scroll(SB_LINEDOWN, 1);
  ASSERT_EQ(editor->Selection_Start_Offset(0), BEFORE_WINDOW);
  // The first paragraph wholly in view (the top one may be cut at the top).
  const int32_t shown = Display().Top_Paragraph() + 1;
  ASSERT_LT(editor->Paragraph_Position(shown).key, 14u);
  QApplication::processEvents();
  EXPECT_GT(Dark_Share(*editor, shown, 1), 0.5) << "a selected line is not drawn selected";
  const int32_t after = Display().Paragraph_With_Position(editor->Key_Tag_Offset(15));
  ASSERT_GE(after, 0);
  const double share = Dark_Share(*editor, after, 1);
  EXPECT_GE(share, 0);
  EXPECT_LT(share, 0.3) << "a line after the selection is drawn selected";
}

}  // namespace
