#pragma once
// A render interface that passes every operation to another one unchanged, results included, and
// answers get_version itself (2). Filters that change a few operations (topic links pointed into
// another work, labels put before a footnote) derive from it and override only those.
#include "app_display/render_interface.h"

namespace display {

class TForwarding_Render_Interface : public TRender_Interface {
 public:
  // The target is not owned; it must be set before the first operation.
  explicit TForwarding_Render_Interface(TRender_Interface* target = nullptr) : target_(target) {}
  void Set_Target(TRender_Interface* target) { target_ = target; }

  void add_alignment(Talignment alignment) override { target_->add_alignment(alignment); }
  void add_bitmap_index(int32_t index, uint32_t work) override { target_->add_bitmap_index(index, work); }
  void add_break() override { target_->add_break(); }
  TUEC add_eol() override { return target_->add_eol(); }
  void add_horizontal_line() override { target_->add_horizontal_line(); }
  void add_hot_spot(const tagRECT* rectangle, const Tuint_array_api_base* values) override {
    target_->add_hot_spot(rectangle, values);
  }
  void add_hyphen() override { target_->add_hyphen(); }
  TUEC add_tab() override { return target_->add_tab(); }
  void add_tag(Ttag tag) override { target_->add_tag(tag); }
  TUEC add_text(char* text, uint32_t length) override { return target_->add_text(text, length); }
  void begin_paragraph(const Tparagraph_style_api* style) override { target_->begin_paragraph(style); }
  void end_blink() override { target_->end_blink(); }
  void end_block(bool flag) override { target_->end_block(flag); }
  void end_paragraph() override { target_->end_paragraph(); }
  void end_strikethrough(int32_t value) override { target_->end_strikethrough(value); }
  int32_t get_version() override { return 2; }
  void render_complete() override { target_->render_complete(); }
  void set_alignment(Talignment alignment) override { target_->set_alignment(alignment); }
  void set_background_color(uint32_t colour) override { target_->set_background_color(colour); }
  void set_center_tag(Ttag tag) override { target_->set_center_tag(tag); }
  void set_color(uint32_t colour) override { target_->set_color(colour); }
  void set_direction(int32_t direction) override { target_->set_direction(direction); }
  void set_scale(int32_t x, int32_t y) override { target_->set_scale(x, y); }
  void set_style(const Tcharacter_style_api* style) override { target_->set_style(style); }
  void start_blink() override { target_->start_blink(); }
  void start_block(const Tnested_block_style* style) override { target_->start_block(style); }
  void start_strikethrough(int32_t value) override { target_->start_strikethrough(value); }
  void add_embedding(Tembedding_id id, char* text) override { target_->add_embedding(id, text); }
  void add_page(int32_t page) override { target_->add_page(page); }
  void add_chapter_heading(char* text) override { target_->add_chapter_heading(text); }

  void Add_Bitmap(foundation::TXBitmap* bitmap) override { target_->Add_Bitmap(bitmap); }
  void Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) override { target_->Add_Bitmap_Handle(bitmap); }
  void Add_Control(QWidget* control) override { target_->Add_Control(control); }
  void Add_False_Visible() override { target_->Add_False_Visible(); }
  void Add_Indent(int32_t value, int32_t type) override { target_->Add_Indent(value, type); }
  void Add_Object(TDisplay_Object* object) override { target_->Add_Object(object); }
  void Begin_Line() override { target_->Begin_Line(); }
  void End_Decoration(int32_t decoration) override { target_->End_Decoration(decoration); }
  void Set_Background(foundation::TXBrush* brush) override { target_->Set_Background(brush); }
  void Reserved_Operation(int32_t value) override { target_->Reserved_Operation(value); }
  void Set_Background_Handle(platform::ui::GdiHandle brush) override { target_->Set_Background_Handle(brush); }
  void Set_Bitmap_Fixed() override { target_->Set_Bitmap_Fixed(); }
  void Set_Bitmap_Font() override { target_->Set_Bitmap_Font(); }
  void Set_Bitmap_Stretch() override { target_->Set_Bitmap_Stretch(); }
  void Set_Bitmap_Variable() override { target_->Set_Bitmap_Variable(); }
  void Set_Font(foundation::TXFont* font) override { target_->Set_Font(font); }
  void Set_Font_Handle(platform::ui::GdiHandle font) override { target_->Set_Font_Handle(font); }
  void Set_Script(int32_t script) override { target_->Set_Script(script); }
  void Soft_EOL() override { target_->Soft_EOL(); }
  void Start_Decoration(int32_t decoration) override { target_->Start_Decoration(decoration); }

 protected:
  TRender_Interface* target_;
};

}  // namespace display
