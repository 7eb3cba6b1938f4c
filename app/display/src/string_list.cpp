/*
 * Keeps an ordered list of strings, each with an object pointer, and reports changes through
 * On_Changing before and On_Change after. Begin_Update and End_Update nest, and reduce a batch of
 * changes to one such pair.
 */
#include "app_display/string_list.h"

#include "platform/paths.h"

namespace display {

void TString_List::Check(int32_t index) const {
  if (index < 0 || index >= Count()) throw EString_List_Error("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TString_List::Strings(int32_t index) const {
  Check(index);
  return items_[size_t(index)].text;
}

void* TString_List::Objects(int32_t index) const {
  Check(index);
  return items_[size_t(index)].object;
}

// Ignores ASCII case and returns the first match, or -1.
int32_t TString_List::IndexOf(std::string_view text) const {
  const std::string upper = platform::ascii_upper(text);
  for (size_t i = 0; i < items_.size(); ++i)
    if (platform::ascii_upper(items_[i].text) == upper) return int32_t(i);
  return -1;
}

int32_t TString_List::Add(std::string_view text, void* object) {
  const int32_t index = Count();
  InsertItem(index, text, object);
  return index;
}

void TString_List::Insert(int32_t index, std::string_view text, void* object) {
  // Unlike Check, this accepts an index equal to Count(), which appends.
  if (index < 0 || index > Count()) throw EString_List_Error("List index out of bounds (" + std::to_string(index) + ")");
  InsertItem(index, text, object);
}

void TString_List::InsertItem(int32_t index, std::string_view text, void* object) {
  Changing();
  items_.insert(items_.begin() + index, Titem{std::string(text), object});
  Changed();
}

void TString_List::Delete(int32_t index) {
  Check(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TString_List::Clear() {
  // Clearing an empty list raises no notification.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TString_List::Begin_Update() {
  // Changing stays silent once the count is above 0, so it must run before the increment;
  // End_Update likewise decrements before calling Changed.
  if (update_count_ == 0) Changing();
  ++update_count_;
}

void TString_List::End_Update() {
  // An unmatched call is ignored, so the count cannot go negative.
  if (update_count_ == 0) return;
  if (--update_count_ == 0) Changed();
}

void TString_List::Changing() {
  if (update_count_ == 0 && On_Changing) On_Changing(*this);
}

void TString_List::Changed() {
  if (update_count_ == 0 && On_Change) On_Change(*this);
}

}  // namespace display
