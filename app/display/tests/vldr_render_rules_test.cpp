// The program's render interface over an editor: what each rule of its own inserts into the
// editor, in order. The editor records the insertions it is given and keeps them as an editor
// would; the symbols, pictures and the symbol font are the test's.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_display/display_object.h"
#include "app_display/editor_interface.h"
#include "app_display/vldr_render_interface.h"
#include "display_test_support.h"
#include "editor_test_support.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/paragraph.h"
#include "engine_api/style_api.h"
#include "engine_api/tag.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"

namespace {

using namespace display;

// The fields are written in the order type, value, offset, work, so a symbol tag with value 3,
// offset 5 and work 1 reads "tag 24,3,5,1". Expected lists and recorded clicks use the same form.
std::string Tag_Text(const TTag& tag) {
  return "tag " + std::to_string(tag.type) + "," + std::to_string(tag.value) + "," + std::to_string(tag.offset) + "," +
         std::to_string(tag.reference_work_id);
}

// An editor that writes each insertion it receives as one line, then keeps it.
class Trecording_editor final : public TEditor_Interface {
 public:
  std::vector<std::string> calls;

  // The call is noted first and then handed to the real editor interface, so later calls find the
  // tag in place.
  void Add_Tag(const TTag& tag) override {
    calls.push_back(Tag_Text(tag));
    TEditor_Interface::Add_Tag(tag);
  }
  void Add_Bitmap(foundation::TShared_Handle* bitmap) override {
    const platform::ui::Size size = platform::ui::bitmap_size(bitmap->Handle());
    calls.push_back("bitmap " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    TEditor_Interface::Add_Bitmap(bitmap);
  }
  void Add_Object(TDisplay_Object* object) override {
    calls.push_back(object->Control() ? "control" : "object");
    TEditor_Interface::Add_Object(object);
  }
  void Add_Font(foundation::TShared_Handle* font) override {
    // The handle is a general shared one. If it holds no such font, the line is just "font",
    // without a name or size.
    auto* held = dynamic_cast<foundation::TXFont*>(font);
    std::string text = "font";
    if (held) {
      text += " " + held->Font().name();
      // A font sized in pixels reports a point size of -1, so the size is written only when
      // positive. The conversion to int cuts off any fraction.
      if (held->Font().description().pointSizeF() > 0)
        text += " " + std::to_string(int(held->Font().description().pointSizeF())) + "pt";
      if (held->Font().bold()) text += " bold";
      if (held->Font().italic()) text += " italic";
    }
    calls.push_back(text);
    TEditor_Interface::Add_Font(font);
  }
  void Add_Text(const char* text, int32_t length) override {
    // A negative length means the text runs to its terminating zero. Otherwise exactly that many
    // bytes are taken, so the text need not be terminated.
    calls.push_back("text \"" + std::string(text, size_t(length < 0 ? std::strlen(text) : size_t(length))) + "\"");
    TEditor_Interface::Add_Text(text, length);
  }
  // Lines, decorations and scripts are only recorded and not passed to the base, so they leave no
  // mark in the kept editor.
  void Start_Strikethrough(int32_t value) override { calls.push_back("start line " + std::to_string(value)); }
  void End_Strikethrough(int32_t value) override { calls.push_back("end line " + std::to_string(value)); }
  void Start_Decoration(TDecoration decoration) override {
    calls.push_back("start decoration " + std::to_string(int(decoration)));
  }
  void End_Decoration(TDecoration decoration) override {
    calls.push_back("end decoration " + std::to_string(int(decoration)));
  }
  void Add_Normal_Text() override { calls.push_back("normal"); }
  void Add_SubScript() override { calls.push_back("subscript"); }
  void Add_SuperScript() override { calls.push_back("superscript"); }
  // Blinking and the foreground colour are dropped without a record, which is why the expected
  // lists for a style have no line for them.
  void Start_Blink() override {}
  void End_Blink() override {}
  void Add_Foreground(uint32_t) override {}
  // The background brush does reach the base but is not recorded, so it too is absent from the
  // expected lists.
  void Add_Background_Handle(foundation::TShared_Handle* brush) override { TEditor_Interface::Add_Background_Handle(brush); }
};

// The work being rendered, as the test says: symbol texts by number and by name, a picture
// "QA_BITMAP" of 7 by 5 pixels when it has one, and whether an installed font draws the symbols.
class Trules_interface final : public TVLDR_Render_Interface {
 public:
  explicit Trules_interface(TAbstract_Editor* editor) : TVLDR_Render_Interface(editor, nullptr) {}
  std::map<uint32_t, std::string> symbols;
  std::map<std::string, std::string> named;
  bool has_qa_bitmap = false;
  bool symbol_font = false;

 protected:
  // The key is looked up with count first, because the map's index operator would insert an empty
  // entry for a missing one. An unknown symbol reads as an empty text.
  std::string Work_Symbol_Text(uint32_t value) override { return symbols.count(value) ? symbols[value] : ""; }
  std::string Work_Named_Symbol(const std::string& name) override { return named.count(name) ? named[name] : ""; }
  platform::ui::GdiHandle Work_Named_Bitmap(const std::string& name) override {
    // Each request creates a new bitmap. Null stands for a work without the picture, and also for
    // every other name.
    return has_qa_bitmap && name == "QA_BITMAP" ? platform::ui::create_bitmap(7, 5, 0) : nullptr;
  }
  // One answer serves every font and character, so a case chooses between symbol characters and
  // drawn boxes with a single flag.
  bool Draws_Symbol(foundation::TXFont&, char) override { return symbol_font; }
};

// Only weight, slant, underline and font name vary. The fixed size of 12 points and script 0
// explain the "12pt" and "normal" in the expected lists.
class Tstyle : public Tcharacter_style_api {
 public:
  int32_t Bold = 0, Italic = 0;
  uint32_t Underline = UNDERLINE_None;
  std::string Font = "DejaVu Serif";
  int32_t bold() const override { return Bold; }
  int32_t italic() const override { return Italic; }
  int32_t point_size() const override { return 12; }
  uint32_t underline() const override { return Underline; }
  uint32_t script() const override { return 0; }
  bool strike() const override { return false; }
  int32_t blink() const override { return 0; }
  // The pointer leads into this object's own string, so the style must outlive its use. The cases
  // therefore keep each style in a named local.
  const char* font_name() const override { return Font.c_str(); }
  uint32_t foreground() const override { return 0; }
  uint32_t background() const override { return 0xFFFFFF; }
};

// A font of that name and point size, for the font in force before a symbol.
foundation::TXFont* Sized_Font(const char* name, int points) {
  auto* font = new foundation::TXFont;
  font->Font().set_name(name);
  // The size is set in points because the recording editor writes out only point sizes.
  font->Font().set_point_size(points);
  return font;
}

Tstyle Style(int32_t bold, int32_t italic, uint32_t underline = UNDERLINE_None, std::string font = "DejaVu Serif") {
  Tstyle style;
  style.Bold = bold;
  style.Italic = italic;
  style.Underline = underline;
  style.Font = std::move(font);
  return style;
}

TEST(VLDR_Render_Rules, EachRuleInsertsItsElementsInOrder) {
  display_test::App();
  // The two question cases capture this tag by reference, so it is declared before the table and
  // lives as long as it.
  const Ttag qa{TAG_QA, 4, 9, 2};
  // Each case drives the interface through its function and gives the complete list of insertions
  // expected, in order. The description appears in the trace when a comparison fails.
  struct Tcase {
    const char* what;
    std::function<void(Trules_interface&)> render;
    std::vector<std::string> calls;
  } cases[] = {
      {"the first of two styles after Skip_Next_Style is ignored",
       [](Trules_interface& ri) {
         // The flag covers one style only: the italic DejaVu Sans leaves no trace, and the second
         // style comes through in full.
         ri.Skip_Next_Style = true;
         Tstyle first = Style(0, 100, UNDERLINE_None, "DejaVu Sans"), second = Style(100, 0);
         ri.set_style(&first);
         ri.set_style(&second);
       },
       {"font DejaVu Serif 12pt bold", "normal", "end line 0", "end line -99"}},
      {"bold 100 with italic 0 is bold and upright",
       [](Trules_interface& ri) {
         // This is the plain sequence for a style: the font, the script, then the state of the
         // lines at 0 and at -99. Without an underline both lines are ended, so one begun by an
         // earlier style cannot run on.
         Tstyle style = Style(100, 0);
         ri.set_style(&style);
       },
       {"font DejaVu Serif 12pt bold", "normal", "end line 0", "end line -99"}},
      {"a single underline is one line at -99 and none at 0",
       [](Trules_interface& ri) {
         // The line that is started comes before the one that is ended, so -99 is reported ahead
         // of 0 here, the reverse of the order without an underline.
         Tstyle style = Style(0, 0, UNDERLINE_Single);
         ri.set_style(&style);
       },
       {"font DejaVu Serif 12pt", "normal", "start line -99", "end line 0"}},
      {"a double underline is both lines",
       [](Trules_interface& ri) {
         Tstyle style = Style(0, 100, UNDERLINE_Double);
         ri.set_style(&style);
       },
       {"font DejaVu Serif 12pt italic", "normal", "start line 0", "start line -99"}},
      {"a question tag reaches the editor twice with the work's picture between",
       [&](Trules_interface& ri) {
         // The size of 7 by 5 belongs to the test's own picture and tells it apart from the 16 by
         // 16 one used when the work has none.
         ri.has_qa_bitmap = true;
         ri.add_tag(qa);
       },
       {Tag_Text(qa), "bitmap 7x5", Tag_Text(qa)}},
      {"without the work's picture the pencil lies between",
       [&](Trules_interface& ri) { ri.add_tag(qa); },
       {Tag_Text(qa), "bitmap 16x16", Tag_Text(qa)}},
      // A lesson check box is a ballot box in the text: crossed (byte 0xFD of the symbol font) when
      // the lesson's symbol holds exactly "True", empty (0xA8) otherwise, at the size of the font
      // in force, which comes back after it; without a font that has the boxes, a drawn box.
      {"a lesson whose symbol holds True gets a crossed ballot box",
       [](Trules_interface& ri) {
         ri.symbol_font = true;
         ri.Set_Font(Sized_Font("DejaVu Sans", 14));
         // The lookup goes through two tables: tag value 3 gives "LESSON_DONE:12", the 12 after
         // the colon gives the name "LESSON_12", and that holds "True". The font set beforehand is
         // itself recorded, so the list begins with it.
         ri.symbols[3] = "LESSON_DONE:12";
         ri.named["LESSON_12"] = "True";
         ri.add_tag(Ttag{TAG_SYMBOL, 3, 5, 1});
       },
       {"font DejaVu Sans 14pt", "tag 24,3,5,1", "font WingDings 14pt", "text \"\xFD\"", "font DejaVu Sans 14pt"}},
      {"the symbol holding true in lower case leaves the box empty",
       [](Trules_interface& ri) {
         ri.symbol_font = true;
         ri.Set_Font(Sized_Font("DejaVu Sans", 14));
         ri.symbols[3] = "LESSON_DONE:12";
         // The comparison respects case: "true" is treated like any other text that is not "True"
         // and gives the byte 0xA8.
         ri.named["LESSON_12"] = "true";
         ri.add_tag(Ttag{TAG_SYMBOL, 3, 5, 1});
       },
       {"font DejaVu Sans 14pt", "tag 24,3,5,1", "font WingDings 14pt", "text \"\xA8\"", "font DejaVu Sans 14pt"}},
      {"without a font that has the boxes, a lesson done is a drawn box with a cross",
       [](Trules_interface& ri) {
         // With the flag left off, the box is built from decorations: 0 to 2 enclose the text,
         // then 4 to 6 are started and ended after it with nothing between. No font is inserted,
         // so none has to be restored.
         ri.symbols[3] = "LESSON_DONE:12";
         ri.named["LESSON_12"] = "True";
         ri.add_tag(Ttag{TAG_SYMBOL, 3, 5, 1});
       },
       {"tag 24,3,5,1", "start decoration 0", "start decoration 1", "start decoration 2", "text \"X\"",
        "end decoration 0", "end decoration 1", "end decoration 2", "start decoration 4", "start decoration 5",
        "start decoration 6", "end decoration 4", "end decoration 5", "end decoration 6"}},
      {"and a lesson not done an empty drawn box",
       [](Trules_interface& ri) {
         // No value is given for "LESSON_12", so the lookup returns an empty text, which counts as
         // not done. The sequence is the same as for a finished lesson except for a blank in place
         // of the X.
         ri.symbols[3] = "LESSON_DONE:12";
         ri.add_tag(Ttag{TAG_SYMBOL, 3, 5, 1});
       },
       {"tag 24,3,5,1", "start decoration 0", "start decoration 1", "start decoration 2", "text \" \"",
        "end decoration 0", "end decoration 1", "end decoration 2", "start decoration 4", "start decoration 5",
        "start decoration 6", "end decoration 4", "end decoration 5", "end decoration 6"}},
      {"a symbol text under 12 characters inserts nothing",
       [](Trules_interface& ri) {
         // The beginning "LESSON_DONE:" alone is 12 characters long and this text has 10, so it
         // cannot name a lesson. The tag itself is still inserted.
         ri.symbols[3] = "LESSON_DON";
         ri.add_tag(Ttag{TAG_SYMBOL, 3, 5, 1});
       },
       {"tag 24,3,5,1"}},
      {"another symbol text inserts nothing",
       [](Trules_interface& ri) {
         // At 15 characters this text is long enough, so it is turned down for its beginning and
         // not for its length.
         ri.symbols[3] = "CHAPTER_DONE:12";
         ri.add_tag(Ttag{TAG_SYMBOL, 3, 5, 1});
       },
       {"tag 24,3,5,1"}},
      {"a popup tag with the symbol font: the symbol in it, the font before it back, a blank",
       [](Trules_interface& ri) {
         // The closing blank comes after the 11 point font is back, so it is set in the font of
         // the surrounding text and not in the symbol font.
         ri.symbol_font = true;
         ri.Set_Font(Sized_Font("DejaVu Sans", 11));
         ri.add_tag(Ttag{TAG_POPUP, 1, 0, 0});
       },
       {"font DejaVu Sans 11pt", "tag 13,1,0,0", "font WingDings 11pt", "text \"3\"", "font DejaVu Sans 11pt",
        "text \" \""}},
      {"a popup tag without the symbol font: a drawn box, a blank",
       [](Trules_interface& ri) { ri.add_tag(Ttag{TAG_POPUP, 1, 0, 0}); },
       {"tag 13,1,0,0", "start decoration 0", "start decoration 1", "start decoration 2", "text \" \"",
        "end decoration 0", "end decoration 1", "end decoration 2", "start decoration 4", "start decoration 5",
        "start decoration 6", "end decoration 4", "end decoration 5", "end decoration 6", "text \" \""}},
      {"scripts 0, 1 and 2 reach the editor; 3 does nothing",
       [](Trules_interface& ri) {
         // Four scripts are sent but three insertions are expected, so a line recorded for script
         // 3 would fail the comparison.
         for (int32_t script : {0, 1, 2, 3}) ri.Set_Script(script);
       },
       {"normal", "subscript", "superscript"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    // Editor and interface are made anew for each case, so a skip flag, a font or a symbol from
    // one case cannot affect the next. The editor is declared first and so outlives the interface
    // that was given its address.
    Trecording_editor editor;
    Trules_interface ri(&editor);
    // The elements need a paragraph to go into. The list is cleared afterwards so that anything
    // recorded while adding it does not count.
    editor.Add_Paragraph(nullptr, std::array<int32_t, 2>{0, 0}.data());
    editor.calls.clear();
    c.render(ri);
    // The whole lists are compared, so an extra, missing or misplaced insertion fails the case.
    EXPECT_EQ(editor.calls, c.calls);
  }
}

// The lesson symbols of a work of the test's own; the clicks of the lesson boxes are kept.
class Tlesson_interface final : public TVLDR_Render_Interface {
 public:
  explicit Tlesson_interface(TAbstract_Editor* editor) : TVLDR_Render_Interface(editor, nullptr) {}
  std::map<uint32_t, std::string> symbols;
  std::vector<std::string> clicked;
  // This override replaces the base's handling of the click. The sender arrives as a plain object,
  // and its tag can be read only if it is also a tag carrier; any other sender is ignored.
  void Lesson_Check_Box_Click(QObject* sender) override {
    if (auto* box = dynamic_cast<const TTag_Carrier*>(sender)) clicked.push_back(Tag_Text(box->Carried_Tag()));
  }

 protected:
  std::string Work_Symbol_Text(uint32_t value) override { return symbols.count(value) ? symbols[value] : ""; }
  // Refusing the symbol font makes the lesson box a drawn one, so the click is tried on ordinary
  // text with decorations around it.
  bool Draws_Symbol(foundation::TXFont&, char) override { return false; }
};

// A click on a lesson box is the box's click with the box's tag; a click on the text beside it,
// on the other end of the line or on a symbol that is no lesson does nothing.
TEST(VLDR_Render_Rules, AClickOnALessonBoxClicksTheBox) {
  display_test::App();
  TEditor_Interface face;
  TEditor& editor = *face.Editor();
  // The editor is shown at a real size because the test reads pixel positions from its layout.
  editor_test::Show(editor, 400, 120);
  Tlesson_interface ri(&face);
  ri.symbols[3] = "LESSON_DONE:12";
  ri.symbols[4] = "CHAPTER_DONE:12";
  // Both are symbol tags and differ in value and offset. Value 3 leads to the lesson text and
  // value 4 to the other, so only the symbol's text decides whether there is a box.
  const Ttag lesson{TAG_SYMBOL, 3, 5, 1}, other{TAG_SYMBOL, 4, 6, 1};
  face.Add_Paragraph(nullptr, std::array<int32_t, 2>{0, 0}.data());
  // The texts are held in arrays because add_text is given modifiable characters, which a string
  // literal cannot supply.
  char before[] = "Lesson twelve ", between[] = " is done, and ", after[] = " ends here";
  ri.add_text(before, uint32_t(-1));
  ri.add_tag(lesson);
  ri.add_text(between, uint32_t(-1));
  ri.add_tag(other);
  ri.add_text(after, uint32_t(-1));
  // Pending events are handled before any position is read, so the points are taken from a window
  // that has been shown and filled.
  QApplication::processEvents();
  TDisplay& display = editor.Display();
  TParagraph& paragraph = *display.Paragraph(0);
  // The middle of the character at the first text offset from `offset` on.
  auto point_of_character = [&](int32_t offset) {
    while (offset < paragraph.Buffer().Size() && paragraph.Buffer().Byte_At(offset) == 0) ++offset;
    // Zero bytes are skipped first because a tag's offset need not hold a character. The point is
    // halfway between the character's left edge and the next one's: edges at 40 and 50 give 45.
    // The 4 pixels added to the line's top move it down into the line.
    const int32_t left = display.Line_X(0, 1, offset), right = display.Line_X(0, 1, offset + 1);
    return std::pair<int32_t, int32_t>{(left + right) / 2, display.Line_Y(0, 1) + 4};
  };
  const int32_t lesson_at = TDisplay::Position_Offset(face.Tag_Position(lesson));
  const int32_t other_at = TDisplay::Position_Offset(face.Tag_Position(other));
  // A negative offset would mean the tag has no place in the text, and the points below would then
  // be worked out from an index outside the buffer.
  ASSERT_GE(lesson_at, 0);
  struct Tcase {
    const char* what;
    std::pair<int32_t, int32_t> point;
    bool box;
  } cases[] = {
      {"the lesson box", point_of_character(lesson_at), true},
      {"the first letter of the line", point_of_character(0), false},
      {"the text after the box", point_of_character(lesson_at + 17), false},
      {"the character after a symbol that is no lesson", point_of_character(other_at), false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    ri.clicked.clear();
    // The return value and the recorded click are checked separately: a click on the box must
    // return true and deliver exactly one click with the lesson's tag, and elsewhere it must
    // return false and deliver none.
    EXPECT_EQ(ri.Click_At(c.point.first, c.point.second), c.box);
    EXPECT_EQ(ri.clicked, c.box ? std::vector<std::string>{Tag_Text(lesson)} : std::vector<std::string>{});
  }
}

// Only the full values 0 and 100 are accepted for bold and italic. Anything else raises an
// exception that names the value.
TEST(VLDR_Render_Rules, PartialWeightsAreRefusedWithNothingPassedOn) {
  display_test::App();
  // In the second case bold is a valid 100, so the check goes on to italic and refuses 99, just
  // short of full. In the third, bold is below the range and is reported although italic is valid.
  struct Tcase {
    int32_t bold, italic;
    std::string message;
  } cases[] = {
      {50, 0, "TVLDR_Render_Interface.Set_Style(): Partial Bold (50) is not implemented"},
      {100, 99, "TVLDR_Render_Interface.Set_Style(): Partial Italic (99) is not implemented"},
      {-1, 100, "TVLDR_Render_Interface.Set_Style(): Partial Bold (-1) is not implemented"},
  };
  for (const Tcase& c : cases) {
    Trecording_editor editor;
    Trules_interface ri(&editor);
    Tstyle style = Style(c.bold, c.italic);
    try {
      ri.set_style(&style);
      // Reaching this point means the style was accepted. The failure is noted without ending the
      // test, so the remaining cases still run.
      ADD_FAILURE() << "no exception for " << c.bold << "/" << c.italic;
    } catch (const EVLDR_Render_Interface& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The list must be empty, so the weights have to be checked before the font or any other part
    // of the style is inserted. A refused style leaves the editor without a half-applied change.
    EXPECT_TRUE(editor.calls.empty());
  }
}

}  // namespace
