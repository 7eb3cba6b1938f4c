// What painting draws beside text: the strokes of box and table decorations where layout keeps
// room for them; a tag's words centred on a line of their own; a picture in the text opened in the
// bitmap viewer; a selection over a block painted in the block's lines. The painted pictures go to
// build/tests/painting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app_display/bitmap_viewer.h"
#include "app_display/display.h"
#include "display_test_support.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

using namespace display;

namespace {

std::string Output(const std::string& name) {
  QDir().mkpath(PAINTING_OUTPUT_DIR);
  return std::string(PAINTING_OUTPUT_DIR) + "/" + name;
}

bool Dark(const QImage& image, int32_t x, int32_t y) { return qGray(image.pixel(x, y)) < 128; }

void Add_Decorations(TDisplay& d, std::initializer_list<TDecoration> decorations, bool begin) {
  for (TDecoration decoration : decorations)
    begin ? d.Add_Decoration_Begin(decoration) : d.Add_Decoration_End(decoration);
}

// The column of the first code of a type in paragraph 0 (a one-line paragraph).
int32_t Column_Of_Type(TParagraph& p, int type) {
  for (int32_t o = 0; o < p.Size(); ++o) {
    TObject_Data data = 0;
    if (p.Object_At(o, data) == type) return o;
  }
  return -1;
}

}  // namespace

// The program's stand-in for a symbol whose font is missing is a box drawn with decorations round
// a blank: the left side, its corners and the blank, then the right side with its corners. Layout
// keeps three strokes of room for each side; painting draws the box's frame there. A cell framed
// by border decorations carries its top and bottom lines along its text and its sides at its ends.
TEST(Decorations, BoxesAndBordersArePaintedWhereLayoutKeptTheirRoom) {
  display_test::App();
  struct Tcase {
    const char* name;
    std::function<void(TDisplay&)> content;
  } cases[] = {
      {"fallback_box",
       [](TDisplay& d) {
         d.Add_Text("A", -1);
         Add_Decorations(d, {Decoration_LL_Corner, Decoration_UL_Corner, Decoration_Left}, true);
         d.Add_Text(" ", -1);
         Add_Decorations(d, {Decoration_LL_Corner, Decoration_UL_Corner, Decoration_Left}, false);
         Add_Decorations(d, {Decoration_LR_Corner, Decoration_UR_Corner, Decoration_Right}, true);
         Add_Decorations(d, {Decoration_LR_Corner, Decoration_UR_Corner, Decoration_Right}, false);
         d.Add_Text("B", -1);
       }},
      {"bordered_cell",
       [](TDisplay& d) {
         d.Add_Text("A", -1);
         Add_Decorations(d, {Decoration_Left_Border, Decoration_Right_Border}, true);
         d.Add_Text("Cell", -1);
         Add_Decorations(d, {Decoration_Left_Border, Decoration_Right_Border}, false);
         d.Add_Text(" B", -1);
       }},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    TObject_Manager manager;
    TDisplay d(&manager);
    d.Set_Width(300);
    d.Set_Height(80);
    d.Add_Paragraph(nullptr);
    d.Add_Font(display_test::New_Font("DejaVu Sans", 24));
    c.content(d);
    TParagraph& p = *d.Paragraph(0);
    const TRow_Info& row = *p.Row(1);
    const int32_t unit = std::max(row.Descent / 10, 1), middle = row.Height / 2;
    QImage image(300, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      platform::ui::DeviceContext dc(&image);
      d.Paint(dc);
    }
    image.save(QString::fromStdString(Output(std::string(c.name) + ".png")));
    // The frame's left edge: where the text before it ends.
    const int32_t left = p.X_Of_Column(1, Column_Of_Type(p, OT_Decoration_Begin));
    if (std::string(c.name) == "fallback_box") {
      // After the blank: the left side's three strokes and the blank's width.
      const int32_t inner_end = p.X_Of_Column(1, Column_Of_Type(p, OT_Decoration_End));
      const int32_t right = inner_end + 3 * unit - 1;
      EXPECT_TRUE(Dark(image, left, middle)) << "left side at " << left;
      EXPECT_TRUE(Dark(image, right, middle)) << "right side at " << right;
      EXPECT_FALSE(Dark(image, left + 2 * unit, middle)) << "inside the box";
      for (int32_t x : {left, left + 3 * unit, inner_end, right}) {
        EXPECT_TRUE(Dark(image, x, 0)) << "top at " << x;
        EXPECT_TRUE(Dark(image, x, row.Height - 1)) << "bottom at " << x;
      }
    } else {
      const int32_t end = p.X_Of_Column(1, Column_Of_Type(p, OT_Decoration_End));
      EXPECT_TRUE(Dark(image, left, middle)) << "left border at " << left;
      EXPECT_TRUE(Dark(image, end - 1, middle)) << "right border at " << end - 1;
      EXPECT_FALSE(Dark(image, left + 2 * unit, middle)) << "between the border and the text";
      for (int32_t x : {left, (left + end) / 2, end - 1}) {
        EXPECT_TRUE(Dark(image, x, 0)) << "top at " << x;
        EXPECT_TRUE(Dark(image, x, row.Height - 1)) << "bottom at " << x;
      }
    }
    // Nothing is drawn below the row.
    EXPECT_FALSE(Dark(image, left, row.Height + 2));
  }
}

namespace {

const char* kWords =
    "For God so loved the world that he gave his only begotten Son that whosoever believeth in him "
    "should not perish but have everlasting life For God sent not his Son into the world";

// A display of one paragraph of words with a tag in front of the word at the given index.
struct Ttagged_display {
  TObject_Manager manager;
  TDisplay d{&manager};
  TTag tag{TTag_Type(4), 77, 0, 0};
  explicit Ttagged_display(int word_index) {
    d.Set_Width(320);
    d.Set_Height(20);
    d.Add_Paragraph(nullptr);
    d.Add_Font(display_test::New_Font("DejaVu Sans", 12));
    const std::string words = kWords;
    size_t at = 0;
    for (int i = 0; i < word_index; ++i) at = words.find(' ', at) + 1;
    d.Add_Text(words.substr(0, at).c_str(), int32_t(at));
    d.Add_Tag(tag);
    d.Add_Text(words.substr(at).c_str(), int32_t(words.size() - at));
  }
  TParagraph& p() { return *d.Paragraph(0); }
  int32_t Tag_Offset() { return p().Find_Tag_Offset(tag); }
  int32_t Temp_Line_Ends() {
    int32_t count = 0;
    for (int32_t o = 0; o < p().Size(); ++o) {
      TObject_Data data = 0;
      count += p().Object_At(o, data) == OT_Temp_EOL;
    }
    return count;
  }
};

}  // namespace

// Marked, the centre tag's words stand in the middle of a line of their own: the words before it
// that fit into half of the free width start that line after a temporary line end, and the view
// shows that line at its top. Turned off, the temporary line end goes again. A tag near the
// paragraph's start needs no line end; a tag that is not shown changes nothing.
TEST(CenterTag, TheTagsWordsAreCentredOnALineOfTheirOwn) {
  display_test::App();
  {
    Ttagged_display t(20);  // "perish"... the tag well inside the paragraph
    t.d.Set_Center_Tag(t.tag);
    t.d.Enable_Center_Tag(true);
    ASSERT_EQ(t.Temp_Line_Ends(), 1);
    const int32_t tag = t.Tag_Offset();
    const int32_t line = t.p().Line_Of_Offset(tag);
    const int32_t start = t.p().Line_Start_Offset(line);
    TObject_Data data = 0;
    EXPECT_EQ(t.p().Object_At(start - 1, data), OT_Temp_EOL);
    EXPECT_LT(start, tag) << "words before the tag are taken in";
    // The tag's x lies within one word's width of the middle of the free width.
    const int32_t blank = t.p().Find_Text(" ", tag, 4);
    ASSERT_GT(blank, tag);
    const int32_t word_width = t.p().X_Of_Column(line, blank - start) - t.p().X_Of_Column(line, tag - start);
    const int32_t middle = (320 - word_width) / 2;
    const int32_t x = t.p().X_Of_Column(line, tag - start);
    EXPECT_LE(x, middle);
    EXPECT_GT(x, middle - 80) << "x " << x << " middle " << middle;
    EXPECT_EQ(t.d.Top_Line(), line);
    t.d.Set_Height(200);
    t.d.Set_Top(0, 1, 0);
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      platform::ui::DeviceContext dc(&image);
      t.d.Paint(dc);
    }
    image.save(QString::fromStdString(Output("centre_tag.png")));
    t.d.Enable_Center_Tag(false);
    EXPECT_EQ(t.Temp_Line_Ends(), 0);
  }
  {
    Ttagged_display near_start(1);
    near_start.d.Set_Center_Tag(near_start.tag);
    near_start.d.Enable_Center_Tag(true);
    EXPECT_EQ(near_start.Temp_Line_Ends(), 0);
  }
  {
    Ttagged_display other(20);
    other.d.Set_Center_Tag(TTag{TTag_Type(4), 77, 5, 0});
    other.d.Enable_Center_Tag(true);
    EXPECT_EQ(other.Temp_Line_Ends(), 0);
  }
}

// A picture in the text opens in the bitmap viewer, modally, at its own size; a position without a
// picture opens nothing.
TEST(ViewBitmap, APictureInTheTextOpensInTheBitmapViewer) {
  display_test::App();
  TObject_Manager manager;
  TDisplay d(&manager);
  d.Set_Width(300);
  d.Set_Height(100);
  d.Add_Paragraph(nullptr);
  d.Add_Text("See ", -1);
  platform::ui::GdiHandle picture = platform::ui::create_bitmap(30, 20, 0x0000FF);
  d.Add_Bitmap(new foundation::TXBitmap(picture));
  d.Add_Text(" here", -1);
  struct Tcase {
    int32_t offset;
    QSize shown;
  } cases[] = {{4, QSize(30, 20)}, {1, QSize()}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.offset);
    QSize shown;
    QColor colour;
    QTimer::singleShot(0, [&] {
      if (auto* viewer = dynamic_cast<TBitmap_Viewer*>(QApplication::activeModalWidget())) {
        shown = viewer->Image().size();
        colour = viewer->Image().pixelColor(5, 5);
        viewer->grab().save(QString::fromStdString(Output("view_bitmap.png")));
        viewer->reject();
      }
    });
    d.View_Bitmap(TDisplay::Make_Position(0, c.offset));
    QApplication::processEvents();
    EXPECT_EQ(shown, c.shown);
    if (c.shown.isValid()) EXPECT_EQ(colour, QColor(Qt::red));
  }
}

// A selection over a block: the block's lines paint the part of the selection that covers the
// block's own text (a forced brush, red here); a selection that does not reach the block's text
// leaves the block unpainted. The paragraph holds "ab ", the block (two lines, "xx" and "yy"),
// then " cd". The pictures go to build/tests/painting.
TEST(BlockSelections, TheBlocksLinesPaintThePartOfASelectionOverThem) {
  display_test::App();
  const auto red = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; };
  // The selection's ends: 'B' the block's code, 'I' its first inner offset, 'L' the start of its
  // second line, 'E' the end of that line's text, 'A' just past the block, or a digit for an
  // offset in "ab ".
  const struct {
    const char* name;
    char from, to;
    bool upper, lower;  // red in the block's first and second line
  } cases[] = {
      {"whole_block", 'B', 'A', true, true},  {"from_before_into_the_block", '0', 'L', true, false},
      {"second_line_only", 'L', 'E', false, true}, {"the_blocks_code_only", 'B', 'I', false, false},
      {"text_before_only", '0', '2', false, false},
  };
  for (const auto& c : cases) {
    TObject_Manager m;
    TDisplay d(&m);
    d.Set_Width(300);
    d.Set_Height(80);
    d.Add_Paragraph(nullptr);
    d.Add_Font(display_test::New_Font("DejaVu Sans Mono", 12));
    d.Add_Text("ab ", -1);
    d.Start_Block(DISPLAY_Maximized, 0, DISPLAY_Maximized, 0);
    d.Add_Font(display_test::New_Font("DejaVu Sans Mono", 12));
    d.Add_Text("xx", -1);
    d.Add_BL();
    d.Add_Text("yy", -1);
    d.End_Block(false);
    d.Add_Text(" cd", -1);
    auto* brush = new foundation::TXBrush(platform::ui::create_solid_brush(0x0000FF));
    d.Set_Selection_Background_Mode(1, SELECTION_Force);
    d.Set_Selection_Background_Brush(1, brush);
    TParagraph& p = *d.Paragraph(0);
    ASSERT_EQ(p.Line_Count(), 2) << c.name;
    TDisplay* block = reinterpret_cast<TDisplay*>(p.Find_Object(OT_Block, 0));
    ASSERT_NE(block, nullptr);
    const int32_t code = Column_Of_Type(p, OT_Block);
    const int32_t second = code + 1 + Column_Of_Type(*block->Paragraph(0), OT_BL) + 1;
    const auto offset = [&](char end) {
      switch (end) {
        case 'B': return code;
        case 'I': return code + 1;
        case 'L': return second;
        case 'E': return second + 2;
        case 'A': return code + 1 + block->Size();
        default: return code - 3 + (end - '0');
      }
    };
    d.Set_Selection(1, TDisplay::Make_Position(0, offset(c.from)), TDisplay::Make_Position(0, offset(c.to)));
    QImage image(300, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      platform::ui::DeviceContext dc(&image);
      d.Paint(dc);
    }
    image.save(QString::fromStdString(Output(std::string("block_selection_") + c.name + ".png")));
    // The block's columns: from the end of "ab " to the start of " cd".
    const int32_t left = p.X_Of_Column(1, code), right = left + block->Width();
    const int32_t first_height = block->Paragraph(0)->Line_Full_Height(1);
    bool upper = false, lower = false;
    for (int32_t y = 0; y < 80; ++y)
      for (int32_t x = left; x < right; ++x)
        if (red(image.pixel(x, y))) (y < first_height ? upper : lower) = true;
    EXPECT_EQ(upper, c.upper) << c.name;
    EXPECT_EQ(lower, c.lower) << c.name;
  }
}
