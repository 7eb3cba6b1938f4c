/*
 * Holds a growable run of bytes in which a zero byte can stand for an embedded object. The sparse
 * array codes_ maps the offset of such a byte to an index in the object manager, and counts_ tells
 * how many objects of a type are present, so that searches can end early. An edit therefore has to
 * move bytes, codes and counts together before it reports the first changed offset through
 * Changed. The editing methods take offsets as given, so callers must pass ranges that lie within
 * the current length.
 */
#include "app_display/buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace display {

TBuffer::TBuffer(int32_t initial_size, TObject_Manager* manager) : manager_(manager) {
  if (initial_size > 0) Reserve(initial_size);
}

TBuffer::~TBuffer() {
  // The change handler is dropped first, and the bytes are gone before the objects are released,
  // so On_Delete handlers must not read the buffer's contents.
  On_Change = nullptr;
  end_ = 0;
  std::free(data_);
  data_ = nullptr;
  if (!codes_) return;
  for (int32_t i = 0; i < codes_->Count(); ++i) {
    const int32_t index = codes_->Value_At(i);
    if (index == 0xFFFF) continue;
    if (On_Delete) On_Delete(*this, index, manager_ ? manager_->Object_Data(index) : 0);
    if (manager_) manager_->Release_Object(index);
  }
  codes_->Clear();
}

TWord_Sparse_Array& TBuffer::Codes() {
  // The table is made on first use; until then the reading methods meet a null codes_ and have to
  // allow for it.
  if (!codes_) codes_ = std::make_unique<TWord_Sparse_Array>();
  return *codes_;
}

int32_t TBuffer::Get_Code(int32_t offset) const {
  if (!codes_) throw EBuffer("No special codes in Get_Code");
  return codes_->Get(offset);
}

void TBuffer::Set_Code(int32_t offset, int32_t index) {
  Codes().Set(offset, index);
  Changed(offset);
}

void TBuffer::Reserve(int32_t size) {
  // Sizes go up to whole blocks of 1024: 1 and 1024 both give 1024, 1025 gives 2048, and zero or
  // less frees the storage.
  const int32_t rounded = size <= 0 ? 0 : ((size + 1023) / 1024) * 1024;
  if (rounded == allocated_) return;
  uint8_t* old = data_;
  uint8_t* grown = nullptr;
  if (rounded > 0) {
    grown = static_cast<uint8_t*>(old ? std::realloc(old, size_t(rounded)) : std::calloc(size_t(rounded), 1));
    // A failed realloc leaves the old block valid, and data_ has not been touched yet, so the
    // buffer keeps its contents when this throws.
    if (!grown) throw std::bad_alloc();
  } else {
    std::free(old);
  }
  data_ = grown;
  // Only a replaced block is reported, not the first allocation. The handler runs before
  // allocated_ and end_ are brought up to date.
  if (old && On_Pointer_Change) On_Pointer_Change(*this, old, grown);
  allocated_ = rounded;
  if (allocated_ < end_) end_ = allocated_;
}

void TBuffer::Set_Size(int32_t size) {
  if (size < 0) throw EBuffer("Buffer cannot be set to negative size");
  if (allocated_ < size) Reserve(size);
  // The first offset affected is the smaller of the two lengths: going from 10 to 4 or from 4 to
  // 10 reports 4 either way.
  const int32_t lower = std::min(end_, size);
  end_ = size;
  Changed(lower);
}

void TBuffer::Insert(int32_t offset, int32_t count, const uint8_t* bytes) {
  if (count <= 0) return;
  // Reserve can move the storage, so bytes must not point into this buffer.
  if (allocated_ < end_ + count) Reserve(end_ + count);
  std::memmove(data_ + offset + count, data_ + offset, size_t(end_ - offset));
  // Codes at and behind the gap must follow their bytes, or a zero byte would lose its object.
  if (codes_) codes_->Shift(offset, count);
  std::memcpy(data_ + offset, bytes, size_t(count));
  end_ += count;
  Changed(offset);
}

void TBuffer::Insert_Object(int32_t offset, TObject_Type type, TObject_Data data) {
  // Insert and Set_Code each report a change while the object is only half in place. The handler
  // is set aside until byte, code and count agree, and it is put back on the failing path as well.
  TChange held = std::move(On_Change);
  On_Change = nullptr;
  try {
    const uint8_t zero = 0;
    Insert(offset, 1, &zero);
    Set_Code(offset, manager_->Add_Object(type, data));
    ++counts_[type];
  } catch (...) {
    On_Change = std::move(held);
    throw;
  }
  On_Change = std::move(held);
  Changed(offset);
}

void TBuffer::Delete(int32_t offset, int32_t count) {
  if (count <= 0) return;
  // Runs backwards because Delete_Position closes up the codes behind p; the lower offsets still
  // to be visited keep matching the bytes, which do not move until the loop ends.
  for (int32_t p = offset + count - 1; p >= offset; --p) {
    if (data_[p] == 0 && codes_) {
      const int32_t index = codes_->Find(p) >= 0 ? codes_->Get(p) : -1;
      if (index >= 0) {
        const int type = manager_->Object_Type(index);
        --counts_[type];
        if (On_Delete) On_Delete(*this, index, manager_->Object_Data(index));
        manager_->Release_Object(index);
      }
    }
    if (codes_) codes_->Delete_Position(p);
  }
  const int32_t old_end = end_;
  Set_Size(end_ - count);
  // Set_Size does not shrink the storage, so the tail past the new end can still be read. Deleting
  // 3 bytes at offset 2 of 10 moves 5 bytes from offset 5 to 2.
  std::memmove(data_ + offset, data_ + offset + count, size_t(old_end - offset - count));
  Changed(offset);
}

// Moves a range to the front of target. Objects change buffers without being released or added
// again: the same index is stored in target, which therefore has to use the same manager.
void TBuffer::Extract(int32_t offset, int32_t count, TBuffer& target) {
  if (count <= 0) return;
  target.Insert(0, count, data_ + offset);
  if (codes_) {
    for (int32_t p = offset; p < offset + count; ++p) {
      if (data_[p] != 0 || codes_->Find(p) < 0) continue;
      const int32_t index = codes_->Get(p);
      const int type = manager_->Object_Type(index);
      // Offsets become relative to the range: with offset 5, a code at 7 lands at 2.
      target.Set_Code(p - offset, index);
      --counts_[type];
      ++target.counts_[type];
    }
    codes_->Delete_Positions(offset, count);
  }
  const int32_t old_end = end_;
  end_ -= count;
  std::memmove(data_ + offset, data_ + offset + count, size_t(old_end - offset - count));
  Changed(offset);
}

void TBuffer::Append(TBuffer& other) {
  const int32_t old_end = end_;
  if (allocated_ < end_ + other.end_) Reserve(end_ + other.end_);
  if (other.codes_) Codes().Merge(*other.codes_, old_end);
  if (other.end_ > 0) std::memcpy(data_ + old_end, other.data_, size_t(other.end_));
  end_ += other.end_;
  for (int t = 0; t < OBJECT_TYPE_COUNT; ++t) counts_[t] += other.counts_[t];
  Changed(old_end);
  other.Set_Size(0);
}

void TBuffer::Read(int32_t offset, int32_t count, uint8_t* destination) const {
  if (count > 0) std::memcpy(destination, data_ + offset, size_t(count));
}

void TBuffer::Check_Offset(int32_t offset) const {
  if (offset < 0 || offset >= end_)
    throw EBuffer("Offset " + std::to_string(offset) + " out of range: 0 to " + std::to_string(end_ - 1));
}

int TBuffer::Object_Type_At(int32_t offset) const {
  int32_t index = 0;
  return Object_Type_At(offset, index);
}

int TBuffer::Object_Type_At(int32_t offset, int32_t& index) const {
  Check_Offset(offset);
  if (data_[offset] != 0) {
    // Text has no object, so index hands back the offset itself.
    index = offset;
    return OT_Text;
  }
  index = Get_Code(offset);
  return manager_->Object_Type(index);
}

int32_t TBuffer::Next_Code(int32_t offset) const {
  if (!codes_) return -1;
  return codes_->Next_Key(offset + 1);
}

int32_t TBuffer::Find_Code(int32_t index) const {
  if (codes_)
    for (int32_t i = 0; i < codes_->Count(); ++i)
      if (codes_->Value_At(i) == index) return codes_->Key_At(i);
  // The end offset, which no stored byte has, means that the index was not found.
  return end_;
}

TDisplay* TBuffer::Display_At(int32_t offset) const {
  // Without any block the answer is null even for an offset out of range; the range check comes
  // only after this.
  if (counts_[OT_Block] == 0) return nullptr;
  if (offset < 0 || offset >= end_) throw EBuffer("Offset out of range: " + std::to_string(offset));
  if (data_[offset] != 0) return nullptr;
  return manager_->Block_Of(Get_Code(offset));
}

bool TBuffer::Has_Display_At(int32_t offset) const {
  if (counts_[OT_Block] == 0 || offset < 0 || offset >= end_ || data_[offset] != 0) return false;
  return manager_->Object_Type(Get_Code(offset)) == OT_Block;
}

bool TBuffer::Direction_At(int32_t offset, bool& right_to_left) const {
  right_to_left = false;
  if (counts_[OT_Direction_Left] == 0 && counts_[OT_Direction_Right] == 0) return false;
  // The byte at offset itself takes part in the search, and an offset past the end starts at the
  // last byte. Font_Before, in contrast, starts one byte before offset.
  for (int32_t p = std::min(offset, end_ - 1); p >= 0; --p) {
    if (data_[p] != 0) continue;
    const int type = manager_->Object_Type(Get_Code(p));
    if (type == OT_Direction_Left || type == OT_Direction_Right) {
      right_to_left = type == OT_Direction_Right;
      return true;
    }
  }
  return false;
}

int32_t TBuffer::Font_Before(int32_t offset) const {
  if (counts_[OT_Font] == 0) return -1;
  for (int32_t p = std::min(offset, end_) - 1; p >= 0; --p) {
    if (data_[p] != 0) continue;
    const int32_t index = Get_Code(p);
    if (manager_->Object_Type(index) == OT_Font) return index;
  }
  return -1;
}

void TBuffer::Drop_Controls() {
  if (counts_[OT_Control] == 0 || !codes_) return;
  for (int32_t i = 0; i < codes_->Count(); ++i) {
    const int32_t index = codes_->Value_At(i);
    if (manager_->Object_Type(index) != OT_Control) continue;
    manager_->Drop_Reference(index);
    codes_->Set(codes_->Key_At(i), OT_Null);
  }
}

}  // namespace display
