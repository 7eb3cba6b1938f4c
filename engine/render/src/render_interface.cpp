// The engine's plain-text interface.
#include "engine_render/render_interface.h"

#include <cstring>

// Both calls append to the blob and hand back its result unchanged.
TUEC Ttext_render_interface::add_text(char* text, uint32_t length) {
  return blob->append(text, length);
}

TUEC Ttext_render_interface::add_char(char c) { return blob->append(&c, 1); }
