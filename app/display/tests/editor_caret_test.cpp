// The editor's caret on the offscreen platform: moves by characters, words and lines as a table,
// and the arrow keys as a person presses them, with a picture of the view after.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "app_display/display_window.h"
#include "editor_test_support.h"

using namespace display;
using editor_test::Show;
using editor_test::Translator_Of;

namespace {

std::string Caret_Of(TEditor& e) {
  return std::to_string(e.Caret_Paragraph()) + ":" + std::to_string(e.Caret_Line()) + ":" +
         std::to_string(TDisplay::Position_Offset(e.Caret_Position()));
}

// Whether the caret's line is wholly inside the paint window.
bool Caret_Line_Whole(TEditor& e) {
  const int32_t y = e.Display().Line_Y(e.Caret_Paragraph(), e.Caret_Line());
  return y >= 0 && y < TDisplay::BELOW &&
         y + e.Display().Line_Full_Height(e.Caret_Paragraph(), e.Caret_Line()) <= e.Display().Height();
}

std::string Numbered_Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// The view's top as "paragraph:line+pixels".
std::string Top_Of(TEditor& e) {
  return std::to_string(e.Display().Top_Paragraph()) + ":" + std::to_string(e.Display().Top_Line()) + "+" +
         std::to_string(e.Display().Top_Pixel());
}

// The first paragraph of the view that the paint window cuts at its bottom.
int32_t Cut_Paragraph(TEditor& e) {
  int32_t pixels = 0, paragraph = 0;
  e.Display().Bottom_Line(pixels, paragraph);
  return pixels > e.Display().Height() ? paragraph : -1;
}

// Words that wrap a paragraph over several lines of the 296-pixel paint window.
const std::string kLong =
    "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau upsilon";

}  // namespace

TEST(EditorCaret, Moves) {
  display_test::App();
  struct Case {
    const char* what;
    std::function<std::string(TEditor&)> run;
    std::string expected;
  } cases[] = {
      {"End on a wrapped line keeps the caret on that line",
       [](TEditor& e) {
         e.Set_Text(kLong);
         e.Set_Caret_Position(0);
         e.Caret_EOL();
         return std::to_string(e.Display().Lines_In_Paragraph(0) > 1) + " line " + std::to_string(e.Caret_Line());
       },
       "1 line 1"},
      {"a code without width is passed in the same keystroke (back left, the caret stops after it)",
       [](TEditor& e) {
         e.Set_Text("ab");
         e.Display().Set_Insertion_Point(TDisplay::Make_Position(0, 2));
         e.Display().Add_Foreground(0x0000FF);
         e.Display().Add_Text("cd", 2);
         e.Set_Caret_Position(TDisplay::Make_Position(0, 2));
         const bool moved = e.Caret_Right(1);
         const std::string right = Caret_Of(e);
         e.Caret_Left(1);
         return std::to_string(moved) + " " + right + " back " + Caret_Of(e);
       },
       "1 0:1:4 back 0:1:3"},
      {"at a wrapped line's end, right stays without Caret_Wrap and goes to the next line with it",
       [](TEditor& e) {
         e.Set_Text(kLong);
         e.Set_Caret_Position(0);
         e.Caret_EOL();
         const bool stayed = e.Caret_Right(1);
         std::string out = std::to_string(stayed) + " " + std::to_string(e.Caret_Line());
         e.Caret_Wrap = true;
         const bool wrapped = e.Caret_Right(1);
         return out + " wrap " + std::to_string(wrapped) + " " + std::to_string(e.Caret_Line()) + "@" +
                std::to_string(e.Caret_Offset_In_Line());
       },
       "1 1 wrap 1 2@0"},
      {"at a wrapped line's start, left stays without Caret_Wrap and goes to the line above with it",
       [](TEditor& e) {
         e.Set_Text(kLong);
         e.Set_Caret_Position(e.Display().Line_Begin_Position(0, 2));
         const bool stayed = e.Caret_Left(1);
         std::string out = std::to_string(stayed) + " " + std::to_string(e.Caret_Line());
         e.Caret_Wrap = true;
         const bool wrapped = e.Caret_Left(1);
         return out + " wrap " + std::to_string(wrapped) + " " + std::to_string(e.Caret_Line());
       },
       "1 2 wrap 1 1"},
      {"word right lands on the next word's first character; a tab parts words like a blank",
       [](TEditor& e) {
         e.Set_Text("one two\tthree");
         e.Set_Caret_Position(0);
         e.Caret_Right_Word(1);
         const std::string first = Caret_Of(e);
         e.Caret_Right_Word(1);
         return first + " " + Caret_Of(e);
       },
       "0:1:4 0:1:8"},
      {"word left passes the word before the caret, then the blanks before it",
       [](TEditor& e) {
         e.Set_Text("one two  three");
         e.Set_Caret_Position(TDisplay::Make_Position(0, 14));
         e.Caret_Left_Word(1);
         const std::string first = Caret_Of(e);
         e.Caret_Left_Word(1);
         return first + " " + Caret_Of(e);
       },
       "0:1:7 0:1:3"},
      {"a colour change inside a word does not part it",
       [](TEditor& e) {
         e.Set_Text("ab");
         e.Display().Set_Insertion_Point(TDisplay::Make_Position(0, 1));
         e.Display().Add_Foreground(0x0000FF);
         e.Display().Set_Insertion_Point(TDisplay::Make_Position(0, 3));
         e.Display().Add_Text(" next", 5);
         e.Set_Caret_Position(0);
         e.Caret_Right_Word(1);
         return Caret_Of(e);
       },
       "0:1:4"},
      {"at the very last position a word move asks the host whatever Caret_Wrap says and fails",
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo");
         std::string asked;
         e.On_Data_Request = [&](TEditor&, int32_t where) { asked += std::to_string(where); };
         e.Set_Caret_Position(TDisplay::Make_Position(1, 3));
         const bool right = e.Caret_Right_Word(1);
         e.Set_Caret_Position(0);
         const bool left = e.Caret_Left_Word(1);
         return "asked " + asked + " " + std::to_string(right) + std::to_string(left) + " " + Caret_Of(e);
       },
       "asked 01 00 0:1:0"},
      {"word right with content arriving at the end goes on into it with Caret_Wrap",
       [](TEditor& e) {
         e.Set_Text("one");
         e.Caret_Wrap = true;
         e.On_Data_Request = [](TEditor& ed, int32_t where) {
           if (where != 0 || ed.Display().Paragraph_Count() > 1) return;
           ed.Display().Set_Insertion_Point(TDisplay::Make_Position(0, 3));
           ed.Display().Add_Paragraph(nullptr);
           ed.Display().Add_Text("more", 4);
         };
         e.Set_Caret_Position(TDisplay::Make_Position(0, 3));
         const bool moved = e.Caret_Right_Word(1);
         return std::to_string(moved) + " " + Caret_Of(e);
       },
       "1 1:1:0"},
      {"down and up again keep the caret's column (its x)",
       [](TEditor& e) {
         e.Set_Text("abcdefgh\r\nabcdefgh\r\nabcdefgh");
         e.Set_Caret_Position(TDisplay::Make_Position(1, 3));
         e.Caret_Line_Down(1);
         const std::string down = Caret_Of(e);
         e.Caret_Line_Up(1);
         e.Caret_Line_Up(1);
         return down + " " + Caret_Of(e);
       },
       "2:1:3 0:1:3"},
      {"line down at the last line, wholly in view: the host is asked, nothing moves",
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo");
         std::string asked;
         e.On_Data_Request = [&](TEditor&, int32_t where) { asked += std::to_string(where); };
         e.Set_Caret_Position(TDisplay::Make_Position(1, 2));
         const int32_t moved = e.Caret_Line_Down(1);
         return "asked " + asked + " moved " + std::to_string(moved) + " " + Caret_Of(e);
       },
       "asked 0 moved 0 1:1:2"},
      {"line down at the last line: content the host adds is moved into",
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo");
         e.On_Data_Request = [](TEditor& ed, int32_t where) {
           if (where != 0) return;
           ed.Display().Set_Insertion_Point(TDisplay::Make_Position(1, 3));
           ed.Display().Add_Paragraph(nullptr);
           ed.Display().Add_Text("three", 5);
         };
         e.Set_Caret_Position(TDisplay::Make_Position(1, 2));
         const int32_t moved = e.Caret_Line_Down(1);
         return "moved " + std::to_string(moved) + " " + Caret_Of(e);
       },
       "moved 1 2:1:2"},
      {"line up at the first line: content the host adds before the start is moved into",
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo");
         e.On_Data_Request = [](TEditor& ed, int32_t where) {
           if (where != 1) return;
           ed.Display().Set_Insertion_Point(0);
           ed.Display().Add_Text("zero", 4);
           ed.Display().Add_Paragraph(nullptr);
         };
         e.Set_Caret_Position(TDisplay::Make_Position(0, 2));
         const int32_t moved = e.Caret_Line_Up(1);
         return "moved " + std::to_string(moved) + " " + Caret_Of(e) + " " + e.Line_Text(1) + "/" + e.Line_Text(2);
       },
       "moved 1 0:1:2 zero/one"},
      {"line down into the line cut at the bottom brings it into view",
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(40));
         const int32_t cut = Cut_Paragraph(e);
         if (cut < 1) return std::string("no cut line");
         e.Set_Caret_Position(TDisplay::Make_Position(cut - 1, 0));
         const int32_t moved = e.Caret_Line_Down(1);
         return "moved " + std::to_string(moved) + " on the cut line " +
                std::to_string(e.Caret_Paragraph() == cut) + " whole " + std::to_string(Caret_Line_Whole(e));
       },
       "moved 1 on the cut line 1 whole 1"},
      {"the last line cut at the bottom: line down scrolls it into view",
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(40));
         e.Display().GoTo_Bottom();
         e.Display().Line_Up();
         const int32_t last = e.Display().Paragraph_Count() - 1;
         e.Set_Caret_Position(TDisplay::Make_Position(last, 0));
         const bool cut_before = !Caret_Line_Whole(e);
         const int32_t moved = e.Caret_Line_Down(1);
         return "cut " + std::to_string(cut_before) + " moved " + std::to_string(moved) + " whole " +
                std::to_string(Caret_Line_Whole(e)) + " same line " + std::to_string(e.Caret_Paragraph() == last);
       },
       "cut 1 moved 1 whole 1 same line 1"},
      {"right into the line cut at the bottom brings it into view",
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(40));
         e.Caret_Wrap = true;
         const int32_t cut = Cut_Paragraph(e);
         if (cut < 1) return std::string("no cut line");
         e.Set_Caret_Position(TDisplay::Make_Position(cut - 1, e.Display().Paragraph_Size(cut - 1)));
         e.Caret_Right(1);
         return std::to_string(e.Caret_Paragraph() == cut) + " whole " + std::to_string(Caret_Line_Whole(e));
       },
       "1 whole 1"},
      {"left into the line cut at the top brings it into view",
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(40));
         e.Caret_Wrap = true;
         e.Display().Line_Down();  // the cut bottom line comes in whole; the top line is cut
         if (e.Display().Top_Pixel() == 0) return std::string("top not cut");
         const int32_t top = e.Display().Top_Paragraph();
         e.Set_Caret_Position(TDisplay::Make_Position(top + 1, 0));
         e.Caret_Left(1);
         return std::to_string(e.Caret_Paragraph() == top) + " " + Top_Of(e).substr(Top_Of(e).find('+'));
       },
       "1 +0"},
      {"typing below the view scrolls line by line: the caret's line comes in at the bottom",
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(40));
         const int32_t cut = Cut_Paragraph(e);
         if (cut < 1) return std::string("no cut line");
         e.Set_Caret_And_Insertion(TDisplay::Make_Position(cut + 3, 0));
         e.Type_Character('x', 1);
         const int32_t y = e.Display().Line_Y(e.Caret_Paragraph(), 1);
         const int32_t h = e.Display().Line_Full_Height(e.Caret_Paragraph(), 1);
         return "whole " + std::to_string(Caret_Line_Whole(e)) + " at the bottom " +
                std::to_string(y + 2 * h > e.Display().Height()) + " typed " +
                std::to_string(e.Line_Text(cut + 4) == "xline " + std::to_string(cut + 3));
       },
       "whole 1 at the bottom 1 typed 1"},
      {"an arrow with the caret in view leaves the view where it is and tells nobody",
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(60));
         e.Display().Set_Top(10, 1, 0);
         e.Set_Caret_Position(TDisplay::Make_Position(12, 0));
         int viewed = 0;
         e.On_View_Caret = [&](TEditor&) { ++viewed; };
         const std::string before = Top_Of(e);
         int32_t count = 0;
         e.Execute_Command(COMMAND_Caret_Line_Down, count);
         const std::string in_view = std::to_string(count) + " " + std::to_string(Top_Of(e) == before) + " " +
                                     Caret_Of(e) + " told " + std::to_string(viewed);
         // Out of view, the arrow first brings the caret back, and says so.
         e.Display().Set_Top(30, 1, 0);
         e.Execute_Command(COMMAND_Caret_Line_Down, count);
         return in_view + ", out of view: whole " + std::to_string(Caret_Line_Whole(e)) + " " + Caret_Of(e) +
                " told " + std::to_string(viewed);
       },
       "1 1 13:1:0 told 0, out of view: whole 1 14:1:0 told 1"},
  };
  for (const Case& c : cases) {
    TEditor editor;
    Show(editor);
    EXPECT_EQ(c.run(editor), c.expected) << c.what;
  }
}

// The down arrow pressed until the caret reaches the line cut at the bottom of the view: that
// line comes into view whole, one line at a time.
TEST(EditorCaret, DownArrowBringsTheCutLineIntoView) {
  display_test::App();
  TEditor editor;
  Show(editor);
  editor.Set_Text(Numbered_Lines(40));
  editor.Set_Translator(Translator_Of({{{{256 + 40, 0}}, {COMMAND_Caret_Line_Down}}}));
  const int32_t cut = Cut_Paragraph(editor);
  ASSERT_GT(cut, 0) << "the view's bottom line is cut";
  for (int32_t i = 0; i < cut; ++i) {
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_TRUE(Caret_Line_Whole(editor)) << "after " << i + 1 << " presses";
  }
  EXPECT_EQ(editor.Caret_Paragraph(), cut);
  EXPECT_EQ(editor.Display().Top_Paragraph(), 0) << "the view moved by less than a line";
  EXPECT_GT(editor.Display().Top_Pixel(), 0);
  QApplication::processEvents();
  editor.grab().save(QString::fromStdString(editor_test::Output_Path("caret_cut_line.png")));
}

// Text added behind an empty editor's back, then painted: the caret, which had no place on the
// screen, is not drawn as a block somewhere.
TEST(EditorCaret, NeverDrawnWhereItWasNeverPlaced) {
  display_test::App();
  TEditor editor;
  Show(editor, 200, 40);
  editor.Set_Text("");
  editor.Display().Add_Text("added", 5);
  QApplication::processEvents();
  const QImage image = editor.grab().toImage();
  image.save(QString::fromStdString(editor_test::Output_Path("caret_unplaced.png")));
  EXPECT_FALSE(editor.Caret_Drawn() && editor.Caret_Rect().width() != editor.Caret_Width())
      << "caret drawn at " << editor.Caret_Rect().x() << "," << editor.Caret_Rect().y() << " "
      << editor.Caret_Rect().width() << "x" << editor.Caret_Rect().height();
  // Placed again, it shows (in the blink's on phase) as a thin bar on the text's line.
  editor.Set_Caret_Position(0);
  EXPECT_TRUE(editor.Caret_Shown());
  EXPECT_EQ(editor.Caret_Rect().width(), editor.Caret_Width())
      << "caret at " << editor.Caret_Rect().x() << "," << editor.Caret_Rect().y() << " " << editor.Caret_Rect().width()
      << "x" << editor.Caret_Rect().height() << " paragraph " << editor.Caret_Paragraph() << " line " << editor.Caret_Line()
      << " y " << editor.Display().Line_Y(0, 1) << " lines " << editor.Display().Lines_In_Paragraph(0);
}
