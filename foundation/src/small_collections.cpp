/*
 * Stores booleans, integers and nested lists in the untyped pointer entries of TList. A boolean is
 * held as a null or non-null pointer, a nested list as a pointer its container owns. The array
 * kinds behave as if they had no upper end: reading past the count gives false or 0, and writing
 * another value there first grows the list with zero entries. The nested kinds delete their items
 * in Clear, which their destructors call too.
 */
#include "foundation/small_collections.h"

#include <string>

namespace foundation {

namespace {

void* word_of(bool value) { return reinterpret_cast<void*>(static_cast<uintptr_t>(value ? 1 : 0)); }

// Grows a list with zero entries until the index exists.
void grow_to(TList& list, int32_t index) {
  // Without this test index + 1 would overflow for the largest index.
  if (index == INT32_MAX) throw EList_Error("List count out of bounds (" + std::to_string(index) + ")");
  list.Set_Count(index + 1);
}

}  // namespace

bool TBoolean_List::Get(int32_t index) const {
  if (index < 0 || index >= Count()) return false;
  return Get_Item(index) != nullptr;
}

void TBoolean_List::Put(int32_t index, bool value) { Put_Item(index, word_of(value)); }

int32_t TBoolean_List::Add(bool value) { return Add_Item(word_of(value)); }

bool TBoolean_Array::Get(int32_t index) const { return TBoolean_List::Get(index); }

void TBoolean_Array::Put(int32_t index, bool value) {
  if (index >= Count()) {
    // Entries past the end already read as false, so storing false there needs no growth.
    if (!value) return;
    grow_to(*this, index);  // the new entries are 0: false
  }
  TBoolean_List::Put(index, value);
}

int32_t TInteger_Array::Get(int32_t index) const {
  if (index >= Count()) return 0;
  return TInteger_List::Get(index);
}

void TInteger_Array::Put(int32_t index, int32_t value) {
  if (index >= Count()) {
    if (value == 0) return;
    grow_to(*this, index);  // the new entries are 0
  }
  TInteger_List::Put(index, value);
}

TList_Of_Integer_Lists::~TList_Of_Integer_Lists() { Clear(); }

TInteger_List* TList_Of_Integer_Lists::Get(int32_t index) const {
  return static_cast<TInteger_List*>(Get_Item(index));
}

int32_t TList_Of_Integer_Lists::Add(TInteger_List* list) { return Add_Item(list); }

void TList_Of_Integer_Lists::Clear() {
  // The cast gives delete the real type; the entries are void pointers, through which no
  // destructor would run.
  for (void* item : items_) delete static_cast<TInteger_List*>(item);
  TList::Clear();
}

TArray_Of_Boolean_Arrays::~TArray_Of_Boolean_Arrays() { Clear(); }

// Fills the gap up to the index with new arrays: index 2 on an empty list creates three. The
// result stays owned by this list and is gone after Clear.
TBoolean_Array* TArray_Of_Boolean_Arrays::Get_Array(int32_t index) {
  if (index < 0) Check(index);
  while (Count() <= index) Add_Item(new TBoolean_Array);
  return static_cast<TBoolean_Array*>(Get_Item(index));
}

void TArray_Of_Boolean_Arrays::Clear() {
  for (void* item : items_) delete static_cast<TBoolean_Array*>(item);
  TList::Clear();
}

}  // namespace foundation
