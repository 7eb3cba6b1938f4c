#pragma once
// The object manager: the table behind the object indices of a display's text buffers. One
// manager serves every paragraph of a display and every display nested in it, so that equal
// objects (the same font holder, the same colour) are kept once and counted.
//
// An entry holds a reference count, a type (OT_Unused for a free entry) and the data; it is made
// once and never moves while in use, and a free entry is reused before the table grows. Index
// i ≥ 21 names entry i − 21; indices 0 to 20 are bare types, never counted.
#include <cstdint>
#include <memory>
#include <vector>

#include "app_display/debug_aids.h"
#include "app_display/object_types.h"

namespace foundation {
class TXBitmap;
class TXBrush;
class TXFont;
}  // namespace foundation

namespace display {

class TDisplay;
class TDisplay_Object;

class TObject_Manager {
 public:
  DISPLAY_TRACKED_ALLOCATION
  TObject_Manager() = default;
  // Release_All.
  ~TObject_Manager();
  TObject_Manager(const TObject_Manager&) = delete;
  TObject_Manager& operator=(const TObject_Manager&) = delete;

  // The index of the object: a bare type answers itself. Otherwise an entry of the same type
  // and data is reused, else the first free entry or a new one; its count goes up by one and a
  // font, bitmap or brush holder, or a control holder, is attached.
  int32_t Add_Object(TObject_Type type, TObject_Data data);
  // Lowers the count and lets go of the data as its type says (holders detached; the nested
  // display, comment record or embedding object freed), on every call; below 1 the entry is
  // free. Bare types and indices that name no entry in use are ignored.
  void Release_Object(int32_t index);
  // Lowers the count without touching the data; below 1 the entry is free.
  void Drop_Reference(int32_t index);
  // The index of the entry with that type and data; -1 when none.
  int32_t Find_Object(TObject_Type type, TObject_Data data) const;

  // The type of an index (the index itself for bare types; OT_Unused for an index that names no
  // entry in use).
  int Object_Type(int32_t index) const;
  // The data (0 for bare types and for an index that names no entry in use).
  TObject_Data Object_Data(int32_t index) const;
  int32_t Object_Value(int32_t index) const { return int32_t(Object_Data(index)); }
  int32_t Reference_Count(int32_t index) const;

  foundation::TXBitmap* Bitmap_Of(int32_t index) const;
  foundation::TXBrush* Background_Of(int32_t index) const;
  TDisplay* Block_Of(int32_t index) const;
  TComment* Comment_Of(int32_t index) const;
  TDisplay_Object* Control_Of(int32_t index) const;
  TEmbedding_Object* Embedding_Of(int32_t index) const;
  foundation::TXFont* Font_Of(int32_t index) const;
  // Copies the tag record of an OT_Tag entry; false for anything else.
  bool Tag_Of(int32_t index, TTag& tag) const;

  void Set_Object_Data(int32_t index, TObject_Data data);
  void Set_Object_Type(int32_t index, TObject_Type type);

  // The n-th (from 0) tag entry, in table order, matching the query: the same type and, for
  // TAG_KEYS, TAG_SEARCH_ITEM and TAG_TARGET, the same value, for other types the same offset.
  // -1 when none.
  int32_t Find_Tag(const TTag& query, int32_t n) const;
  // The first tag entry of the query's type (any type for TAG_ANY) at the query's offset; -1.
  int32_t Find_Tag_At_Offset(const TTag& query) const;

  // Releases every entry until its count reaches 0, then forgets the table.
  void Release_All();
  // Entries in the table, free ones included.
  int32_t Entry_Count() const { return int32_t(entries_.size()); }

 private:
  // The debug listing shows each entry with its address.
  friend class TObject_Manager_Debug_Iterator;
  struct TEntry {
    int32_t Reference_Count = 0;
    uint8_t Type = OT_Unused;
    TObject_Data Data = 0;
  };
  TEntry* Entry(int32_t index) const;
  int32_t Free_Slot();
  void Let_Go(TEntry& entry);

  std::vector<std::unique_ptr<TEntry>> entries_;
};

}  // namespace display
