// The style example: what Set_Font_Style puts into the display for each kind of text style, and
// the display following the panel's size. A picture of a filled example is left in the build
// folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app_display/paragraph.h"
#include "app_display/paragraph_dump.h"
#include "app_shell/example_display.h"
#include "dialog_fixture.h"
#include "engine_api/style_api.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"
#include "platform/ui/windows.h"

namespace {

// A text style as the dialogs hand it over, with the attributes the example reads.
class TTest_Style final : public Tcharacter_style_api_base {
 public:
  // All bits set means the style has no colour of its own: with these defaults the plain case
  // expects 80000008 for the text and the window colour behind it, while a Foreground of 0x0000FF
  // comes out as #000000FF.
  uint32_t Foreground = 0xFFFFFFFFu;
  uint32_t Background = 0xFFFFFFFFu;
  int32_t Bold = 0;
  int32_t Italic = 0;
  int32_t Size = 12;
  uint32_t Script = SCRIPT_Normal;
  bool Strike = false;
  uint32_t Underline = UNDERLINE_None;

  // The flag members are inert: they report nothing set and keep nothing, so a case varies the
  // style through the fields above alone.
  uint32_t flags() const override { return 0; }
  uint32_t background() const override { return Background; }
  int32_t blink() const override { return 0; }
  int32_t bold() const override { return Bold; }
  const char* font_name() const override { return "Sans"; }
  uint32_t foreground() const override { return Foreground; }
  int32_t italic() const override { return Italic; }
  int32_t point_size() const override { return Size; }
  uint32_t script() const override { return Script; }
  bool strike() const override { return Strike; }
  uint32_t underline() const override { return Underline; }
  bool set_all_flags(uint32_t) override { return false; }
  bool flag_is_set(int32_t) const override { return false; }
  bool set_flag(int32_t, bool) override { return false; }
  bool toggle_flag(int32_t) override { return false; }
};

// The descriptions of the last paragraph's positions; a colour and a background brush with their
// colour value.
std::vector<std::string> Positions(app_shell::TExample_Display& example) {
  std::vector<std::string> out;
  display::TDisplay& d = example.Display();
  // Needs at least one paragraph, since last would be -1 without any. Numbering starts again in
  // each paragraph, so earlier ones do not shift the result.
  const int32_t last = d.Paragraph_Count() - 1;
  for (int32_t i = 0; i < d.Paragraph_Size(last); ++i) {
    std::string line = display::Describe_Position(*d.Paragraph(last), i);
    display::TObject_Data data = 0;
    // The type decides how data is read: for a foreground it is the colour value itself, for a
    // background the address of a brush object. Other types add no colour, and their line is the
    // bare description.
    const int type = d.Object_At(display::TDisplay::Make_Position(last, i), data);
    char colour[16] = "";
    if (type == display::OT_Foreground) std::snprintf(colour, sizeof colour, " #%08X", uint32_t(data));
    platform::ui::BrushInfo brush;
    // The type is tested first because only a background's data may be cast to a brush pointer. If
    // the brush query returns false, the line stays without a colour.
    if (type == display::OT_Background &&
        platform::ui::brush_info(reinterpret_cast<foundation::TXBrush*>(data)->Handle(), brush))
      std::snprintf(colour, sizeof colour, " #%08X", brush.colour);
    out.push_back(line + colour);
  }
  return out;
}

// The system's window colour as a plain colour value.
std::string Window_Colour() {
  char text[16];
  // Worked out at run time, so the expected text follows the window colour of the system the test
  // runs on.
  std::snprintf(text, sizeof text, "#%08X", platform::ui::colour_value(platform::ui::to_qcolor(0x80000005u)));
  return text;
}

TEST(ExampleDisplay, FontStyleBecomesDisplayObjects) {
  // Comes before the table because building it already calls Window_Colour, and Qt widgets need an
  // application object.
  dialog_test::Application();
  struct Case {
    const char* what;
    void (*set)(TTest_Style&);
    std::vector<std::string> positions;
  } cases[] = {
      {"plain: window colours, normal text, underline ended", [](TTest_Style&) {},
       {"0 OT_Font", "1 OT_Foreground #80000008", "2 OT_Background " + Window_Colour(), "3 OT_Normal_Text",
        "4 OT_Strikethrough_End: 0", "5 OT_Strikethrough_End: -99", "6 \"A\" (65)", "7 \"b\" (98)", "8 OT_Tab"}},
      {"own colours, superscript, struck through, single underline",
       [](TTest_Style& s) {
         s.Foreground = 0x0000FF;
         s.Background = 0x00FFFF;
         s.Script = SCRIPT_Superscript;
         // Strike and underline share positions 4 and 5: strike with a single underline begins 50
         // and 0, a double underline alone begins 0 and -99, and with neither both 0 and -99 are
         // ended.
         s.Strike = true;
         s.Underline = UNDERLINE_Single;
       },
       {"0 OT_Font", "1 OT_Foreground #000000FF", "2 OT_Background #0000FFFF", "3 OT_SuperScript",
        "4 OT_Strikethrough_Begin: 50", "5 OT_Strikethrough_Begin: 0", "6 \"A\" (65)", "7 \"b\" (98)", "8 OT_Tab"}},
      {"subscript, double underline",
       [](TTest_Style& s) {
         s.Script = SCRIPT_Subscript;
         s.Underline = UNDERLINE_Double;
       },
       {"0 OT_Font", "1 OT_Foreground #80000008", "2 OT_Background " + Window_Colour(), "3 OT_SubScript",
        "4 OT_Strikethrough_Begin: 0", "5 OT_Strikethrough_Begin: -99", "6 \"A\" (65)", "7 \"b\" (98)", "8 OT_Tab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app_shell::TExample_Display example;
    TTest_Style style;
    c.set(style);
    example.Clear();
    example.Begin_Paragraph(nullptr);
    // The order fixes the positions: the style puts six objects in 0 to 5, so "Ab" lands in 6 and
    // 7 and the tab in 8.
    example.Set_Font_Style(style);
    example.Add_Text("Ab", -1);
    example.Add_Tab();
    EXPECT_EQ(Positions(example), c.positions);
  }
}

TEST(ExampleDisplay, DisplayTakesThePanelsSize) {
  dialog_test::Application();
  app_shell::TExample_Display example;
  // Shown before the resize below because Qt sends a visible widget its resize event at once, but
  // holds it back for a hidden one; the display's new size is checked without running an event
  // loop.
  example.show();
  EXPECT_EQ(example.size(), QSize(100, 100));
  EXPECT_EQ(example.Display().Width(), 100);
  EXPECT_EQ(example.Display().Height(), 100);
  example.resize(300, 120);
  EXPECT_EQ(example.Display().Width(), 300);
  EXPECT_EQ(example.Display().Height(), 120);
  // From here on nothing is compared; the text only fills the picture.
  TTest_Style style;
  style.Bold = 100;
  style.Size = 14;
  example.Clear();
  example.Begin_Paragraph(nullptr);
  example.Set_Font_Style(style);
  example.Add_Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", -1);
  example.Refresh();
  dialog_test::Save_Picture(example, "example_display");
}

}  // namespace
