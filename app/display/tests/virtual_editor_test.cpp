// The virtual editor over in-memory sources on Qt's offscreen platform: a one-key fake iterator,
// a string list of numbered lines scrolled through with a keep count, and the render interface
// that gives every paragraph its source position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app_display/buffer.h"
#include "app_display/display.h"
#include "app_display/object_types.h"
#include "app_display/editor.h"
#include "app_display/fake_iterator.h"
#include "app_display/scroller.h"
#include "app_display/string_list.h"
#include "app_display/string_list_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "charsets/charsets.h"
#include "display_test_support.h"
#include "virtual_editor_sources.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace {

using namespace display;

std::unique_ptr<TVirtual_Editor> Shown_Editor(int width, int height) {
  display_test::App();
  auto editor = std::make_unique<TVirtual_Editor>();
  editor->resize(width, height);
  editor->show();
  QApplication::processEvents();
  return editor;
}

// Every tag of the window, first to last.
std::vector<Ttag> Tags_Of(TDisplay& d) {
  std::vector<Ttag> tags;
  const int32_t last = d.Paragraph_Count() - 1;
  int32_t at = TDisplay::Make_Position(last, d.Paragraph_Size(last));
  for (;;) {
    Ttag tag{};
    d.Prior_Tag(0, at, tag);
    if (tag.type == TAG_INVALID) break;
    tags.insert(tags.begin(), tag);
  }
  return tags;
}

// A source of one short key is rendered once, cannot move on, and needs no bar.
TEST(VirtualEditor, OneShortKeyIsRenderedOnceWithoutABar) {
  auto editor = Shown_Editor(300, 200);
  TFake_Iterator fake(nullptr, 0);
  fake.Set_Text("A short note");
  editor->Set_Data_Source(&fake);
  EXPECT_EQ(editor->Paragraph_Count(), 1);
  EXPECT_EQ(editor->Editor().Display().Plain_Text().find("A short note"), 0u);
  EXPECT_EQ(editor->Editor().Display().Plain_Text().rfind("A short note"), 0u) << "rendered more than once";
  EXPECT_FALSE(fake.Move_To_Next());
  ASSERT_NE(editor->Vertical_Scrollbar(), nullptr);
  EXPECT_TRUE(editor->Vertical_Scrollbar()->isHidden());
  EXPECT_TRUE(editor->Window_Loaded());
  // Without a source the window is empty and nothing is loaded.
  editor->Set_Data_Source(nullptr);
  EXPECT_FALSE(editor->Window_Loaded());
  EXPECT_EQ(editor->Editor().Display().Plain_Text(), "");
}

// A source whose render of one position is refused half-way (as the program's render interface
// refuses a partial bold): the refusal's text stands there, the other positions render, and
// nothing escapes to the caller.
TEST(VirtualEditor, ARefusedRenderShowsItsReasonInPlace) {
  auto editor = Shown_Editor(300, 400);
  class Trefusing final : public TCounted_Lines {
   public:
    using TCounted_Lines::TCounted_Lines;
    bool Render(TRender_Interface* ri) override {
      TCounted_Lines::Render(ri);
      if (Get_Position().key == 1) throw ERender_Refused("Partial Bold (50) is not implemented");
      return true;
    }
  };
  TString_List lines;
  for (const char* line : {"First line", "Second line", "Third line"}) lines.Add(line);
  Trefusing source{&lines};
  ASSERT_NO_THROW(editor->Set_Data_Source(&source));
  const std::string text = editor->Editor().Display().Plain_Text();
  EXPECT_NE(text.find("First line"), std::string::npos) << text;
  EXPECT_NE(text.find("Partial Bold (50) is not implemented"), std::string::npos) << text;
  EXPECT_NE(text.find("Third line"), std::string::npos) << text;
}

class NumberedLines : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 0; n < COUNT; ++n) lines.Add("Line number " + std::to_string(n) + " of the list");
    editor = Shown_Editor(300, 200);
    editor->Keep_Count = 3;
    editor->Read_Ahead_Count = 3;
    editor->Set_Data_Source(&source);
  }
  // The paragraphs of the window are consecutive keys, paragraph p answering the position
  // that was current when it was rendered; no more than the keep count is held beyond the view.
  void Expect_Window_Sound(const std::string& step) {
    TDisplay& d = editor->Editor().Display();
    const int32_t count = editor->Paragraph_Count();
    ASSERT_GT(count, 0) << step;
    const uint32_t first = editor->Paragraph_Position(0).key;
    std::string expected;
    for (int32_t p = 0; p < count; ++p) {
      ASSERT_EQ(editor->Paragraph_Position(p).key, first + uint32_t(p)) << step << " paragraph " << p;
      expected += "Line number " + std::to_string(first + uint32_t(p)) + " of the list";
    }
    ASSERT_EQ(d.Plain_Text(), expected) << step;
    EXPECT_LE(d.Top_Paragraph(), 3) << step;
    int32_t pixels = 0, bottom = 0;
    d.Bottom_Line(pixels, bottom);
    EXPECT_LE(count - 1 - bottom, 3) << step;
    EXPECT_EQ(editor->First_Position().key, first) << step;
    EXPECT_EQ(editor->Last_Position().key, first + uint32_t(count - 1)) << step;
  }
  static constexpr int COUNT = 400;
  TString_List lines;
  TCounted_Lines source{&lines};
  std::unique_ptr<TVirtual_Editor> editor;
};

TEST_F(NumberedLines, ScrollingKeepsOnlyTheViewAndTheKeepCount) {
  Expect_Window_Sound("loaded");
  EXPECT_EQ(editor->Paragraph_Position(0).key, 0u);
  TControlScroller& bar = *editor->Vertical_Scrollbar();
  EXPECT_EQ(bar.Max(), COUNT - 1);
  struct Step {
    int32_t code;
    int times;
  };
  const Step steps[] = {{SB_LINEDOWN, 40}, {SB_PAGEDOWN, 30}, {SB_LINEUP, 25}, {SB_PAGEUP, 10}, {SB_PAGEDOWN, 200}};
  for (const Step& s : steps) {
    for (int n = 0; n < s.times; ++n) {
      int32_t position = bar.Position();
      editor->Vertical_Scroll(bar, s.code, position);
      Expect_Window_Sound("code " + std::to_string(s.code) + " step " + std::to_string(n));
      if (HasFailure()) return;
    }
  }
  // The page steps reached the end: the last line is loaded and the bar is at its maximum.
  EXPECT_EQ(editor->Last_Position().key, uint32_t(COUNT - 1));
  EXPECT_EQ(bar.Position(), bar.Max());
}

TEST_F(NumberedLines, FirstAndLastPages) {
  TDisplay& d = editor->Editor().Display();
  editor->Go_To_Last();
  Expect_Window_Sound("last");
  // A full last page: the view is full and its last visible paragraph is the last line.
  EXPECT_TRUE(d.Display_Full());
  int32_t pixels = 0, bottom = 0;
  d.Bottom_Line(pixels, bottom);
  EXPECT_EQ(editor->Paragraph_Position(bottom).key, uint32_t(COUNT - 1));
  EXPECT_GT(editor->Paragraph_Position(d.Top_Paragraph()).key, uint32_t(COUNT - 20));
  editor->Go_To_First();
  Expect_Window_Sound("first");
  EXPECT_EQ(d.Top_Paragraph(), 0);
  EXPECT_EQ(editor->Paragraph_Position(0).key, 0u);
}

// Going to the last page with the caret on a line of the page's first paragraph that lies above
// the view brings the caret into view.
TEST(VirtualEditor, GoingToTheLastPageScrollsToACaretOffScreen) {
  auto editor = Shown_Editor(300, 200);
  TString_List lines;
  std::string words;
  for (int n = 0; n < 60; ++n) words += "word" + std::to_string(n) + " ";
  for (int n = 0; n < 40; ++n) lines.Add("Paragraph " + std::to_string(n) + " " + words);
  TCounted_Lines source{&lines};
  editor->Keep_Count = 3;
  editor->Set_Data_Source(&source);
  TDisplay& d = editor->Editor().Display();
  editor->Go_To_Last();
  ASSERT_GT(d.Top_Line(), 1) << "the last page begins inside a paragraph";
  const int32_t top = d.Top_Paragraph();
  const uint32_t caret_key = editor->Paragraph_Position(top).key;
  editor->Set_Absolute_Caret_Position(TDisplay::Make_Position(top, 2));
  ASSERT_FALSE(editor->Interface()->Caret_Visible());
  editor->Go_To_Last();
  const int32_t caret = editor->Editor().Caret_Paragraph();
  ASSERT_GE(caret, 0);
  EXPECT_EQ(editor->Paragraph_Position(caret).key, caret_key) << "the caret stays on its text";
  EXPECT_EQ(editor->Editor().Caret_Position(), TDisplay::Make_Position(caret, 2));
  EXPECT_TRUE(editor->Interface()->Caret_Visible());
}

// The display question goes to the inner editor: paragraphs, top paragraph, line and pixel, the
// insertion point; other numbers answer -1.
TEST_F(NumberedLines, TheDisplayQuestionIsAnsweredByTheInnerEditor) {
  TDisplay& d = editor->Editor().Display();
  int32_t position = editor->Vertical_Scrollbar()->Position();
  editor->Vertical_Scroll(*editor->Vertical_Scrollbar(), SB_PAGEDOWN, position);
  d.Set_Insertion_Point(TDisplay::Make_Position(1, 3));
  const std::pair<int32_t, int32_t> cases[] = {{0, d.Paragraph_Count()},     {1, d.Top_Paragraph()},
                                               {2, d.Top_Line()},            {3, d.Top_Pixel()},
                                               {4, TDisplay::Make_Position(1, 3)}, {5, -1},
                                               {-1, -1}};
  EXPECT_GT(d.Top_Paragraph(), 0);
  for (const auto& [what, answer] : cases) EXPECT_EQ(editor->Display_Query(what), answer) << what;
}

// A source that ends within its first load but is taller than the view (a note of a heading and
// a long paragraph) is shown from its start, not from its last page.
TEST(VirtualEditor, ASourceEndingBelowTheViewStartsAtItsTop) {
  auto editor = Shown_Editor(300, 100);
  TString_List lines;
  lines.Add("Heading");
  std::string paragraph;
  for (int n = 0; n < 60; ++n) paragraph += "word" + std::to_string(n) + " ";
  lines.Add(paragraph);
  TCounted_Lines source{&lines};
  editor->Set_Data_Source(&source);
  TDisplay& d = editor->Editor().Display();
  ASSERT_EQ(editor->Last_Position().key, 1u) << "the whole source is loaded";
  ASSERT_TRUE(d.Display_Full());
  EXPECT_EQ(d.Top_Paragraph(), 0);
  EXPECT_EQ(d.Top_Line(), 1);
}

// A thumb position reloads the window at the position the bar stands for; thumb tracking moves
// nothing without Auto_Track and reloads with it.
TEST_F(NumberedLines, ThumbPositionReloadsThere) {
  TControlScroller& bar = *editor->Vertical_Scrollbar();
  int32_t position = 250;
  editor->Vertical_Scroll(bar, SB_THUMBTRACK, position);
  EXPECT_EQ(editor->Paragraph_Position(0).key, 0u);
  position = 250;
  editor->Vertical_Scroll(bar, SB_THUMBPOSITION, position);
  Expect_Window_Sound("thumb");
  TDisplay& d = editor->Editor().Display();
  EXPECT_EQ(editor->Paragraph_Position(d.Top_Paragraph()).key, 250u);
  EXPECT_EQ(bar.Position(), 250);
  editor->Auto_Track = true;
  position = 100;
  editor->Vertical_Scroll(bar, SB_THUMBTRACK, position);
  EXPECT_EQ(editor->Paragraph_Position(d.Top_Paragraph()).key, 100u);
}

// A key outside the source's range is reported and changes nothing.
TEST_F(NumberedLines, KeyOutOfRangeIsReported) {
  const std::string before = editor->Editor().Display().Plain_Text();
  editor->Set_Key(5000, 0);
  EXPECT_EQ(editor->Last_Report(), "Key 5000 out of range: 0,399");
  EXPECT_EQ(editor->Editor().Display().Plain_Text(), before);
}

// A window loaded at a key while the editor's parent is still hidden (a document window's
// content is built before it is shown) holds only the key's paragraph, for the view has no height
// yet; once shown, the view is filled around the key.
TEST(VirtualEditor, AWindowLoadedWhileHiddenFillsItsViewWhenShown) {
  display_test::App();
  TString_List lines;
  for (int n = 0; n < 400; ++n) lines.Add("Line number " + std::to_string(n) + " of the list");
  TCounted_Lines source{&lines};
  QWidget parent;
  parent.resize(300, 200);
  auto* editor = new TVirtual_Editor(&parent);
  editor->setGeometry(0, 0, 300, 200);
  editor->Set_Data_Source(&source);
  editor->Set_Key(200, 0);
  ASSERT_EQ(editor->Paragraph_Position(0).key, 200u);
  parent.show();
  QApplication::processEvents();
  TDisplay& d = editor->Editor().Display();
  EXPECT_TRUE(d.Display_Full()) << d.Plain_Text();
  EXPECT_GT(editor->Paragraph_Count(), 5) << d.Plain_Text();
  EXPECT_NE(d.Plain_Text().find("Line number 201 of the list"), std::string::npos) << d.Plain_Text();
}

TEST(VirtualEditor, SetKeyInAGapTakesTheNearestEarlierKey) {
  std::vector<uint32_t> keys;
  for (uint32_t k = 0; k <= 400; k += 10) keys.push_back(k);
  keys.insert(keys.begin() + 5, 45);  // 0 .. 40, 45, 50 ..
  TSparse_Keys source(keys);
  auto editor = Shown_Editor(300, 200);
  editor->Keep_Count = 3;
  editor->Set_Data_Source(&source);
  struct Case {
    uint32_t key;
    uint32_t caret_key;
    bool reloads;
  };
  const Case cases[] = {
      {10, 10, false},   // loaded: the caret moves there
      {17, 10, false},   // a gap inside the window: the nearest earlier key
      {300, 300, true},  // far below: the window reloads there
      {309, 300, false},
      {48, 45, true},    // a gap far above: reloaded at the key the source landed on
      {0, 0, true},
  };
  for (const Case& c : cases) {
    const Titerator_position first = editor->First_Position();
    editor->Set_Key(c.key, editor->Editor().Caret_Position());
    EXPECT_EQ(editor->Caret_Key(), c.caret_key) << c.key;
    EXPECT_EQ(editor->First_Position() != first, c.reloads) << c.key;
    EXPECT_LE(c.key - editor->Caret_Key(), 23u) << c.key;
    const int32_t caret = editor->Editor().Caret_Position();
    EXPECT_EQ(editor->Key_Tag_Offset(c.caret_key) + 1, caret) << c.key;
  }
}

// The render interface: each paragraph takes the source's position when it begins; a bitmap
// after a key tag gets a bitmap tag carrying the key, after an annotations tag none.
TEST(VirtualEditorRenderInterface, ParagraphPositionsTagsAndBitmaps) {
  display_test::App();
  TEditor editor;
  editor.resize(300, 200);
  TFake_Iterator source(nullptr, 0);
  TVirtual_Editor_Render_Interface ri(&editor, &source);
  const std::pair<uint32_t, int32_t> positions[] = {{7, 0}, {7, 1}, {9, 0}};
  for (auto [key, index] : positions) {
    source.Set_Position(Titerator_position(key, index));
    ri.begin_paragraph(nullptr);
    std::string text = "text";
    ri.add_text(text.data(), uint32_t(text.size()));
  }
  TDisplay& d = editor.Display();
  ASSERT_EQ(d.Paragraph_Count(), 3);
  for (int32_t p = 0; p < 3; ++p) {
    int32_t pair[2] = {0, 0};
    d.Paragraph_Key(p, pair);
    EXPECT_EQ(Position_Of_Key_Pair(pair), Titerator_position(positions[p].first, positions[p].second)) << p;
  }

  ri.add_tag(Ttag{TAG_KEYS, 9, 0, 0});
  ri.Add_Bitmap(new foundation::TXBitmap(platform::ui::create_bitmap(4, 4, 0)));
  ri.add_tag(Ttag{TAG_ANNOTATIONS, 3, 0, 0});
  ri.Add_Bitmap(new foundation::TXBitmap(platform::ui::create_bitmap(4, 4, 0)));
  const std::vector<Ttag> tags = Tags_Of(d);
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0].type, TAG_KEYS);
  EXPECT_EQ(tags[1].type, TAG_BITMAP);
  EXPECT_EQ(tags[1].value, 9u);
  EXPECT_EQ(tags[2].type, TAG_ANNOTATIONS);

  // A script outside 0..2 changes nothing; a soft line end is refused.
  const int32_t size = d.Paragraph_Size(2);
  ri.Set_Script(3);
  EXPECT_EQ(d.Paragraph_Size(2), size);
  try {
    ri.Soft_EOL();
    ADD_FAILURE() << "no exception";
  } catch (const EVirtual_Editor& e) {
    EXPECT_STREQ(e.what(), "TVirtual_Editor_Render_Interface.Soft_EOL called");
  }
}

// The font object in force at a display offset (the last one at or before it); nullptr for none.
foundation::TXFont* Font_At(TDisplay& d, int32_t offset) {
  TObject_Data data = 0;
  return d.Find_Prior_Object(OT_Font, 0, offset, data, INT32_MIN, INT32_MAX) ? reinterpret_cast<foundation::TXFont*>(data)
                                                                              : nullptr;
}

// A popup tag is followed by the marker and one blank. The marker is the page glyph of the symbol
// font when an installed font has it, else a plain "*"; either way at the surrounding text's
// height and with the surrounding font in force after it. Cases: a 14-point font in force, and
// none (the program's default font).
TEST(VirtualEditorRenderInterface, PopupTagIsFollowedByItsMarkerAndABlank) {
  display_test::App();
  foundation::TXFont probe;
  probe.Font().set_name("WingDings");
  const bool symbol_installed = platform::ui::font_has_glyph(probe.Handle(), '3');
  struct Case {
    const char* name;
    int32_t points;  // 0: no font set
  };
  for (const Case c : {Case{"14-point font", 14}, Case{"no font set", 0}}) {
    TEditor editor;
    editor.resize(300, 200);
    TFake_Iterator source(nullptr, 0);
    TVirtual_Editor_Render_Interface ri(&editor, &source);
    ri.begin_paragraph(nullptr);
    foundation::TXFont* text_font = nullptr;
    if (c.points > 0) {
      text_font = display_test::New_Font("DejaVu Sans", c.points);
      ri.Set_Font(text_font);
    }
    std::string before = "Note", after = "after";
    ri.add_text(before.data(), uint32_t(before.size()));
    ri.add_tag(Ttag{TAG_POPUP, 5, 0, 0});
    ri.add_text(after.data(), uint32_t(after.size()));

    TDisplay& d = editor.Display();
    const std::vector<Ttag> tags = Tags_Of(d);
    ASSERT_EQ(tags.size(), 1u) << c.name;
    EXPECT_EQ(tags[0].type, TAG_POPUP) << c.name;
    EXPECT_EQ(ri.Last_Tag().value, 5u) << c.name;
    const std::string marker(1, symbol_installed ? '3' : '*');
    EXPECT_EQ(d.Plain_Text(), "Note" + marker + " after") << c.name;

    // The marker's byte in the paragraph, and the fonts in force at it and at "after".
    const TBuffer& bytes = d.Paragraph(0)->Buffer();
    int32_t marker_at = -1, after_at = -1;
    for (int32_t i = 0; i < bytes.Size(); ++i) {
      if (marker_at < 0 && bytes.Byte_At(i) == uint8_t(marker[0])) marker_at = i;
      if (bytes.Byte_At(i) == 'a') after_at = i;
    }
    ASSERT_GE(marker_at, 0) << c.name;
    foundation::TXFont* marker_font = Font_At(d, marker_at + 1);
    foundation::TXFont* after_font = Font_At(d, after_at + 1);
    const QFont surrounding = text_font ? text_font->Font().description() : foundation::TXFont().Font().description();
    if (symbol_installed) {
      ASSERT_NE(marker_font, nullptr) << c.name;
      EXPECT_EQ(marker_font->Font().name(), "WingDings") << c.name;
      EXPECT_EQ(marker_font->Font().description().pointSizeF(), surrounding.pointSizeF()) << c.name;
      ASSERT_NE(after_font, nullptr) << c.name;
      EXPECT_EQ(after_font->Font().description(), surrounding) << c.name << ": the font in force comes back";
    } else {
      // The plain marker is written in the font in force: nothing changes the font around it.
      EXPECT_EQ(marker_font, text_font) << c.name;
      EXPECT_EQ(after_font, text_font) << c.name;
    }
  }
}

// The symbol font's table reads byte "3" as the page character; a byte it leaves empty has no
// glyph, and an ordinary font draws its bytes.
TEST(VirtualEditorRenderInterface, SymbolFontTableAndGlyphs) {
  display_test::App();
  EXPECT_EQ(charsets::decode_byte(charsets::Tcharset::wingdings, '3'), std::u32string(1, U'\U0001F5CF'));
  EXPECT_EQ(charsets::decode_byte(charsets::Tcharset::wingdings, ' '), U" ");
  EXPECT_TRUE(charsets::decode_byte(charsets::Tcharset::wingdings, 'A').empty());
  foundation::TXFont symbol, plain;
  symbol.Font().set_name("WingDings");
  plain.Font().set_name("DejaVu Sans");
  EXPECT_FALSE(platform::ui::font_has_glyph(symbol.Handle(), 'A'));
  EXPECT_TRUE(platform::ui::font_has_glyph(plain.Handle(), 'A'));
  EXPECT_TRUE(platform::ui::font_has_glyph(plain.Handle(), '3'));
}

}  // namespace
