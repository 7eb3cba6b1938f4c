#pragma once
// The base of every object that receives rendered text in the program. The engine's renderer
// walks stored text and calls a render interface once for each paragraph, style change, piece of
// text, tab, tag, embedding and page: the thirty operations of the engine's own declaration, in
// its slot order. The program adds twenty operations of its own behind them. Each operation has a
// default here, so that a descendant overrides only what it needs.
//
// The holders handed to the program operations (bitmaps, brushes, fonts, display objects) are
// shared: an operation takes over what it receives, keeping it with Attach or freeing one that
// nobody holds by Attach and Detach. An operation that receives a bare handle owns it.
//
// The three program operations that the application core's named styles call (Set_Background,
// Set_Font, Set_Script) are declared in the core and so come first in the table of program
// operations; the declarations below keep the order of all twenty.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app_core/render_styles.h"
#include "engine_api/style_api.h"
#include "platform/ui/drawing.h"

class QWidget;
class Tcharacter_style_api;

namespace foundation {
class TXBitmap;
class TXBrush;
class TXFont;
}  // namespace foundation

namespace display {

class TDisplay_Object;

// What a render interface raises when the text it is given asks for something it refuses (a
// partial bold weight): the render stops, and the pane that rendered shows the text instead.
class ERender_Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRender_Interface : public app_core::TStyle_Render_Interface {
 public:
  TRender_Interface() = default;
  virtual ~TRender_Interface() = default;

  // The engine's thirty operations.
  void add_alignment(Talignment) override {}
  // Bitmap number n of the work (a catalogue index): attached, handed to Add_Bitmap, detached.
  void add_bitmap_index(int32_t index, uint32_t reference_work_id) override;
  void add_break() override {}
  TUEC add_eol() override { return {0, 0}; }
  void add_horizontal_line() override {}
  void add_hot_spot(const tagRECT*, const Tuint_array_api_base*) override {}
  void add_hyphen() override {}
  TUEC add_tab() override { return {0, 0}; }
  void add_tag(Ttag) override {}
  TUEC add_text(char*, uint32_t) override { return {0, 0}; }
  void begin_paragraph(const Tparagraph_style_api*) override {}
  void end_blink() override {}
  void end_block(bool) override {}
  void end_paragraph() override {}
  void end_strikethrough(int32_t) override {}
  // 2: the engine sends embeddings (above 0) and pages (2 and more).
  int32_t get_version() override { return 2; }
  void render_complete() override {}
  void set_alignment(Talignment) override {}
  void set_background_color(uint32_t) override {}
  void set_center_tag(Ttag) override {}
  void set_color(uint32_t) override {}
  void set_direction(int32_t) override {}
  void set_scale(int32_t, int32_t) override {}
  void set_style(const Tcharacter_style_api*) override {}
  void start_blink() override {}
  void start_block(const Tnested_block_style*) override {}
  void start_strikethrough(int32_t) override {}
  void add_embedding(Tembedding_id, char*) override {}
  void add_page(int32_t) override {}
  // The style "BIBLE CHAPTER NUMBER" applied, then the chapter text as text.
  void add_chapter_heading(char* text) override;

  // The program's twenty operations.
  virtual void Add_Bitmap(foundation::TXBitmap* bitmap);
  virtual void Add_Bitmap_Handle(platform::ui::GdiHandle bitmap);
  virtual void Add_Control(QWidget*) {}
  virtual void Add_False_Visible() {}
  // The indent value and its kind (TIndent_Type).
  virtual void Add_Indent(int32_t, int32_t) {}
  virtual void Add_Object(TDisplay_Object* object);
  virtual void Begin_Line() {}
  virtual void End_Decoration(int32_t) {}
  void Set_Background(foundation::TXBrush* brush) override;
  virtual void Reserved_Operation(int32_t) {}
  virtual void Set_Background_Handle(platform::ui::GdiHandle brush);
  virtual void Set_Bitmap_Fixed() {}
  virtual void Set_Bitmap_Font() {}
  virtual void Set_Bitmap_Stretch() {}
  virtual void Set_Bitmap_Variable() {}
  void Set_Font(foundation::TXFont* font) override;
  virtual void Set_Font_Handle(platform::ui::GdiHandle font);
  void Set_Script(int32_t) override {}
  virtual void Soft_EOL() {}
  virtual void Start_Decoration(int32_t) {}

  // Set by a descendant when it added visible content.
  bool Content_Added = false;
  // The iterator whose position is being rendered (not owned); nullptr when none.
  void* Data_Source = nullptr;
  // Set to 1 around a parsing line of the interlinear iterator.
  uint8_t Second_Mark = 0;
  // The work being rendered, as a catalogue index; negative when none.
  int32_t Reference_Work = -1;
  // A tag type set for the time of one rendering (0 for none).
  int32_t Space_Tag_Type = 0;

 protected:
  // What a character style sets beside its font: blinking, single or double underline (the
  // strike-through lines at 0 and -99), the text and the background colour.
  void Apply_Style_Decorations(const Tcharacter_style_api_base& style);
};

// A render interface that turns the engine's character styles into fonts, scripts, decorations
// and colours, and its bitmap numbers into pictures; text is dropped here (descendants that want
// it override add_text).
class TRender_Interface_Plus : public TRender_Interface {
 public:
  void add_bitmap_index(int32_t index, uint32_t reference_work_id) override;
  TUEC add_text(char*, uint32_t) override { return {0, 0}; }
  void set_style(const Tcharacter_style_api* style) override;
};

// A new bitmap holder of a work's image (a placeholder when the image cannot be read).
foundation::TXBitmap* Work_Bitmap(int32_t work, int32_t image);

// A chapter's heading text in the language of the work (a catalogue index): for a work whose
// language is not "ENGLISH" but one of the book-name languages, the chapter's first verse printed
// with that language's book names, less its ":1"; otherwise the text as it came.
std::string Chapter_Heading_In_Language(int32_t work, const std::string& text);

}  // namespace display
