#include "app_display/work_text_rendering.h"

#include <memory>

#include "app_core/engine_bridge.h"
#include "app_display/bitmap_render_interface.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/control_routines.h"
#include "engine_api/creator.h"
#include "engine_navigate/section_iterator_api.h"
#include "section_ids/section_ids.h"

namespace display {

std::string TBuffer_Work_Text_Renderer::Render_Text(int32_t engine_index, uint32_t section, uint32_t key) {
  if (engine_index < 0) return std::string();
  app_core::Tengine_owned<Tsection_iterator_api> iterator(
      app_core::Get_Engine().section_iterator(uint32_t(engine_index), section));
  if (!iterator) return std::string();
  // Language tags as the preference "Include Language Tags" says.
  TBuffer_Render_Interface text;
  // Every key is one paragraph: a paragraph that an earlier key begins would otherwise bring
  // that key's text along (or give it in place of the key's own, when the key begins none).
  iterator->api_set_paragraph_key_synch(true);
  iterator->api_set_key_range(Tkey_range(key, key));
  iterator->api_set_key(key);
  for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next())
    iterator->api_render(&text, false);
  text.render_complete();
  return text.Get_Text();
}

QImage TBuffer_Work_Text_Renderer::Render_Section_Bitmap(int32_t work, uint8_t kind, uint32_t key) {
  platform::ui::GdiHandle picture = Key_Picture(work, kind, key);
  if (!picture) return QImage();
  QImage image = Bitmap_Image(picture);
  platform::ui::delete_object(picture);
  return image;
}

void Register_Work_Text_Renderer() {
  static TBuffer_Work_Text_Renderer renderer;
  app_core::Set_Work_Text_Renderer(&renderer);
}

}  // namespace display
