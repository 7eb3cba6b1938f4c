#include "app_display/attachment_location.h"

#include <memory>

#include "app_core/engine_bridge.h"
#include "app_core/main_window.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/editor_interface.h"
#include "app_display/text_section_iterator.h"
#include "app_display/vldr_editor.h"
#include "app_display/vldr_render_interface.h"
#include "engine_api/creator.h"
#include "engine_api/tag.h"
#include "engine_navigate/attachment_manager.h"

namespace display {

namespace {

// The priority the hits' highlight is attached at.
constexpr uint32_t SEARCH_HIT_PRIORITY = 1;
// At most this many sections of the key are rendered (a damaged work cannot loop for ever).
constexpr int32_t MOST_KEY_SECTIONS = 1000000;

// The first search-item tag of the editor from its start; -1 when there is none.
int32_t First_Search_Item(TAbstract_Editor& editor) {
  int32_t position = 0;
  while (position >= 0) {
    TTag tag{};
    editor.Next_Tag(position, tag);
    if (tag.type == TAG_INVALID) return -1;
    if (tag.type == TAG_SEARCH_ITEM) return position;
    ++position;
  }
  return -1;
}

}  // namespace

int32_t Locate_Attachment_In_Key(int32_t work, uint8_t kind, uint32_t key, app_core::TSearch_Hit_List& hits) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count() || !hits.Hits()) return -1;
  // Declared before the iterator, so that the iterator has let go of the list when it is freed.
  const app_core::Tengine_owned<Tattachment_list_api> list(
      app_core::Get_Engine().search_attachment_list(SEARCH_HIT_PRIORITY, hits.Hits()));
  if (!list) return -1;
  auto editor = std::make_unique<TVLDR_Editor>(app_core::Main_Window());
  editor->Set_Editor_Visible(false);
  TText_Section_Iterator iterator(work, kind);
  iterator.Attach_List(list.get());
  iterator.Set_Key_Range(Tkey_range(key, key));
  iterator.Set_Key(key);
  TVLDR_Render_Interface& ri = editor->Editor_Render_Interface();
  for (int32_t section = 0; section < MOST_KEY_SECTIONS; ++section) {
    iterator.Render(&ri);
    if (!iterator.Move_To_Next()) break;
  }
  return editor->Editor() ? First_Search_Item(*editor->Editor()) : -1;
}

}  // namespace display
