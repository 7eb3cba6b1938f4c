// The buffer render interface: rendered content back out as plain text lines, driven through its
// operations in the order the engine calls them, and a paragraph of a display replayed into it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app_core/preferences.h"
#include "app_display/buffer_render_interface.h"
#include "display_test_support.h"
#include "engine_api/style_api.h"
#include "engine_kvcomp/embedding_ids.h"

using namespace display;

namespace {

// A character style naming one font, as the engine hands it with a style change.
class Tfont_style : public Tcharacter_style_api {
 public:
  // The style keeps its own copy of the name, since font_name hands out a pointer into it that is
  // valid only while the style lives.
  explicit Tfont_style(std::string font) : font_(std::move(font)) {}
  const char* font_name() const override { return font_.c_str(); }

 private:
  std::string font_;
};

// Plays a script of render operations, blank-separated:
//   p / p<       begin_paragraph (left to right / right to left)    /p   end_paragraph
//   t:TEXT       add_text ("_" stands for a blank)                  tab  add_tab
//   eol  hy      add_eol, add_hyphen                                [ ]  start_block, end_block
//   K5 F W       add_tag: TAG_KEYS with value 5, TAG_FOOTNOTE, TAG_WORDS
//   f:NAME       set_style with that font ("VLDR_Greek" for VLDR Greek)
//   e:GREEK      add_embedding (ENGLISH, GREEK, HEBREW, TRANSLIT, SEMITIC)
//   dir:0 dir:1  set_direction                                      fv   Add_False_Visible
//   soft         Soft_EOL                                           bl   Begin_Line
//   done         render_complete
void Play(TBuffer_Render_Interface& ri, const std::string& script) {
  // The left style stays as constructed, which the script takes as left to right; only the right
  // one is given direction 1.
  Tparagraph_style_api left, right;
  right.set_text_direction(1);
  std::istringstream words(script);
  std::string w;
  // Extraction splits at blanks, so a step cannot contain one; that is why texts and font names
  // write "_" instead.
  while (words >> w) {
    // Returns the step from the given position on with its underscores turned to blanks: for
    // "t:note_text", value(2) skips "t:" and gives "note text".
    auto value = [&](size_t from) {
      std::string v = w.substr(from);
      for (char& c : v)
        if (c == '_') c = ' ';
      return v;
    };
    if (w == "p") ri.begin_paragraph(&left);
    else if (w == "p<") ri.begin_paragraph(&right);
    else if (w == "/p") ri.end_paragraph();
    else if (w.rfind("t:", 0) == 0) {
      // A named string is needed because add_text takes a pointer to characters that are not
      // const.
      std::string text = value(2);
      ri.add_text(text.data(), uint32_t(text.size()));
    } else if (w == "tab") ri.add_tab();
    else if (w == "eol") ri.add_eol();
    else if (w == "hy") ri.add_hyphen();
    else if (w == "[") ri.start_block(nullptr);
    else if (w == "]") ri.end_block(false);
    else if (w[0] == 'K') ri.add_tag(Ttag{TAG_KEYS, uint32_t(std::stoul(w.substr(1))), 0, 0});
    else if (w == "F") ri.add_tag(Ttag{TAG_FOOTNOTE, 1, 0, 0});
    else if (w == "W") ri.add_tag(Ttag{TAG_WORDS, 1, 0, 0});
    else if (w.rfind("f:", 0) == 0) {
      // The style is made for this one step and destroyed at the end of the branch, after
      // set_style has returned.
      Tfont_style style(value(2));
      ri.set_style(&style);
    } else if (w.rfind("e:", 0) == 0) {
      const std::string v = w.substr(2);
      // A name that matches none of the first four, "SEMITIC" or a misspelt one, ends up as the
      // Semitic transliteration; unlike an unknown step, it is not reported.
      const Tembedding_id id = v == "ENGLISH" ? ET_ENGLISH
                               : v == "GREEK" ? ET_GREEK
                               : v == "HEBREW" ? ET_HEBREW
                               : v == "TRANSLIT" ? ET_TRANSLITERATED_HEBREW
                                                 : ET_TRANSLITERATED_SEMITIC;
      ri.add_embedding(id, nullptr);
    } else if (w.rfind("dir:", 0) == 0) ri.set_direction(std::stoi(w.substr(4)));
    else if (w == "fv") ri.Add_False_Visible();
    else if (w == "soft") ri.Soft_EOL();
    else if (w == "bl") ri.Begin_Line();
    else if (w == "done") ri.render_complete();
    else ADD_FAILURE() << "unknown step " << w;
  }
}

}  // namespace

// Each row plays one script into a fresh interface and compares the whole text. In the second row
// the block opens at column 2 and is 3 wide: its first line "x" is padded to "x  " after "ab", and
// its second line "yyy" gets two blanks before it.
TEST(BufferRenderInterface, RenderedOperationsBecomeTextLines) {
  display_test::App();
  struct Case {
    const char* script;
    std::string text;
    const char* what;
    // Most rows look at layout, so tags are off unless a row asks for them.
    bool plain = true;
    // The defaults 0 and -1 form an empty range, which means that no key limits are set at all.
    // With 5 and 7, the row tagged K4 to K8 loses "a" and "e" and keeps "bcd".
    int32_t first_key = 0, last_key = -1;  // a range when first <= last
    bool ignore_soft = false;
    // Lines count from 1, and 0 leaves nothing out: for lines a, b and c, a first line of 2 gives
    // "b" and "c", while 3 on a text of two lines gives an empty string.
    int32_t first_line = 0;
  } cases[] = {
      {"", "", "an empty render gives an empty text"},
      {"t:ab [ t:x eol t:yyy ]", "abx  \r\n  yyy", "a block's lines become a padded column beside its first line"},
      {"t:ab [ t:x eol t:yyy ] t:Z", "abx  Z\r\n  yyy ", "text beside a taller block pads the lines below it"},
      {"t:ab [ t:x eol t:yyy", "abx  \r\n  yyy", "a block left open is closed by Get_Text"},
      {"t:a [ t:b [ t:c eol t:dd ] ]", "abc \r\n  dd", "nested blocks close into their parents in turn"},
      {"t:hy hy eol t:next", "hy-\r\nnext", "a hyphen before a line end is written"},
      {"t:hy hy t:phen", "hyphen", "a hyphen before more text is not"},
      {"t:one soft t:two soft t:three", "one\r\ntwo\r\nthree", "soft line ends end lines"},
      {"t:one soft t:two soft t:three", "onetwothree", "with the ignore flag they do nothing", true, 0, -1, true},
      {"t:hy hy soft t:phen", "hy-\r\nphen", "a hyphen before a soft line end is written"},
      {"t:a eol t:b eol t:c", "b\r\nc", "lines before the first line are left out", true, 0, -1, false, 2},
      {"t:a eol t:b", "", "fewer lines than the first line give nothing", true, 0, -1, false, 3},
      {"t:a /p t:b /p", "a\r\nb\r\n", "a paragraph end writes CR LF into its line"},
      {"t:a tab t:b", "a\tb", "a tab is a tab character"},
      {"K4 t:a K5 t:b K6 t:c K7 t:d K8 t:e", "bcd", "a key range 5..7 keeps what keys 5 to 7 carry", true, 5, 7},
      {"K4 t:a eol K5 t:b eol K8 t:c eol", "b", "out of range, line ends are dropped too", true, 5, 7},
      {"t:In F t:1 t:note_text W t:_after", "In after", "text after a footnote tag is left out until another tag"},
      {"t:In f:VLDR_Greek t:logos /p", "In<START GREEK>logos<END GREEK>\r\n",
       "language tags on: a Greek run is marked and closed at the paragraph end", false},
      {"f:Times t:a f:VLDR_Hebrew t:b f:VLDR_Greek t:c f:Times t:d", "a<START HEBREW>b<END HEBREW><START GREEK>c<END GREEK>d",
       "a change of language closes the run before", false},
      {"f:VLDR_Translit t:x done", "<START TRANSLITERATED>x<END TRANSLITERATED>", "render_complete closes a run", false},
      {"e:GREEK t:a e:ENGLISH t:b e:SEMITIC t:c e:TRANSLIT t:d",
       "<START GREEK>a<END GREEK>bc<START TRANSLITERATED>d", "embeddings name languages; a Semitic transliteration does not", false},
      {"t:In f:VLDR_Greek t:logos /p", "Inlogos\r\n", "a plain renderer writes no language tag"},
      {"p t:x /p p t:y /p p< t:z /p p< t:w /p p t:v /p done", "x\r\ny\r\n<RTL>z\r\nw\r\n<LTR>v\r\n",
       "only the direction changes keep their tags", false},
      {"p t:ab dir:1 t:cd", "ab\r\n<RTL>cd", "a direction change starts a new line", false},
      {"p dir:1 t:cd", "<RTL>cd", "a direction change on a line holding only a direction tag stays on it", false},
      {"p fv dir:1 t:cd", "\r\n<RTL>cd", "after a false-visible mark a direction change ends the line even so", false},
      {"p t:x /p p< t:y /p", "x\r\ny\r\n", "a plain renderer writes no direction tag"},
  };
  for (const Case& c : cases) {
    TBuffer_Render_Interface ri(c.first_line);
    // Set by hand after construction, because the constructor takes the flag from the user's
    // preference and the rows must not depend on it.
    ri.Plain = c.plain;
    ri.Ignore_Soft_EOL = c.ignore_soft;
    // Both limits are set before the script is played, since they decide what is kept as the steps
    // arrive.
    if (c.first_key <= c.last_key) {
      ri.Set_First_Key(c.first_key);
      ri.Set_Last_Key(c.last_key);
    }
    Play(ri, c.script);
    EXPECT_EQ(ri.Get_Text(), c.text) << c.what << "\n  " << c.script;
  }
}

TEST(BufferRenderInterface, ThePreferenceSetsThePlainFlag) {
  display_test::App();
  // A reference to the live preference, not a copy: writing to it changes what the next interface
  // sees. The old value is kept and put back at the end, because later tests in the same process
  // share it.
  bool& tags = app_core::Preferences().Include_Language_Tags;
  const bool before = tags;
  for (const bool on : {true, false}) {
    tags = on;
    // Built inside the loop, after the preference is written, because the flag is expected to be
    // right as soon as the object exists.
    TBuffer_Render_Interface ri;
    EXPECT_EQ(ri.Plain, !on);
    Play(ri, "t:In f:VLDR_Greek t:logos /p");
    EXPECT_EQ(ri.Get_Text(), on ? "In<START GREEK>logos<END GREEK>\r\n" : "Inlogos\r\n");
  }
  tags = before;
}

// Reset is called while a block is still open, and neither "a" nor "b" may survive it. "c" is then
// written without a new key tag, and "d" under key 6 is still refused, which shows that the limits
// of 5 to 5 were kept.
TEST(BufferRenderInterface, ResetKeepsTheRangeAndStartsNewLines) {
  display_test::App();
  TBuffer_Render_Interface ri;
  ri.Plain = true;
  ri.Set_First_Key(5);
  ri.Set_Last_Key(5);
  Play(ri, "K5 t:a [ t:b");
  ri.Reset();
  Play(ri, "t:c K6 t:d");
  EXPECT_EQ(ri.Get_Text(), "c");
}

TEST(BufferRenderInterface, TheLastBitmapIsACopyOfTheLastOneInRange) {
  display_test::App();
  // All bitmaps are 3 high and differ in width, so the width alone tells which one was kept last.
  auto bitmap = [](int32_t width, uint32_t colour) { return new foundation::TXBitmap(platform::ui::create_bitmap(width, 3, colour)); };
  {
    TBuffer_Render_Interface ri;
    // The cast is needed because add_text takes a non-const pointer; 11 is the length of the
    // literal without its terminator.
    ri.add_text(const_cast<char*>("no pictures"), 11);
    EXPECT_EQ(ri.Last_Bitmap(), nullptr) << "a render without bitmaps leaves none";
  }
  TBuffer_Render_Interface ri;
  ri.Set_First_Key(5);
  ri.Set_Last_Key(7);
  ri.add_tag(Ttag{TAG_KEYS, 5, 0, 0});
  ri.Add_Bitmap(bitmap(4, 0x0000FF));
  auto* second = bitmap(6, 0x00FF00);
  // The test takes its own hold on this bitmap, so that it can still be compared after being
  // handed over. The Detach further down gives that hold up.
  second->Attach();
  ri.Add_Bitmap(second);
  ASSERT_NE(ri.Last_Bitmap(), nullptr);
  EXPECT_NE(ri.Last_Bitmap()->Handle(), second->Handle()) << "a copy, not the holder";
  EXPECT_EQ(ri.Last_Bitmap()->Width(), 6);
  EXPECT_EQ(ri.Last_Bitmap()->Pixel(1, 1), 0x00FF00u);
  second->Detach();
  EXPECT_EQ(ri.Last_Bitmap()->Width(), 6) << "the copy outlives the holder";

  // Key 8 lies beyond the limit of 7, so neither the bitmap object nor the raw handle added next
  // may replace the copy of width 6.
  ri.add_tag(Ttag{TAG_KEYS, 8, 0, 0});
  ri.Add_Bitmap(bitmap(9, 0xFF0000));
  const platform::ui::GdiHandle handle = platform::ui::create_bitmap(10, 3, 0);
  ri.Add_Bitmap_Handle(handle);
  EXPECT_EQ(ri.Last_Bitmap()->Width(), 6) << "bitmaps out of range leave the last one";
  EXPECT_TRUE(platform::ui::is_live_object(handle)) << "a handle stays the caller's";

  // Key 6 is in range again: the same handle that was just ignored is now copied, and width 10
  // replaces 6.
  ri.add_tag(Ttag{TAG_KEYS, 6, 0, 0});
  ri.Add_Bitmap_Handle(handle);
  EXPECT_EQ(ri.Last_Bitmap()->Width(), 10);
  EXPECT_TRUE(platform::ui::is_live_object(handle));
  // Handles given to Add_Bitmap_Handle are not taken over, whether in range or out of it, so the
  // test deletes this one itself.
  platform::ui::delete_object(handle);
}

TEST(BufferRenderInterface, AReplayedParagraphGivesOneLinePerRow) {
  display_test::App();
  foundation::TXFont* font = display_test::New_Font("DejaVu Sans Mono", 10);
  font->Attach();
  TObject_Manager m;
  const int32_t w = display_test::Width_Of(*font);
  // Twelve characters wide in a font of fixed pitch: "aaaa bbbb " takes 10 and "cccc" would reach
  // 14, so the text breaks there into two rows.
  TParagraph p(12 * w, &m);
  p.Add_Special_Object(OT_Font, TObject_Data(font), 0);
  display_test::Append(p, "aaaa bbbb cccc dddd");
  // The comparison below means something only if the paragraph really wrapped, so the test stops
  // here otherwise.
  ASSERT_EQ(p.Row_Count(), 2);
  for (const bool ignore : {false, true}) {
    TBuffer_Render_Interface ri;
    ri.Plain = true;
    ri.Ignore_Soft_EOL = ignore;
    // The break between rows arrives as a soft line end. It becomes CR LF after the blank that
    // closes the first row, or disappears when soft ends are ignored, which joins the rows into
    // the original text.
    p.Render_Range(ri, 0, TParagraph::END_OF_PARAGRAPH, false, true);
    EXPECT_EQ(ri.Get_Text(), ignore ? "aaaa bbbb cccc dddd" : "aaaa bbbb \r\ncccc dddd") << ignore;
  }
  // The paragraph was given the font as a special object, so it is emptied before the test lets go
  // of the font.
  p.Clear();
  font->Detach();
}
