#include "app_display/indexed_string_list.h"

#include <stdexcept>

namespace display {

void TIndexed_StringList::Set_Index(int32_t index) {
  if (index == index_ || index < -1 || index >= Count()) return;
  if (On_Index_Change) {
    bool allow = true;
    On_Index_Change(*this, index_, allow, index);
    if (!allow) return;
  }
  index_ = index;
}

void TIndexed_StringList::Set_Pending(int32_t index) {
  if (pending_) throw std::logic_error("Assertion failure in indexed_stringlists: an index is already pending");
  pending_index_ = index;
  pending_ = true;
}

void TIndexed_StringList::Delete(int32_t index) {
  if (index < index_) Set_Pending(index_ - 1);
  else if (index == index_ && index_ == Count() - 1) Set_Pending(index_ - 1);
  Tpending_scope scope{*this};
  TString_List::Delete(index);
}

void TIndexed_StringList::Clear() {
  Set_Pending(-1);
  Tpending_scope scope{*this};
  TString_List::Clear();
}

void TIndexed_StringList::InsertItem(int32_t index, std::string_view text, void* object) {
  if (index_ == -1 || index_ >= index) Set_Pending(index_ + 1);
  Tpending_scope scope{*this};
  TString_List::InsertItem(index, text, object);
}

void TIndexed_StringList::Changed() {
  if (pending_ && !Updating()) {
    pending_ = false;
    Set_Index(pending_index_);
  }
  TString_List::Changed();
}

}  // namespace display
