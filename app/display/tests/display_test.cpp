// The display model: building content at the insertion point, the paragraph limit, removing
// content, selection sets, alignment, blocks, and the vertical view (sentinels, scrolling at the
// ends of the content, paging through content that comes in as it is asked for, the position under
// a point, centring a line, block sizes, blinking).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_display/display.h"
#include "app_display/exception_report.h"
#include "display_test_support.h"
#include "engine_api/style_api.h"

using namespace display;

namespace {

std::string text_of(TDisplay& d, int32_t paragraph) {
  std::string text;
  const TBuffer& b = d.Paragraph(paragraph)->Buffer();
  for (int32_t i = 0; i < b.Size(); ++i)
    if (b.Byte_At(i)) text += char(b.Byte_At(i));
  return text;
}

Tparagraph_style_api* style_named(const char* name) {
  auto* style = new Tparagraph_style_api;
  style->set_name(name);
  style->set_margin_units(display::MARGIN_PIXELS);
  style->set_margin_left(7);
  return style;
}

}  // namespace

TEST(DisplayContent, ParagraphsAreAddedAtTheInsertionPoint) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  std::unique_ptr<Tparagraph_style_api> first(style_named("First")), second(style_named("Second"));

  // A new display: its one paragraph takes the style.
  EXPECT_EQ(d.Add_Paragraph(first.get()), 0);
  EXPECT_EQ(d.Paragraph_Count(), 1);
  EXPECT_EQ(d.Paragraph(0)->Style_Name, "First");
  EXPECT_EQ(d.Paragraph(0)->Margins()[0], 7);
  d.Add_Text("abcdef", -1);

  // In the middle of a paragraph: split, and a selection's end follows its text.
  d.Set_Selection(1, TDisplay::Make_Position(0, 1), TDisplay::Make_Position(0, 5));
  d.Set_Insertion_Point(TDisplay::Make_Position(0, 3));
  EXPECT_EQ(d.Add_Paragraph(second.get()), 1);
  EXPECT_EQ(text_of(d, 0), "abc");
  EXPECT_EQ(text_of(d, 1), "def");
  EXPECT_EQ(d.Paragraph(1)->Style_Name, "Second");
  EXPECT_EQ(d.Selection_Start(1), TDisplay::Make_Position(0, 1));
  EXPECT_EQ(d.Selection_End(1), TDisplay::Make_Position(1, 2));
  EXPECT_EQ(d.Insertion_Point(), TDisplay::Make_Position(1, 0));

  // At offset 0 of a paragraph with text: an empty styled paragraph in front, the insertion
  // point staying there.
  EXPECT_EQ(d.Add_Paragraph(first.get()), 1);
  EXPECT_EQ(d.Paragraph_Count(), 3);
  EXPECT_EQ(text_of(d, 1), "");
  EXPECT_EQ(d.Paragraph(1)->Style_Name, "First");
  EXPECT_EQ(text_of(d, 2), "def");
  EXPECT_EQ(d.Paragraph(2)->Style_Name, "Second");
  EXPECT_EQ(d.Insertion_Point(), TDisplay::Make_Position(1, 0));
}

TEST(DisplayContent, AtMost32768Paragraphs) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  for (int32_t i = 0; i < TDisplay::MAXIMUM_PARAGRAPHS; ++i) {
    d.Add_Paragraph(nullptr);
    d.Add_Text("x", 1);
  }
  EXPECT_EQ(d.Paragraph_Count(), 32768);
  try {
    d.Add_Paragraph(nullptr);
    FAIL() << "the 32769th paragraph was added";
  } catch (const EDisplay& e) {
    EXPECT_STREQ(e.what(), "Too Many Paragraphs");
  }
  EXPECT_EQ(d.Paragraph_Count(), 32768);
}

TEST(DisplayContent, AFullParagraphTakesNoMoreText) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  const std::string full(TParagraph::MAXIMUM_SIZE, 'a');
  d.Add_Text(full.c_str(), int32_t(full.size()));
  d.Add_Text("b", 1);
  d.Add_Tag(TTag{TAG_VERSES, 1, 0, 0});  // refused too; its record is let go
  EXPECT_EQ(d.Paragraph_Size(0), TParagraph::MAXIMUM_SIZE);
  EXPECT_EQ(d.Insertion_Point(), TDisplay::Make_Position(0, TParagraph::MAXIMUM_SIZE));
}

TEST(DisplayContent, RemovingContent) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  d.Add_Text("only", -1);
  d.Delete_Paragraph(0);
  EXPECT_EQ(d.Paragraph_Count(), 1);
  EXPECT_EQ(d.Paragraph_Size(0), 0);
  EXPECT_THROW(d.Delete_Paragraph(3), EDisplay);

  for (const char* t : {"one", "two", "three"}) {
    d.Add_Paragraph(nullptr);
    d.Add_Text(t, -1);
  }
  // From the middle of the first paragraph to the middle of the last, both ends included: what
  // is left is merged.
  d.Delete(TDisplay::Make_Position(0, 1), TDisplay::Make_Position(2, 2));
  EXPECT_EQ(d.Paragraph_Count(), 1);
  EXPECT_EQ(text_of(d, 0), "oee");
}

TEST(DisplayContent, SelectionSetsAndAlignment) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  const int32_t a = d.Allocate_Selection(0), b = d.Allocate_Selection(0);
  EXPECT_NE(a, b);
  EXPECT_EQ(d.Selection_Count(), 2);
  d.Release_Selection(b);
  EXPECT_EQ(d.Selection_Count(), 1);
  EXPECT_THROW(d.Selection_End(5), EDisplay);
  EXPECT_EQ(d.Selection_Start(5), -1);  // reading past the table makes empty sets up to it
  EXPECT_EQ(d.Selection_Count(), 6);

  for (int32_t direction : {0, 1, 0}) {
    d.Add_Paragraph(nullptr);
    d.Add_Text("text", -1);
    d.Paragraph(d.Paragraph_Count() - 1)->Set_Text_Direction(direction);
  }
  d.Set_Paragraph_Alignment(2, ALIGN_Center);
  d.Set_Alignment(ALIGN_Full);
  d.Set_Alignment(ALIGN_Default);
  EXPECT_EQ(d.Paragraph(0)->Reflow_Alignment(), ALIGN_Left);
  EXPECT_EQ(d.Paragraph(1)->Reflow_Alignment(), ALIGN_Right);
  EXPECT_EQ(d.Paragraph(2)->Effective_Alignment(), ALIGN_Center);
}

TEST(DisplayContent, ContentOfAnOpenBlockLandsInIt) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  d.Add_Text("before", -1);
  d.Start_Block(DISPLAY_Default, 0, DISPLAY_Default, 0);
  const int32_t after_code = TDisplay::Position_Offset(d.Insertion_Point());
  d.Add_Text("inside", -1);
  EXPECT_EQ(TDisplay::Position_Offset(d.Insertion_Point()), after_code + 6);
  d.End_Block(false);
  d.Add_Text("after", -1);
  TParagraph& p = *d.Paragraph(0);
  EXPECT_EQ(p.Buffer_Size(), 6 + 1 + 5);  // the block is one code of its paragraph
  EXPECT_EQ(p.Size(), 6 + 1 + 7 + 5);    // and counts with its own offsets
  TObject_Data data = 0;
  EXPECT_EQ(p.Object_At(6, data), OT_Block);
  EXPECT_EQ(p.Object_At(7, data), OT_Text);
  EXPECT_EQ(reinterpret_cast<TDisplay*>(p.Find_Object(OT_Block, 0))->Plain_Text(), "inside");
}

namespace {

// A display of numbered one-line paragraphs in a font whose every line has the same height.
struct Tlines {
  TObject_Manager m;
  TDisplay d{&m};
  int32_t h = 0;
  Tlines(int32_t count, int32_t lines_high) {
    display_test::App();
    foundation::TXFont* font = display_test::New_Font("DejaVu Sans Mono", 10);
    d.Set_Width(400);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < count; ++i) texts.push_back("line " + std::to_string(i));
    display_test::Fill(d, texts, font);
    h = d.Line_Full_Height(0, 1);
    d.Set_Height(lines_high * h);
  }
};

}  // namespace

TEST(DisplayView, SentinelsAndTheEndsOfTheContent) {
  Tlines t(30, 10);
  t.d.Set_Top(5, 1, 0);
  EXPECT_EQ(t.d.Line_Y(4, 1), TDisplay::ABOVE);
  EXPECT_EQ(t.d.Line_Y(30, 1), TDisplay::BELOW);
  EXPECT_EQ(t.d.Line_Y(5, 1), 0);
  EXPECT_EQ(t.d.Line_Y(7, 1), 2 * t.h);
  EXPECT_EQ(t.d.Line_Y(6, 0), 0);  // line 0 of a paragraph is the last line of the one before
  EXPECT_EQ(t.d.Caret_X(4, 1, 0), TDisplay::ABOVE);
  EXPECT_EQ(t.d.Caret_X(31, 1, 0), TDisplay::BELOW);

  Tlines top(30, 10);
  EXPECT_FALSE(top.d.Line_Up());  // at the first line, nothing asked for: nothing moves
  EXPECT_EQ(top.d.Top_Paragraph(), 0);

  Tlines fits(3, 10);
  EXPECT_FALSE(fits.d.Page_Down());  // everything fits
  EXPECT_EQ(fits.d.Top_Paragraph(), 0);
}

namespace {

// A display whose one-line paragraphs come in only when it asks for content after its end, as a
// virtual editor loads a text: "line N", in a font of 10 points or, every third line, 16 points.
struct Tloaded_on_demand {
  TObject_Manager m;
  TDisplay d{&m};
  int32_t count, loaded = 0;
  foundation::TXFont* small = display_test::New_Font("DejaVu Sans Mono", 10);
  foundation::TXFont* large = display_test::New_Font("DejaVu Sans Mono", 16);
  explicit Tloaded_on_demand(int32_t lines) : count(lines) {
    display_test::App();
    d.Set_Width(400);
    d.On_Need_Content = [this](int32_t where) {
      if (where == 0 && loaded < count) load_one();
    };
    load_one();
  }
  void load_one() {
    if (d.Paragraph_Count() > 0) {
      const int32_t last = d.Paragraph_Count() - 1;
      d.Set_Insertion_Point(TDisplay::Make_Position(last, d.Paragraph_Size(last)));
    }
    const std::string text = "line " + std::to_string(loaded);
    d.Add_Paragraph(nullptr);
    d.Add_Font(loaded % 3 == 2 ? large : small);
    d.Add_Text(text.c_str(), int32_t(text.size()));
    ++loaded;
  }
  // Marks each line (each paragraph is one) that lies wholly in the view.
  void mark_shown(std::vector<bool>& shown) {
    int32_t y = -d.Top_Pixel();
    for (int32_t p = d.Top_Paragraph(); p < d.Paragraph_Count() && y < d.Height(); ++p) {
      const int32_t h = d.Line_Full_Height(p, 1);
      if (y >= 0 && y + h <= d.Height()) shown[size_t(p)] = true;
      y += h;
    }
  }
};

}  // namespace

// Paging down from the first line to the last shows every line wholly, page after page, also where
// a line ends exactly at the foot of the view and where the view grows between two pages (as it
// does when a horizontal scroll bar below it goes away) so that the text loaded so far no longer
// reaches its foot: the page is measured once the view is filled again.
TEST(DisplayView, PagingDownShowsEveryLine) {
  Tloaded_on_demand probe(1);
  const int32_t small = probe.d.Line_Full_Height(0, 1);
  struct Case {
    const char* what;
    int32_t height, grown;  // grown: the height every other page (0: the height stays)
  } cases[] = {
      {"lines end exactly at the foot", 10 * small, 0},
      {"one pixel short of a line", 10 * small - 1, 0},
      {"one pixel past a line", 10 * small + 1, 0},
      {"a view that grows by a scroll bar's height", 10 * small, 10 * small + 14},
      {"a view that grows by a line's height", 10 * small - 3, 11 * small - 3},
      {"a view that grows to end at a line's foot", 20 * small - 5, 20 * small},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tloaded_on_demand t(300);
    t.d.Set_Height(c.height);
    t.d.Fill();
    std::vector<bool> shown(300, false);
    t.mark_shown(shown);
    int32_t pages = 0;
    for (; pages < 300 && t.d.Page_Down(); ++pages) {
      t.mark_shown(shown);
      if (c.grown > 0) {
        t.d.Set_Height(pages % 2 == 0 ? c.grown : c.height);
        t.mark_shown(shown);
      }
    }
    ASSERT_EQ(t.loaded, 300);
    EXPECT_GT(pages, 10);
    for (size_t line = 0; line < shown.size(); ++line) EXPECT_TRUE(shown[line]) << "line " << line << " never shown whole";
  }
}

TEST(DisplayView, PositionsAboveAndBelowTheLines) {
  Tlines t(5, 10);
  t.d.Set_Top(1, 1, 0);
  EXPECT_EQ(t.d.Position_At(50, -30), TDisplay::Make_Position(1, 1));  // the top line's start (after its font)
  const int32_t below = t.d.Position_At(0, 1000);
  EXPECT_EQ(t.d.Paragraph_With_Position(below), 4);  // past the last line: in the last line
  EXPECT_EQ(t.d.Position_At(5000, 1000), TDisplay::Make_Position(4, t.d.Paragraph_Size(4)));
}

TEST(DisplayView, ScrollingToALineCentresIt) {
  Tlines t(40, 10);
  t.d.Scroll_To(20, 1);
  EXPECT_EQ(t.d.Top_Paragraph(), 16);  // four whole lines above it
  EXPECT_EQ(t.d.Top_Pixel(), 0);
  EXPECT_EQ(t.d.Scroll_Reason(), SCROLL_View);
}

TEST(DisplayView, BlockWidthsFollowTheirSizing) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  d.Set_Width(600);
  d.Start_Block(DISPLAY_Maximized, 0, DISPLAY_Default, 0);
  d.Add_Font(display_test::New_Font("DejaVu Sans Mono", 10));
  d.Add_Text("abcdefghij", -1);
  d.End_Block(false);
  TDisplay* block = reinterpret_cast<TDisplay*>(d.Paragraph(0)->Find_Object(OT_Block, 0));
  ASSERT_NE(block, nullptr);
  const int32_t widest = block->Paragraph(0)->Max_Width();
  EXPECT_EQ(block->Width(), widest);
  EXPECT_EQ(block->Set_Width_Sizing(DISPLAY_Fixed, widest + 50), widest);  // content narrower: it shrinks
  EXPECT_EQ(block->Width(), widest);
}

TEST(DisplayView, ABlinkRectangleScrolledOutIsDropped) {
  display_test::App();
  TObject_Manager m;
  TDisplay d(&m);
  d.Set_Width(100);
  d.Set_Height(100);
  d.Add_Blink_Rect({0, 10, 20, 20});
  d.Add_Blink_Rect({0, 10, 20, 20});  // kept once
  d.Add_Blink_Rect({0, 50, 20, 60});
  EXPECT_EQ(d.Blink_Rects().size(), 2u);
  d.Scroll_Pixels(-55);
  d.Set_Blink_State(true);
  ASSERT_EQ(d.Blink_Rects().size(), 1u);
  EXPECT_EQ(d.Blink_Rects()[0].top, -5);
}
