/*
 * Lets a string list be walked, read and rendered like a reference work, with each string's index
 * as its key. Moves stay within a range that is either set explicitly or taken from the whole
 * list. Reading, rendering and deleting act on the string at the current key.
 */
#include "app_display/string_list_iterator.h"

#include <algorithm>
#include <cstring>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_display/render_interface.h"
#include "app_display/string_list.h"
#include "engine_api/style_api.h"
#include "foundation_ui/shared_handles.h"

namespace display {

// The system colour of window text (index 8 with the high bit).
constexpr uint32_t WINDOW_TEXT_COLOUR = 0x80000008u;

TString_List_Iterator::TString_List_Iterator(TString_List* strings) : TReference_Work_Iterator(-1), strings_(strings) {}

bool TString_List_Iterator::empty() const { return !strings_ || strings_->Count() == 0; }

Titerator_range TString_List_Iterator::Get_Range() {
  // An explicit range stays fixed when the list changes; otherwise the range is worked out on each
  // call and follows the list.
  if (range_set_) return range_;
  const uint32_t count = strings_ ? uint32_t(strings_->Count()) : 0;
  // For an empty list, count - 1 wraps to 4294967295. Key_Count still gives 0, since adding 1
  // wraps back, but the moves need their empty() test.
  return Titerator_range(Make_Position(0, 0), Make_Position(0, count - 1));
}

void TString_List_Iterator::_Set_Key_Range(Tkey_range range) {
  range_set_ = true;
  range_ = Titerator_range(Make_Position(0, range.first), Make_Position(0, range.last));
}

void TString_List_Iterator::_Set_Range(Titerator_range range) {
  range_set_ = true;
  range_ = range;
}

bool TString_List_Iterator::_Move_To_First() {
  current_ = Get_Range().first.key;
  return true;
}

bool TString_List_Iterator::_Move_To_Last() {
  current_ = Get_Range().last.key;
  return true;
}

bool TString_List_Iterator::_Move_To_Next() {
  // At the last key the position stays put and the caller gets false.
  if (empty() || current_ == Get_Range().last.key) return false;
  ++current_;
  return true;
}

bool TString_List_Iterator::_Move_To_Prior() {
  if (empty() || current_ == Get_Range().first.key) return false;
  --current_;
  return true;
}

// Compared, not subtracted, because an unsigned difference could turn into the wrong sign.
int32_t TString_List_Iterator::Compare_Keys(uint32_t a, uint32_t b) { return a == b ? 0 : a < b ? -1 : 1; }

Titerator_position TString_List_Iterator::Index_To_Position(int32_t index) {
  // Indexes count from the start of the range: with keys 5 to 9, index 2 is key 7, and
  // Position_To_Index turns 7 back into 2.
  return Make_Position(0, Get_Range().first.key + uint32_t(index));
}

int32_t TString_List_Iterator::Position_To_Index(Titerator_position position) {
  return int32_t(position.key - Get_Range().first.key);
}

int32_t TString_List_Iterator::Key_Count() {
  const Titerator_range range = Get_Range();
  return int32_t(range.last.key - range.first.key + 1);
}

// Copies at most size bytes, cutting a longer line, and adds no terminating zero; the caller must
// use the returned count.
int32_t TString_List_Iterator::Read(char* buffer, int32_t size) {
  if (!strings_ || size <= 0) return 0;
  const std::string& line = strings_->Strings(int32_t(current_));
  const size_t count = std::min(size_t(size), line.size());
  std::memcpy(buffer, line.data(), count);
  return int32_t(count);
}

bool TString_List_Iterator::Render(TRender_Interface* ri) {
  if (empty()) return false;
  std::string line = strings_->Strings(int32_t(current_));
  if (Tparagraph_style_api* style = app_core::Get_Kavrel_Interface().New_Paragraph_Style()) {
    ri->begin_paragraph(style);
    // The style is needed only for begin_paragraph. If none could be made, the text is still
    // added, without a new paragraph.
    app_core::Destroy_Engine_Object(style);
  }
  ri->Set_Font(new foundation::TXFont);
  ri->set_color(WINDOW_TEXT_COLOUR);
  ri->add_text(line.data(), uint32_t(line.size()));
  return true;
}

bool TString_List_Iterator::Attach_List(Tattachment_list_api*) { return false; }
bool TString_List_Iterator::Detach_By_Priority(uint32_t) { return false; }
bool TString_List_Iterator::Detach_List(Tattachment_list_api*) { return false; }

void TString_List_Iterator::Delete_Key() {
  if (read_only_) throw EIterator("Attempt to delete from read-only string list");
  // current_ is not changed, so afterwards it names the string that followed the deleted one.
  if (strings_) strings_->Delete(int32_t(current_));
}

}  // namespace display
