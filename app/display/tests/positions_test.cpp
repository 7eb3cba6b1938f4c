// Positions, search, replay and painting of laid-out paragraphs: caret x and the position under
// a point agree for every character, in both directions; justified rows end on the margin; text
// is found as words or anywhere; a range replays as it was rendered; a selection paints inverted;
// the overhang of an italic letter shows over the background of the run after it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "app_display/display.h"
#include "app_display/render_interface.h"
#include "display_test_support.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

using namespace display;

namespace {

// Checks that every text character of a display (and each paragraph's end) comes back from the
// point of its caret: Position_At (Caret_X, a pixel below the line's top).
void expect_round_trips(TDisplay& d, const std::string& what) {
  int32_t checked = 0;
  for (int32_t p = 0; p < d.Paragraph_Count(); ++p) {
    TParagraph& para = *d.Paragraph(p);
    for (int32_t o = 0; o <= para.Size(); ++o) {
      TObject_Data data = 0;
      if (o < para.Size() && para.Object_At(o, data) != OT_Text) continue;
      const int32_t line = para.Line_Of_Offset(o);
      const int32_t x = d.Caret_X(p, line, o - para.Line_Start_Offset(line));
      const int32_t y = d.Line_Y(p, line) + 1;
      ASSERT_EQ(d.Position_At(x, y), TDisplay::Make_Position(p, o))
          << what << ": paragraph " << p << " offset " << o << " line " << line << " x " << x;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << what;
}

// Hebrew letters of the VLDR Hebrew layout, in words (no points: a point takes no room, so
// its offset shares the caret of the letter after it).
const char* kHebrew = "bravyt bra alhym at hvmym wat harc wharc hyth thw wbhw wxvk ol pny thwm";

}  // namespace

TEST(Positions, EveryCharacterOfJohn3RoundTripsThroughItsCaret) {
  display_test::App();
  for (int32_t width : {200, 400, 600}) {
    TObject_Manager manager;
    TDisplay d(&manager);
    d.Set_Width(width);
    d.Set_Height(100000);
    display_test::Fill(d, display_test::John_3(), display_test::New_Font("DejaVu Serif", 12));
    EXPECT_EQ(d.Paragraph_Count(), 36);
    expect_round_trips(d, "John 3 at " + std::to_string(width));
  }
}

TEST(Positions, ARightToLeftParagraphRoundTripsToo) {
  display_test::App();
  for (int32_t width : {200, 400}) {
    TObject_Manager manager;
    TDisplay d(&manager);
    d.Set_Width(width);
    d.Set_Height(10000);
    display_test::Fill(d, {kHebrew}, display_test::New_Font("VLDR Hebrew", 14));
    TParagraph& p = *d.Paragraph(0);
    p.Set_Text_Direction(1);
    ASSERT_GT(p.Line_Count(), 1);
    EXPECT_EQ(p.Line_Direction(1), 1);
    // The first letter stands at the right, and the caret steps to lower offsets going right.
    EXPECT_GT(p.X_Of_Column(1, 1), p.X_Of_Column(1, 5));
    EXPECT_EQ(p.Next_Caret_Offset(5), 4);
    EXPECT_EQ(p.Prior_Caret_Offset(5), 6);
    expect_round_trips(d, "Hebrew at " + std::to_string(width));
  }
}

TEST(Positions, JustifiedRowsEndOnTheMargin) {
  display_test::App();
  TObject_Manager manager;
  TDisplay d(&manager);
  d.Set_Width(300);
  d.Set_Height(100000);
  d.Set_Alignment(ALIGN_Full);
  display_test::Fill(d, display_test::John_3(), display_test::New_Font("DejaVu Serif", 12));
  int32_t stretched = 0;
  for (int32_t p = 0; p < d.Paragraph_Count(); ++p) {
    TParagraph& para = *d.Paragraph(p);
    for (int32_t r = 1; r < para.Row_Count(); ++r) {
      const TRow_Info& row = *para.Row(r);
      if (row.Forced_Right_Side || row.Spaces == 0) continue;
      // The caret after the row's last visible character.
      int32_t visible = para.Row(r + 1)->Start_Offset - row.Start_Offset;
      while (visible > 0 && para.Buffer().Byte_At(row.Start_Offset + visible - 1) == ' ') --visible;
      const int32_t end = para.X_Of_Column(r, visible);
      EXPECT_GE(end, 300 - 2) << "paragraph " << p << " row " << r;
      EXPECT_LE(end, 300 - 1) << "paragraph " << p << " row " << r;
      ++stretched;
    }
  }
  EXPECT_GT(stretched, 50);
}

TEST(Search, WordsAnywhereBackwardsAndInsideFailedMatches) {
  display_test::App();
  TObject_Manager manager;
  TParagraph p(10000, &manager);
  display_test::Append(p, "The man said: Manifestly, the MAN is a human; the aaab end.");
  struct Case {
    std::string text;
    int32_t start, flags, expected;
    const char* what;
  } cases[] = {
      {"man", 0, 0, 4, "a whole word in any case"},
      {"man", 5, 0, 30, "the next whole word, in capitals"},
      {"man", 31, 0, -1, "not inside human"},
      {"man", 31, 4, 41, "anywhere: inside human"},
      {"Man", 0, 2, -1, "case-sensitive whole words: the Man of Manifestly is none"},
      {"Man", 0, 6, 14, "case-sensitive anywhere"},
      {"the", 59, 3, 46, "backwards and case-sensitive: the last lower-case the"},
      {"the", 46, 3, 26, "backwards from there"},
      {"aab", 0, 4, 51, "a match that starts inside a failed partial match"},
      {"zzz", 0, 4, -1, "absent"},
  };
  for (const Case& c : cases) EXPECT_EQ(p.Find_Text(c.text, c.start, c.flags), c.expected) << c.what;
}

namespace {

// Records the operations a replay calls.
class Tcalls : public TRender_Interface {
 public:
  std::vector<std::string> calls;
  TUEC add_text(char* text, uint32_t length) override {
    calls.push_back("text:" + std::string(text, length));
    return {0, 0};
  }
  TUEC add_tab() override {
    calls.push_back("tab");
    return {0, 0};
  }
  void add_tag(Ttag tag) override { calls.push_back("tag:" + std::to_string(tag.value)); }
  TUEC add_eol() override {
    calls.push_back("eol");
    return {0, 0};
  }
  void set_color(uint32_t colour) override { calls.push_back("color:" + std::to_string(colour)); }
  void Soft_EOL() override { calls.push_back("soft"); }
};

}  // namespace

TEST(Replay, ARangeComesBackAsItWasRendered) {
  display_test::App();
  TObject_Manager manager;
  TDisplay d(&manager);
  d.Set_Width(1000);
  d.Add_Paragraph(nullptr);
  d.Add_Foreground(0xFF);
  d.Add_Text("ab", 2);
  d.Add_Tab();
  d.Add_Tag(TTag{TAG_VERSES, 7, 0, 0});
  d.Add_Text("cd", 2);
  d.Add_EOL();
  d.Add_Text("ef", 2);
  struct Case {
    int32_t from, to;
    bool row_ends;
    std::vector<std::string> calls;
  } cases[] = {
      {0, 0xFFFF, true, {"color:255", "text:ab", "tab", "tag:7", "text:cd", "eol", "soft", "text:ef", "soft"}},
      {2, 5, false, {"color:255", "text:b", "tab", "tag:7", "text:c"}},
  };
  for (const Case& c : cases) {
    Tcalls calls;
    d.Paragraph(0)->Render_Range(calls, c.from, c.to, false, c.row_ends);
    EXPECT_EQ(calls.calls, c.calls);
  }
}

TEST(Painting, ASelectionIsPaintedInverted) {
  display_test::App();
  TObject_Manager manager;
  TDisplay d(&manager);
  d.Set_Width(400);
  d.Set_Height(100);
  display_test::Fill(d, {"In the beginning was the Word"}, display_test::New_Font("DejaVu Sans", 12));
  TParagraph& p = *d.Paragraph(0);
  const int32_t word = p.Find_Text("beginning", 0, 0);
  ASSERT_GT(word, 0);
  // Selected from its end to its start: the two ends are put in order before painting.
  d.Set_Selection(0, TDisplay::Make_Position(0, word + 9), TDisplay::Make_Position(0, word));
  QImage image(400, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    platform::ui::DeviceContext dc(&image);
    d.Paint(dc);
  }
  QDir().mkpath(DISPLAY_OUTPUT_DIR);
  image.save(QString(DISPLAY_OUTPUT_DIR) + "/selection.png");
  const int32_t x = p.X_Of_Column(1, word) + 1, end = p.X_Of_Column(1, word + 9);
  EXPECT_EQ(image.pixelColor(x, 0), QColor(Qt::black));        // the selection's background, inverted
  EXPECT_EQ(image.pixelColor(end - 1, 0), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(end + 2, 0), QColor(Qt::white));  // after it, as it was
  EXPECT_EQ(image.pixelColor(x, p.Row(1)->Height + 5), QColor(Qt::white));  // below the text
}

namespace {

// The dark pixels of an image in a rectangle.
int32_t dark_pixels(const QImage& image, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t dark = 0;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) dark += qGray(image.pixel(x, y)) < 128;
  return dark;
}

}  // namespace

// The hook of an italic "f" reaches past the width its run measures, into the blank that starts
// the next run. That run's background (a brush of its own, as every run of a Bible's text has) is
// painted before any text of the row, so the hook shows there as it does where no run follows
// ("if I tell you of heavenly things", John 3:12).
TEST(Painting, AnItalicLettersOverhangShowsOverTheNextRunsBackground) {
  display_test::App();
  const auto paint = [](bool run_after, QImage& image, int32_t& x_after_f, int32_t& row_height) {
    TObject_Manager manager;
    TDisplay d(&manager);
    d.Set_Width(400);
    d.Set_Height(100);
    d.Add_Paragraph(nullptr);
    d.Add_Background(new foundation::TXBrush(platform::ui::create_solid_brush(0xFFFFFF)));
    foundation::TXFont* italic = display_test::New_Font("DejaVu Serif", 28);
    italic->Font().set_italic(true);
    d.Add_Font(italic);
    d.Add_Text("of", 2);
    if (run_after) {
      d.Add_Font(display_test::New_Font("DejaVu Serif", 28));
      d.Add_Background(new foundation::TXBrush(platform::ui::create_solid_brush(0xFFFFFF)));
      d.Add_Text(" heavenly", -1);
    }
    TParagraph& p = *d.Paragraph(0);
    x_after_f = p.X_Of_Column(1, p.Find_Text("f", 0, 4) + 1);
    row_height = p.Row(1)->Height;
    image.fill(Qt::lightGray);
    platform::ui::DeviceContext dc(&image);
    d.Paint(dc);
  };
  QImage alone(400, 100, QImage::Format_RGB32), followed(400, 100, QImage::Format_RGB32);
  int32_t x = 0, x_followed = 0, height = 0, height_followed = 0;
  paint(false, alone, x, height);
  paint(true, followed, x_followed, height_followed);
  QDir().mkpath(DISPLAY_OUTPUT_DIR);
  followed.save(QString(DISPLAY_OUTPUT_DIR) + "/italic_overhang.png");
  ASSERT_EQ(x, x_followed);
  // The hook's pixels right of the f's measured end, in the row's upper half.
  const int32_t hook = dark_pixels(alone, x, 0, x + 8, height / 2);
  ASSERT_GT(hook, 0) << "the italic f of the font reaches no further than its width";
  EXPECT_EQ(dark_pixels(followed, x, 0, x + 8, height_followed / 2), hook);
}
