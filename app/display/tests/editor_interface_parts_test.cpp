// Parts of the editor interface that reach into the display: tags found by type and offset, the
// widest line, the blink style, and printing onto a page of another size.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "app_display/display_window.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "editor_test_support.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"

using namespace display;
using editor_test::Show;

namespace {

struct Face_Deleter {
  void operator()(TAbstract_Editor* face) const { Delete_Object(face); }
};

TEditor& Editor_Of(TAbstract_Editor* face) { return *static_cast<TEditor_Interface*>(face)->Editor(); }

// The box of the pixels darker than mid grey, as "width x height".
QRect Ink(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST(EditorInterfaceParts, TagsByTypeAndOffset) {
  display_test::App();
  std::unique_ptr<TAbstract_Editor, Face_Deleter> face(Create_Editor());
  Show(Editor_Of(face.get()));
  face->Set_Text("abc");
  face->Set_Insertion_Point(TDisplay::Make_Position(0, 1));
  face->Add_Tag(TTag{TAG_KEYS, 7, 100, 0});
  face->Set_Insertion_Point(TDisplay::Make_Position(0, 3));
  face->Add_Tag(TTag{TAG_KEYS, 8, 200, 0});
  face->Set_Insertion_Point(TDisplay::Make_Position(0, 5));
  face->Add_Tag(TTag{TAG_VERSES, 9, 300, 0});
  struct Case {
    const char* what;
    TTag tag;
    int32_t position;
  } cases[] = {
      {"a keys tag by its offset, whatever its value", {TAG_KEYS, 999, 200, 0}, TDisplay::Make_Position(0, 3)},
      {"the first keys tag", {TAG_KEYS, 0, 100, 5}, TDisplay::Make_Position(0, 1)},
      {"any type at an offset", {TAG_ANY, 0, 300, 0}, TDisplay::Make_Position(0, 5)},
      {"a verse tag by offset", {TAG_VERSES, 1, 300, 0}, TDisplay::Make_Position(0, 5)},
      {"another type at that offset: none", {TAG_VERSES, 7, 100, 0}, -1},
      {"an offset no tag has: none", {TAG_KEYS, 7, 150, 0}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(face->Tag_Position_At_Offset(c.tag), c.position) << c.what;
}

TEST(EditorInterfaceParts, WidestLine) {
  display_test::App();
  std::unique_ptr<TAbstract_Editor, Face_Deleter> face(Create_Editor());
  TEditor& editor = Editor_Of(face.get());
  Show(editor);
  face->Set_No_Wrap(true);
  face->Set_Text("short\r\na much longer line than the first one, past the paint window's right edge and on");
  TDisplay& d = editor.Display();
  // Two pixels more than where the longest line ends, wider than the window.
  const int32_t end_of_long = d.Line_X(1, 1, d.Paragraph_Size(1));
  EXPECT_EQ(face->Max_Width(), end_of_long + 2);
  EXPECT_GT(face->Max_Width(), editor.Panel().width());
}

// The blink style reaches the display's blink attributes: the modes, the brush (as its colour)
// and the foreground colour; the interface gives the record back as set.
TEST(EditorInterfaceParts, BlinkStyleReachesTheDisplay) {
  display_test::App();
  std::unique_ptr<TAbstract_Editor, Face_Deleter> face(Create_Editor());
  TEditor& editor = Editor_Of(face.get());
  auto* red = new foundation::TXBrush(platform::ui::create_solid_brush(0x0000FF));
  red->Attach();
  TSelection_Record style;
  style.Background_Mode = SELECTION_Force;
  style.Foreground_Mode = SELECTION_Ignore;
  style.Brush = red;
  style.Foreground_Color = 0x00FF00;
  face->Set_Blink_Style(style);
  const TDisplay& d = editor.Display();
  EXPECT_EQ(d.Blink_Mode_1(), SELECTION_Force);
  EXPECT_EQ(d.Blink_Mode_2(), SELECTION_Ignore);
  EXPECT_EQ(d.Blink_Colour_1(), 0x0000FFu) << "the brush's colour";
  EXPECT_EQ(d.Blink_Colour_2(), 0x00FF00u);
  TSelection_Record back;
  face->Get_Blink_Style(back);
  EXPECT_EQ(back.Brush, red);
  EXPECT_EQ(back.Background_Mode, SELECTION_Force);
  style.Foreground_Mode = 3;
  EXPECT_THROW(face->Set_Blink_Style(style), EEditor);
  red->Detach();
}

// Printing maps the paint window onto the page with one scale: a page twice the window's size
// takes the text twice as large.
TEST(EditorInterfaceParts, PrintFillsThePageInProportion) {
  display_test::App();
  std::unique_ptr<TAbstract_Editor, Face_Deleter> face(Create_Editor());
  TEditor& editor = Editor_Of(face.get());
  Show(editor, 200, 100);
  face->Set_Text("Print me\r\ntwice as large");
  const QSize client = editor.Panel().size();
  auto print = [&](QSize page) {
    QImage image(page, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 pixels an inch, as the screen
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
      platform::ui::DeviceContext dc(&image);
      face->Print(dc);
    }
    return image;
  };
  const QImage same = print(client);
  const QImage twice = print(client * 2);
  // A page twice as wide but as high as the window: the height limits the scale to 1.
  const QImage wide = print(QSize(client.width() * 2, client.height()));
  twice.save(QString::fromStdString(editor_test::Output_Path("printed_twice.png")));
  const QRect a = Ink(same), b = Ink(twice), c = Ink(wide);
  ASSERT_FALSE(a.isEmpty());
  EXPECT_NEAR(b.width(), 2 * a.width(), 4);
  EXPECT_NEAR(b.height(), 2 * a.height(), 4);
  EXPECT_NEAR(b.left(), 2 * a.left(), 2);
  EXPECT_EQ(c.size(), a.size());
}
