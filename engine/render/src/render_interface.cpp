// The default body of the render interface and the engine's plain-text interface.
#include "engine_render/render_interface.h"

#include <cstring>

void Trender_interface_api::add_chapter_heading(char* text) {
  add_text(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

TUEC Ttext_render_interface::add_text(char* text, uint32_t length) {
  return blob->append(text, length);
}

TUEC Ttext_render_interface::add_char(char c) { return blob->append(&c, 1); }
