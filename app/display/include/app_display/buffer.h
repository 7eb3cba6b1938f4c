#pragma once
// The text of one paragraph: a byte array in which every non-zero byte is a character of the
// code page and every byte 0 is an object, whose 16-bit object index is kept beside the text in
// a sparse array by position. The buffer counts its objects per type (so that a paragraph can
// tell at once whether it holds tabs, blocks or direction codes) and tells its owner when its
// data moved, when its content changed from some offset on, and when an object left it.
//
// The data grows in steps of 1024 bytes; a paragraph's text is kept below 65536 bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app_display/debug_aids.h"
#include "app_display/object_manager.h"
#include "app_display/word_sparse_array.h"

namespace display {

class EBuffer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBuffer {
 public:
  DISPLAY_TRACKED_ALLOCATION
  using TPointer_Change = std::function<void(TBuffer& sender, const uint8_t* old_data, const uint8_t* new_data)>;
  using TChange = std::function<void(TBuffer& sender, int32_t offset)>;
  using TDelete = std::function<void(TBuffer& sender, int32_t index, TObject_Data data)>;

  // Allocates and zero-fills the initial size.
  TBuffer(int32_t initial_size, TObject_Manager* manager);
  // Lets go of every object still held (_On_Delete and Release_Object for each, in key order).
  ~TBuffer();
  TBuffer(const TBuffer&) = delete;
  TBuffer& operator=(const TBuffer&) = delete;

  uint8_t Byte_At(int32_t offset) const { return data_[offset]; }
  const uint8_t* Data() const { return data_; }
  int32_t Size() const { return end_; }
  int32_t Allocated() const { return allocated_; }
  TObject_Manager* Object_Manager() const { return manager_; }

  // The object index at a code position; raises when the buffer never held a code.
  int32_t Get_Code(int32_t offset) const;
  // Sets the index at an offset (the counts stay), then _On_Change(offset).
  void Set_Code(int32_t offset, int32_t index);
  // Allocates a multiple of 1024 bytes; a smaller allocation cuts the text.
  void Reserve(int32_t size);
  // Sets the length (growing the allocation when needed); no object is released.
  void Set_Size(int32_t size);
  // Inserts bytes (a 0 among them must be given its code with Set_Code).
  void Insert(int32_t offset, int32_t count, const uint8_t* bytes);
  // Inserts one object code made from the type and data.
  void Insert_Object(int32_t offset, TObject_Type type, TObject_Data data);
  // Deletes a range, letting go of its objects (_On_Delete, then Release_Object).
  void Delete(int32_t offset, int32_t count);
  // Moves a range to the front of the target; its objects change owner without release.
  void Extract(int32_t offset, int32_t count, TBuffer& target);
  // Moves the other buffer's text and objects to the end of this one.
  void Append(TBuffer& other);
  void Read(int32_t offset, int32_t count, uint8_t* destination) const;

  // OT_Text for a character, else the type of the code; raises for an offset outside the text.
  int Object_Type_At(int32_t offset) const;
  int Object_Type_At(int32_t offset, int32_t& index) const;
  int32_t Object_Type_Count(int type) const { return counts_[type]; }
  // The first code position after the offset; -1 when none.
  int32_t Next_Code(int32_t offset) const;
  // The first position holding the index; the length when none.
  int32_t Find_Code(int32_t index) const;
  // The nested display of an OT_Block code at the offset, else nullptr.
  TDisplay* Display_At(int32_t offset) const;
  bool Has_Display_At(int32_t offset) const;
  // The direction in force at the offset: from the first direction code met walking back from
  // the offset itself; false (left to right) when none.
  bool Direction_At(int32_t offset, bool& right_to_left) const;
  // The index of the first OT_Font code before the offset; -1.
  int32_t Font_Before(int32_t offset) const;
  // Every control code becomes OT_Null, its reference dropped without Detach.
  void Drop_Controls();

  const TWord_Sparse_Array* Special_Codes() const { return codes_.get(); }

  TPointer_Change On_Pointer_Change;
  TChange On_Change;
  TDelete On_Delete;

 private:
  void Changed(int32_t offset) {
    if (On_Change) On_Change(*this, offset);
  }
  TWord_Sparse_Array& Codes();
  void Check_Offset(int32_t offset) const;

  int32_t allocated_ = 0;
  uint8_t* data_ = nullptr;
  int32_t end_ = 0;
  TObject_Manager* manager_;
  int32_t counts_[OBJECT_TYPE_COUNT] = {};
  std::unique_ptr<TWord_Sparse_Array> codes_;
};

}  // namespace display
