// Pointer lists, list holders and the integer list.
#include "foundation/lists.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace foundation {
namespace {

// The integer itself is kept in the pointer, widened with its sign, so nothing is allocated and
// the pointer must not be dereferenced. Equal integers give equal pointers, which is what lets
// Index_Of and Remove use the pointer search. The value 0 becomes the null pointer.
void* to_item(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
// Narrowing undoes the widening in to_item: -1 is stored with all bits set and comes back as -1. A
// null item reads as 0.
int32_t from_item(void* item) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(item));
}

}  // namespace

// Only the array of pointers goes away. The objects they point to are not deleted, here or in any
// removal below, so they remain the caller's to free.
TList::~TList() = default;

void TList::Check(int32_t index) const {
  if (index < 0 || index >= Count())
    throw EList_Error("List index out of bounds (" + std::to_string(index) + ")");
}

// Growing fills the new places with null, which a TInteger_List reads as 0. Shrinking drops the
// items at the end.
void TList::Set_Count(int32_t count) {
  if (count < 0) throw EList_Error("List count out of bounds (" + std::to_string(count) + ")");
  items_.resize(static_cast<size_t>(count), nullptr);
}

void TList::Set_Capacity(int32_t capacity) {
  // A capacity below the count is refused instead of cutting items off: with 3 items, 2 throws and
  // 3 is accepted. A capacity that is accepted never changes the count.
  if (capacity < Count())
    throw EList_Error("List capacity out of bounds (" + std::to_string(capacity) + ")");
  items_.reserve(static_cast<size_t>(capacity));
}

void* TList::Get_Item(int32_t index) const {
  Check(index);
  return items_[static_cast<size_t>(index)];
}

void TList::Put_Item(int32_t index, void* item) {
  Check(index);
  items_[static_cast<size_t>(index)] = item;
}

int32_t TList::Add_Item(void* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TList::Insert_Item(int32_t index, void* item) {
  // Check is not used because an index equal to the count is allowed here and appends. With 3
  // items, 0 to 3 are valid and 4 throws.
  if (index < 0 || index > Count())
    throw EList_Error("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, item);
}

// The items behind the deleted one move down by one, so a caller deleting inside a forward loop
// must not advance its index after a deletion.
void TList::Delete_Item(int32_t index) {
  Check(index);
  items_.erase(items_.begin() + index);
}

// Removes only the first match and leaves later duplicates. The result is the index the item had
// before removal, or -1 if it wasn't there.
int32_t TList::Remove_Item(void* item) {
  int32_t index = Index_Of_Item(item);
  if (index >= 0) Delete_Item(index);
  return index;
}

int32_t TList::Index_Of_Item(void* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

void TList::Clear() { items_.clear(); }

// ---- integer list ----

int32_t TInteger_List::Get(int32_t index) const { return from_item(Get_Item(index)); }
void TInteger_List::Put(int32_t index, int32_t value) { Put_Item(index, to_item(value)); }
int32_t TInteger_List::Add(int32_t value) { return Add_Item(to_item(value)); }

// Replaces the whole content with a copy, so later changes to either list don't affect the other.
void TInteger_List::Assign_Array(const TInteger_List& other) {
  if (&other == this) return;
  items_ = other.items_;
}

int32_t TInteger_List::Remove(int32_t value) { return Remove_Item(to_item(value)); }
int32_t TInteger_List::Index_Of(int32_t value) const { return Index_Of_Item(to_item(value)); }
void TInteger_List::Insert(int32_t index, int32_t value) { Insert_Item(index, to_item(value)); }

// ---- list holder, first kind ----

void List_Create(TList_Holder& holder, int32_t capacity) {
  // An earlier list is deleted first, so the holder's pointer must be null or point to a list it
  // owns before this call.
  delete holder.List;
  holder.List = new TList();
  // A capacity of zero or less means no reservation; passing a negative one on would throw.
  if (capacity > 0) holder.List->Set_Capacity(capacity);
}

// Setting the pointer to null makes a second free harmless and puts the other holder functions on
// their no-list path.
void List_Free(TList_Holder& holder) {
  delete holder.List;
  holder.List = nullptr;
}

// Reading is lenient: no list or a bad index gives null. A stored null looks the same, so use
// List_Count to tell them apart.
void* List_Item(const TList_Holder& holder, int32_t index) {
  if (!holder.List || index < 0 || index >= holder.List->Count()) return nullptr;
  return holder.List->Get_Item(index);
}

// Only a missing list is ignored. If the list exists, a bad index still throws EList_Error, and
// the same holds for List_Delete and List_Insert.
void List_Put(TList_Holder& holder, int32_t index, void* item) {
  if (holder.List) holder.List->Put_Item(index, item);
}

int32_t List_Count(const TList_Holder& holder) { return holder.List ? holder.List->Count() : 0; }

int32_t List_Remove(TList_Holder& holder, void* item) {
  return holder.List ? holder.List->Remove_Item(item) : -1;
}

void List_Delete(TList_Holder& holder, int32_t index) {
  if (holder.List) holder.List->Delete_Item(index);
}

int32_t List_Index_Of(const TList_Holder& holder, void* item) {
  return holder.List ? holder.List->Index_Of_Item(item) : -1;
}

// Without a list the item is not kept and -1 comes back; a real add returns an index of 0 or more.
int32_t List_Add(TList_Holder& holder, void* item) {
  return holder.List ? holder.List->Add_Item(item) : -1;
}

// Deleting from the end means no remaining item has to be moved.
void List_Clear(TList_Holder& holder) {
  if (!holder.List) return;
  while (holder.List->Count() > 0) holder.List->Delete_Item(holder.List->Count() - 1);
}

void List_Insert(TList_Holder& holder, int32_t index, void* item) {
  if (holder.List) holder.List->Insert_Item(index, item);
}

// ---- list holder, second kind ----

void Plain_List_Create(TPlain_List_Holder& holder) {
  // As in List_Create, the pointer must already be null or an owned list, because it is deleted
  // here.
  delete holder.List;
  holder.List = new TList();
}

void Plain_List_Free(TPlain_List_Holder& holder) {
  delete holder.List;
  holder.List = nullptr;
}

// Out-of-range reads give null here, whereas Plain_List_Delete passes a bad index on and lets it
// throw.
void* Plain_List_Item(const TPlain_List_Holder& holder, int32_t index) {
  if (!holder.List || index < 0 || index >= holder.List->Count()) return nullptr;
  return holder.List->Get_Item(index);
}

int32_t Plain_List_Count(const TPlain_List_Holder& holder) {
  return holder.List ? holder.List->Count() : 0;
}

void Plain_List_Delete(TPlain_List_Holder& holder, int32_t index) {
  if (holder.List) holder.List->Delete_Item(index);
}

int32_t Plain_List_Add(TPlain_List_Holder& holder, void* item) {
  return holder.List ? holder.List->Add_Item(item) : -1;
}

void Plain_List_Clear(TPlain_List_Holder& holder) {
  if (!holder.List) return;
  while (holder.List->Count() > 0) holder.List->Delete_Item(holder.List->Count() - 1);
}

}  // namespace foundation
