/*
 * Holds the one installed text renderer without owning it; asking for it while none is set throws,
 * as does the base class's Render_Section_Bitmap.
 */
#include "app_core/work_text_renderer.h"

namespace app_core {

namespace {

TWork_Text_Renderer* renderer_ = nullptr;

}  // namespace

QImage TWork_Text_Renderer::Render_Section_Bitmap(int32_t, uint8_t, uint32_t) { throw ENo_Key_Picture_Renderer(); }

void Set_Work_Text_Renderer(TWork_Text_Renderer* renderer) { renderer_ = renderer; }

TWork_Text_Renderer& Work_Text_Renderer() {
  if (!renderer_) throw ENo_Work_Text_Renderer();
  return *renderer_;
}

}  // namespace app_core
