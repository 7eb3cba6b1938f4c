// The program's speed button: which glyph image it paints and where, the clicks it ignores, the
// copies that share its glyph and parameter block, and its streamed work name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_core/button_commands.h"
#include "app_core/button_factories.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/open_requests.h"
#include "app_core/pane_framework.h"
#include "app_display/glyph.h"
#include "app_display/system_metrics.h"
#include "app_script/execute_script.h"
#include "app_shell/context_help.h"
#include "app_shell/script_stack.h"
#include "app_shell/speed_button.h"
#include "command_road_fixture.h"
#include "platform/ui/canvas.h"

namespace {

using app_shell::TVLDR_Speed_Button;

// A glyph strip of n images, 16 x 16 each, on a grey background with a black mark per image.
QImage strip(int32_t n) {
  QImage image(16 * n, 16, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  for (int32_t i = 0; i < n; ++i) image.setPixel(16 * i + 8, 8, qRgb(0, 0, 0));
  return image;
}

std::vector<std::string> calls_starting(const platform::ui::RecordingCanvas& canvas, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& call : canvas.calls())
    if (call.rfind(start, 0) == 0) out.push_back(call);
  return out;
}

std::string rect_text(int32_t l, int32_t t, int32_t r, int32_t b) {
  return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
}

class Speed_Button_Test : public command_frame_test::Command_Road_Test {
 protected:
  void TearDown() override {
    app_shell::Set_Toolbar_Customising(false);
    app_core::Set_Current_Control(nullptr);
    Command_Road_Test::TearDown();
  }
  TVLDR_Speed_Button* button_with(int32_t images) {
    auto* button = new TVLDR_Speed_Button(frame->Tool_Panel());
    button->resize(24, 24);
    button->Set_Glyph(strip(images), images);
    button->Stretch_Glyph = false;
    QFont font("Sans");
    font.setPointSize(5);
    button->setFont(font);
    return button;
  }
};

// The image painted (from the glyph cell's column in the sheet) and the one-pixel move of the
// content: 1, 2 and 3 images, up, pressed, disabled and down (exclusive). A single image gets a
// made disabled look beside it, so it counts as two.
TEST_F(Speed_Button_Test, GlyphImageAndOffsetByImagesAndState) {
  enum Tstate { up, pressed, disabled, exclusive };
  struct Row {
    int32_t images;
    Tstate state;
    int32_t image;   // painted image, from 1
    int32_t offset;  // content moved right and down
    std::string edge;
  };
  const std::vector<Row> rows = {
      {1, up, 1, 0, ""},        {1, pressed, 1, 1, "2 15"}, {1, disabled, 2, 0, ""}, {1, exclusive, 1, 1, "2 15"},
      {2, up, 1, 0, ""},        {2, pressed, 1, 1, "2 15"}, {2, disabled, 2, 0, ""}, {2, exclusive, 1, 1, "2 15"},
      {3, up, 1, 0, ""},        {3, pressed, 3, 0, "2 15"}, {3, disabled, 2, 0, ""}, {3, exclusive, 3, 0, "2 15"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("images " + std::to_string(row.images) + " state " + std::to_string(row.state));
    TVLDR_Speed_Button* button = button_with(row.images);
    if (row.state == pressed) button->setDown(true);
    if (row.state == disabled) button->setEnabled(false);
    if (row.state == exclusive) {
      button->Group_Index = 1;
      button->Set_Down(true);
    }
    platform::ui::RecordingCanvas canvas;
    button->Paint(canvas);
    const display::TGlyph* glyph = button->Glyph_Object();
    ASSERT_NE(glyph, nullptr);
    // Inside the border the rectangle is 22 x 22 from (1, 1); with Margin -1 the 16-pixel glyph
    // is centred down (3), and the glyph-left layout puts it 1 pixel from the left.
    const int32_t x = 1 + 1 + row.offset, y = 1 + 3 + row.offset;
    const int32_t cell = glyph->X() + (row.image - 1) * 16;
    const std::vector<std::string> bitmaps = calls_starting(canvas, "bitmap");
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_NE(bitmaps[0].find(rect_text(cell, glyph->Y(), cell + 16, glyph->Y() + 16) + " -> " +
                              rect_text(x, y, x + 16, y + 16)),
              std::string::npos)
        << bitmaps[0];
    const std::vector<std::string> edges = calls_starting(canvas, "edge");
    if (row.edge.empty()) EXPECT_TRUE(edges.empty());
    else ASSERT_EQ(edges, std::vector<std::string>{"edge 0,0,24,24 " + row.edge});
    delete button;
  }
}

// Glyph and caption places for the four layouts with margins and spacings, in a 22 x 22
// rectangle at (1, 1), glyph 16 x 16, caption 10 x 10.
TEST_F(Speed_Button_Test, GlyphAndCaptionPlacement) {
  using app_shell::TButton_Layout;
  struct Row {
    TButton_Layout layout;
    int32_t margin, spacing;
    bool dont_center;
    platform::ui::Point glyph, caption;
  };
  const std::vector<Row> rows = {
      // Margin 4, Spacing -1: the glyph keeps y 0 (not centred); the caption is centred.
      {app_shell::blGlyphLeft, 4, -1, false, {6, 1}, {18, 7}},
      {app_shell::blGlyphLeft, -1, 4, false, {2, 4}, {18, 7}},
      {app_shell::blGlyphRight, 2, 3, false, {5, 1}, {-8, 7}},
      {app_shell::blGlyphRight, -1, -1, false, {7, 4}, {-3, 7}},
      {app_shell::blGlyphTop, 0, 0, false, {1, 2}, {7, 16}},
      {app_shell::blGlyphTop, 0, 0, true, {1, 2}, {1, 16}},
      {app_shell::blGlyphBottom, 2, 0, false, {1, 5}, {7, 0}},
      {app_shell::blGlyphBottom, -1, 0, true, {4, 7}, {1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("layout " + std::to_string(row.layout) + " margin " + std::to_string(row.margin));
    const app_shell::TGlyph_Placement at = app_shell::Layout_Glyph_And_Caption(
        {1, 1, 23, 23}, {16, 16}, {10, 10}, row.margin, row.spacing, row.layout, row.dont_center, {0, 0});
    EXPECT_EQ(at.Glyph, row.glyph);
    EXPECT_EQ(at.Caption, row.caption);
  }
}

// The same placement as the button paints it: glyph left, Margin 4, Spacing -1, a 16-pixel
// glyph in a rectangle 22 high. A caption of 2 letters in a 5-point font measures 10 x 10 on the
// recording canvas.
TEST_F(Speed_Button_Test, PaintsGlyphAtTopAndCaptionCentred) {
  TVLDR_Speed_Button* button = button_with(2);
  button->Glyph_Margin = 4;
  button->Spacing = -1;
  button->setText("Ab");
  platform::ui::RecordingCanvas canvas;
  button->Paint(canvas);
  const display::TGlyph* glyph = button->Glyph_Object();
  const std::vector<std::string> bitmaps = calls_starting(canvas, "bitmap");
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_NE(bitmaps[0].find("-> " + rect_text(6, 1, 22, 17)), std::string::npos) << bitmaps[0];
  EXPECT_EQ(calls_starting(canvas, "text"), std::vector<std::string>{"text 18,7 \"Ab\" Sans/5 #80000008"});
  EXPECT_EQ(glyph->Num_Glyphs(), 2);
  delete button;
}

// A click runs the command once; each row is a state in which it runs nothing.
TEST_F(Speed_Button_Test, ClicksThatAreIgnored) {
  app_shell::Start_Script_Stack();
  struct Row {
    std::string name;
    std::function<void(TVLDR_Speed_Button&)> arrange;
    std::function<void(TVLDR_Speed_Button&)> click;
  };
  auto plain_click = [](TVLDR_Speed_Button& b) { b.Click(); };
  QWidget focus_target;
  // A command that runs through the command road and clicks the button from inside.
  struct Tclicking_executor final : app_script::TScript_Executor {
    TVLDR_Speed_Button* button = nullptr;
    void Execute(int32_t, app_script::TScript_Control*, app_script::TScript_Cell&) override { button->Click(); }
  } executor;
  const std::vector<Row> rows = {
      {"customising", [](TVLDR_Speed_Button&) { app_shell::Set_Toolbar_Customising(true); }, plain_click},
      {"focus change pending", [&](TVLDR_Speed_Button&) { app_core::Set_Current_Control(&focus_target); }, plain_click},
      {"no command", [](TVLDR_Speed_Button& b) { b.Command.Number = -1; }, plain_click},
      {"a command running",
       [&](TVLDR_Speed_Button& b) { executor.button = &b; },
       [&](TVLDR_Speed_Button&) {
         app_script::TScript_Executor* before = app_script::Set_Script_Executor(-1, &executor);
         app_script::TScript_Cell cell = 0;
         app_script::Execute_Script(-1, 5, nullptr, cell);
         app_script::Set_Script_Executor(-1, before);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TVLDR_Speed_Button* button = button_with(1);
    button->Command = {app_core::GLOBAL_COMMANDS, 40};
    target.numbers.clear();
    row.arrange(*button);
    row.click(*button);
    EXPECT_TRUE(target.numbers.empty());
    app_shell::Set_Toolbar_Customising(false);
    app_core::Set_Current_Control(nullptr);
    delete button;
  }
  app_shell::Finish_Script_Stack();

  // A second click while the first one's command is still processing messages runs nothing;
  // a click after it runs again.
  TVLDR_Speed_Button* button = button_with(1);
  button->Command = {app_core::GLOBAL_COMMANDS, 40};
  target.numbers.clear();
  target.inside = [&] {
    target.inside = nullptr;
    button->Click();
  };
  button->Click();
  EXPECT_EQ(target.numbers, std::vector<int32_t>{40});
  button->Click();
  EXPECT_EQ(target.numbers, (std::vector<int32_t>{40, 40}));
  delete button;
}

// A click records the button as the invoking control; in context-help mode it runs the tool
// properties (271, program-wide for any template) with the button instead of its command. The
// main window's help click reaches a button that way, and a control with a help context shows
// its topic.
TEST_F(Speed_Button_Test, ClickInContextHelpMode) {
  uint8_t flags = 0;
  int32_t released = 0;
  app_shell::Set_Click_State(&flags, &released);
  std::vector<int32_t> topics;
  app_core::Register_Help_Viewer([&](int32_t context, bool) { topics.push_back(context); });
  TVLDR_Speed_Button* button = button_with(1);
  button->Command = {app_core::GLOBAL_COMMANDS, 40};
  QWidget helped, plain;
  helped.setProperty(app_core::HELP_CONTEXT_PROPERTY, 15107);
  const struct {
    const char* what;
    uint8_t flags;
    std::function<bool()> click;
    int32_t ran;  // -1: nothing
    std::vector<int32_t> topics;
  } rows[] = {
      {"a click", 0, [&] { button->Click(); return true; }, 40, {}},
      {"a click in help mode", 1, [&] { button->Click(); return true; }, 271, {}},
      {"the help click on the button", 1, [&] { return app_shell::Context_Help_Click(button); }, 271, {}},
      {"the help click on a control with a topic", 1, [&] { return app_shell::Context_Help_Click(&helped); }, -1,
       {15107}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    flags = row.flags;
    target.runs.clear();
    topics.clear();
    app_core::Set_Invoking_Control(nullptr);
    EXPECT_TRUE(row.click());
    if (row.ran == -1) {
      EXPECT_TRUE(target.runs.empty());
    } else {
      ASSERT_EQ(target.runs.size(), 1u);
      EXPECT_EQ(target.runs[0].first, row.ran);
      EXPECT_EQ(target.runs[0].second, button);
      EXPECT_EQ(app_core::Invoking_Control(), button);
    }
    EXPECT_EQ(topics, row.topics);
  }
  EXPECT_FALSE(app_shell::Context_Help_Click(&plain));
  EXPECT_FALSE(app_shell::Context_Help_Click(nullptr));
  app_core::Register_Help_Viewer(nullptr);
  app_shell::Set_Click_State(nullptr, nullptr);
  delete button;
  // The invoking control that went away is forgotten.
  EXPECT_EQ(app_core::Invoking_Control(), nullptr);
}

// A command that fails lets the next click run.
TEST_F(Speed_Button_Test, FailingCommandClearsTheClickGuard) {
  TVLDR_Speed_Button* button = button_with(1);
  button->Command = {app_core::GLOBAL_COMMANDS, 41};
  target.inside = [] { throw std::runtime_error("command failed"); };
  EXPECT_THROW(button->Click(), std::runtime_error);
  target.inside = nullptr;
  button->Click();
  EXPECT_EQ(target.numbers, (std::vector<int32_t>{41, 41}));
  delete button;
}

// A copy shares the glyph object and the parameter block; destroying the source and the copy
// in either order leaves the other whole (the sanitizer build checks the memory).
TEST_F(Speed_Button_Test, AssignSharesGlyphAndParameters) {
  for (const bool source_first : {true, false}) {
    SCOPED_TRACE(source_first ? "source destroyed first" : "copy destroyed first");
    TVLDR_Speed_Button* source = button_with(2);
    source->Command = {3, 7};
    source->Enabled_Hint = "Open $N";
    app_core::Set_Open_Request(source, app_core::TOpen_Request{3, 1, -1});
    auto* copy = new TVLDR_Speed_Button(frame->Tool_Panel());
    copy->Assign(*source);
    EXPECT_EQ(copy->Glyph_Object(), source->Glyph_Object());
    EXPECT_EQ(copy->Parameters(), source->Parameters());
    EXPECT_FALSE(copy->Owns_Memory);
    EXPECT_EQ(copy->Enabled_Hint, "Open $N");
    EXPECT_TRUE(copy->Command == (app_core::TCommand_Id{3, 7}));
    TVLDR_Speed_Button* first = source_first ? source : copy;
    TVLDR_Speed_Button* second = source_first ? copy : source;
    delete first;
    ASSERT_NE(second->Parameters(), nullptr);
    EXPECT_EQ(second->Parameters()->Work, 3);
    ASSERT_NE(second->Glyph_Object(), nullptr);
    platform::ui::RecordingCanvas canvas;
    second->Paint(canvas);
    EXPECT_EQ(calls_starting(canvas, "bitmap").size(), 1u);
    delete second;
  }
}

// Customising enables every button and gives each its own state back afterwards, also when the
// panel and the message both force it.
TEST_F(Speed_Button_Test, ForceEnableKeepsTheFirstState) {
  TVLDR_Speed_Button* button = button_with(1);
  button->setEnabled(false);
  button->Force_Enable();
  button->Force_Enable();
  EXPECT_TRUE(button->isEnabled());
  button->Restore_Enabled();
  EXPECT_FALSE(button->isEnabled());
  delete button;
}

// A caption button is a caption part less 2 wide and 4 high, and draws its frame control
// pushed while down and inactive while disabled.
TEST_F(Speed_Button_Test, CaptionButtonSizeAndFrameControl) {
  app_shell::TVLDR_Caption_Button button(3, 1, frame->Tool_Panel());
  EXPECT_EQ(button.width(), display::System_Metric(display::SM_CXSIZE) - 2);
  EXPECT_EQ(button.height(), display::System_Metric(display::SM_CYSIZE) - 4);
  button.resize(16, 14);
  platform::ui::RecordingCanvas canvas;
  button.Set_Down(true);
  button.setEnabled(false);
  button.Paint_Caption(canvas);
  EXPECT_EQ(canvas.calls(), std::vector<std::string>{"frame 0,0,16,14 3 769"});
}

}  // namespace

namespace {

// The glyphs drawn from SVG at build time: their strips of images, each 16 x 16, and the
// transparent colour in the bottom-left pixel.
TEST(Svg_Glyphs, StripsOfTheDrawnGlyphs) {
  command_frame_test::Application();
  const struct {
    const char* name;
    int32_t width;
  } rows[] = {
      {"BACK_BUTTON", 16}, {"HOME_BUTTON", 16}, {"PENCIL", 16}, {"SHOW_STRONGS_BUTTON", 32},
      {"COMMENTARY_XREF_BUTTON", 16}, {"TREASURY_PATHMARK_BUTTON", 16},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QImage glyph;
    ASSERT_TRUE(app_core::Load_Glyph_Resource(row.name, glyph));
    EXPECT_EQ(glyph.size(), QSize(row.width, 16));
    EXPECT_EQ(QColor(glyph.pixel(0, 15)), QColor(0xC0, 0xC0, 0xC0));
    // Something is drawn on the background.
    bool drawn = false;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (QColor(glyph.pixel(x, y)) != QColor(0xC0, 0xC0, 0xC0)) drawn = true;
    EXPECT_TRUE(drawn);
  }
}

}  // namespace
