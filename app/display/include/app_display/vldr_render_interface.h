#pragma once
// The program's render interface over an editor's face (TAbstract_Editor): every operation of
// the engine and of the program becomes the matching insertion at the editor's insertion point.
// What it adds on the way:
//   - a paragraph begins with the data source's position as its key pair (zero without a source)
//     and takes the text style of its paragraph type in the work being rendered;
//   - a style is skipped once when Skip_Next_Style is set; a character style asks for bold and
//     italic as 0 (off) or 100 (on) only: any other weight raises EVLDR_Render_Interface
//     ("TVLDR_Render_Interface.Set_Style(): Partial Bold (50) is not implemented"), with nothing
//     of the style passed on;
//   - blocks, false-visible marks and objects set the content-added mark;
//   - the holders made here for one call (brushes, bitmaps, fonts from handles) are attached for
//     the call and let go after it, so that the editor holds the only lasting reference;
//   - after its tag is passed on: a question-and-answer tag gets the work's picture "QA_BITMAP"
//     (the built-in "PENCIL" when the work has none) followed by the same tag again; a symbol tag
//     whose symbol text is "LESSON_DONE:" and a lesson name gets a lesson check box drawn as a
//     ballot box in the text, crossed when the work's symbol "LESSON_" + name holds exactly
//     "True" (bytes 0xFD and 0xA8 of the symbol font "WingDings"); a popup tag gets the popup
//     symbol (byte "3" of that font) and one blank. Each symbol is drawn through an installed
//     font that has its character, at the height of the font in force, which comes back after
//     it; without such a font a small box of lines is drawn instead, holding an "X" for a lesson
//     done. A click on a lesson box (Click_At: the place the point gives lies at most one
//     character after a lesson's symbol tag, on the box or at its right edge) is the box's click:
//     Lesson_Check_Box_Click with that tag, which the program editor's render interface carries
//     out as a double click on the tag.
// The program editor's render interface (vldr_ve_render_interface.h) builds on it.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app_display/render_interface.h"

class QObject;

namespace display {

class TAbstract_Editor;
class TGeneric_Iterator;

// Raised by begin_paragraph for a paragraph style without a name and by set_style for a partial
// bold or italic. A pane that renders outside data catches it and shows its text instead.
class EVLDR_Render_Interface : public ERender_Refused {
 public:
  using ERender_Refused::ERender_Refused;
};

// An object that carries a tag (a lesson check box): its tag's four values.
class TTag_Carrier {
 public:
  virtual ~TTag_Carrier() = default;
  virtual Ttag Carried_Tag() const = 0;
};

class TVLDR_Render_Interface : public TRender_Interface_Plus {
 public:
  // The editor stays the caller's; the data source may be nullptr.
  TVLDR_Render_Interface(TAbstract_Editor* editor, TGeneric_Iterator* source);

  TAbstract_Editor* Editor() const { return editor_; }
  TGeneric_Iterator* Source() const { return static_cast<TGeneric_Iterator*>(Data_Source); }
  void Set_Source(TGeneric_Iterator* source) { Data_Source = source; }
  int32_t Serial_Number() const { return serial_number_; }

  // The engine's operations.
  void add_alignment(Talignment alignment) override;
  // Picture n of the work with that id, attached for the call.
  void add_bitmap_index(int32_t index, uint32_t reference_work_id) override;
  void add_break() override;
  TUEC add_eol() override;
  void add_horizontal_line() override;
  void add_hyphen() override;
  TUEC add_tab() override;
  void add_tag(Ttag tag) override;
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api* style) override;
  void end_blink() override;
  void end_block(bool flag) override;
  void end_paragraph() override;
  void end_strikethrough(int32_t position) override;
  void set_alignment(Talignment alignment) override;
  void set_background_color(uint32_t colour) override;
  void set_center_tag(Ttag tag) override;
  void set_color(uint32_t colour) override;
  void set_direction(int32_t direction) override;
  void set_style(const Tcharacter_style_api* style) override;
  void start_blink() override;
  void start_block(const Tnested_block_style* style) override;
  void start_strikethrough(int32_t position) override;
  void add_embedding(Tembedding_id id, char* text) override;
  void add_page(int32_t page) override;

  // The program's operations.
  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  void Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) override;
  void Add_Control(QWidget* control) override;
  void Add_False_Visible() override;
  void Add_Indent(int32_t value, int32_t type) override;
  void Add_Object(TDisplay_Object* object) override;
  void Begin_Line() override;
  void End_Decoration(int32_t decoration) override;
  void Set_Background(foundation::TXBrush* brush) override;
  void Set_Background_Handle(platform::ui::GdiHandle brush) override;
  void Set_Bitmap_Fixed() override;
  void Set_Bitmap_Font() override;
  void Set_Bitmap_Stretch() override;
  void Set_Bitmap_Variable() override;
  void Set_Font(foundation::TXFont* font) override;
  void Set_Font_Handle(platform::ui::GdiHandle font) override;
  // 0 normal, 1 subscript, 2 superscript; any other value does nothing.
  void Set_Script(int32_t script) override;
  void Start_Decoration(int32_t decoration) override;
  // Writes the text to the message log (category Render).
  virtual void Log_Render_Text(const char* text);
  // The click of an object that carries a tag (a lesson check box); nothing here.
  virtual void Lesson_Check_Box_Click(QObject* sender);
  // A click at the point of the editor's view: on a lesson box the box's click runs with its tag
  // (above) and the answer is true; elsewhere false, with nothing done.
  bool Click_At(int32_t x, int32_t y);

  // When set, the next set_style is ignored and the flag cleared.
  bool Skip_Next_Style = false;

 protected:
  // What the tag rules read from the work being rendered (Reference_Work): the text of symbol
  // number `value`, the text of the symbol of that name ("" when missing), the work's picture of
  // that name (nullptr when none). Tests give their own.
  virtual std::string Work_Symbol_Text(uint32_t value);
  virtual std::string Work_Named_Symbol(const std::string& name);
  virtual platform::ui::GdiHandle Work_Named_Bitmap(const std::string& name);
  // Whether the font draws that byte of the symbol font (an installed font has its glyph).
  virtual bool Draws_Symbol(foundation::TXFont& font, char symbol);

  // The paragraph's key pair: the source's position (index, key), zero without a source.
  void Source_Key_Pair(int32_t pair[2]) const;
  // The text style of the paragraph type of that name in the work being rendered (the default
  // work when there is none), applied with its "Normal" merged in.
  void Apply_Paragraph_Type_Style(const char* paragraph_type);

 private:
  void add_question_picture(const Ttag& tag);
  void add_lesson_check_box(const Ttag& tag);
  void add_popup_symbol();
  // The byte in the symbol font at the height of the font in force, which is set again after it;
  // false, with nothing added, when no installed font draws it.
  bool add_symbol(char byte);
  // A small box of lines around the text.
  void add_drawn_box(const char* inside);
  int32_t serial_number_;
  TAbstract_Editor* editor_;
};

}  // namespace display
