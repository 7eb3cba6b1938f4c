/*
 * Keeps a copy of the first picture rendered into it and ignores later ones. Key_Picture uses it
 * as the target while it walks the sections of one key, then takes the copy out. The copy belongs
 * to the interface until Take_Bitmap, after which the caller must delete it.
 */
#include "app_display/bitmap_render_interface.h"

#include "app_core/engine_bridge.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_navigate/section_iterator_api.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"

namespace display {

TBitmap_Render_Interface::~TBitmap_Render_Interface() {
  if (bitmap_) platform::ui::delete_object(bitmap_);
}

void TBitmap_Render_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  if (!bitmap) return;
  // The reference is held while the handle is copied. For a holder made in Add_Bitmap_Handle, the
  // Detach below is the only release.
  bitmap->Attach();
  if (!bitmap_ && bitmap->Handle()) {
    // A copy of its own: the picture outlives the holder that brought it.
    const platform::ui::Size size = platform::ui::bitmap_size(bitmap->Handle());
    if (size.cx > 0 && size.cy > 0) bitmap_ = platform::ui::copy_bitmap(bitmap->Handle(), {0, 0, size.cx, size.cy});
  }
  bitmap->Detach();
}

void TBitmap_Render_Interface::Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) {
  if (bitmap) Add_Bitmap(new foundation::TXBitmap(bitmap));
}

platform::ui::GdiHandle TBitmap_Render_Interface::Take_Bitmap() {
  platform::ui::GdiHandle taken = bitmap_;
  bitmap_ = nullptr;
  return taken;
}

// Gives null for an unknown work, a key without data or a key that renders no picture.
platform::ui::GdiHandle Key_Picture(int32_t work, uint8_t kind, uint32_t key) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (work < 0 || work >= list.Count()) return nullptr;
  app_core::TReference_Work_Info* info = list.Get_Item(work);
  if (!info || info->Read_Key_Data(kind, key).empty()) return nullptr;
  app_core::Tengine_owned<Tsection_iterator_api> iterator(info->Section_Iterator(kind));
  if (!iterator) return nullptr;
  TBitmap_Render_Interface ri;
  ri.Reference_Work = work;
  iterator->api_set_paragraph_key_synch(true);
  iterator->api_set_key_range(Tkey_range(key, key));
  iterator->api_set_key(key);
  for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next())
    iterator->api_render(&ri, false);
  // Taking the bitmap clears the member, so the destructor of ri does not delete what is returned.
  return ri.Take_Bitmap();
}

}  // namespace display
