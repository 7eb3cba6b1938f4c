/*
 * Wraps an engine list of Bible references, reading entries as verse keys and growing the list
 * from reference text. The wrapped pointer may be null: the list then counts as empty until Add
 * creates one, and the destructor frees whichever list is held.
 */
#include "app_display/bible_reference_list.h"

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"

namespace display {

TBible_Reference_List::TBible_Reference_List(Tbible_reference_list_api* list) : list_(list) {}

TBible_Reference_List::~TBible_Reference_List() { app_core::Destroy_Engine_Object(list_); }

int32_t TBible_Reference_List::Count() { return list_ ? int32_t(list_->count()) : 0; }

int32_t TBible_Reference_List::Get_Item(int32_t index) {
  if (!list_ || index < 0) return -1;
  const uint32_t key = list_->get_first_key(uint32_t(index));
  return key == Tbible_reference_list_api::NO_VERSE ? -1 : int32_t(key);
}

bool TBible_Reference_List::Add(const std::string& text) {
  Tcreator& engine = app_core::Get_Engine();
  if (!list_) list_ = engine.bible_reference_list();
  // The text is parsed into a scratch list first, so that list_ gains ranges only once the whole
  // text has proved valid.
  Tbible_reference_list_api* read = engine.bible_reference_list();
  if (!list_ || !read) {
    app_core::Destroy_Engine_Object(read);
    return false;
  }
  bool added = false;
  try {
    // The engine's lists are reached through their abstract faces: their code is the engine's.
    Tbible_reference_list_base* ranges = read->list();
    Tbible_reference_list_base* target = list_->list();
    ranges->set(text.c_str());
    if (ranges->is_valid()) {
      const int count = ranges->count();
      for (int i = 0; i < count; ++i) target->append((*ranges)[i]);
      added = count > 0;
    }
  } catch (...) {
    // A text the engine's reader refuses adds nothing.
    added = false;
  }
  // Reached after a throw too, since the catch swallows it, so the scratch list is freed either
  // way.
  app_core::Destroy_Engine_Object(read);
  return added;
}

}  // namespace display
