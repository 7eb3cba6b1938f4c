#include "app_core/reference_work_list.h"

#include <string>

#include "foundation/lists.h"

namespace app_core {

TReference_Work_List::~TReference_Work_List() { Clear(); }

TReference_Work_Info* TReference_Work_List::Get_Item(int32_t index) const {
  if (index < 0 || index >= Count())
    throw foundation::EList_Error("List index out of bounds (" + std::to_string(index) + ")");
  return entries_[size_t(index)];
}

int32_t TReference_Work_List::Add(TReference_Work_Info* entry) {
  entries_.push_back(entry);
  return Count() - 1;
}

void TReference_Work_List::Clear() {
  for (TReference_Work_Info* entry : entries_) delete entry;
  entries_.clear();
}

void TReference_Work_List::Forget() {
  forgotten_.insert(forgotten_.end(), entries_.begin(), entries_.end());
  entries_.clear();
}

TReference_Work_List& Reference_Work_List() {
  // Never destroyed: entries forgotten at the engine's unload stay allocated to the end.
  static TReference_Work_List* list = new TReference_Work_List;
  return *list;
}

}  // namespace app_core
