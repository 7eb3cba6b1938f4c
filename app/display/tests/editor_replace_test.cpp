// Replacing a selection's text in the editor: the paragraphs it touches start with the host's
// font and colour again, and the view keeps its top unless the new text is taller than the view.
// Typing: Enter begins the host's paragraph at the caret, and what each key changed is painted at
// once.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app_display/display_window.h"
#include "app_display/render_interface.h"
#include "editor_test_support.h"
#include "foundation_ui/shared_handles.h"

using namespace display;
using editor_test::Show;
using editor_test::Translator_Of;

namespace {

// A host whose paragraphs start with a font and a red colour.
class Red_Paragraphs : public TEditor_Customizer {
 public:
  void Get_Paragraph_Key(int32_t key[2]) override {
    key[0] = 1;
    key[1] = 2;
  }
  void Render_Paragraph_Start(TRender_Interface* ri) override {
    ri->Set_Font(new foundation::TXFont);
    ri->set_color(0x0000FF);
  }
  void Render_Paragraph_Style(TRender_Interface* ri) override { ri->begin_paragraph(nullptr); }
};

// The paragraphs as "text|text", a font as "F" and a colour as "C".
std::string Shape(TEditor& e) {
  std::string out;
  for (int32_t p = 0; p < e.Display().Paragraph_Count(); ++p) {
    if (p > 0) out += "|";
    for (int32_t i = 0; i < e.Display().Paragraph_Size(p); ++i) {
      TObject_Data data = 0;
      const int32_t at = TDisplay::Make_Position(p, i);
      switch (e.Display().Object_At(at, data)) {
        case OT_Text: {
          uint8_t c = 0;
          int32_t count = 1;
          e.Display().Read_Text(at, &c, count);
          out.push_back(char(c));
          break;
        }
        case OT_Font: out += "F"; break;
        case OT_Foreground: out += "C"; break;
        default: out += "?";
      }
    }
  }
  return out;
}

std::string Caret_Of(TEditor& e) {
  return std::to_string(e.Caret_Paragraph()) + ":" + std::to_string(TDisplay::Position_Offset(e.Caret_Position()));
}

std::string Numbered_Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? "\r\nline " : "line ") + std::to_string(i);
  return text;
}

}  // namespace

TEST(EditorReplace, ParagraphStartsAndTheView) {
  display_test::App();
  Red_Paragraphs red;
  struct Case {
    const char* what;
    TEditor_Customizer* customizer;
    std::function<std::string(TEditor&)> run;
    std::string expected;
  } cases[] = {
      {"paragraphs inserted at the caret start with font and colour, the caret after the text",
       &red,
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo");
         const std::string before = Shape(e);
         e.Set_Caret_And_Insertion(TDisplay::Make_Position(1, e.Display().Paragraph_Size(1)));
         e.Replace_Selection_Text(0, "x\r\ny");
         return before + " -> " + Shape(e) + " caret " + Caret_Of(e);
       },
       "FCone|two -> FCone|FCtwox|FCy caret 2:3"},
      {"a selection taking a paragraph's start codes: what remains gets them back",
       &red,
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo");
         e.Set_Caret_And_Insertion(TDisplay::Make_Position(1, 3));
         e.Replace_Selection_Text(0, "x");
         e.Select(0, TDisplay::Make_Position(1, 0), TDisplay::Make_Position(1, 3));
         e.Replace_Selection_Text(0, "");
         return Shape(e) + " caret " + Caret_Of(e) + " " + e.Get_Text();
       },
       "FCone|FCwox caret 1:2 one\r\nwox"},
      {"without a customizer nothing is added",
       nullptr,
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo");
         e.Set_Caret_And_Insertion(TDisplay::Make_Position(1, 3));
         e.Replace_Selection_Text(0, "x\r\ny");
         return Shape(e) + " caret " + Caret_Of(e);
       },
       "one|twox|y caret 2:1"},
      {"a short replacement keeps the view's top",
       nullptr,
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(60));
         e.Display().Set_Top(10, 1, 0);
         e.Set_Caret_And_Insertion(TDisplay::Make_Position(14, 2));
         e.Replace_Selection_Text(0, "abc\r\ndef");
         return std::to_string(e.Display().Top_Paragraph()) + " " + e.Line_Text(15) + "/" + e.Line_Text(16);
       },
       "10 liabc/defne 14"},
      {"a replacement taller than the view leaves the caret's line at the view's bottom",
       nullptr,
       [](TEditor& e) {
         e.Set_Text(Numbered_Lines(10));
         e.Set_Caret_And_Insertion(TDisplay::Make_Position(2, 0));
         e.Replace_Selection_Text(0, Numbered_Lines(40) + "\r\n");
         const int32_t p = e.Caret_Paragraph(), l = e.Caret_Line();
         const int32_t y = e.Display().Line_Y(p, l), h = e.Display().Line_Full_Height(p, l);
         const int32_t view = e.Panel().height() - e.Margin(1) - e.Margin(3);
         return "caret " + Caret_Of(e) + " bottom " + std::to_string(y + h <= view && y + 2 * h > view);
       },
       "caret 42:0 bottom 1"},
  };
  for (const Case& c : cases) {
    TEditor editor;
    Show(editor);
    editor.Customizer = c.customizer;
    EXPECT_EQ(c.run(editor), c.expected) << c.what;
  }
}

// A person selects the start of a paragraph and types over it: the typed letter takes the
// paragraph's red again.
TEST(EditorReplace, TypingOverAParagraphStartKeepsItsColour) {
  display_test::App();
  Red_Paragraphs red;
  TEditor editor;
  Show(editor, 200, 60);
  editor.Customizer = &red;
  editor.Set_Translator(Translator_Of({}));
  editor.Set_Text("one\r\ntwo");
  editor.Set_Caret_And_Insertion(TDisplay::Make_Position(1, 3));
  editor.Replace_Selection_Text(0, "");
  ASSERT_EQ(Shape(editor), "FCone|FCtwo");
  editor.Select(0, TDisplay::Make_Position(1, 0), TDisplay::Make_Position(1, 3));
  QTest::keyClick(&editor, 'Z', Qt::ShiftModifier);
  EXPECT_EQ(Shape(editor), "FCone|FCZwo");
  EXPECT_EQ(Caret_Of(editor), "1:3");
  QApplication::processEvents();
  editor.grab().save(QString::fromStdString(editor_test::Output_Path("typed_over_paragraph_start.png")));
}

// Enter begins a paragraph of the host's at the caret: what followed the caret goes into it, after
// the host's start codes, and the caret stands after those codes, where the next letter goes.
TEST(EditorReplace, EnterBeginsTheHostsParagraphAtTheCaret) {
  display_test::App();
  Red_Paragraphs red;
  const struct {
    const char* what;
    int32_t offset;  // in the second paragraph, "FCtwo"
    std::string shape;
  } cases[] = {
      {"at the paragraph's end", 5, "FCone|FCtwo|FCx"},
      {"inside the paragraph", 3, "FCone|FCt|FCxwo"},
      {"after the start codes", 2, "FCone|FC|FCxtwo"},
  };
  for (const auto& c : cases) {
    TEditor editor;
    Show(editor, 300, 120);
    editor.Customizer = &red;
    editor.Set_Translator(Translator_Of({}));
    editor.Set_Text("one\r\ntwo");
    editor.Set_Caret_And_Insertion(TDisplay::Make_Position(1, 5));
    editor.Replace_Selection_Text(0, "");
    ASSERT_EQ(Shape(editor), "FCone|FCtwo") << c.what;
    editor.Set_Caret_And_Insertion(TDisplay::Make_Position(1, c.offset));
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_X);
    EXPECT_EQ(Shape(editor), c.shape) << c.what;
  }
}

// The paint window keeps what it painted: each key's change is painted at once, so that the
// window shows what a full repaint would show, for keys that change a line, a paragraph's height
// or the number of paragraphs.
TEST(EditorReplace, WhatAKeyChangedIsPaintedAtOnce) {
  display_test::App();
  Red_Paragraphs red;
  // Offsets count the start codes: "FCone|FCtwo|FCthree".
  const struct {
    const char* what;
    int32_t paragraph, offset;
    std::vector<Qt::Key> keys;
    std::string text;
  } cases[] = {
      {"letters at a line's end", 1, 5, {Qt::Key_A, Qt::Key_B}, "one\r\ntwoAB\r\nthree"},
      {"a letter inside a line", 0, 3, {Qt::Key_Z}, "oZne\r\ntwo\r\nthree"},
      {"a line that wraps", 0, 5, std::vector<Qt::Key>(40, Qt::Key_M),
       "one" + std::string(40, 'M') + "\r\ntwo\r\nthree"},
      {"Enter", 0, 3, {Qt::Key_Return, Qt::Key_B}, "o\r\nBne\r\ntwo\r\nthree"},
      {"Backspace inside a line", 1, 4, {Qt::Key_Backspace}, "one\r\nto\r\nthree"},
      {"Delete inside a line", 0, 2, {Qt::Key_Delete}, "ne\r\ntwo\r\nthree"},
      {"Delete that joins two paragraphs", 1, 5, {Qt::Key_Delete}, "one\r\ntwothree"},
      {"Tab", 1, 2, {Qt::Key_Tab}, "one\r\n\ttwo\r\nthree"},
  };
  for (const auto& c : cases) {
    TEditor editor;
    Show(editor, 300, 160);
    editor.Customizer = &red;
    editor.Set_Translator(Translator_Of({}));
    editor.Set_Text("one\r\ntwo\r\nthree");
    // Every paragraph with its start codes, as typing leaves them.
    editor.Set_Caret_And_Insertion(TDisplay::Make_Position(1, 3));
    editor.Replace_Selection_Text(0, "");
    ASSERT_EQ(Shape(editor), "FCone|FCtwo|FCthree");
    editor.Set_Caret_Enabled(false);
    QApplication::processEvents();
    editor.Panel().grab();
    editor.Set_Caret_And_Insertion(TDisplay::Make_Position(c.paragraph, c.offset));
    // A letter comes with Shift and the capital it types, as a keyboard gives it.
    for (Qt::Key key : c.keys)
      if (key >= Qt::Key_A && key <= Qt::Key_Z)
        QTest::keyClick(&editor, char('A' + (key - Qt::Key_A)), Qt::ShiftModifier);
      else
        QTest::keyClick(&editor, key);
    EXPECT_EQ(editor.Get_Text(), c.text) << c.what;
    QApplication::processEvents();
    const QImage shown = editor.Panel().grab().toImage();
    editor.Display().Invalidate();
    const QImage repainted = editor.Panel().grab().toImage();
    EXPECT_TRUE(shown == repainted) << c.what;
    if (std::string(c.what) == "Enter")
      shown.save(QString::fromStdString(editor_test::Output_Path("typed_enter_painted.png")));
  }
}

// Delete and Backspace beside the codes that start a paragraph, as a note's paragraphs have them:
// each press deletes a character the reader sees (or joins two paragraphs), never an invisible
// code alone, and the next letter goes where the caret shows.
TEST(EditorReplace, DeleteAndBackspacePassTheCodesBesideTheCaret) {
  display_test::App();
  Red_Paragraphs red;
  // Offsets count the start codes: "FCabound|FCSecond".
  const struct {
    const char* what;
    int32_t paragraph, offset;
    std::vector<Qt::Key> keys;
    std::string shape, text;
  } cases[] = {
      {"Delete at a paragraph's end joins the next", 0, 8, {Qt::Key_Delete}, "FCaboundXFCSecond", "aboundXSecond"},
      {"a second Delete passes the joined start codes", 0, 8, {Qt::Key_Delete, Qt::Key_Delete}, "FCaboundFCXecond",
       "aboundXecond"},
      {"Delete before a paragraph's start codes", 1, 0, {Qt::Key_Delete}, "FCabound|FCXecond", "abound\r\nXecond"},
      {"Backspace after the start codes joins the paragraphs", 1, 2, {Qt::Key_Backspace}, "FCaboundXFCSecond",
       "aboundXSecond"},
      {"a second Backspace deletes the last letter before them", 1, 2, {Qt::Key_Backspace, Qt::Key_Backspace},
       "FCabounXFCSecond", "abounXSecond"},
      {"Backspace after a letter", 1, 3, {Qt::Key_Backspace}, "FCabound|FCXecond", "abound\r\nXecond"},
      {"Delete inside a line", 0, 4, {Qt::Key_Delete}, "FCabXund|FCSecond", "abXund\r\nSecond"},
  };
  for (const auto& c : cases) {
    TEditor editor;
    Show(editor, 300, 120);
    editor.Customizer = &red;
    editor.Set_Translator(Translator_Of({}));
    editor.Set_Text("abound\r\nSecond");
    editor.Set_Caret_And_Insertion(TDisplay::Make_Position(1, 3));
    editor.Replace_Selection_Text(0, "");
    ASSERT_EQ(Shape(editor), "FCabound|FCSecond") << c.what;
    editor.Set_Caret_Enabled(false);
    QApplication::processEvents();
    editor.Panel().grab();
    editor.Set_Caret_And_Insertion(TDisplay::Make_Position(c.paragraph, c.offset));
    // The keys go where a reader's keys arrive: the focused widget, the editor.
    ASSERT_EQ(QApplication::focusWidget(), &editor) << c.what;
    for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), 'X', Qt::ShiftModifier);
    EXPECT_EQ(Shape(editor), c.shape) << c.what;
    EXPECT_EQ(editor.Get_Text(), c.text) << c.what;
    // What the window shows is what a full repaint shows.
    QApplication::processEvents();
    const QImage shown = editor.Panel().grab().toImage();
    editor.Display().Invalidate();
    EXPECT_TRUE(shown == editor.Panel().grab().toImage()) << c.what;
    if (std::string(c.what).rfind("a second Delete", 0) == 0)
      shown.save(QString::fromStdString(editor_test::Output_Path("delete_past_start_codes.png")));
  }
}
