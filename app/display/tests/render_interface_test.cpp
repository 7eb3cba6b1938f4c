// The render interface base: what it does with what it is handed when it overrides nothing, and
// how the plus interface turns the engine's character styles into fonts, scripts, decorations and
// colours.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "app_display/display_object.h"
#include "app_display/render_interface.h"
#include "display_test_support.h"
#include "engine_api/style_api.h"

using namespace display;

TEST(RenderInterface, TheBaseFreesWhatNobodyHolds) {
  display_test::App();
  TRender_Interface ri;
  EXPECT_EQ(ri.get_version(), 2);

  auto* bitmap = new foundation::TXBitmap(platform::ui::create_bitmap(4, 4, 0));
  const platform::ui::GdiHandle bitmap_handle = bitmap->Handle();
  ri.Add_Bitmap(bitmap);
  EXPECT_FALSE(platform::ui::is_live_object(bitmap_handle));

  auto* brush = new foundation::TXBrush(platform::ui::create_solid_brush(0xFF));
  const platform::ui::GdiHandle brush_handle = brush->Handle();
  ri.Set_Background(brush);
  EXPECT_FALSE(platform::ui::is_live_object(brush_handle));

  auto* font = new foundation::TXFont;
  const platform::ui::GdiHandle font_handle = font->Handle();
  ri.Set_Font(font);
  EXPECT_FALSE(platform::ui::is_live_object(font_handle));

  QPointer<QWidget> control = new QWidget;
  ri.Add_Object(new TDisplay_Object(control));
  EXPECT_TRUE(control.isNull());

  // A holder someone else holds stays.
  auto* held = new foundation::TXFont;
  held->Attach();
  const platform::ui::GdiHandle held_handle = held->Handle();
  ri.Set_Font(held);
  EXPECT_TRUE(platform::ui::is_live_object(held_handle));
  held->Detach();

  // Bare handles belong to the operation that receives them.
  for (platform::ui::GdiHandle handle :
       {platform::ui::create_bitmap(2, 2, 0), platform::ui::create_solid_brush(0), platform::ui::create_font(QFont())}) {
    switch (platform::ui::object_kind(handle)) {
      case platform::ui::ObjectKind::bitmap: ri.Add_Bitmap_Handle(handle); break;
      case platform::ui::ObjectKind::brush: ri.Set_Background_Handle(handle); break;
      default: ri.Set_Font_Handle(handle); break;
    }
    EXPECT_FALSE(platform::ui::is_live_object(handle));
  }
}

namespace {

// A character style with the values a test gives (the engine's own styles give bold and italic
// as 0 or 100 only).
class Tstyle : public Tcharacter_style_api {
 public:
  int32_t Bold = 0, Italic = 0, Size = 12;
  uint32_t Underline = UNDERLINE_None, Script = 0, Foreground = 0x0000FF, Background = 0xFFFFFF;
  bool Strike = false;
  int32_t Blink = 0;
  std::string Font = "DejaVu Serif";
  int32_t bold() const override { return Bold; }
  int32_t italic() const override { return Italic; }
  int32_t point_size() const override { return Size; }
  uint32_t underline() const override { return Underline; }
  uint32_t script() const override { return Script; }
  bool strike() const override { return Strike; }
  int32_t blink() const override { return Blink; }
  const char* font_name() const override { return Font.c_str(); }
  uint32_t foreground() const override { return Foreground; }
  uint32_t background() const override { return Background; }
};

// Records what set_style hands on; the font is kept to be looked at.
class Treceiver : public TRender_Interface_Plus {
 public:
  std::vector<std::string> calls;
  foundation::TXFont* font = nullptr;
  ~Treceiver() override {
    if (font) font->Detach();
  }
  void Set_Font(foundation::TXFont* f) override {
    calls.push_back("font");
    f->Attach();
    if (font) font->Detach();
    font = f;
  }
  void Set_Script(int32_t s) override { calls.push_back("script " + std::to_string(s)); }
  void start_blink() override { calls.push_back("blink"); }
  void end_blink() override { calls.push_back("no blink"); }
  void start_strikethrough(int32_t v) override { calls.push_back("start " + std::to_string(v)); }
  void end_strikethrough(int32_t v) override { calls.push_back("end " + std::to_string(v)); }
  void set_color(uint32_t c) override { calls.push_back("color " + std::to_string(c)); }
  void set_background_color(uint32_t c) override { calls.push_back("background " + std::to_string(c)); }
};

}  // namespace

TEST(RenderInterface, CharacterStylesBecomeFontsAndDecorations) {
  display_test::App();
  struct Case {
    int32_t bold, italic;
    uint32_t underline;
    bool strike;
    int32_t blink;
    std::string font;
    bool bold_font, italic_font, struck;
    std::string name;
    std::vector<std::string> calls;
    const char* what;
  } cases[] = {
      {100, 0, UNDERLINE_Double, false, 0, "DejaVu Serif", true, false, false, "DejaVu Serif",
       {"font", "script 0", "no blink", "start 0", "start -99", "color 255", "background 16777215"},
       "bold with a double underline: strokes on the baseline and low in the descent"},
      {0, 100, UNDERLINE_Single, true, 1, "DejaVu Sans", false, true, true, "DejaVu Sans",
       {"font", "script 0", "blink", "start -99", "end 0", "color 255", "background 16777215"},
       "italic, struck, blinking, underlined once"},
      {0, 0, UNDERLINE_None, false, 0, "DejaVu Sans", false, false, false, "DejaVu Sans",
       {"font", "script 0", "no blink", "end 0", "end -99", "color 255", "background 16777215"},
       "no underline ends both strokes"},
      {50, 49, UNDERLINE_None, false, 0, "DejaVu Sans", true, false, false, "DejaVu Sans",
       {"font", "script 0", "no blink", "end 0", "end -99", "color 255", "background 16777215"},
       "partial weights: 50 and more is bold, less is normal, and the rest applies"},
      {0, 0, UNDERLINE_None, false, 0, std::string(40, 'Z'), false, false, false, "Arial",
       {"font", "script 0", "no blink", "end 0", "end -99", "color 255", "background 16777215"},
       "a name the font cannot keep becomes an available one"},
  };
  for (const Case& c : cases) {
    Tstyle style;
    style.Bold = c.bold;
    style.Italic = c.italic;
    style.Underline = c.underline;
    style.Strike = c.strike;
    style.Blink = c.blink;
    style.Font = c.font;
    Treceiver ri;
    ri.set_style(&style);
    EXPECT_EQ(ri.calls, c.calls) << c.what;
    ASSERT_NE(ri.font, nullptr) << c.what;
    EXPECT_EQ(ri.font->Font().bold(), c.bold_font) << c.what;
    EXPECT_EQ(ri.font->Font().italic(), c.italic_font) << c.what;
    EXPECT_EQ(ri.font->Font().strike_out(), c.struck) << c.what;
    EXPECT_EQ(ri.font->Font().name(), c.name) << c.what;
    EXPECT_EQ(ri.font->Font().point_size(), 12) << c.what;
  }
}
