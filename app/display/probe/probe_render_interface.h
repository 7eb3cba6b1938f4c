#pragma once
// The render interface through which display_probe fills a display: the engine's operations and
// the program's become the display's add operations at its insertion point, each paragraph the
// engine begins a paragraph of the display keyed by the key being rendered.
#include <cstdint>

#include "app_display/display.h"
#include "app_display/render_interface.h"

class Tprobe_render_interface : public display::TRender_Interface_Plus {
 public:
  explicit Tprobe_render_interface(display::TDisplay& display) : display_(display) {}
  // The key pair given with every paragraph begun from now on.
  void Set_Key(int32_t key) { key_[0] = key; }

  void add_alignment(Talignment alignment) override { display_.Add_Alignment(alignment); }
  void add_break() override { display_.Add_Break(); }
  TUEC add_eol() override;
  void add_horizontal_line() override { display_.Add_Horizontal_Line(); }
  void add_hyphen() override { display_.Add_Hyphen(); }
  TUEC add_tab() override;
  void add_tag(Ttag tag) override { display_.Add_Tag(tag); }
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api* style) override {
    display_.Add_Paragraph(style, key_);
    background_ = 0xFFFFFFFFu;
  }
  void end_blink() override { display_.Add_Blink_End(); }
  void end_block(bool flag) override { display_.End_Block(flag); }
  void end_strikethrough(int32_t value) override { display_.Add_Strikethrough_End(value); }
  void set_alignment(Talignment alignment) override { display_.Add_New_Alignment(alignment); }
  void set_background_color(uint32_t colour) override;
  void set_color(uint32_t colour) override { display_.Add_Foreground(colour); }
  void set_direction(int32_t direction) override { display_.Add_Direction(direction ? 1 : 0); }
  void start_blink() override { display_.Add_Blink_Begin(); }
  void start_block(const Tnested_block_style* style) override;
  void start_strikethrough(int32_t value) override { display_.Add_Strikethrough_Begin(value); }
  void add_embedding(Tembedding_id id, char* value) override { display_.Add_Embedding(id, value ? value : ""); }
  void add_page(int32_t page) override { display_.Add_Page(page); }

  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  void Set_Background(foundation::TXBrush* brush) override;
  void Set_Font(foundation::TXFont* font) override;
  void Set_Script(int32_t script) override;

 private:
  display::TDisplay& display_;
  int32_t key_[2] = {0, 0};
  uint32_t background_ = 0xFFFFFFFFu;
};
