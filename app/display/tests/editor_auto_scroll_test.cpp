// Auto-scrolling while a person drags a selection out of the editor's view: the ticks' steps,
// the selection's direction, the idle pass, and the tick after the drag ended.
#include <gtest/gtest.h>

#include <QEvent>
#include <string>

#include "app_display/editor_face.h"
#include "app_display/display_window.h"
#include "editor_test_support.h"

using namespace display;
using editor_test::Show;
using editor_test::Translator_Of;

namespace {

// Paragraphs of three lines each in the 296-pixel paint window, numbered.
std::string Three_Line_Paragraphs(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i) text += "\r\n";
    text += "paragraph " + std::to_string(i) +
            " alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma";
  }
  return text;
}

// Presses the left button at `from` and drags to `to` (paint-window coordinates), with the left
// drag bound to COMMAND_Select.
void Drag(TEditor& editor, QPoint from, QPoint to) {
  editor.Set_Translator(Translator_Of({{{{KEY_Left_Drag, 0}}, {COMMAND_Select}}}));
  TDisplay_Window& panel = editor.Panel();
  QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), panel.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&panel, &move);
}

class Counting_Receiver : public QObject {
 public:
  int received = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) ++received;
    return QObject::event(e);
  }
};

struct Saved_Setting {
  int32_t value = Get_Auto_Scroll_LPS();
  ~Saved_Setting() {
    TEditor::Stop_Auto_Scroll();
    Set_Auto_Scroll_LPS(value);
  }
};

}  // namespace

// Far below the view (more than 500 lines a tick) the steps are whole paragraphs: the view's
// top stays on a paragraph's first line.
TEST(EditorAutoScroll, FarBelowTheViewStepsByParagraphs) {
  display_test::App();
  Saved_Setting saved;
  Set_Auto_Scroll_LPS(-10);
  TEditor editor;
  Show(editor);
  editor.Set_Text(Three_Line_Paragraphs(400));
  ASSERT_EQ(editor.Display().Lines_In_Paragraph(0), 3);
  const int32_t line_height = editor.Display().Line_Full_Height(0, 1);
  // 5000 pixels and a line below: over 500 lines a tick; the drag's distance is not a whole number of paragraphs.
  const int y = editor.height() + editor.Margin(3) + 5000 + line_height;
  Drag(editor, QPoint(5, 5), QPoint(20, y));
  ASSERT_TRUE(TEditor::Auto_Scroll_Running());
  ASSERT_GT(TEditor::Auto_Scroll_Lines_Per_Tick(), 500);
  editor.Auto_Scroll_Tick();
  EXPECT_EQ(editor.Display().Top_Line(), 1) << "the view moved by whole paragraphs";
  EXPECT_GT(editor.Display().Top_Paragraph(), 50) << "the tick went as far as the mouse is below";
  EXPECT_TRUE(TEditor::Auto_Scroll_Running()) << "the timer runs again";
  EXPECT_TRUE(editor.Selection(0).Active);
  QTest::mouseRelease(&editor.Panel(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
}

// A drag from the middle of the view up above it: the selection turns round (reversed) and says
// so; dragged back down below the view it turns again. A tick also delivers what was posted.
TEST(EditorAutoScroll, TheSelectionTurnsWithTheDrag) {
  display_test::App();
  Saved_Setting saved;
  Set_Auto_Scroll_LPS(-10);
  TEditor editor;
  Show(editor);
  std::string text;
  for (int i = 0; i < 80; ++i) text += "line " + std::to_string(i) + "\r\n";
  editor.Set_Text(text);
  editor.Display().Set_Top(40, 1, 0);
  std::string changes;
  editor.On_Selection_Change = [&](TEditor& e, int32_t n) {
    if (n == 0 && e.Selection_Count() > 0) changes += e.Selection(0).Reversed ? "R" : "f";
  };
  Drag(editor, QPoint(5, 60), QPoint(20, -30));
  ASSERT_TRUE(TEditor::Auto_Scroll_Running());
  const int32_t anchor = editor.Selection(0).Anchor;
  changes.clear();
  Counting_Receiver receiver;
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  editor.Auto_Scroll_Tick();
  EXPECT_EQ(receiver.received, 1) << "the tick's idle pass delivered the posted event";
  EXPECT_LT(editor.Caret_Position(), anchor);
  EXPECT_EQ(editor.Selection(0).Reversed, 1);
  EXPECT_NE(changes.find('R'), std::string::npos) << changes;
  // Back down, below the view and past the anchor.
  TEditor::Stop_Auto_Scroll();
  const int below = editor.height() + editor.Margin(3) + 300;
  QMouseEvent move(QEvent::MouseMove, QPointF(20, below), editor.Panel().mapToGlobal(QPointF(20, below)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&editor.Panel(), &move);
  editor.Auto_Scroll_Tick();
  EXPECT_GT(editor.Caret_Position(), anchor);
  EXPECT_EQ(editor.Selection(0).Reversed, 0);
  QTest::mouseRelease(&editor.Panel(), Qt::LeftButton, Qt::NoModifier, QPoint(20, below));
  QApplication::processEvents();
  editor.grab().save(QString::fromStdString(editor_test::Output_Path("auto_scroll_selection.png")));
}

// After the button was released, a tick finds the caret below the view and puts it back at the
// insertion point, where the selection ends.
TEST(EditorAutoScroll, AfterTheDragTheCaretComesBackIntoTheSelection) {
  display_test::App();
  Saved_Setting saved;
  TEditor editor;
  Show(editor);
  std::string text;
  for (int i = 0; i < 80; ++i) text += "line " + std::to_string(i) + "\r\n";
  editor.Set_Text(text);
  editor.Select(0, TDisplay::Make_Position(2, 0), TDisplay::Make_Position(5, 0));
  editor.Display().Set_Insertion_Point(TDisplay::Make_Position(5, 0));
  editor.Display().Set_Focus(TDisplay::Make_Position(70, 0));  // below the view
  ASSERT_EQ(editor.Caret_Paragraph(), 70);
  editor.Auto_Scroll_Tick();
  EXPECT_EQ(editor.Caret_Position(), TDisplay::Make_Position(5, 0));
  EXPECT_EQ(editor.Selection_Text(0, true), "line 2\r\nline 3\r\nline 4");
}
