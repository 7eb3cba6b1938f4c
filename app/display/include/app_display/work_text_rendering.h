#pragma once
// The core's renderer of work texts (app_core/work_text_renderer.h) over the buffer render
// interface: the plain text of one key of a reference work, with language and direction tags as
// the preference "Include Language Tags" says; and the key's picture over the bitmap render
// interface. The program registers it at start.
#include <cstdint>
#include <string>

#include "app_core/work_text_renderer.h"

namespace display {

class TBuffer_Work_Text_Renderer final : public app_core::TWork_Text_Renderer {
 public:
  std::string Render_Text(int32_t engine_index, uint32_t section, uint32_t key) override;
  // The key's first picture through the bitmap render interface (Key_Picture).
  QImage Render_Section_Bitmap(int32_t work, uint8_t kind, uint32_t key) override;
};

// Registers one renderer for the program's life (again is harmless).
void Register_Work_Text_Renderer();

}  // namespace display
