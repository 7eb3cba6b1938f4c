#pragma once
// Small lists of truth values and integers. Each truth value is kept as a 32-bit word in a
// pointer list (0 false, anything else true). The "array" forms may be read and written beyond
// their end: a read there gives false or 0, a write of false or 0 there changes nothing, and
// another write first fills the list up to the index with false or 0.
#include <cstdint>
#include "foundation/export.h"
#include "foundation/lists.h"

namespace foundation {

class FOUNDATION_API TBoolean_List : public TList {
 public:
  // False for an index below 0 or not below the count.
  virtual bool Get(int32_t index) const;
  // The index must lie within the list (EList_Error otherwise).
  virtual void Put(int32_t index, bool value);
  int32_t Add(bool value);  // the new index
};

class FOUNDATION_API TBoolean_Array : public TBoolean_List {
 public:
  bool Get(int32_t index) const override;
  void Put(int32_t index, bool value) override;
};

class FOUNDATION_API TInteger_Array : public TInteger_List {
 public:
  // 0 for an index not below the count; a negative index is the list's error.
  int32_t Get(int32_t index) const override;
  void Put(int32_t index, int32_t value) override;
};

// Owns its integer lists: Clear and the destructor free them.
class FOUNDATION_API TList_Of_Integer_Lists : public TList {
 public:
  ~TList_Of_Integer_Lists() override;
  TInteger_List* Get(int32_t index) const;
  int32_t Add(TInteger_List* list);  // the new index; the container owns the list from now on
  void Clear();
};

// Owns its boolean arrays, made on demand.
class FOUNDATION_API TArray_Of_Boolean_Arrays : public TList {
 public:
  ~TArray_Of_Boolean_Arrays() override;
  // Appends new empty arrays until the index exists and answers that one (EList_Error for a
  // negative index).
  TBoolean_Array* Get_Array(int32_t index);
  void Clear();
};

}  // namespace foundation
