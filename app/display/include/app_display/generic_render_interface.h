#pragma once
// The render interface that writes straight into an editor: every operation becomes the editor's
// add operation at its insertion point. Each editor owns one; the editor's customizer renders the
// start of new paragraphs through it, and the engine's renderer can render keys into an editor
// with it. Holders made here from bare handles are released after the call, so that the display's
// reference is the last one.
#include <cstdint>

#include "app_display/render_interface.h"

namespace display {

class TEditor;

class TGeneric_Render_Interface : public TRender_Interface {
 public:
  explicit TGeneric_Render_Interface(TEditor* editor) : editor_(editor) {}

  // The key given to every paragraph this interface begins.
  void Set_Paragraph_Key(const int32_t key[2]) {
    paragraph_key_[0] = key[0];
    paragraph_key_[1] = key[1];
  }
  const int32_t* Paragraph_Key() const { return paragraph_key_; }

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
  void end_paragraph() override {}
  void end_strikethrough(int32_t value) override;
  void render_complete() override {}
  void set_color(uint32_t colour) override;
  void set_direction(int32_t direction) override;
  void start_blink() override;
  void start_block(const Tnested_block_style* style) override;
  void start_strikethrough(int32_t value) override;
  void add_page(int32_t page) override;

  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  void Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) override;
  void Add_Control(QWidget*) override {}
  void Add_Indent(int32_t value, int32_t type) override;
  void Add_Object(TDisplay_Object* object) override;
  void End_Decoration(int32_t decoration) override;
  void Set_Background(foundation::TXBrush* brush) override;
  void Set_Background_Handle(platform::ui::GdiHandle brush) override;
  void Set_Bitmap_Fixed() override;
  void Set_Bitmap_Font() override;
  void Set_Bitmap_Stretch() override;
  void Set_Bitmap_Variable() override;
  void Set_Font(foundation::TXFont* font) override;
  void Set_Font_Handle(platform::ui::GdiHandle font) override;
  // 0 normal, 1 subscript, 2 superscript; anything else raises EEditor.
  void Set_Script(int32_t script) override;
  void Soft_EOL() override {}
  void Start_Decoration(int32_t decoration) override;

 private:
  int32_t paragraph_key_[2] = {0, 0};
  TEditor* editor_;
};

}  // namespace display
