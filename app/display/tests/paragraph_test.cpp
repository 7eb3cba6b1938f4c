// The paragraph model and its layout: margins, counting, change tracking, the size limit, and
// how rows are cut (long words, break points, hard line ends, no wrapping, tabs, pictures too
// wide for the paragraph, subscripts in a larger font).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_display/exception_report.h"
#include "app_display/paragraph.h"
#include "app_display/placeholder.h"
#include "display_test_support.h"
#include "platform/paths.h"
#include "platform/test_support.h"

using namespace display;
using display_test::Append;

namespace {

// A paragraph whose text is in a font of equal character widths.
struct Tmono_paragraph {
  // Declared before p and therefore destroyed after it, because the paragraph keeps working with
  // this manager.
  TObject_Manager manager;
  foundation::TXFont* font;
  // The width of one character in pixels. The tests state paragraph and row widths as multiples of
  // it.
  int32_t w;
  std::unique_ptr<TParagraph> p;
  // The paragraph is made so that exactly chars_wide characters fit into a row: with characters 7
  // pixels wide and chars_wide 10, it is 71 pixels wide and a row has 70. A '|' in the text
  // becomes a hard line end.
  explicit Tmono_paragraph(int32_t chars_wide, const std::string& text = "") {
    display_test::App();
    font = display_test::New_Font("DejaVu Sans Mono", 9);
    w = display_test::Width_Of(*font);
    // The available width of a row is the paragraph's width less one pixel.
    p = std::make_unique<TParagraph>(chars_wide * w + 1, &manager);
    // The font code takes up offset 0, so the text starts at offset 1.
    p->Add_Special_Object(OT_Font, reinterpret_cast<TObject_Data>(font), 0);
    Append(*p, text);
  }
  // The text of each row, codes left out.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int32_t r = 1; r <= p->Row_Count(); ++r) {
      const int32_t start = p->Row(r)->Start_Offset;
      // A row ends where the next one starts, and the last one ends with the buffer. Rows are
      // counted from 1.
      const int32_t end = r < p->Row_Count() ? p->Row(r + 1)->Start_Offset : p->Buffer_Size();
      std::string row;
      // A code has the byte 0 in the buffer and is written as '|'. The font code and a hard line
      // end therefore look alike, which is why the first row in the expected lists opens with '|'.
      for (int32_t i = start; i < end; ++i) row += p->Buffer().Byte_At(i) ? char(p->Buffer().Byte_At(i)) : '|';
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace

TEST(Paragraph, MarginsInPixels) {
  display_test::App();
  TObject_Manager m;
  TParagraph p(400, &m);
  // The expected values fit 96 pixels to the inch: 10 points are 10 * 96 / 72 = 13.3, cut to 13,
  // and 10 tenths are a whole inch, 96. Ten percent of the width 400 is 40.
  struct Case {
    TMargin_Units units;
    int32_t value, expected;
  } cases[] = {{MARGIN_POINTS, 10, 13}, {MARGIN_PERCENTAGES, 10, 40}, {MARGIN_TENTHS, 10, 96}, {MARGIN_PIXELS, 10, 10}};
  for (const Case& c : cases) {
    p.Set_Margin_Units(c.units);
    p.Set_Margins(c.value, c.value, c.value, c.value);
    EXPECT_EQ(p.Margin_Pixels().left, c.expected) << int(c.units);
    // The bottom margin's percentage is taken of the width too, so it gives the same 40 as the
    // left one.
    EXPECT_EQ(p.Margin_Pixels().bottom, c.expected) << int(c.units);
  }
  // The last case left margins of 10 pixels in place, so the 0 comes from the flag alone.
  p.Set_Ignore_Margins(true);
  EXPECT_EQ(p.Margin_Pixels().left, 0);
}

TEST(Paragraph, WithoutNestedDisplaysOffsetsArePositionsAndLinesRows) {
  Tmono_paragraph t(10, "aaaa bbbb cccc dddd eeee");
  EXPECT_EQ(t.p->Row_Count(), 3);
  EXPECT_EQ(t.p->Line_Count(), t.p->Row_Count());
  for (int32_t o = 0; o < t.p->Size(); ++o) EXPECT_EQ(t.p->Offset_Of_Position(o), o);
  EXPECT_EQ(t.p->Size(), t.p->Buffer_Size());
}

TEST(Paragraph, AChangeLaysOutAgainFromTheRowBeforeIt) {
  Tmono_paragraph t(10, "aaaa bbbb cccc dddd eeee ffff");
  ASSERT_GE(t.p->Row_Count(), 3);
  // -1 means that no change is waiting to be laid out.
  EXPECT_EQ(t.p->Start_Of_Changes(), -1);
  const int32_t row_2 = t.p->Row(2)->Start_Offset, row_3 = t.p->Row(3)->Start_Offset;
  const uint8_t x = 'x';
  t.p->Insert_Text(&x, 1, row_3 + 1);
  // The row before is included because a change at the start of a row can let its first word, or a
  // part of it, move up. With rows starting at 0, 11 and 21, the insertion at 22 gives 11.
  EXPECT_EQ(t.p->Start_Of_Changes(), row_2);
}

TEST(Paragraph, DeletingEverythingLeavesAnEmptyParagraph) {
  Tmono_paragraph t(10, "aaaa bbbb cccc");
  ASSERT_GT(t.p->Row_Count(), 0);
  // Delete takes the last offset itself, not the one after it, hence Size() - 1. The font code
  // goes along with the text.
  t.p->Delete(0, t.p->Size() - 1);
  EXPECT_EQ(t.p->Size(), 0);
  EXPECT_EQ(t.p->Row_Count(), 0);
  EXPECT_EQ(t.p->Line_Of_Offset(0), 1);
}

TEST(Paragraph, TheLastRowOfAJustifiedParagraphIsNotStretched) {
  for (int32_t direction : {0, 1}) {
    Tmono_paragraph t(10, "aaaa bbbb cccc dddd");
    t.p->Set_Alignment(ALIGN_Full);
    t.p->Set_Text_Direction(direction);
    const int32_t rows = t.p->Row_Count();
    ASSERT_GE(rows, 2);
    EXPECT_EQ(t.p->Row_Alignment(1), ALIGN_Full);
    // The last row falls back to the side where its text begins, which is the right for direction
    // 1.
    EXPECT_EQ(t.p->Row_Alignment(rows), direction ? ALIGN_Right : ALIGN_Left);
  }
}

TEST(Paragraph, AWiderParagraphKeepsTheLayoutItHad) {
  Tmono_paragraph t(10, "aaaa bbbb cccc");
  t.p->Recalculate();
  // Widening marks no change, so the rows stay as they were cut.
  t.p->Set_Width(t.p->Width() + 100);
  EXPECT_EQ(t.p->Start_Of_Changes(), -1);
  t.p->Set_Width(t.p->Width() - 150);  // narrower: laid out again
  EXPECT_EQ(t.p->Start_Of_Changes(), 0);
}

TEST(Paragraph, GrowingPastTheLimitIsReportedOnceAndRefused) {
  platform::TempRoot root;
  // The report and the buffer dump are written into the directory that stands for drive C, so it
  // has to exist first.
  std::filesystem::create_directories(root.native("c"));
  display_test::App();
  Set_Exception_File_Name("C:\\PARA.ERR");
  TObject_Manager m;
  TParagraph p(400, &m);
  // No font is added here, so the text alone fills the paragraph exactly to its limit, which is
  // still accepted.
  const std::string full(TParagraph::MAXIMUM_SIZE, 'a');
  EXPECT_TRUE(p.Insert_Text(reinterpret_cast<const uint8_t*>(full.data()), int32_t(full.size()), 0));
  const uint8_t b = 'b';
  EXPECT_FALSE(p.Insert_Text(&b, 1, 10));
  EXPECT_FALSE(p.Add_Special_Object(OT_Tab, 0, 0));
  EXPECT_EQ(p.Size(), TParagraph::MAXIMUM_SIZE);
  // The character at the refused offset is unchanged, so the refusal left the buffer as it was.
  EXPECT_EQ(p.Buffer().Byte_At(10), 'a');
  std::ifstream report(platform::resolve_path("C:\\PARA.ERR"));
  std::string first, line;
  std::getline(report, first);
  // The report's lines end in a carriage return and a line feed, and getline removes just the line
  // feed.
  EXPECT_EQ(first, "TParagraph Exception report: Paragraph exceeded maximum size of 65535 by 1\r");
  // Starts at 1 because the message has already been read. A second report added to the file would
  // push the count past 25.
  int lines = 1;
  while (std::getline(report, line)) ++lines;
  EXPECT_EQ(lines, 25);  // the message, then the paragraph's 24 fields
  EXPECT_TRUE(std::filesystem::exists(root.native("c/BUFFER.TXT")));
  // The name applies beyond this test, so it is replaced to keep later reports out of this test's
  // file.
  Set_Exception_File_Name("");
}

TEST(Layout, RowsAreCutAtBreakPoints) {
  // The rows are listed as Rows() writes them. In the last case "aa b" fills the four characters,
  // but the cut would fall inside "bb", so it moves back to just after the blank and leaves "aa ".
  struct Case {
    int32_t chars_wide;
    std::string text;
    std::vector<std::string> rows;
    const char* what;
  } cases[] = {
      {5, "abcdefghij", {"|abcdefghij"}, "a word longer than the row stays whole"},
      {6, "abc def", {"|abc ", "def"}, "a fit that ends inside the second word breaks after the blank"},
      {20, "abc|def", {"|abc|", "def"}, "a hard line end ends its row"},
      {20, "abc| def", {"|abc|", " def"}, "a blank after a hard line end starts the next row"},
      {4, "aa bb cc dd", {"|aa ", "bb ", "cc ", "dd"}, "blanks after the last word belong to the row"},
  };
  for (const Case& c : cases) {
    Tmono_paragraph t(c.chars_wide, c.text);
    EXPECT_EQ(t.Rows(), c.rows) << c.what;
  }
}

TEST(Layout, RowWidthsAndMarks) {
  Tmono_paragraph t(6, "abc def");
  EXPECT_EQ(t.p->Row(1)->Width, 3 * t.w);  // measured without the blank
  EXPECT_EQ(t.p->Row(1)->Spaces, 0);        // nor is the blank counted to stretch
  Tmono_paragraph two(6, "ab cd ef");
  // Row 1 is "ab cd " with two blanks. The one at its end is not counted, which leaves 1 to
  // stretch.
  EXPECT_EQ(two.p->Row(1)->Spaces, 1);
  EXPECT_FALSE(t.p->Row(1)->Forced_Right_Side);

  Tmono_paragraph wide(5, "abcdefghij");
  // A row's width can exceed the room it has, here 10 characters in a row for 5, so code using it
  // must not take the paragraph's width as its upper limit.
  EXPECT_EQ(wide.p->Row(1)->Width, 10 * wide.w);  // wider than the row

  Tmono_paragraph eol(20, "abc|def");
  // The mark is set for a row closed by a hard line end, but neither for a wrapped row, as checked
  // above, nor for the last one.
  EXPECT_TRUE(eol.p->Row(1)->Forced_Right_Side);
  EXPECT_FALSE(eol.p->Row(2)->Forced_Right_Side);

  Tmono_paragraph tab(30, "a b");
  // Offset 0 is the font code and 1 is the "a", so the tab goes in front of the blank, which would
  // otherwise count as 1.
  tab.p->Add_Special_Object(OT_Tab, 0, 2);
  EXPECT_EQ(tab.p->Row(1)->Spaces, 0);  // a paragraph holding a tab stretches nothing
}

TEST(Layout, WithoutWrappingOnlyLineEndsEndRows) {
  Tmono_paragraph t(5, "aaaa bbbb cccc|dddd");
  t.p->Set_No_Wrap(true);
  EXPECT_EQ(t.Rows(), (std::vector<std::string>{"|aaaa bbbb cccc|", "dddd"}));
}

TEST(Layout, APictureTooWideIsShownAsAPlaceholderUntilItFits) {
  display_test::App();
  TObject_Manager m;
  TParagraph p(400, &m);
  auto* picture = new foundation::TXBitmap(platform::ui::create_bitmap(500, 20, 0x00FF00));
  p.Add_Special_Object(OT_Bitmap, reinterpret_cast<TObject_Data>(picture), 0);
  // The buffer stores the manager's index of the picture. Placeholder and picture change places
  // under that index, so the code in the buffer can stay the same.
  const int32_t index = p.Buffer().Get_Code(0);
  p.Recalculate();
  auto* shown = dynamic_cast<TPlaceholder*>(m.Bitmap_Of(index));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Real(), picture);
  EXPECT_EQ(p.Bitmap_At(0), picture);  // the real picture behind the placeholder
  EXPECT_LT(p.Row(1)->Width, 400);
  p.Set_Width(600);
  p.Recalculate();
  EXPECT_EQ(m.Bitmap_Of(index), picture);
  EXPECT_EQ(p.Row(1)->Width, 500);
  // One hold is left after the swap back, so the placeholder has given up its own without taking
  // the paragraph's.
  EXPECT_EQ(picture->Counter()->Reference_Count(), 1);
}

TEST(Layout, SubscriptInALargerFontLowersTheRow) {
  display_test::App();
  TObject_Manager m;
  TParagraph p(400, &m);
  foundation::TXFont* small = display_test::New_Font("DejaVu Sans", 9);
  foundation::TXFont* large = display_test::New_Font("DejaVu Sans", 20);
  const int32_t large_height = display_test::Metrics_Of(*large).height;
  p.Add_Special_Object(OT_Font, reinterpret_cast<TObject_Data>(small), 0);
  Append(p, "H");
  // Each piece goes in at the current end, so Size() is read anew each time. The subscript code
  // has to stand before the "2" it lowers.
  p.Add_Special_Object(OT_SubScript, 0, p.Size());
  p.Add_Special_Object(OT_Font, reinterpret_cast<TObject_Data>(large), p.Size());
  Append(p, "2");
  // The lowered "2" hangs with its full height below the baseline, so the descent equals the large
  // font's height. The "H" stands above it, which adds at least the small font's ascent to the
  // row.
  EXPECT_EQ(p.Row(1)->Descent, large_height);
  EXPECT_GE(p.Row(1)->Height, large_height + display_test::Metrics_Of(*small).ascent);
}
