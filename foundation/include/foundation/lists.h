#pragma once
// Pointer lists, list holders and the integer list.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>
#include "foundation/export.h"

namespace foundation {

// The error of a list operation with an index outside the list.
class FOUNDATION_API EList_Error : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A list of untyped pointers. Indexes run from 0 to Count() - 1; any other index raises
// EList_Error.
class FOUNDATION_API TList {
 public:
  TList() = default;
  virtual ~TList();

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  void Set_Count(int32_t count);  // new items are nullptr
  int32_t Capacity() const { return static_cast<int32_t>(items_.capacity()); }
  void Set_Capacity(int32_t capacity);

  void* Get_Item(int32_t index) const;
  void Put_Item(int32_t index, void* item);
  int32_t Add_Item(void* item);                  // the new item's index
  void Insert_Item(int32_t index, void* item);   // 0 <= index <= Count()
  void Delete_Item(int32_t index);
  int32_t Remove_Item(void* item);               // its former index, or -1
  int32_t Index_Of_Item(void* item) const;       // -1 when absent
  void Clear();

 protected:
  void Check(int32_t index) const;
  std::vector<void*> items_;
};

// A pointer list whose items are 32-bit integers.
class FOUNDATION_API TInteger_List : public TList {
 public:
  virtual int32_t Get(int32_t index) const;
  virtual void Put(int32_t index, int32_t value);
  virtual int32_t Add(int32_t value);  // the new index, Count() - 1

  // Sets this list's count to the other's and copies its values.
  void Assign_Array(const TInteger_List& other);
  int32_t Remove(int32_t value);       // former index, or -1
  int32_t Index_Of(int32_t value) const;
  void Insert(int32_t index, int32_t value);
};

// List holder, first kind: owns a pointer list or none. Every operation on a holder without a
// list is harmless: counts are 0, items none and additions -1.
struct TList_Holder {
  TList* List = nullptr;
};
FOUNDATION_API void List_Create(TList_Holder& holder, int32_t capacity);
FOUNDATION_API void List_Free(TList_Holder& holder);
// nullptr when the index is outside 0 .. count - 1.
FOUNDATION_API void* List_Item(const TList_Holder& holder, int32_t index);
FOUNDATION_API void List_Put(TList_Holder& holder, int32_t index, void* item);
FOUNDATION_API int32_t List_Count(const TList_Holder& holder);
FOUNDATION_API int32_t List_Remove(TList_Holder& holder, void* item);
FOUNDATION_API void List_Delete(TList_Holder& holder, int32_t index);
FOUNDATION_API int32_t List_Index_Of(const TList_Holder& holder, void* item);
FOUNDATION_API int32_t List_Add(TList_Holder& holder, void* item);
// Deletes the last item until the list is empty.
FOUNDATION_API void List_Clear(TList_Holder& holder);
FOUNDATION_API void List_Insert(TList_Holder& holder, int32_t index, void* item);

// List holder, second kind.
struct TPlain_List_Holder {
  TList* List = nullptr;
};
FOUNDATION_API void Plain_List_Create(TPlain_List_Holder& holder);
FOUNDATION_API void Plain_List_Free(TPlain_List_Holder& holder);
FOUNDATION_API void* Plain_List_Item(const TPlain_List_Holder& holder, int32_t index);
FOUNDATION_API int32_t Plain_List_Count(const TPlain_List_Holder& holder);
FOUNDATION_API void Plain_List_Delete(TPlain_List_Holder& holder, int32_t index);
FOUNDATION_API int32_t Plain_List_Add(TPlain_List_Holder& holder, void* item);
FOUNDATION_API void Plain_List_Clear(TPlain_List_Holder& holder);

}  // namespace foundation
