#include "probe_render_interface.h"

#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"

TUEC Tprobe_render_interface::add_eol() {
  display_.Add_EOL();
  return {0, 0};
}

TUEC Tprobe_render_interface::add_tab() {
  display_.Add_Tab();
  return {0, 0};
}

TUEC Tprobe_render_interface::add_text(char* text, uint32_t length) {
  display_.Add_Text(text, int32_t(length));
  Content_Added = true;
  return {0, 0};
}

void Tprobe_render_interface::set_background_color(uint32_t colour) {
  // Only a change of colour becomes a background object.
  if (colour == background_) return;
  background_ = colour;
  display_.Add_Background(new foundation::TXBrush(platform::ui::create_solid_brush(colour)));
}

void Tprobe_render_interface::start_block(const Tnested_block_style* style) {
  if (!style) {
    display_.Start_Block(DISPLAY_Default, 0, DISPLAY_Default, 0);
    return;
  }
  display_.Start_Block(style->width.mode, style->width.value, style->height.mode, style->height.value);
}

void Tprobe_render_interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  if (!bitmap) return;
  display_.Add_Bitmap(bitmap);
  Content_Added = true;
}

void Tprobe_render_interface::Set_Background(foundation::TXBrush* brush) {
  if (brush) display_.Add_Background(brush);
}

void Tprobe_render_interface::Set_Font(foundation::TXFont* font) {
  if (font) display_.Add_Font(font);
}

void Tprobe_render_interface::Set_Script(int32_t script) {
  switch (script) {
    case 1: display_.Add_SubScript(); break;
    case 2: display_.Add_SuperScript(); break;
    default: display_.Add_Normal_Text(); break;
  }
}
