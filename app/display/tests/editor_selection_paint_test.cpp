// A selection over several paragraphs as the editor paints it: every selected line shows its
// text inverted, whatever the paragraph before it was painted with.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app_display/display_window.h"
#include "editor_test_support.h"

using namespace display;
using editor_test::Show;

TEST(EditorSelectionPaint, EveryParagraphOfAnInvertedSelectionShowsItsText) {
  display_test::App();
  TEditor editor;
  Show(editor);
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  editor.Set_Text(text);
  editor.Select(0, TDisplay::Make_Position(1, 0), TDisplay::Make_Position(8, 0));
  QApplication::processEvents();
  const QImage image = editor.Panel().grab().toImage();
  image.save(QString::fromStdString(editor_test::Output_Path("selection_over_paragraphs.png")));
  TDisplay& d = editor.Display();
  for (int32_t p = 0; p <= 8; ++p) {
    // Along the middle of the line's first word: dark and light pixels both (text on its
    // background), and for the selected lines a dark background.
    const int32_t y = d.Line_Y(p, 1) + d.Line_Full_Height(p, 1) / 2;
    const int32_t end = d.Line_X(p, 1, 4);
    int dark = 0, light = 0;
    for (int x = 0; x < end; ++x) (qGray(image.pixel(x, y)) < 128 ? dark : light)++;
    EXPECT_GT(dark, 0) << "line " << p;
    EXPECT_GT(light, 0) << "line " << p << ": text the colour of its background";
    const bool selected = p >= 1 && p < 8;
    EXPECT_EQ(dark > light, selected) << "line " << p;
  }
}
